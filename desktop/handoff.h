// A code file handed from Quillet to a running Orvanta of the same user. Orvanta listens on a
// local socket in a folder of the user's runtime folder that only the user can enter (mode 0700,
// checked to be the user's own); Quillet sends one request line and reads one answer line:
//
//   request   {"request":"load","file":"/home/anna/работы/sum 1.COD"}
//             {"request":"load","file":"...","needs":["m","rvc","services"]}
//   answer    {"result":"loading"}   or   {"result":"refused","reason":"..."}
//
// (JSON in UTF-8, each line ended by a line feed). A request is taken only when it is well-formed
// and names a readable code file by its absolute path; anything else is refused with the reason,
// and Orvanta loads nothing. "needs" (the second form, from this version on) names the choices
// the program needs (common/program_needs.h: multiply and divide, compressed code, the ECALL
// services), which Orvanta turns on; an Orvanta of an older version refuses that form, and the
// sender then asks again in the first. A socket left behind by an Orvanta that ended without
// removing it (a crash) is found dead and replaced by the next Orvanta that starts.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace desktop {

// A request longer than this is refused before its end is read.
inline constexpr qsizetype kMaxRequestBytes = 16 * 1024;
// How long a connection may take to send its request.
inline constexpr int kRequestMilliseconds = 5000;

// The folder of the socket: riscv-toolset in the user's runtime folder ($XDG_RUNTIME_DIR),
// created with mode 0700. Empty, with the reason, when it cannot be made or is not safe (not a
// folder of the user's own, or open to others and not to be closed).
QString HandoffFolder(QString* why = nullptr);
// The socket Orvanta listens on: "orvanta" in that folder (empty when the folder is not safe).
QString HandoffSocketPath(QString* why = nullptr);

// The request line for a file, and the answer lines.
QByteArray LoadRequest(const QString& file, const QStringList& needs = {});
// A request names at most so many needs, each a word of at most kMaxNeedBytes bytes.
inline constexpr qsizetype kMaxNeeds = 8;
inline constexpr qsizetype kMaxNeedBytes = 16;
QByteArray LoadingAnswer();
QByteArray RefusedAnswer(const QString& reason);

// The code file a request line names, or empty with the reason it is refused: not one JSON
// object of exactly "request": "load" and "file" (and "needs", a list of at most kMaxNeeds
// short words), a file name that is not absolute, or no readable code file (*.COD, any case)
// there. `needs` receives the needs named.
QString FileOfRequest(const QByteArray& line, QString& reason, QStringList* needs = nullptr);

// What the bytes of a request read so far come to: not yet a line, a line (without its line
// feed) ready for FileOfRequest, or more than kMaxRequestBytes without a line feed.
struct RequestSoFar {
    enum class Kind { Incomplete, Line, TooLong };
    Kind kind = Kind::Incomplete;
    QByteArray line;
};
RequestSoFar ReadRequestSoFar(const QByteArray& buffer);

// Orvanta's side: listens, answers every request, and signals each file to load (after its
// answer has gone, so that the sender never waits for the load).
class HandoffServer : public QObject {
    Q_OBJECT
  public:
    explicit HandoffServer(QString socketPath, QObject* parent = nullptr);
    ~HandoffServer() override;

    enum class Listening { Yes, AnotherListens, Failed };
    // Listens on the socket. A socket that answers belongs to another Orvanta, which keeps it;
    // one that does not is a dead one's, removed and replaced.
    Listening Listen(QString* why = nullptr);
    QString SocketPath() const { return socketPath_; }

  signals:
    // A request with needs: they come just before the file's loadRequested.
    void needsGiven(const QStringList& needs);
    void loadRequested(const QString& file);

  private:
    void Accept();
    void Read(QLocalSocket* connection);
    void Answer(QLocalSocket* connection, const QByteArray& answer);

    QString socketPath_;
    QLocalServer* server_ = nullptr;
    QHash<QLocalSocket*, QByteArray> pending_;
};

// Quillet's side: the answer of the Orvanta listening at `socketPath`.
struct SendResult {
    enum class Status { Loading, Refused, NoOneListens, NoAnswer };
    Status status = Status::NoOneListens;
    QString reason;  // why it was refused, or what went wrong
};
// Never waits longer than `milliseconds` in all: no socket, or a dead one, is NoOneListens at
// once.
// With needs, a refusal (an older Orvanta) is followed by the request without them.
SendResult SendLoadRequest(const QString& socketPath, const QString& file,
                           int milliseconds = kRequestMilliseconds, const QStringList& needs = {});

}  // namespace desktop
