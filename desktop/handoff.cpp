/*
 * Hands a code file over to a running program through a local socket in the user's runtime folder,
 * one line of JSON each way. The server collects each connection's bytes in pending_ until a line
 * is complete, checks the request, answers, and only then emits its signals from the event loop.
 * Leaving pending_ marks a connection as finished, so late data and the timeout find nothing to
 * do. The sending side blocks, within a time limit, and turns whatever happens into a status.
 */
#include "desktop/handoff.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

constexpr const char* kFolderName = "riscv-toolset";
constexpr const char* kSocketName = "orvanta";
// SendRequest stops gathering an answer that has grown past this without a line end.
constexpr qsizetype kMaxAnswerBytes = 4096;

QString SystemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// True when the process at the other end of the connection runs as this user.
bool SameUser(const QLocalSocket& connection) {
    // The kernel fills in these credentials, so the other process cannot choose them. A closed
    // descriptor or a failed query counts as another user.
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const auto fd = static_cast<int>(connection.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::geteuid();
}

}  // namespace

// Returns an empty string on failure, with the reason in why when it is given. An existing folder
// goes through the same checks as a new one.
QString HandoffFolder(QString* why) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return QString();
    };
    if (runtime.isEmpty())
        return fail(QCoreApplication::translate(
            "desktop", "нет папки времени выполнения пользователя (XDG_RUNTIME_DIR)"));
    const QString folder = QDir(runtime).filePath(kFolderName);
    const QByteArray name = QFile::encodeName(folder);
    // An existing name is no error yet: it may be the folder of an earlier run or something else,
    // which the checks below tell apart.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return fail(folder + ": " + SystemReason());
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link fails the folder test even when it points
    // to a folder.
    if (::lstat(name.constData(), &st) != 0) return fail(folder + ": " + SystemReason());
    if (!S_ISDIR(st.st_mode))
        return fail(folder + QCoreApplication::translate("desktop", ": не папка"));
    if (st.st_uid != ::geteuid())
        return fail(folder +
                    QCoreApplication::translate("desktop", ": папка другого пользователя"));
    // Any permission for group or others is taken away: 0755 & 077 is 055, so the mode becomes
    // 0700, while 0700 gives 0 and is left alone.
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return fail(
            folder +
            QCoreApplication::translate("desktop", ": открыта другим, и закрыть её нельзя: ") +
            SystemReason());
    return folder;
}

QString HandoffSocketPath(QString* why) {
    const QString folder = HandoffFolder(why);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(kSocketName);
}

// Compact JSON escapes line breaks inside strings, so the final one is the only one and can mark
// the end of the request. The needs are added only when there are some, because FileOfRequest
// accepts exactly two members, or three with needs.
QByteArray LoadRequest(const QString& file, const QStringList& needs) {
    QJsonObject request{{"request", "load"}, {"file", file}};
    if (!needs.isEmpty()) request.insert("needs", QJsonArray::fromStringList(needs));
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray LoadingAnswer() {
    return QJsonDocument(QJsonObject{{"result", "loading"}}).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray RefusedAnswer(const QString& reason) {
    const QJsonObject answer{{"result", "refused"}, {"reason", reason}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
}

namespace {

// The needs of a request, or false when "needs" is not a short list of short words.
bool NeedsOfRequest(const QJsonValue& value, QStringList& needs) {
    // The list may be partly filled when this returns false, so the caller passes a local one.
    // Lengths are counted in UTF-8 bytes, not characters.
    if (!value.isArray() || value.toArray().size() > kMaxNeeds) return false;
    for (const QJsonValue& need : value.toArray()) {
        if (!need.isString() || need.toString().toUtf8().size() > kMaxNeedBytes) return false;
        needs << need.toString();
    }
    return true;
}

}  // namespace

// Returns the absolute path, or an empty string with the reason set. The caller's needs are
// written only on success.
QString FileOfRequest(const QByteArray& line, QString& reason, QStringList* needs) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        reason = QCoreApplication::translate(
            "desktop", "не запрос: ожидалась одна строка {\"request\":\"load\",\"file\":\"...\"}");
        return {};
    }
    const QJsonObject request = document.object();
    QStringList named;
    const bool withNeeds = request.size() == 3 && request.contains("needs");
    // The member count is exact, so a request with an additional, unknown member is refused rather
    // than half understood.
    if ((request.size() != 2 && !withNeeds) || request.value("request") != QJsonValue("load") ||
        !request.value("file").isString() ||
        (withNeeds && !NeedsOfRequest(request.value("needs"), named))) {
        reason = QCoreApplication::translate(
            "desktop", "неизвестный запрос: ожидались только \"request\":\"load\" и \"file\"");
        return {};
    }
    const QString file = request.value("file").toString();
    // A relative name would be resolved against this program's working folder, not the sender's,
    // and a zero character would end the name early in a system call.
    if (file.isEmpty() || file.contains(QChar(0)) || !QDir::isAbsolutePath(file)) {
        reason = QCoreApplication::translate("desktop", "файл должен быть назван полным путём");
        return {};
    }
    const QFileInfo info(file);
    // The extension is tested first, so a file of another kind is refused without a word on
    // whether it exists.
    if (info.suffix().compare("COD", Qt::CaseInsensitive) != 0) {
        reason = file + QCoreApplication::translate("desktop", ": не файл с кодом (.COD)");
    } else if (!info.exists()) {
        reason = file + QCoreApplication::translate("desktop", ": нет такого файла");
    } else if (!info.isFile()) {
        reason = file + QCoreApplication::translate("desktop", ": не обычный файл");
    } else if (!info.isReadable()) {
        reason = file + QCoreApplication::translate("desktop", ": файл не читается");
    } else {
        if (needs) *needs = named;
        return info.absoluteFilePath();
    }
    return {};
}

RequestSoFar ReadRequestSoFar(const QByteArray& buffer) {
    const qsizetype end = buffer.indexOf('\n');
    // The limit does not include the line end: a line of exactly kMaxRequestBytes followed by its
    // line end is still accepted.
    if (end >= 0 && end <= kMaxRequestBytes) return {RequestSoFar::Kind::Line, buffer.left(end)};
    if (buffer.size() > kMaxRequestBytes) return {RequestSoFar::Kind::TooLong, {}};
    return {};
}

HandoffServer::HandoffServer(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), server_(new QLocalServer(this)) {
    // Has to be set before listen(), which creates the socket with these rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(8);
    connect(server_, &QLocalServer::newConnection, this, &HandoffServer::Accept);
}

HandoffServer::~HandoffServer() {
    server_->close();  // removes the socket file
}

HandoffServer::Listening HandoffServer::Listen(QString* why) {
    if (socketPath_.isEmpty()) {
        if (why) *why = "no socket path";
        return Listening::Failed;
    }
    if (QFileInfo::exists(socketPath_)) {
        // A socket that answers is another Orvanta's; one that does not is left by a program
        // that ended without removing it.
        QLocalSocket probe;
        probe.connectToServer(socketPath_);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return Listening::AnotherListens;
        }
        // The file has to go, because listening on a name that still exists fails.
        QLocalServer::removeServer(socketPath_);
    }
    if (server_->listen(socketPath_)) return Listening::Yes;
    if (why) *why = server_->errorString();
    return Listening::Failed;
}

void HandoffServer::Accept() {
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        // Connected before the user check, so that a connection aborted there is deleted as well.
        // Deletion is deferred because this runs inside the socket's own signal.
        connect(connection, &QLocalSocket::disconnected, this, [this, connection] {
            pending_.remove(connection);
            connection->deleteLater();
        });
        if (!SameUser(*connection)) {
            connection->abort();
            continue;
        }
        // Must come before Read, which ignores a connection that has no entry.
        pending_.insert(connection, {});
        connect(connection, &QLocalSocket::readyRead, this,
                [this, connection] { Read(connection); });
        // The connection is the timer's context, so the call is dropped if the connection is
        // deleted first.
        QTimer::singleShot(kRequestMilliseconds, connection, [this, connection] {
            if (pending_.contains(connection))
                Answer(connection, RefusedAnswer(QCoreApplication::translate(
                                       "desktop", "запрос не пришёл целиком")));
        });
        // Bytes that arrived before readyRead was connected would raise no signal, so they are
        // read at once.
        Read(connection);
    }
}

void HandoffServer::Read(QLocalSocket* connection) {
    const auto it = pending_.find(connection);
    if (it == pending_.end()) return;
    QByteArray& buffer = it.value();
    // Takes one byte more than the limit in total, which leaves room for the line end and is
    // enough to recognise a request that is too long.
    buffer += connection->read(kMaxRequestBytes + 1 - buffer.size());
    const RequestSoFar request = ReadRequestSoFar(buffer);
    if (request.kind == RequestSoFar::Kind::Incomplete) return;
    if (request.kind == RequestSoFar::Kind::TooLong) {
        Answer(connection,
               RefusedAnswer(QCoreApplication::translate("desktop", "запрос длиннее %1 байт")
                                 .arg(kMaxRequestBytes)));
        return;
    }
    QString reason;
    QStringList needs;
    const QString file = FileOfRequest(request.line, reason, &needs);
    if (file.isEmpty()) {
        Answer(connection, RefusedAnswer(reason));
        return;
    }
    // Answer removes the entry that buffer refers to, so buffer must not be used after it; file
    // and needs are separate copies.
    Answer(connection, LoadingAnswer());
    // Queued, so that the sender gets its answer without waiting for the load. The needs are
    // emitted before the file they belong to.
    QMetaObject::invokeMethod(
        this,
        [this, file, needs] {
            if (!needs.isEmpty()) emit needsGiven(needs);
            emit loadRequested(file);
        },
        Qt::QueuedConnection);
}

// The entry goes first, so that a connection is answered once. disconnectFromServer still sends
// what is left to write before it closes.
void HandoffServer::Answer(QLocalSocket* connection, const QByteArray& answer) {
    pending_.remove(connection);
    connection->write(answer);
    connection->flush();
    connection->disconnectFromServer();
}

namespace {

SendResult SendRequest(const QString& socketPath, const QByteArray& request, int milliseconds) {
    using Status = SendResult::Status;
    QElapsedTimer clock;
    clock.start();
    // Held at zero or above, because Qt takes a timeout of -1 as waiting without end.
    const auto left = [&] { return std::max(0, milliseconds - static_cast<int>(clock.elapsed())); };
    if (socketPath.isEmpty() || !QFileInfo::exists(socketPath)) return {Status::NoOneListens, {}};
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // A dead program's socket refuses at once.
    if (!socket.waitForConnected(std::min(1000, milliseconds)))
        return {Status::NoOneListens, socket.errorString()};
    socket.write(request);
    if (!socket.waitForBytesWritten(left())) return {Status::NoAnswer, socket.errorString()};
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kMaxAnswerBytes) {
        // Bytes may already have arrived during the earlier wait, and waiting for new ones would
        // then miss them.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left()))
            return {Status::NoAnswer, socket.errorString()};
        answer += socket.readAll();
    }
    // An answer that is not a JSON object becomes an empty one, whose empty result ends in the
    // last return as not understood.
    const QJsonObject reply = QJsonDocument::fromJson(answer.left(answer.indexOf('\n'))).object();
    const QString result = reply.value("result").toString();
    if (result == "loading") return {Status::Loading, {}};
    if (result == "refused") return {Status::Refused, reply.value("reason").toString()};
    return {Status::NoAnswer, QCoreApplication::translate("desktop", "непонятный ответ")};
}

}  // namespace

// Both attempts share one time limit: if the first takes 400 of 3000 ms, the second gets 2600.
SendResult SendLoadRequest(const QString& socketPath, const QString& file, int milliseconds,
                           const QStringList& needs) {
    QElapsedTimer clock;
    clock.start();
    if (needs.isEmpty()) return SendRequest(socketPath, LoadRequest(file), milliseconds);
    const SendResult withNeeds = SendRequest(socketPath, LoadRequest(file, needs), milliseconds);
    // An Orvanta of an older version knows no needs: the file alone.
    if (withNeeds.status != SendResult::Status::Refused) return withNeeds;
    const SendResult plain =
        SendRequest(socketPath, LoadRequest(file),
                    std::max(0, milliseconds - static_cast<int>(clock.elapsed())));
    // When both are refused, the reason given for the full request is the one reported.
    return plain.status == SendResult::Status::Refused ? withNeeds : plain;
}

}  // namespace desktop
