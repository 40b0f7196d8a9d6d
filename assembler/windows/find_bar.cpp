/*
 * Searches the editor's text line by line, steps its selection from match to match, replaces
 * matches and highlights those in view. FindText is the one search behind stepping, searching
 * while typing and replacing; its callers decide where it starts and whether it wraps. The
 * editor's selection is the only record of the current match, so a step starts from wherever the
 * user has put the caret. Highlighting runs apart from this: signals of the field, the text and
 * the view ask for it, and one delayed pass does the work.
 */
#include "assembler/windows/find_bar.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "assembler/windows/captions.h"
#include "assembler/windows/editor.h"

namespace quillet {

namespace {

bool IsPlainNameChar(const QString& text, qsizetype i) {
    if (i < 0 || i >= text.size()) return false;
    const QChar c = text[i];
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A character of a name: a letter, a digit, "_", or a "." between two of those (C.ADDI).
bool IsNameChar(const QString& text, qsizetype i) {
    if (IsPlainNameChar(text, i)) return true;
    return i >= 0 && i < text.size() && text[i] == QLatin1Char('.') &&
           IsPlainNameChar(text, i - 1) && IsPlainNameChar(text, i + 1);
}

// For whole words, neither neighbour of the match may belong to a name. ADDI is refused in C.ADDI,
// because the dot before it stands between C and A; ADD is accepted in "ADD.", where nothing
// follows the dot.
bool Fits(const QString& text, qsizetype at, qsizetype length, FindOptions options) {
    return !options.wholeWord || (!IsNameChar(text, at - 1) && !IsNameChar(text, at + length));
}

Qt::CaseSensitivity Sensitivity(FindOptions options) {
    return options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

QTextCursor Selection(const QTextBlock& block, qsizetype at, qsizetype length) {
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + static_cast<int>(at));
    cursor.setPosition(block.position() + static_cast<int>(at + length), QTextCursor::KeepAnchor);
    return cursor;
}

// Every match of one line.
void MatchesIn(const QTextBlock& block, const QString& pattern, FindOptions options,
               QList<QTextCursor>& matches) {
    const QString text = block.text();
    qsizetype at = text.indexOf(pattern, 0, Sensitivity(options));
    while (at >= 0) {
        // After a refused match the search goes on one character later: the whole word ADD in
        // "C.ADDI ADD" is refused at 2, looked for again from 3 and accepted at 7.
        qsizetype next = at + 1;
        if (Fits(text, at, pattern.size(), options)) {
            matches << Selection(block, at, pattern.size());
            // Accepted matches do not overlap: aa is found in aaaa at 0 and 2, not at 1. The
            // pattern must not be empty, or this step would not advance.
            next = at + pattern.size();
        }
        at = text.indexOf(pattern, next, Sensitivity(options));
    }
}

QPushButton* BarButton(QWidget* parent, const char* name, const QString& text,
                       const QString& tip = {}) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    if (!tip.isEmpty()) button->setToolTip(tip);
    return button;
}

}  // namespace

// `from` is a position in the document. Returns a null cursor for an empty pattern or when nothing
// fits; wrapping is left to Find. No match crosses a line end, since each line is searched by
// itself.
QTextCursor FindText(const QTextDocument& document, const QString& pattern, int from,
                     FindOptions options, bool backward) {
    if (pattern.isEmpty()) return {};
    const Qt::CaseSensitivity cs = Sensitivity(options);
    QTextBlock block = document.findBlock(std::max(0, from));
    // A position beyond the end belongs to no line: nothing follows it, but going backward the
    // last line is still to be searched.
    if (!block.isValid()) {
        if (!backward) return {};
        block = document.lastBlock();
    }
    if (!backward) {
        qsizetype offset = std::max(0, from - block.position());
        for (; block.isValid(); block = block.next(), offset = 0) {
            const QString text = block.text();
            for (qsizetype at = text.indexOf(pattern, offset, cs); at >= 0;
                 at = text.indexOf(pattern, at + 1, cs)) {
                if (Fits(text, at, pattern.size(), options))
                    return Selection(block, at, pattern.size());
            }
        }
        return {};
    }
    // Backward: the match ends at `from` or earlier.
    qsizetype limit = from - block.position();
    // A limit of -1 stands for the whole line, once the search has left the line of `from`. With
    // `from` 3 in a first line "ab ab" and the pattern ab, the last possible start is 1, so the
    // match at 0 is found and the one at 3 left out.
    for (; block.isValid(); block = block.previous(), limit = -1) {
        const QString text = block.text();
        if (limit < 0 || limit > text.size()) limit = text.size();
        qsizetype start = limit - pattern.size();
        // A negative start means the pattern has no room left. It must not reach lastIndexOf,
        // which would count it from the end of the line.
        while (start >= 0) {
            const qsizetype at = text.lastIndexOf(pattern, start, cs);
            if (at < 0) break;
            if (Fits(text, at, pattern.size(), options))
                return Selection(block, at, pattern.size());
            start = at - 1;
        }
    }
    return {};
}

// Tells whether the selection is exactly one match under these options, whether a search or the
// user selected it.
bool IsMatch(const QTextCursor& cursor, const QString& pattern, FindOptions options) {
    if (!cursor.hasSelection() || pattern.isEmpty() || !cursor.document()) return false;
    const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
    const qsizetype at = cursor.selectionStart() - block.position();
    const qsizetype length = cursor.selectionEnd() - cursor.selectionStart();
    const QString text = block.text();
    if (length != pattern.size() || at + length > text.size()) return false;
    return QStringView(text).mid(at, length).compare(pattern, Sensitivity(options)) == 0 &&
           Fits(text, at, length, options);
}

FindBar::FindBar(QWidget* parent, Editor* editor) : QWidget(parent), editor_(editor) {
    setObjectName("findBar");
    findField = new QLineEdit(this);
    findField->setObjectName("E_find");
    findField->setClearButtonEnabled(true);
    previousButton = BarButton(this, "previousButton", {}, "Shift+F3");
    nextButton = BarButton(this, "nextButton", {}, "F3, Enter");
    closeButton = BarButton(this, "closeButton", QString(QChar(0x00D7)), "Escape");
    closeButton->setFixedWidth(closeButton->sizeHint().height());

    replaceRow_ = new QWidget(this);
    replaceField = new QLineEdit(replaceRow_);
    replaceField->setObjectName("E_replace");
    replaceButton = BarButton(replaceRow_, "replaceButton", {});
    replaceAllButton = BarButton(replaceRow_, "replaceAllButton", {});

    caseBox = new QCheckBox(this);
    caseBox->setObjectName("caseBox");
    wordBox = new QCheckBox(this);
    wordBox->setObjectName("wordBox");
    status = new QLabel(this);
    status->setObjectName("findStatus");
    Retranslate();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findField, 1);
    findRow->addWidget(previousButton);
    findRow->addWidget(nextButton);
    findRow->addWidget(closeButton);
    layout->addLayout(findRow);
    auto* replaceLayout = new QHBoxLayout(replaceRow_);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    replaceLayout->addWidget(replaceField, 1);
    replaceLayout->addWidget(replaceButton);
    replaceLayout->addWidget(replaceAllButton);
    layout->addWidget(replaceRow_);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(caseBox);
    optionRow->addWidget(wordBox);
    optionRow->addWidget(status, 1);
    layout->addLayout(optionRow);

    findNextAction = new QAction(this);
    findNextAction->setObjectName("findNext");
    findNextAction->setShortcut(QKeySequence(Qt::Key_F3));
    findPreviousAction = new QAction(this);
    findPreviousAction->setObjectName("findPrevious");
    findPreviousAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Works only while the focus is within the bar, so Escape keeps its meaning in the rest of the
    // window.
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(escape);

    // textEdited comes only from the user's own changes, so the text that Open puts in does not
    // move the editor's selection.
    connect(findField, &QLineEdit::textEdited, this, [this] { SearchAsTyped(); });
    connect(findField, &QLineEdit::textChanged, this, [this] {
        ShowStatus(nullptr);
        ScheduleHighlight();
    });
    connect(findField, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    connect(replaceField, &QLineEdit::returnPressed, this, [this] { Replace(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(previousButton, &QPushButton::clicked, this, [this] { FindPrevious(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { Replace(); });
    connect(replaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { Close(); });
    connect(escape, &QAction::triggered, this, [this] { Close(); });
    for (QCheckBox* box : {caseBox, wordBox}) {
        connect(box, &QCheckBox::toggled, this, [this] { SearchAsTyped(); });
    }
    // F3 and Shift+F3 from anywhere in the window: the bar opens with the last text to find.
    connect(findNextAction, &QAction::triggered, this, [this] {
        if (findField->text().isEmpty()) return OpenFind();
        show();
        FindNext();
    });
    connect(findPreviousAction, &QAction::triggered, this, [this] {
        if (findField->text().isEmpty()) return OpenFind();
        show();
        FindPrevious();
    });
    // The highlights follow the text and the view.
    connect(editor_->document(), &QTextDocument::contentsChange, this, [this] {
        ++edits_;
        ScheduleHighlight();
    });
    connect(editor_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ScheduleHighlight(); });
    connect(editor_, &QPlainTextEdit::updateRequest, this, [this] { ScheduleHighlight(); });

    replaceRow_->hide();
    hide();
}

FindOptions FindBar::Options() const {
    return {caseBox->isChecked(), wordBox->isChecked()};
}

bool FindBar::ReplaceShown() const {
    return !isHidden() && !replaceRow_->isHidden();
}

int FindBar::HighlightedMatches() const {
    return editor_->FindMatchCount();
}

void FindBar::OpenFind() {
    Open(false);
}

void FindBar::OpenReplace() {
    Open(true);
}

void FindBar::Open(bool replace) {
    replaceRow_->setVisible(replace);
    const QTextCursor selection = editor_->textCursor();
    const QString selected = selection.selectedText();
    // selectedText writes line breaks as paragraph separators, so a selection over several lines
    // is not taken as the text to find. The previous text then stays, selected for overtyping.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
        findField->setText(selected);
    }
    show();
    findField->setFocus(Qt::ShortcutFocusReason);
    findField->selectAll();
    ScheduleHighlight();
}

void FindBar::Close() {
    hide();
    ShowStatus({});
    editor_->SetFindMatches({});
    // Forgets what was highlighted; otherwise opening the bar again over the same lines and text
    // would look like no change and bring no highlights.
    shown_ = {};
    editor_->setFocus(Qt::OtherFocusReason);
}

bool FindBar::FindNext() {
    return Find(false);
}

bool FindBar::FindPrevious() {
    return Find(true);
}

// Searches once more from the other end of the text when the first search fails. Returns false,
// with the selection unchanged, for an empty field or when both searches fail.
bool FindBar::Find(bool backward, bool fromSelectionStart) {
    const QString pattern = findField->text();
    if (pattern.isEmpty()) {
        ShowStatus({});
        return false;
    }
    const QTextDocument& document = *editor_->document();
    const QTextCursor current = editor_->textCursor();
    // Forward starts behind the selection and backward ends before it, so that a step leaves the
    // current match. While typing, the search starts at the match itself: with AD selected, typing
    // another D can extend it to ADD.
    const int from =
        backward || fromSelectionStart ? current.selectionStart() : current.selectionEnd();
    QTextCursor match = FindText(document, pattern, from, Options(), backward);
    const char* note = nullptr;
    if (match.isNull()) {
        // The last cursor position is characterCount less one, as the count includes the closing
        // paragraph separator: 3 for the text "abc". A sole match that is already selected is
        // found again here.
        match = FindText(document, pattern, backward ? document.characterCount() - 1 : 0, Options(),
                         backward);
        if (!match.isNull()) note = backward ? WrappedToEnd : WrappedToStart;
    }
    if (match.isNull()) {
        ShowStatus(NotFound);
        return false;
    }
    editor_->setTextCursor(match);
    ShowStatus(note);
    return true;
}

void FindBar::SearchAsTyped() {
    ScheduleHighlight();
    if (findField->text().isEmpty()) {
        ShowStatus(nullptr);
        return;
    }
    // The match grows with the text typed: the search starts where the selection starts.
    Find(false, true);
}

void FindBar::Replace() {
    if (editor_->isReadOnly()) return;
    QTextCursor cursor = editor_->textCursor();
    // Any other selection is left alone, and the call only moves on to the next match. After a
    // replacement the caret stands behind the inserted text, and FindNext goes on from there.
    if (IsMatch(cursor, findField->text(), Options())) {
        cursor.insertText(replaceField->text());
        editor_->setTextCursor(cursor);
    }
    FindNext();
}

int FindBar::ReplaceAll() {
    const QString pattern = findField->text();
    if (editor_->isReadOnly() || pattern.isEmpty()) return 0;
    const QString replacement = replaceField->text();
    QTextDocument& document = *editor_->document();
    QTextCursor edit(&document);
    int count = 0;
    int from = 0;
    for (QTextCursor match = FindText(document, pattern, from, Options()); !match.isNull();
         match = FindText(document, pattern, from, Options())) {
        // One edit block makes all the replacements a single undo step. It is opened with the
        // first match, so a search without one leaves the undo history alone.
        if (count == 0) edit.beginEditBlock();
        edit.setPosition(match.selectionStart());
        edit.setPosition(match.selectionEnd(), QTextCursor::KeepAnchor);
        edit.insertText(replacement);
        // Going on behind the inserted text keeps the loop finite when the replacement contains
        // the pattern: replacing a by aa turns aba into aabaa in two rounds.
        from = edit.position();
        ++count;
    }
    if (count > 0) edit.endEditBlock();
    ShowStatus(count > 0 ? ReplacedCount : NotFound, count);
    return count;
}

void FindBar::ShowStatus(const char* text, int count) {
    status_ = text;
    statusCount_ = count;
    // Null clears the label. ReplacedCount is recognised by its address, not its characters, so a
    // caller must pass that very constant to have the number shown.
    if (!text) {
        status->clear();
    } else if (text == ReplacedCount) {
        status->setText(Tr(text) + QString::number(count));
    } else {
        status->setText(Tr(text));
    }
}

void FindBar::Retranslate() {
    setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "поиск")));
    findField->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "найти")));
    findField->setPlaceholderText(Tr(QT_TRANSLATE_NOOP("quillet", "найти")));
    previousButton->setText(Tr(QT_TRANSLATE_NOOP("quillet", "назад")));
    nextButton->setText(Tr(QT_TRANSLATE_NOOP("quillet", "далее")));
    closeButton->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "закрыть")));
    replaceField->setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "заменить на")));
    replaceField->setPlaceholderText(Tr(QT_TRANSLATE_NOOP("quillet", "заменить на")));
    replaceButton->setText(Tr(QT_TRANSLATE_NOOP("quillet", "заменить")));
    replaceAllButton->setText(Tr(QT_TRANSLATE_NOOP("quillet", "заменить все")));
    caseBox->setText(Tr(QT_TRANSLATE_NOOP("quillet", "с учётом регистра")));
    wordBox->setText(Tr(QT_TRANSLATE_NOOP("quillet", "слово целиком")));
    // The label's text ("не найдено", "заменено: 5") is what a screen reader reads out: no
    // fixed name over it, what it is for as its description.
    status->setAccessibleDescription(Tr(QT_TRANSLATE_NOOP("quillet", "итог поиска")));
    // The status was translated when it was shown, so it is set again from the remembered text and
    // number.
    ShowStatus(status_, statusCount_);
}

void FindBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void FindBar::ScheduleHighlight() {
    // A waiting pass will see the latest state anyway. With the bar hidden, a pass is needed only
    // to remove highlights that are left.
    if (highlightPending_ || (isHidden() && editor_->FindMatchCount() == 0)) return;
    highlightPending_ = true;
    // Runs once control is back in the event loop, so the many signals of one edit or scroll lead
    // to a single pass.
    QTimer::singleShot(0, this, [this] { Highlight(); });
}

void FindBar::Highlight() {
    highlightPending_ = false;
    const QString pattern = findField->text();
    if (isHidden() || pattern.isEmpty()) {
        if (editor_->FindMatchCount() > 0) editor_->SetFindMatches({});
        // A later pattern that gets past the test above is not empty, so it differs from this one
        // and is highlighted again.
        shown_.pattern.clear();
        return;
    }
    // Only the lines in view: a long text costs no more than a short one.
    const QWidget* view = editor_->viewport();
    QTextBlock first = editor_->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last = editor_->cursorForPosition(QPoint(0, view->height() - 1)).block();
    Shown now = shown_;
    now.firstLine = first.blockNumber();
    now.lastLine = last.blockNumber();
    now.revision = edits_;
    now.pattern = pattern;
    now.caseSensitive = caseBox->isChecked();
    now.wholeWord = wordBox->isChecked();
    // New highlights can repaint the view, and updateRequest then asks for another pass. That pass
    // finds nothing changed and stops here; without this test the passes could go on without end.
    if (now == shown_) return;
    shown_ = now;
    QList<QTextCursor> matches;
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= now.lastLine;
         block = block.next()) {
        MatchesIn(block, pattern, Options(), matches);
    }
    editor_->SetFindMatches(matches);
}

}  // namespace quillet
