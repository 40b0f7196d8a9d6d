// The built-in English captions of a window and their Russian replacements. A window's
// ApplyCaptions writes the caption of each named element (the window itself, its menus and menu
// items, labels, buttons, group boxes) for the chosen language.
#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <span>

#include "assembler/translation/messages.h"

namespace quillet {

struct Caption {
    const char* element;  // the object name; the window's own name for its title
    const char* english;
    const char* russian;
};

// Writes every caption of the table for the language into the window and its children.
void ApplyCaptions(QWidget& window, std::span<const Caption> captions,
                   translation::Language language);
inline void ApplyCaptions(QWidget& window, std::initializer_list<Caption> captions,
                          translation::Language language) {
    ApplyCaptions(window, std::span<const Caption>(captions.begin(), captions.size()), language);
}

// The caption an element shows now (a window's title, a menu's title, an action's, a button's,
// a label's or a group box's text); empty when there is no element of that name.
QString CaptionOf(const QWidget& window, const QString& element);

}  // namespace quillet
