#include "assembler/windows/simulator_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "desktop/handoff.h"

namespace quillet {

namespace {

// An Orvanta started a moment ago may not listen yet: a second file within this time waits for
// it rather than starting another one.
constexpr qint64 kStartingMilliseconds = 10000;
constexpr int kWaitForListenerMilliseconds = 5000;

}  // namespace

QStringList OrvantaBesideThisProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    return {here.filePath("orvanta"),
            QDir::cleanPath(here.filePath("../../simulator/windows/orvanta"))};
}

LocalSimulatorLink::LocalSimulatorLink(QString socketPath, QStringList programs)
    : socketPath_(std::move(socketPath)), programs_(std::move(programs)) {}

QString LocalSimulatorLink::Program() const {
    for (const QString& program : programs_) {
        const QFileInfo info(program);
        if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    }
    return QStandardPaths::findExecutable("orvanta");
}

QString LocalSimulatorLink::Open(const QString& codeFile) {
    using Status = desktop::SendResult::Status;
    desktop::SendResult sent = desktop::SendLoadRequest(socketPath_, codeFile);
    // The Orvanta this link started a moment ago: wait until it listens.
    if (sent.status == Status::NoOneListens && started_.isValid() &&
        started_.elapsed() < kStartingMilliseconds) {
        QElapsedTimer waiting;
        waiting.start();
        while (sent.status == Status::NoOneListens &&
               waiting.elapsed() < kWaitForListenerMilliseconds) {
            QThread::msleep(100);
            sent = desktop::SendLoadRequest(socketPath_, codeFile);
        }
    }
    switch (sent.status) {
        case Status::Loading:
            return {};
        case Status::Refused:
            return "Orvanta не загрузил файл " + codeFile + ":\n" + sent.reason;
        case Status::NoAnswer:
            return "Orvanta не ответил (" + sent.reason + "). Код сохранён: " + codeFile;
        case Status::NoOneListens:
            break;
    }
    const QString program = Program();
    if (program.isEmpty()) {
        return "Orvanta не найден. Искали: " + programs_.join(", ") +
               " и orvanta в PATH. Код сохранён: " + codeFile;
    }
    if (!QProcess::startDetached(program, {codeFile})) {
        return "Orvanta не запущен: " + program + ". Код сохранён: " + codeFile;
    }
    started_.start();
    return {};
}

}  // namespace quillet
