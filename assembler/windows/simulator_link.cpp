/*
 * Hands a code file to the simulator, first by a request over the local socket and, when nobody
 * listens there, by starting the program with the file as its argument. Open returns an empty
 * string on success and a text for the user otherwise. The timer started_ links one call to the
 * next: it runs from the last successful start, and while it is young a silent socket means
 * waiting, not a second start.
 */
#include "assembler/windows/simulator_link.h"

#include "assembler/windows/captions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "assembler/windows/captions.h"
#include "desktop/handoff.h"

namespace quillet {

namespace {

// An Orvanta started a moment ago may not listen yet: a second file within this time waits for
// it rather than starting another one.
constexpr qint64 kStartingMilliseconds = 10000;
// With the pause of 100 milliseconds between requests this allows at most about 50 of them.
constexpr int kWaitForListenerMilliseconds = 5000;

}  // namespace

QStringList OrvantaBesideThisProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    // From build/assembler/windows the second path climbs two folders to build and goes down to
    // build/simulator/windows/orvanta; cleanPath removes the ".." parts so that messages show a
    // readable path.
    return {here.filePath("orvanta"),
            QDir::cleanPath(here.filePath("../../simulator/windows/orvanta"))};
}

LocalSimulatorLink::LocalSimulatorLink(QString socketPath, QStringList programs)
    : socketPath_(std::move(socketPath)), programs_(std::move(programs)) {}

QString LocalSimulatorLink::Program() const {
    for (const QString& program : programs_) {
        const QFileInfo info(program);
        // Folders usually count as executable too, so isFile is needed to pass over a folder of
        // that name.
        if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    }
    return QStandardPaths::findExecutable("orvanta");
}

QString LocalSimulatorLink::Open(const QString& codeFile) {
    using Status = desktop::SendResult::Status;
    // The request goes out before any program is looked for, so a running simulator is enough even
    // when Program() would find nothing.
    desktop::SendResult sent =
        desktop::SendLoadRequest(socketPath_, codeFile, desktop::kRequestMilliseconds, needs_);
    // The Orvanta this link started a moment ago: wait until it listens.
    if (sent.status == Status::NoOneListens && started_.isValid() &&
        started_.elapsed() < kStartingMilliseconds) {
        QElapsedTimer waiting;
        waiting.start();
        while (sent.status == Status::NoOneListens &&
               waiting.elapsed() < kWaitForListenerMilliseconds) {
            // Blocks the calling thread between two requests. The loop ends on the first status
            // other than NoOneListens, or when the time is up.
            QThread::msleep(100);
            sent = desktop::SendLoadRequest(socketPath_, codeFile, desktop::kRequestMilliseconds,
                                            needs_);
        }
    }
    // NoOneListens alone leads on to starting a program. After a refusal or a missing answer a
    // listener does exist, so the reason is returned instead.
    switch (sent.status) {
        case Status::Loading:
            return {};
        case Status::Refused:
            // Both values go into one arg call, which fills the places in a single pass; a "%2"
            // inside a file name is therefore not taken for a place.
            return Tr(QT_TRANSLATE_NOOP("quillet", "Orvanta не загрузил файл %1:\n%2"))
                .arg(codeFile, sent.reason);
        case Status::NoAnswer:
            return Tr(QT_TRANSLATE_NOOP("quillet", "Orvanta не ответил (%1). Код сохранён: %2"))
                .arg(sent.reason, codeFile);
        case Status::NoOneListens:
            break;
    }
    const QString program = Program();
    if (program.isEmpty()) {
        return Tr(QT_TRANSLATE_NOOP("quillet",
                                    "Orvanta не найден. Искали: %1 и orvanta в PATH. Код сохранён: %2"))
            .arg(programs_.join(", "), codeFile);
    }
    if (!QProcess::startDetached(program, {codeFile})) {
        return Tr(QT_TRANSLATE_NOOP("quillet", "Orvanta не запущен: %1. Код сохранён: %2"))
            .arg(program, codeFile);
    }
    // Started only after a successful launch. Until then isValid() is false, and the first call
    // does not wait for anyone.
    started_.start();
    return {};
}

}  // namespace quillet
