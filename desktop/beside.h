// A window opened later (a tool window, a help window) goes beside the windows already open,
// not over them, where the screen allows: each time it is shown, a place that lies on the
// screen and clear of the others is kept, and otherwise the free place nearest to the window's
// own preferred place is taken (placement.h, PlaceBeside).
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace desktop {

class BesideOthers : public QObject {
  public:
    // `preferred`: the window's own place for its frame size in the available area.
    // `others`: the program's windows (those shown count).
    using Preferred = std::function<QPoint(const QRect& area, const QSize& frameSize)>;
    using Others = std::function<QList<const QWidget*>()>;
    BesideOthers(QWidget& window, Preferred preferred, Others others);

    // Puts the window now as it would be put when shown: clear of the shown windows among the
    // program's, or among `others`.
    void Place();
    void Place(const QList<const QWidget*>& others);
    // The window's present position is its own (remembered from the last run): it is kept when
    // it is clear of the others. Until then, and after Forget, it starts from its preferred place.
    void KeepPlace() { hasPlace_ = true; }
    void Forget() { hasPlace_ = false; }

    // Moves the shown window inside the available area when its frame, as the window manager
    // drew it, is not (a title bar above the top of the screen).
    void KeepTitleBarOnScreen();
    // How long after showing the frame is looked at.
    static constexpr int kFrameWait = 150;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    Preferred preferred_;
    Others others_;
    bool hasPlace_ = false;
};

// The frames of the shown windows among `windows`, other than `except`.
QList<QRect> ShownFrames(const QList<const QWidget*>& windows, const QWidget* except);

}  // namespace desktop
