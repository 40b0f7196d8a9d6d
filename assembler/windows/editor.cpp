/*
 * Extends Qt's plain text editor with line numbers, error marks, search highlights and zoom. Marks
 * are stored on the text blocks themselves, so they travel with their lines during editing; the
 * margin and the tooltips read them back from there. Underlines and search hits are kept as two
 * lists that UpdateExtraSelections joins for Qt. Line numbers passed in or out start at 1, while
 * Qt's block numbers start at 0. Long texts are moved in slices, with a pump called in between to
 * keep the window system working.
 */
#include "assembler/windows/editor.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

#include "assembler/windows/captions.h"
#include "assembler/windows/event_pump.h"
#include "desktop/contrast.h"

namespace quillet {

namespace {

// With MaximumPointSize, the limits Zoom keeps the font within.
constexpr int MinimumPointSize = 4;
// Lines put into the document at a time by LoadLines, and read at a time by Lines.
constexpr std::size_t SliceLines = 2000;
constexpr int MaximumPointSize = 72;
constexpr int TabColumns = 8;

// The marks of a line: an error of the last compilation, and the message of the check as you
// type. A line without either has none.
class LineMarks final : public QTextBlockUserData {
  public:
    // The two marks are set and cleared independently of each other; the object goes when neither
    // is left.
    bool compileError = false;
    QString checkMessage;
};

// Null both for a block without data and for data of another type, so callers have to test the
// result.
LineMarks* MarksOf(const QTextBlock& block) {
    return dynamic_cast<LineMarks*>(block.userData());
}

bool HasErrorMark(const QTextBlock& block) {
    const LineMarks* marks = MarksOf(block);
    return marks && marks->compileError;
}

// The margin shows a mark for either kind.
bool HasMarginMark(const QTextBlock& block) {
    const LineMarks* marks = MarksOf(block);
    return marks && (marks->compileError || !marks->checkMessage.isEmpty());
}

LineMarks& MarksFor(QTextBlock& block) {
    LineMarks* marks = MarksOf(block);
    if (!marks) {
        marks = new LineMarks;
        // The block takes ownership and deletes the object when its data is replaced or the block
        // goes away.
        block.setUserData(marks);
    }
    return *marks;
}

// Drops a block's marks object once it holds no mark.
void DropEmptyMarks(QTextBlock& block) {
    const LineMarks* marks = MarksOf(block);
    // Setting null deletes the marks object, so a pointer to it must not be used after this call.
    if (marks && !marks->compileError && marks->checkMessage.isEmpty()) block.setUserData(nullptr);
}

}  // namespace

// The strip of line numbers. It holds no text of its own and leaves painting, width and messages
// to the editor, whose child it is; it handles just its accessible name and its tooltips.
class LineNumberMargin final : public QWidget {
  public:
    explicit LineNumberMargin(Editor* editor) : QWidget(editor), editor_(editor) {
        Retranslate();
    }
    QSize sizeHint() const override { return {editor_->MarginWidth(), 0}; }

  protected:
    void paintEvent(QPaintEvent* event) override { editor_->PaintMargin(event); }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) Retranslate();
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // The strip and the viewport share the same top, so y carries over unchanged. The x of
            // the strip means nothing to the viewport, and 0 stands for the start of the line.
            const QString message = editor_->CheckMessageAt(QPoint(0, help->pos().y()));
            if (message.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(help->globalPos(), message, this);
            }
            // The tooltip request ends here whether or not there was a message; a language change
            // goes on to QWidget.
            return true;
        }
        return QWidget::event(event);
    }

  private:
    void Retranslate() { setAccessibleName(Tr(QT_TRANSLATE_NOOP("quillet", "Номера строк"))); }

    Editor* editor_;
};

// A colour of the given hue that suits the theme: a light shade (175) on a dark base, a dark one
// (95) on a light base, then passed through desktop::Readable against that base.
QColor ThemeColour(const QPalette& palette, int hue, int saturation) {
    const QColor base = palette.color(QPalette::Base);
    const bool dark = base.lightness() < 128;
    return desktop::Readable(QColor::fromHsl(hue, saturation, dark ? 175 : 95), base);
}

QColor FaintColour(const QPalette& palette, QPalette::ColorRole background) {
    return desktop::Readable(palette.color(QPalette::PlaceholderText), palette.color(background));
}

bool IsWindowEditKey(const QKeyEvent* event) {
    // Compares for equality, so Ctrl alone counts: Ctrl+Shift+V is not one of these keys and stays
    // with the editor.
    if (event->modifiers() != Qt::ControlModifier) return false;
    switch (event->key()) {
        case Qt::Key_X:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_A:
            return true;
        default:
            return false;
    }
}

Editor::Editor(QWidget* parent, bool lineNumbers) : QPlainTextEdit(parent) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pointSize() is -1 for a font sized in pixels; the preset base size is then kept, as zooming
    // needs a real point size.
    if (fixed.pointSize() > 0) basePointSize_ = fixed.pointSize();
    setFont(fixed);
    UpdateTabStops();
    // Without wrapping a line of source takes one row on screen, and a line number matches one
    // row.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (lineNumbers) {
        margin_ = new LineNumberMargin(this);
        connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMarginWidth(); });
        connect(this, &QPlainTextEdit::updateRequest, this,
                [this](const QRect& rect, int dy) { UpdateMargin(rect, dy); });
        // The current line's number is drawn bold, so moving the cursor has to repaint the strip.
        connect(this, &QPlainTextEdit::cursorPositionChanged, margin_,
                [this] { margin_->update(); });
        UpdateMarginWidth();
    }
}

std::vector<std::string> Editor::Lines(EventPump* pump) const {
    std::vector<std::string> lines;
    const int count = LineCount();
    lines.reserve(count);
    QTextBlock block = document()->firstBlock();
    // LineCount sets the limit, not the number of blocks, so the empty block after a final line
    // break is not returned as a line.
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next()) {
        lines.push_back(block.text().toStdString());
        // Runs after each full slice: 4500 lines give two ticks, and the last 500 none.
        if (pump && (i + 1) % SliceLines == 0) pump->Tick(SliceLines);
    }
    return lines;
}

// A final line break ends a line and does not start another: "a\nb" and "a\nb\n" both count 2,
// although the second has three blocks. length() includes the block's separator, so 1 means an
// empty block.
int Editor::LineCount() const {
    const QTextDocument* doc = document();
    if (doc->isEmpty()) return 0;
    const int blocks = doc->blockCount();
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString Editor::LineText(int n) const {
    if (n < 1 || n > LineCount()) return {};
    return document()->findBlockByNumber(n - 1).text();
}

// Replaces the text through a cursor, which keeps the change in the undo history. LoadLines is the
// counterpart that leaves no history.
void Editor::SetLines(const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += QString::fromStdString(lines[i]);
    }
    // LineCount skips a trailing empty block, so a last line that is empty needs one more break:
    // {"a", ""} becomes "a\n\n" and counts 2, where "a\n" would count 1.
    if (!lines.empty() && lines.back().empty()) text += '\n';
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

// The lines are read by reference across the ticks, so the caller must keep them unchanged until
// this returns. The text ends up unmodified, with an empty undo history and the cursor at the
// start.
void Editor::LoadLines(const std::vector<std::string>& lines, EventPump* pump) {
    QTextDocument* doc = document();
    // Turning the history off empties it; the slices then leave none behind.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    for (std::size_t start = 0; start < lines.size(); start += SliceLines) {
        const std::size_t end = std::min(lines.size(), start + SliceLines);
        QString text;
        for (std::size_t i = start; i < end; ++i) {
            // Tests i and not the position within the slice, so the first line of a later slice is
            // also parted from the line before it.
            if (i > 0) text += '\n';
            text += QString::fromStdString(lines[i]);
        }
        // The same extra break as in SetLines, added in the last slice. With no lines the loop
        // body does not run, so back() is not reached on an empty vector.
        if (end == lines.size() && lines.back().empty()) text += '\n';
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        if (pump) pump->Tick(static_cast<unsigned>(end - start));
    }
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void Editor::AppendLine(const QString& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString added;
    // A break is needed when the last block holds text. If the text already ends with one, the
    // empty last block takes the new line: "a" and "a\n" both become "a\nb".
    if (!document()->isEmpty() && document()->lastBlock().length() > 1) added += '\n';
    added += text;
    // An empty line needs its own break to be counted: appending "" to "a" gives "a\n\n", two
    // lines.
    if (text.isEmpty()) added += '\n';
    cursor.insertText(added);
    setTextCursor(cursor);
}

void Editor::SelectLine(int n) {
    const QTextBlock block = document()->findBlockByNumber(n - 1);
    // Numbers below 1 or past the last block find no valid block, and the cursor stays where it
    // is.
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    // The selection stops before the line break, so typing over it replaces the text and keeps the
    // line.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    centerCursor();
}

// Replaces the earlier set of error lines and leaves the check messages alone. Numbers without a
// block are skipped, and a repeated number just sets the same flag again.
void Editor::SetErrorLines(const std::vector<int>& lines) {
    ClearErrorLines();
    for (int n : lines) {
        QTextBlock block = document()->findBlockByNumber(n - 1);
        if (block.isValid()) MarksFor(block).compileError = true;
    }
    if (margin_) margin_->update();
}

void Editor::ClearErrorLines() {
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (LineMarks* marks = MarksOf(block)) {
            marks->compileError = false;
            // Must be the last use of marks in this step, since it may delete the object.
            DropEmptyMarks(block);
        }
    }
    if (margin_) margin_->update();
}

// Reads the marks from the blocks, so the numbers are those the lines have now, after edits, and
// not the ones SetErrorLines was given.
std::vector<int> Editor::ErrorLines() const {
    std::vector<int> lines;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (HasErrorMark(block)) lines.push_back(block.blockNumber() + 1);
    }
    return lines;
}

// Replaces the earlier messages. An empty list therefore removes them and also takes their
// underlines off the screen.
void Editor::SetCheckMarks(const std::vector<LineMessage>& marks) {
    ClearCheckMarks();
    const QColor wave = ThemeColour(palette(), 0, 200);
    for (const LineMessage& mark : marks) {
        QTextBlock block = document()->findBlockByNumber(mark.line - 1);
        if (!block.isValid() || mark.message.isEmpty()) continue;
        LineMarks& lineMarks = MarksFor(block);
        if (!lineMarks.checkMessage.isEmpty()) {
            // Several messages for one line are joined by line breaks and shown in one tooltip,
            // with one underline.
            lineMarks.checkMessage += '\n' + mark.message;
            continue;  // the line is underlined already
        }
        lineMarks.checkMessage = mark.message;
        hasCheckMarks_ = true;
        // The underline runs from the line's first character that is not a blank to its end.
        const QString text = block.text();
        // For "    add x1" first is 4, so the indentation is not underlined. A line of blanks
        // alone would leave nothing to underline, so first goes back to 0 and the blanks are.
        qsizetype first = 0;
        while (first < text.size() && text[first].isSpace()) ++first;
        if (first == text.size()) first = 0;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(block);
        selection.cursor.setPosition(block.position() + static_cast<int>(first));
        selection.cursor.setPosition(block.position() + static_cast<int>(text.size()),
                                     QTextCursor::KeepAnchor);
        selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selection.format.setUnderlineColor(wave);
        checkSelections_ << selection;
    }
    UpdateExtraSelections();
    if (margin_) margin_->update();
}

// Does not redraw by itself: SetCheckMarks refreshes the underlines and the margin once the new
// marks are in.
void Editor::ClearCheckMarks() {
    checkSelections_.clear();
    // With no message set there is nothing to find, and the walk through the whole document is
    // saved.
    if (!hasCheckMarks_) return;
    hasCheckMarks_ = false;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (LineMarks* marks = MarksOf(block)) {
            marks->checkMessage.clear();
            DropEmptyMarks(block);
        }
    }
}

// One entry for each marked line, in document order, with messages that SetCheckMarks joined still
// joined.
std::vector<LineMessage> Editor::CheckMarks() const {
    std::vector<LineMessage> marks;
    if (!hasCheckMarks_) return marks;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        const LineMarks* lineMarks = MarksOf(block);
        if (lineMarks && !lineMarks->checkMessage.isEmpty()) {
            marks.push_back({block.blockNumber() + 1, lineMarks->checkMessage});
        }
    }
    return marks;
}

QString Editor::CheckMessageAt(const QPoint& viewportPoint) const {
    const QTextBlock block = cursorForPosition(viewportPoint).block();
    const QRectF area = blockBoundingGeometry(block).translated(contentOffset());
    // cursorForPosition returns the nearest block even for a point below the last line. Without
    // this test the empty space there would show the last line's message.
    if (!block.isValid() || viewportPoint.y() < area.top() || viewportPoint.y() >= area.bottom()) {
        return {};
    }
    const LineMarks* marks = MarksOf(block);
    return marks ? marks->checkMessage : QString();
}

// The background is worked out once, here, so after a change of theme the matches must be set
// again; PaletteChanged tells when.
void Editor::SetFindMatches(const QList<QTextCursor>& matches) {
    findSelections_.clear();
    // Pale yellow behind dark text, dark amber behind light text: the text keeps its colour.
    const bool dark = palette().color(QPalette::Base).lightness() < 128;
    const QColor background = QColor::fromHsl(50, dark ? 150 : 255, dark ? 60 : 185);
    for (const QTextCursor& match : matches) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = match;
        selection.format.setBackground(background);
        findSelections_ << selection;
    }
    UpdateExtraSelections();
}

void Editor::UpdateExtraSelections() {
    // setExtraSelections replaces the whole list, so both kinds go in together; passing one alone
    // would wipe the other from the screen.
    setExtraSelections(findSelections_ + checkSelections_);
}

void Editor::Zoom(int steps) {
    const int size =
        std::clamp(basePointSize_ + zoomSteps_ + steps, MinimumPointSize, MaximumPointSize);
    // Taken from the clamped size, so steps beyond a limit do not pile up: from a base of 10
    // zoomSteps_ stops at 62, and the next step down gives 71 at once.
    zoomSteps_ = size - basePointSize_;
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    UpdateMarginWidth();
}

int Editor::MarginWidth() const {
    if (!margin_) return 0;
    int digits = 1;
    // Counts the digits of the highest number: 1500 goes to 150, 15 and 1, giving 4. It uses
    // blockCount, since PaintMargin also numbers an empty last block.
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10) ++digits;
    const QFontMetrics metrics(font());
    // Room for the digits and, in front of them, the mark of a line with an error.
    return metrics.height() + metrics.horizontalAdvance(QLatin1Char('9')) * digits + 6;
}

// Paints on margin_, so it must run inside that widget's paintEvent. It starts at the first
// visible block and adds up block heights until it is below the area to repaint, so the cost
// depends on what is visible and not on the length of the text.
void Editor::PaintMargin(QPaintEvent* event) {
    QPainter painter(margin_);
    const QPalette& pal = palette();
    painter.fillRect(event->rect(), pal.color(QPalette::AlternateBase));
    const QFontMetrics metrics(font());
    const int size = metrics.height();
    const QColor number = FaintColour(pal, QPalette::AlternateBase);
    const QColor mark = ThemeColour(pal, 0, 200);
    const int current = textCursor().blockNumber();

    QTextBlock block = firstVisibleBlock();
    // contentOffset turns document coordinates into viewport ones, which the margin shares
    // vertically.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            QFont f = font();
            f.setBold(block.blockNumber() == current);
            painter.setFont(f);
            if (HasMarginMark(block)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(mark);
                const int d = size / 2;
                // The dot is half as high as the text and centred on its row: with a height of 16
                // it is 8 across and starts 4 below the top.
                painter.drawEllipse(QRect(3, top + (size - d) / 2, d, d));
                painter.setPen(mark);
            } else {
                painter.setPen(block.blockNumber() == current ? pal.color(QPalette::Text) : number);
            }
            painter.drawText(0, top, margin_->width() - 3, size, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

bool Editor::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString message = CheckMessageAt(help->pos());
        if (!message.isEmpty()) {
            QToolTip::showText(help->globalPos(), message, viewport());
            return true;
        }
        // Hides the tooltip of a line just left; the request then goes on to the base class.
        QToolTip::hideText();
    }
    return QPlainTextEdit::viewportEvent(event);
}

// Qt asks with ShortcutOverride whether the focused widget wants a key before it tries the
// shortcuts. Leaving the event ignored lets the window's own cut, copy, paste and select-all act;
// the base class would claim these keys for the editor.
bool Editor::event(QEvent* event) {
    if (editKeysToWindow_ && event->type() == QEvent::ShortcutOverride &&
        IsWindowEditKey(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void Editor::keyPressEvent(QKeyEvent* event) {
    // Tests for Ctrl among the modifiers, so Ctrl+Shift still zooms on keyboards where plus needs
    // Shift.
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
            case Qt::Key_Plus:
            case Qt::Key_Equal:
                Zoom(1);
                return;
            case Qt::Key_Minus:
                Zoom(-1);
                return;
            case Qt::Key_0:
                // Taking back the steps made so far returns to the base size.
                Zoom(-zoomSteps_);
                return;
            default:
                break;
        }
    }
    if (editKeysToWindow_ && IsWindowEditKey(event)) {
        // When no shortcut took the key it arrives here; an ignored key press is passed on to the
        // parent widget.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Editor::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        // One step for an event, whatever its delta. A purely sideways turn has a delta of 0 and
        // does not zoom, but with Ctrl held it is still accepted and does not scroll.
        if (delta != 0) Zoom(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void Editor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (!margin_) return;
    const QRect area = contentsRect();
    // The margin is not in a layout, so it has to be fitted to the new height by hand.
    margin_->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
}

void Editor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        if (margin_) margin_->update();
        // Lets the owner redo colours that were fixed when they were set, such as those of the
        // underlines and search matches.
        emit PaletteChanged();
    }
    if (event->type() == QEvent::FontChange) {
        // Tab stops and margin width are measured in the current font, so both are worked out
        // again.
        UpdateTabStops();
        UpdateMarginWidth();
    }
}

void Editor::UpdateTabStops() {
    // The distance is in pixels: with a space 8 wide, a tab stop falls every 64.
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * TabColumns);
}

void Editor::UpdateMarginWidth() {
    if (!margin_) return;
    // Keeps a strip free to the left of the text; the margin widget is then laid over just that
    // strip.
    setViewportMargins(MarginWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    margin_->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
}

// Connected just when a margin exists, so margin_ is not tested here. A scroll by dy moves the
// pixels already drawn, and otherwise the rows that changed are repainted.
void Editor::UpdateMargin(const QRect& rect, int dy) {
    if (dy != 0) {
        margin_->scroll(0, dy);
    } else {
        margin_->update(0, rect.y(), margin_->width(), rect.height());
    }
    // An update of the whole viewport may follow a larger change, so the width is checked again
    // then.
    if (rect.contains(viewport()->rect())) UpdateMarginWidth();
}

}  // namespace quillet
