/*
 * Keeps window places, frame margins, the dialog folder and yes/no choices in QSettings between
 * runs. A window is stored as its frame's corner and its client size; RecallWindow adds the
 * caller's margins to rebuild the frame, and PutWindow takes them off again, so both need the same
 * margins. FrameMargins supplies them, from the shown window where it can.
 */
#include "desktop/remembered.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <optional>

#include "desktop/placement.h"

namespace desktop {

namespace {

constexpr const char* kFrameKey = "frame/margins";
constexpr const char* kFolderKey = "dialogs/folder";

QString Key(const QString& name, const char* what) {
    return "windows/" + name + "/" + what;
}

}  // namespace

// The object name is the key, so it must stay the same between runs and differ between windows.
// Call this while the window is still shown if it is to count as open.
void RememberWindow(const QWidget& window) {
    QSettings settings;
    const QString name = window.objectName();
    // pos() of a window is its frame's corner; size() its client area, which is what is kept
    // when another desktop draws another frame.
    settings.setValue(Key(name, "position"), window.pos());
    settings.setValue(Key(name, "size"), window.size());
    settings.setValue(Key(name, "open"), window.isVisible());
}

RememberedWindow RecallWindow(const QString& name, const QMargins& frame,
                              const QList<QRect>& availableAreas) {
    QSettings settings;
    RememberedWindow remembered;
    // Read apart from the place, so it is still returned when the place is missing or rejected
    // below.
    const QVariant open = settings.value(Key(name, "open"));
    if (open.isValid()) remembered.open = open.toBool();
    const QVariant position = settings.value(Key(name, "position"));
    const QSize client = settings.value(Key(name, "size")).toSize();
    if (!position.isValid() || !client.isValid() || client.isEmpty()) return remembered;
    // With margins 1, 30, 1, 1 a client area of 800 by 600 gives a frame of 802 by 631.
    const QRect frameNow(position.toPoint(), FrameSize(client, frame));
    if (!OnAScreen(frameNow, availableAreas)) return remembered;
    remembered.known = true;
    remembered.frame = frameNow;
    return remembered;
}

void PutWindow(QWidget& window, const QRect& frameRect, const QMargins& frame) {
    const QSize client = ClientOf(frameRect, frame).size();
    // The window's own limits win over the requested size, the maximum last, so the result may
    // differ from frameRect.
    window.resize(client.expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
    window.move(frameRect.topLeft());
}

namespace {

// The frame around a shown window, when the window manager has told it; none otherwise.
std::optional<QMargins> MeasuredFrame(const QWidget& window) {
    if (!window.isVisible()) return std::nullopt;
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    if (outer == inner) return std::nullopt;  // no frame known (no window manager, or not mapped)
    // QRect's right() and bottom() lie one pixel inside the true edge, but on both rectangles, so
    // the differences come out exact.
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

}  // namespace

QMargins FrameMargins(const QWidget& window) {
    if (const auto measured = MeasuredFrame(window)) return *measured;
    // Kept as "left top right bottom".
    const QStringList kept = QSettings().value(kFrameKey).toString().split(' ');
    // A missing setting splits into one empty part and so falls through to the usual frame.
    if (kept.size() == 4) {
        int m[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            m[i] = kept[i].toInt(&ok);
            // One bad number rejects all four: "1 300 1 1" stops at 300 and gives the usual frame.
            ok = ok && m[i] >= 0 && m[i] <= 200;
        }
        if (ok) return QMargins(m[0], m[1], m[2], m[3]);
    }
    return kUsualFrame;
}

void RememberFrameMargins(const QWidget& window) {
    const auto measured = MeasuredFrame(window);
    // A window that cannot be measured leaves the margins saved earlier in place.
    if (!measured) return;
    QSettings().setValue(kFrameKey, QString("%1 %2 %3 %4")
                                        .arg(measured->left())
                                        .arg(measured->top())
                                        .arg(measured->right())
                                        .arg(measured->bottom()));
}

QList<QRect> AvailableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    return areas;
}

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // The fixed rectangle gives callers an area to work with even when there is no screen.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QString DialogFolder() {
    const QString folder = QSettings().value(kFolderKey).toString();
    // A folder deleted since the last run is passed over for the current one.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::currentPath();
}

void RememberDialogFolder(const QString& chosenFile) {
    // A cancelled file dialog gives an empty name, which must not replace the saved folder.
    if (chosenFile.isEmpty()) return;
    QSettings().setValue(kFolderKey, QFileInfo(chosenFile).absolutePath());
}

// The key is used as given, so it must not clash with the window, frame and folder keys above.
bool RecallChoice(const QString& key, bool otherwise) {
    return QSettings().value(key, otherwise).toBool();
}

void RememberChoice(const QString& key, bool value) {
    QSettings().setValue(key, value);
}

}  // namespace desktop
