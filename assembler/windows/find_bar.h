// The find bar under the source editor: a text to find, "далее" (F3, Enter) and "назад"
// (Shift+F3) with a wrap at the end of the text, "с учётом регистра" and "слово целиком", the
// matches in view highlighted, and "не найдено" in the bar itself; in its replace form also a
// replacement, "заменить" and "заменить все" (one undoable edit, and the bar says how many).
// It is no modal box: the editor keeps its keys while it is open; Escape in the bar closes it and
// gives the editor the focus.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QWidget>

class QTextDocument;

namespace quillet {

class Editor;

// Texts the bar shows (through Tr).
inline constexpr const char* NotFound = QT_TRANSLATE_NOOP("quillet", "не найдено");
inline constexpr const char* WrappedToStart = QT_TRANSLATE_NOOP("quillet", "продолжено с начала");
inline constexpr const char* WrappedToEnd = QT_TRANSLATE_NOOP("quillet", "продолжено с конца");
inline constexpr const char* ReplacedCount = QT_TRANSLATE_NOOP("quillet", "заменено: ");

struct FindOptions {
    bool caseSensitive = false;
    // The match is a whole name: no letter, digit, "_" or inner "." (C.ADDI, SEXT.W) touches it.
    bool wholeWord = false;
};

// The first match that starts at `from` or later, or with `backward` the last one that ends at
// `from` or earlier; a null cursor when there is none in that direction (no wrap). A match lies
// within one line.
QTextCursor FindText(const QTextDocument& document, const QString& pattern, int from,
                     FindOptions options, bool backward = false);
// True when the text of the cursor's selection is a match by itself, where it stands.
bool IsMatch(const QTextCursor& cursor, const QString& pattern, FindOptions options);

class FindBar final : public QWidget {
  public:
    FindBar(QWidget* parent, Editor* editor);

    // "найти..." (Ctrl+F) and "заменить..." (Ctrl+H): show the bar (with the replacement row for
    // replacing), take a one-line selection of the editor as the text to find, and put the focus
    // into the find field.
    void OpenFind();
    void OpenReplace();
    // Escape: hides the bar, drops the highlights and gives the editor the focus.
    void Close();

    // "далее" and "назад": select the next or previous match, going on from the other end of the
    // text when there is none; false (and "не найдено") when the text has no match at all.
    bool FindNext();
    bool FindPrevious();
    // "заменить": replaces the selected match, then selects the next one; without a selected
    // match it only finds the next one.
    void Replace();
    // "заменить все": replaces every match in the text as one undoable edit; how many. Text
    // that a replacement put in is not searched again.
    int ReplaceAll();

    FindOptions Options() const;
    bool ReplaceShown() const;
    // The matches highlighted now (those in view).
    int HighlightedMatches() const;

    QLineEdit* findField;
    QLineEdit* replaceField;
    QPushButton* nextButton;
    QPushButton* previousButton;
    QPushButton* replaceButton;
    QPushButton* replaceAllButton;
    QPushButton* closeButton;
    QCheckBox* caseBox;
    QCheckBox* wordBox;
    QLabel* status;
    // F3 and Shift+F3 for the whole window: the window adds them to itself.
    QAction* findNextAction;
    QAction* findPreviousAction;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The bar's texts in the installed language, its status included.
    void Retranslate();
    void Open(bool replace);
    bool Find(bool backward, bool fromSelectionStart = false);
    void SearchAsTyped();
    void ScheduleHighlight();
    void Highlight();
    // One of the texts of the bar, or none (nullptr); ReplacedCount with the count.
    void ShowStatus(const char* text, int count = 0);

    Editor* editor_;
    QWidget* replaceRow_;
    const char* status_ = nullptr;  // what the status says, as ShowStatus was given it
    int statusCount_ = 0;
    bool highlightPending_ = false;
    int edits_ = 0;  // edits of the text so far
    // What the highlights were made for: the lines in view, the edits so far, the search.
    struct Shown {
        int firstLine = -1;
        int lastLine = -1;
        int revision = -1;
        QString pattern;
        bool caseSensitive = false;
        bool wholeWord = false;
        bool operator==(const Shown&) const = default;
    } shown_;
};

}  // namespace quillet
