// Quillet's "в симулятор" handing code files to Orvanta through the real local socket, between
// two processes: this test is Quillet's side (its LocalSimulatorLink), orvanta_peer is Orvanta's
// (its windows and its server as the program wires them). To none (a new Orvanta starts with
// the file), to the running one (it loads the file), names with blanks and Cyrillic letters,
// requests that are refused while Orvanta keeps running, a socket left by a killed Orvanta, and
// the rights on the folder and the socket.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

#include "assembler/windows/simulator_link.h"
#include "common/textfile.h"
#include "desktop/handoff.h"
#include "tests/support/user_folders.h"

namespace {

const std::vector<std::string> kProgram = {"00 50 03 13 # Line 1; PC=0", "00 00 00 73 # Line 2; PC=4"};
const std::vector<std::string> kOther = {"# другой", "00 00 00 73 # Line 1; PC=0"};

}  // namespace

class HandoffTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName("riscv-toolset");
        QCoreApplication::setApplicationName("handoff_test");
        qputenv("HANDOFF_PEER_REPORT", dir_.filePath("report.txt").toUtf8());
        socket_ = desktop::HandoffSocketPath();
        QVERIFY(!socket_.isEmpty());
    }
    void cleanup() {
        for (qint64 pid : Pids()) ::kill(static_cast<pid_t>(pid), SIGKILL);
        QFile::remove(dir_.filePath("report.txt"));
        QFile::remove(socket_);
    }

    // The socket lies in a folder of the user's runtime folder that nobody else can enter.
    void theSocketFolderIsTheUsersOnly() {
        const QString folder = desktop::HandoffFolder();
        QCOMPARE(QFileInfo(socket_).absolutePath(), folder);
        QVERIFY(folder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        // Opened to others by someone, it is closed again.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(desktop::HandoffFolder(), folder);
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
    }

    void toNoneThenToTheRunningOrvanta() {
        const QString first = Write("работа 1/сумма двух.COD", kProgram);
        const QString second = Write("работа 1/другая программа.cod", kOther);
        quillet::LocalSimulatorLink link(socket_, {kPeer});
        // Nobody listens: a new Orvanta starts with the file.
        QCOMPARE(link.Open(first), QString());
        QVERIFY(WaitFor("loaded " + first + " lines=2 first=00 50 03 13 # Line 1; PC=0 state=ReadyToStart"));
        QVERIFY(WaitFor("listening"));
        // Its socket is the user's only.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(socket_).constData(), &st), 0);
        QCOMPARE(st.st_mode & 077, 0u);
        // The running Orvanta loads the next file itself: no second program starts.
        QCOMPARE(link.Open(second), QString());
        QVERIFY(WaitFor("loaded " + second + " lines=2 first=# другой state=ReadyToStart"));
        QCOMPARE(Pids().size(), 1);
        // An Orvanta started by hand meanwhile leaves the socket to the first one.
        const qint64 first_pid = Pids().first();
        QVERIFY(QProcess::startDetached(kPeer, {}));
        QVERIFY(WaitFor("another listens"));
        QCOMPARE(link.Open(first), QString());
        QVERIFY(WaitFor("loaded " + first, 2));
        QVERIFY(Report().last().endsWith(QString(" by %1").arg(first_pid)));
    }

    // Anything but a well-formed request naming a readable code file is refused with its
    // reason; Orvanta loads nothing and keeps answering.
    void malformedRequestsAreRefusedAndOrvantaRunsOn() {
        const QString good = Write("good.COD", kProgram);
        quillet::LocalSimulatorLink link(socket_, {kPeer});
        QCOMPARE(link.Open(good), QString());
        QVERIFY(WaitFor("listening"));
        const QByteArray lines[] = {
            "LOAD " + good.toUtf8() + "\n",
            "{\"request\":\"load\",\"file\":\"good.COD\"}\n",
            "{\"request\":\"load\",\"file\":\"" + dir_.filePath("missing.COD").toUtf8() + "\"}\n",
            "{\"request\":\"load\",\"file\":\"" + dir_.filePath("report.txt").toUtf8() + "\"}\n",
            "{\"request\":\"delete\",\"file\":\"" + good.toUtf8() + "\"}\n",
            QByteArray(desktop::kMaxRequestBytes + 10, 'x'),
        };
        for (const QByteArray& line : lines) {
            const QByteArray answer = Ask(line);
            QVERIFY2(answer.startsWith("{\"reason\":") || answer.contains("\"refused\""),
                     answer.constData());
        }
        // A request cut short is refused when its time is up.
        QVERIFY(Ask("{\"request\":\"load\",\"fi").contains("\"refused\""));
        QCOMPARE(Pids().size(), 1);
        QCOMPARE(Count("loaded "), 1);
        // Still there, and still loading.
        QCOMPARE(link.Open(good), QString());
        QVERIFY(WaitFor("loaded " + good, 2));
    }

    // A socket left behind by an Orvanta that was killed: found dead, a new Orvanta starts and
    // takes the socket over, and the next file goes to it.
    void aStaleSocketIsReplaced() {
        const QString first = Write("first.COD", kProgram);
        const QString second = Write("second.COD", kOther);
        quillet::LocalSimulatorLink link(socket_, {kPeer});
        QCOMPARE(link.Open(first), QString());
        QVERIFY(WaitFor("listening"));
        // It listens before it loads the file it was started with: both, before it is killed.
        QVERIFY(WaitFor("loaded " + first));
        const qint64 dead = Pids().first();
        QCOMPARE(::kill(static_cast<pid_t>(dead), SIGKILL), 0);
        QTest::qWait(300);
        QVERIFY(QFileInfo::exists(socket_));  // left behind
        QElapsedTimer clock;
        clock.start();
        // A new link, as after Quillet was started again: it does not wait for an Orvanta it
        // started itself.
        quillet::LocalSimulatorLink again(socket_, {kPeer});
        QCOMPARE(again.Open(second), QString());
        // It did not sit out the wait for an Orvanta of its own that does not listen yet.
        QVERIFY2(clock.elapsed() < kListenerWaitMilliseconds, "the dead socket made Quillet wait");
        QVERIFY(WaitFor("loaded " + second));
        QVERIFY(WaitFor("listening", 2));
        QCOMPARE(Pids().size(), 2);
        QCOMPARE(again.Open(first), QString());
        QVERIFY(WaitFor("loaded " + first, 2));
        QCOMPARE(Pids().size(), 2);
    }

    // No Orvanta to start: the message names where it was looked for.
    void withoutOrvantaTheMessageNamesThePlacesLookedIn() {
        const QString file = Write("alone.COD", kProgram);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir_.path().toUtf8());
        quillet::LocalSimulatorLink link(socket_, {dir_.filePath("bin/orvanta")});
        const QString why = link.Open(file);
        qputenv("PATH", path);
        QVERIFY2(why.startsWith("Orvanta не найден. Искали: " + dir_.filePath("bin/orvanta")),
                 qPrintable(why));
        QVERIFY(why.contains("PATH"));
        QVERIFY(why.contains(file));
    }

  private:
    QString Write(const QString& name, const std::vector<std::string>& lines) {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        std::string error;
        if (!common::WriteTextLines(path.toStdString(), lines, error)) qFatal("%s", error.c_str());
        return path;
    }
    QStringList Report() const {
        QFile file(dir_.filePath("report.txt"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    int Count(const QString& start) const {
        int n = 0;
        for (const QString& line : Report()) n += line.startsWith(start) ? 1 : 0;
        return n;
    }
    QList<qint64> Pids() const {
        QList<qint64> pids;
        for (const QString& line : Report()) {
            if (line.startsWith("pid ")) pids << line.mid(4).toLongLong();
        }
        return pids;
    }
    // Waits until the report holds `times` lines starting with `start`. The peer writes each
    // line when the thing it names has happened; the bound only ends a test whose peer never
    // gets there, so it is far beyond what a busy machine needs.
    bool WaitFor(const QString& start, int times = 1) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kPatienceMilliseconds) {
            if (Count(start) >= times) return true;
            QTest::qWait(50);
        }
        qWarning("report: %s", qPrintable(Report().join(" | ")));
        return false;
    }
    // Sends raw bytes to the socket and returns the answer line, waiting until it has come or
    // the peer has closed the connection.
    QByteArray Ask(const QByteArray& bytes, int milliseconds = kPatienceMilliseconds) const {
        QLocalSocket socket;
        socket.connectToServer(socket_);
        if (!socket.waitForConnected(kPatienceMilliseconds)) return "no connection";
        socket.write(bytes);
        socket.waitForBytesWritten(kPatienceMilliseconds);
        QByteArray answer;
        QElapsedTimer clock;
        clock.start();
        while (!answer.contains('\n') && clock.elapsed() < milliseconds) {
            if (socket.waitForReadyRead(200)) answer += socket.readAll();
            if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) break;
        }
        return answer;
    }

    static constexpr int kPatienceMilliseconds = 60000;
    // How long a link waits for an Orvanta it started to listen (simulator_link.cpp).
    static constexpr int kListenerWaitMilliseconds = 5000;
    QTemporaryDir dir_;
    QString socket_;
    const QString kPeer = QStringLiteral(ORVANTA_PEER);
};

QTEST_MAIN(HandoffTest)
#include "handoff_test.moc"
