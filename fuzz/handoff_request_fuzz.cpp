// Any bytes as what another process sends to Orvanta's handoff socket, arriving in pieces: the
// first byte of the input sets the size of the pieces. Each piece is taken as the server takes
// what a read gives it (never more than one byte past the limit in all), and a line, once there,
// goes through FileOfRequest. A request is either refused with a reason or names an absolute
// path to a .COD file; nothing else may come out.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "desktop/handoff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = static_cast<size_t>(data[0]) * 67 + 1;
    const QByteArray sent(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QByteArray buffer;
    for (qsizetype at = 0; at < sent.size();) {
        const qsizetype room = desktop::kMaxRequestBytes + 1 - buffer.size();
        const qsizetype take = std::min<qsizetype>({static_cast<qsizetype>(piece), room, sent.size() - at});
        buffer += sent.mid(at, take);
        at += take;
        const desktop::RequestSoFar request = desktop::ReadRequestSoFar(buffer);
        if (request.kind == desktop::RequestSoFar::Kind::Incomplete) {
            if (buffer.size() > desktop::kMaxRequestBytes) std::abort();
            continue;
        }
        if (request.kind == desktop::RequestSoFar::Kind::TooLong) {
            if (buffer.size() <= desktop::kMaxRequestBytes || buffer.left(desktop::kMaxRequestBytes + 1).contains('\n'))
                std::abort();
            return 0;
        }
        if (request.line.size() > desktop::kMaxRequestBytes || request.line.contains('\n')) std::abort();
        QString reason;
        const QString file = desktop::FileOfRequest(request.line, reason);
        if (file.isEmpty() == reason.isEmpty()) std::abort();
        if (!file.isEmpty() &&
            (!QDir::isAbsolutePath(file) || !file.endsWith(".COD", Qt::CaseInsensitive)))
            std::abort();
        return 0;
    }
    return 0;
}
