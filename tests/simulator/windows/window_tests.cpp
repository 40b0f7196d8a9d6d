// Runs the window test classes: all of them, or the one named as the first argument
// (CTest runs each class as its own test). Further arguments go to Qt Test.
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

#include "tests/support/user_folders.h"

QObject* NewMainWindowTest();
QObject* NewCoreWindowTest();
QObject* NewMemoryWindowTest();
QObject* NewWatchWindowTest();
QObject* NewReportWindowTest();
QObject* NewRtfTest();
QObject* NewFaultsTest();
QObject* NewWindowLayoutTest();
QObject* NewDebuggerTest();
QObject* NewLanguageTest();
QObject* NewConsoleTest();

int main(int argc, char** argv) {
    // Remembered choices go to a folder of the test's own, never the user's settings.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("riscv-toolset");
    QCoreApplication::setApplicationName("orvanta");
    struct Entry {
        const char* name;
        QObject* (*make)();
    };
    const Entry tests[] = {
        {"MainWindowTest", NewMainWindowTest},
        {"CoreWindowTest", NewCoreWindowTest},
        {"MemoryWindowTest", NewMemoryWindowTest},
        {"WatchWindowTest", NewWatchWindowTest},
        {"ReportWindowTest", NewReportWindowTest},
        {"RtfTest", NewRtfTest},
        {"FaultsTest", NewFaultsTest},
        {"WindowLayoutTest", NewWindowLayoutTest},
        {"DebuggerTest", NewDebuggerTest},
        {"LanguageTest", NewLanguageTest},
        {"ConsoleTest", NewConsoleTest},
    };
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    QStringList args;
    args << argv[0];
    for (int i = only ? 2 : 1; i < argc; ++i) args << argv[i];
    int status = 0;
    bool found = false;
    for (const Entry& e : tests) {
        if (only && std::strcmp(only, e.name) != 0) continue;
        found = true;
        std::unique_ptr<QObject> test(e.make());
        status |= QTest::qExec(test.get(), args);
    }
    if (!found) {
        qWarning("no test class %s", only);
        return 2;
    }
    return status;
}
