/*
 * Writes and reads the visible text of a window's elements, found by object name. Both directions
 * try the same kinds of element, so a kind added to one needs adding to the other for a written
 * caption to be readable again.
 */
#include "assembler/windows/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace quillet {

namespace {

void SetCaption(QWidget& window, const QString& element, const QString& text) {
    // The window is compared first because findChild searches only its descendants, never the
    // window itself.
    if (window.objectName() == element) {
        window.setWindowTitle(text);
        return;
    }
    // An unknown name gives null, which every qobject_cast passes on as null, so the caption is
    // skipped silently; an element of another kind is skipped likewise.
    QObject* object = window.findChild<QObject*>(element);
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(text);
    }
}

}  // namespace

void ApplyCaptions(QWidget& window, std::span<const Caption> captions) {
    for (const Caption& caption : captions) {
        SetCaption(window, caption.element, Tr(caption.russian, caption.disambiguation));
    }
}

QString CaptionOf(const QWidget& window, const QString& element) {
    if (window.objectName() == element) return window.windowTitle();
    QObject* object = window.findChild<QObject*>(element);
    if (auto* menu = qobject_cast<QMenu*>(object)) return menu->title();
    if (auto* action = qobject_cast<QAction*>(object)) return action->text();
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(object)) return group->title();
    return {};
}

}  // namespace quillet
