#include "desktop/beside.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "desktop/placement.h"
#include "desktop/remembered.h"

namespace desktop {

QList<QRect> ShownFrames(const QList<const QWidget*>& windows, const QWidget* except) {
    QList<QRect> frames;
    for (const QWidget* w : windows) {
        if (!w || w == except || !w->isVisible()) continue;
        frames << QRect(w->pos(), FrameSize(w->size(), FrameMargins(*w)));
    }
    return frames;
}

BesideOthers::BesideOthers(QWidget& window, Preferred preferred, Others others)
    : QObject(&window), window_(window), preferred_(std::move(preferred)), others_(std::move(others)) {
    window.installEventFilter(this);
}

void BesideOthers::Place() {
    Place(others_());
}

void BesideOthers::Place(const QList<const QWidget*>& others) {
    // The frame: as the shown windows have it (the window itself is not shown yet).
    const QWidget* reference = &window_;
    for (const QWidget* w : others) {
        if (w && w->isVisible()) {
            reference = w;
            break;
        }
    }
    const QMargins frame = FrameMargins(*reference);
    const QRect area = AvailableArea(reference);
    const QSize size = FrameSize(window_.size(), frame);
    const QPoint preferred = preferred_(area, size);
    // Shown for the first time, the window starts from its preferred place.
    const QRect current(hasPlace_ ? window_.pos() : preferred, size);
    hasPlace_ = true;
    const QRect place = PlaceBeside(current, preferred, area, ShownFrames(others, &window_));
    // Moved even where it stands, so that a dialog does not centre itself over the others.
    window_.move(place.topLeft());
}

void BesideOthers::KeepTitleBarOnScreen() {
    if (!window_.isVisible()) return;
    const QRect frame = window_.frameGeometry();
    if (frame == window_.geometry()) return;  // no frame known (yet)
    const QRect area = AvailableArea(&window_);
    const QRect inside = MovedInside(frame, area);
    if (inside.topLeft() != frame.topLeft()) window_.move(inside.topLeft());
}

bool BesideOthers::eventFilter(QObject* watched, QEvent* event) {
    // Sent just before the window appears, so that it appears in its place.
    if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
        Place();
        // A window manager may put the frame around the place given to the client area (a tool
        // window shown for the first time): once the frame is known, nothing of it stays off
        // the screen, its title bar least of all.
        QTimer::singleShot(kFrameWait, &window_, [this] { KeepTitleBarOnScreen(); });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace desktop
