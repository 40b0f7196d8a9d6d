// The texts of the assembler's windows in the installed language, and the caption tables of the
// windows. Every text a user meets is written here in Russian, marked for the catalogs under the
// context "quillet" (QT_TRANSLATE_NOOP("quillet", ...) or QCoreApplication::translate), and
// looked up in the installed catalog when it is shown; a window's ApplyCaptions writes the
// caption of each named element (the window itself, its menus and menu items, labels, buttons,
// group boxes) from its table.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <span>

namespace quillet {

// The context of the windows' texts in the catalogs.
inline constexpr const char* kTextContext = "quillet";

// `russian` (a text marked for the catalogs under kTextContext) in the installed language.
inline QString Tr(const char* russian, const char* disambiguation = nullptr) {
    return QCoreApplication::translate(kTextContext, russian, disambiguation);
}

struct Caption {
    // A source text that another one with the same Russian needs told apart from in the
    // catalogs: QT_TRANSLATE_NOOP3("quillet", text, disambiguation).
    struct Told {
        const char* russian;
        const char* disambiguation;
    };
    constexpr Caption(const char* name, const char* text) : element(name), russian(text) {}
    constexpr Caption(const char* name, Told text)
        : element(name), russian(text.russian), disambiguation(text.disambiguation) {}

    const char* element;  // the object name; the window's own name for its title
    const char* russian;  // the source text, QT_TRANSLATE_NOOP("quillet", ...)
    const char* disambiguation = nullptr;
};

// Writes every caption of the table, in the installed language, into the window and its
// children.
void ApplyCaptions(QWidget& window, std::span<const Caption> captions);
inline void ApplyCaptions(QWidget& window, std::initializer_list<Caption> captions) {
    ApplyCaptions(window, std::span<const Caption>(captions.begin(), captions.size()));
}

// The caption an element shows now (a window's title, a menu's title, an action's, a button's,
// a label's or a group box's text); empty when there is no element of that name.
QString CaptionOf(const QWidget& window, const QString& element);

}  // namespace quillet
