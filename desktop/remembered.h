// What a desktop program remembers between starts, in its own settings (a default-constructed
// QSettings: the organisation "riscv-toolset" and the program's name, set by its main()): each
// window's place and size and whether a tool window was open, the frame the window manager put
// around the windows, and the folder the file dialogs last used.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace desktop {

// A window's place as remembered: its frame, and whether it was open. `known` is false when
// no usable place is remembered (never saved, or a frame that lies on no current screen);
// `open` is empty when nothing was saved.
struct RememberedWindow {
    bool known = false;
    QRect frame;
    std::optional<bool> open;
};

// Keeps the window's place (frame position and client size, under its object name) and whether
// it is open.
void RememberWindow(const QWidget& window);
// The window's remembered place, if it lies wholly on one of `availableAreas`.
RememberedWindow RecallWindow(const QString& name, const QMargins& frame,
                              const QList<QRect>& availableAreas);
// Puts a window at a frame rectangle (its position, and its client size within its limits).
void PutWindow(QWidget& window, const QRect& frameRect, const QMargins& frame);

// The frame the window manager puts around `window` when it is shown and framed; else the one
// remembered from the last run; else kUsualFrame.
QMargins FrameMargins(const QWidget& window);
// Keeps the frame of `window` for the next start, when it is known.
void RememberFrameMargins(const QWidget& window);

// The available areas of every screen, and of the screen `window` is on (the primary screen
// when it is on none).
QList<QRect> AvailableAreas();
QRect AvailableArea(const QWidget* window = nullptr);

// The folder the file dialogs open in: the one last used, when it still exists; else the working
// folder. RememberDialogFolder keeps the folder of a chosen file.
QString DialogFolder();
void RememberDialogFolder(const QString& chosenFile);

// A remembered choice of the program (a setting that is not a window's), e.g. the RV64I mode.
bool RecallChoice(const QString& key, bool otherwise);
void RememberChoice(const QString& key, bool value);

}  // namespace desktop
