#include "simulator/windows/code_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include "desktop/contrast.h"
#include "simulator/machine/explain.h"
#include "simulator/machine/loader.h"
#include "simulator/windows/look.h"
#include "simulator/windows/seams.h"

namespace windows {
namespace {

// The column starts after the longest line the assembler writes ("00 00 00 73 # Line 999; PC=4092"),
// or after a longer line, so that the canonical lines keep it aligned.
constexpr int kColumnChars = 34;
// The instruction's part of the column, before the source line.
constexpr int kInstructionChars = 24;

// The breakpoint margin: painted and clicked through its code text.
class BreakpointMargin : public QWidget {
  public:
    explicit BreakpointMargin(CodeText* text) : QWidget(text), text_(text) {
        Retranslate();
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return {text_->MarginWidth(), 0}; }

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) Retranslate();
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent* event) override { text_->PaintMargin(event); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // The margin's y serves as a viewport y because resizeEvent starts the margin at the top
        // of contentsRect, where the viewport starts too.
        const int line = text_->LineAt(static_cast<int>(event->position().y()));
        if (line >= 0) emit text_->MarginClicked(line);
    }

  private:
    void Retranslate() {
        // The context is named in full because this class has no Q_OBJECT, and its own tr would
        // look under QWidget.
        setAccessibleName(QCoreApplication::translate("windows::CodeText", "точки останова"));
        setToolTip(QCoreApplication::translate("windows::CodeText",
                                               "щелчок: точка останова на строке (F2)"));
    }

    CodeText* text_;
};

}  // namespace

int SourceLineNumber(const QString& codeLine) {
    static const QRegularExpression marker("# ?Line (\\d{1,9})");
    const QRegularExpressionMatch match = marker.match(codeLine);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Only the last suffix is dropped: for "dir/a.b.hex" the names tried are "dir/a.b.ASM" and then
// "dir/a.b.asm". The result is empty when neither is a file.
QString SourceFileBeside(const QString& codeFile) {
    const QFileInfo info(codeFile);
    const QString base = info.path() + '/' + info.completeBaseName();
    for (const QString& name : {base + ".ASM", base + ".asm"}) {
        const QFileInfo source(name);
        if (source.exists() && source.isFile()) return name;
    }
    return {};
}

CodeText::CodeText(const machine::Machine& m, QWidget* parent) : QPlainTextEdit(parent), m_(m) {
    margin_ = new BreakpointMargin(this);
    setViewportMargins(MarginWidth(), 0, 0, 0);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { DescribeCursorLine(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // On a scroll the margin's pixels move along with the text; otherwise only the strip
        // beside the repainted rectangle is drawn again.
        if (dy != 0) {
            margin_->scroll(0, dy);
        } else {
            margin_->update(0, rect.y(), margin_->width(), rect.height());
        }
    });
}

// Leaves room for the mark drawn by PaintMargin: with a font height of 16 the margin is 22 wide
// and the circle covers 12 of it, from x = 3.
int CodeText::MarginWidth() const {
    return fontMetrics().height() + 6;
}

void CodeText::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Measured anew at each resize, so that the space kept free and the margin widget placed in it
    // have the same width.
    setViewportMargins(MarginWidth(), 0, 0, 0);
    const QRect inside = contentsRect();
    margin_->setGeometry(inside.left(), inside.top(), MarginWidth(), inside.height());
}

// `address` gives a line's address, negative for a line that has none. Without a function no line
// gets a breakpoint mark.
void CodeText::SetLineAddress(std::function<int64_t(int line)> address) {
    lineAddress_ = std::move(address);
    margin_->update();
}

bool CodeText::HasBreakpointMark(int line) const {
    if (!lineAddress_ || !m_.breakpoints.Any()) return false;
    const int64_t address = lineAddress_(line);
    // The sign is tested before the cast, which would turn -1 into the largest unsigned address.
    return address >= 0 && m_.breakpoints.Has(static_cast<uint64_t>(address));
}

// Walks down from the first visible block and gives -1 for a point below the last line. The bottom
// edge is left out, so a point on the border of two lines belongs to the lower one.
int CodeText::LineAt(int viewportY) const {
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > viewport()->height()) break;
        if (block.isVisible() && viewportY >= box.top() && viewportY < box.bottom())
            return block.blockNumber();
    }
    return -1;
}

void CodeText::PaintMargin(QPaintEvent* event) {
    QPainter p(margin_);
    p.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    if (!m_.breakpoints.Any()) return;
    p.setRenderHint(QPainter::Antialiasing);
    const int size = fontMetrics().height() - 4;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > viewport()->height()) break;
        if (!block.isVisible() || !HasBreakpointMark(block.blockNumber())) continue;
        const int line = fontMetrics().height();
        // Centres the mark on the block's first line: a height of 16 and a size of 12 leave 2
        // pixels above it.
        const int top = static_cast<int>(box.top()) + (line - size) / 2;
        p.setPen(QColor(0x80, 0, 0));
        p.setBrush(QColor(0xE0, 0x10, 0x10));
        p.drawEllipse(3, top, size, size);
    }
}

void CodeText::SetRegisterNames(machine::RegisterNames names) {
    names_ = names;
    // The column is painted, not stored, so new names need no change to the document, only a
    // repaint and a new description of the cursor line.
    viewport()->update();
    DescribeCursorLine();
}

void CodeText::SetSourceLines(std::vector<std::string> lines) {
    source_ = std::move(lines);
    viewport()->update();
    DescribeCursorLine();
}

// Painted text is out of a screen reader's reach, so the cursor line's column is also given as the
// accessible description. It must be refreshed when the cursor moves or the column's content
// changes.
void CodeText::DescribeCursorLine() {
    const QString column = ColumnText(textCursor().blockNumber());
    setAccessibleDescription(column.isEmpty() ? QString() : tr("инструкция: %1").arg(column));
}

QString CodeText::Instruction(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return {};
    return Q(machine::DisassembleLine(block.text().toStdString(), m_.BitMode, names_,
                                      m_.ExtensionM));
}

// Reads a line's bytes as one instruction and returns false unless their number is the length that
// the first byte calls for. Emptiness is tested first because bytes[0] is read in the same
// condition.
bool CodeText::WordOf(int line, uint32_t& word) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) return false;
    const std::vector<uint8_t> bytes = machine::CodeLineBytes(block.text().toStdString());
    if (bytes.empty() || static_cast<int>(bytes.size()) != machine::InstructionBytes(bytes[0]))
        return false;
    if (bytes.size() != 2 && bytes.size() != 4) return false;
    word = 0;
    // The lowest byte comes first, so the loop runs from the last one down: bytes 73 00 00 00 make
    // 0x00000073. Testing k before lowering it ends the loop at 0, which an unsigned k >= 0 would
    // not.
    for (size_t k = bytes.size(); k-- > 0;) word = word << 8 | bytes[k];
    return true;
}

QString CodeText::Explanation(int line) const {
    uint32_t word = 0;
    if (!WordOf(line, word)) return {};
    machine::ExplainSwitches switches;
    switches.bitMode = m_.BitMode;
    switches.rvc = m_.Rvc;
    switches.extensionM = m_.ExtensionM;
    // Without a line-to-address function the pc is given as -1.
    switches.pc = lineAddress_ ? lineAddress_(line) : -1;
    // The language is told by which text table the machine points to; any table but the English
    // one gives the Russian explanation.
    const bool english = m_.texts == &machine::TextsFor(machine::Language::English);
    const machine::ExplainTexts& texts =
        machine::ExplainTextsFor(english ? machine::Language::English : machine::Language::Russian);
    QStringList lines;
    for (const std::string& text :
         machine::ExplanationLines(machine::Explain(word, switches, texts), texts))
        lines << Q(text);
    return lines.join('\n');
}

void CodeText::ShowExplanation(int line, const QPoint& globalPos) {
    // The column's whole text (cut short in the column where the window is too narrow), then
    // the instruction explained field by field.
    const QString column = line >= 0 ? ColumnText(line) : QString();
    // A line of -1, from a point below the text, finds no block, so both texts stay empty and a
    // tooltip still on screen is hidden.
    const QString text = Explanation(line);
    if (column.isEmpty() && text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Preformatted, so that the fields' columns line up; the tooltip's own palette keeps it
    // readable in light and dark.
    QString shown = column.toHtmlEscaped();
    // Both texts are escaped because the tooltip is read as HTML, where a "<" in a source comment
    // would start a tag.
    if (!text.isEmpty()) shown += (shown.isEmpty() ? "" : "<br>") + ("<pre>" + text.toHtmlEscaped() + "</pre>");
    QToolTip::showText(globalPos, shown, viewport());
}

void CodeText::keyPressEvent(QKeyEvent* event) {
    // The keyboard's way to the tooltip, placed under the cursor. The key is used up here and does
    // not reach the editor.
    if (event->key() == Qt::Key_I && event->modifiers() == Qt::ControlModifier) {
        const QRect at = cursorRect();
        ShowExplanation(textCursor().blockNumber(), viewport()->mapToGlobal(at.bottomLeft()));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QString CodeText::SourceLine(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || source_.empty()) return {};
    const int n = SourceLineNumber(block.text());
    if (n < 1 || static_cast<size_t>(n) > source_.size()) return {};
    // Source lines count from 1 and the vector from 0. A number past the end, as from a source
    // shorter than the code file expects, was turned away above.
    return Q(source_[static_cast<size_t>(n - 1)]).trimmed();
}

QString CodeText::LabelAt(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || source_.empty()) return {};
    int n = SourceLineNumber(block.text());
    if (n < 1 || static_cast<size_t>(n) > source_.size()) return {};
    // "name:" at the start of a line, the rest blank, a comment or the instruction.
    const auto labelOf = [this](int k, bool alone) -> QString {
        QString text = Q(source_[static_cast<size_t>(k - 1)]).trimmed();
        const qsizetype hash = text.indexOf('#');
        if (hash >= 0) text = text.left(hash).trimmed();
        const qsizetype colon = text.indexOf(':');
        // Covers both a line without a colon (-1) and one with nothing before it (0).
        if (colon <= 0) return {};
        const QString name = text.left(colon).trimmed();
        for (const QChar c : name)
            if (!c.isLetterOrNumber() && c != '_' && c != '.' && c != '$') return {};
        // For a line above, an instruction after the colon means that the label belongs to that
        // instruction and not to the one asked about.
        if (alone && !text.mid(colon + 1).trimmed().isEmpty()) return {};
        return name;
    };
    if (QString own = labelOf(n, false); !own.isEmpty()) return own;
    for (int k = n - 1; k >= 1; --k) {
        QString text = Q(source_[static_cast<size_t>(k - 1)]).trimmed();
        if (text.isEmpty() || text.startsWith('#')) continue;
        return labelOf(k, true);
    }
    return {};
}

QColor CodeText::InstructionColour() const {
    return desktop::Readable(QColor(0, 0, 0x80), palette().color(QPalette::Base));
}

QColor CodeText::SourceColour() const {
    return desktop::Readable(QColor(0x60, 0x60, 0x60), palette().color(QPalette::Base));
}

bool CodeText::LineWhollyInView(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || !block.isVisible()) return false;
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    return box.top() >= 0 && box.bottom() <= viewport()->height();
}

// Leaves the view alone when the line is already wholly visible, so stepping through nearby lines
// does not make the text jump.
void CodeText::ShowLineWhole(int line) {
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || LineWhollyInView(line)) return;
    // Without wrapping, the vertical scroll bar counts lines: its value is the first line shown.
    const int lineHeight = std::max(1, static_cast<int>(blockBoundingRect(block).height()));
    const int whole = std::max(1, viewport()->height() / lineHeight);
    verticalScrollBar()->setValue(std::max(0, block.firstLineNumber() - whole / 3));
}

// A line that gives no instruction has no column at all, even if it names a source line.
QString CodeText::ColumnText(int line) const {
    const QString instruction = Instruction(line);
    if (instruction.isEmpty()) return {};
    const QString source = SourceLine(line);
    return source.isEmpty() ? instruction : instruction + "  | " + source;
}

bool CodeText::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The help position is already in viewport coordinates, as LineAt needs. Returning true
        // ends the event here.
        ShowExplanation(LineAt(help->pos().y()), help->globalPos());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void CodeText::paintEvent(QPaintEvent* event) {
    // The base class paints the text and the line highlights first; the column then goes over
    // them.
    QPlainTextEdit::paintEvent(event);
    QPainter p(viewport());
    p.setFont(font());
    const QFontMetrics metrics(font());
    const int charWidth = metrics.horizontalAdvance('0');
    const QList<QTextEdit::ExtraSelection> marks = extraSelections();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > viewport()->height()) break;
        if (!block.isVisible()) continue;
        const QString instruction = Instruction(block.blockNumber());
        if (instruction.isEmpty()) continue;
        bool highlighted = false;
        // A line under an extra selection gets the highlighted text colour, to be read against the
        // selection's background.
        for (const QTextEdit::ExtraSelection& mark : marks)
            highlighted = highlighted || mark.cursor.blockNumber() == block.blockNumber();
        // Where the block's text starts and where its first line's baseline is.
        const QTextLine first = block.layout()->lineAt(0);
        // A block that has not been laid out has no first line to take a position from.
        if (!first.isValid()) continue;
        const int left = static_cast<int>(box.left() + block.layout()->position().x() + first.x());
        // drawText takes the baseline, not the top, so the column stands level with the code's
        // first line.
        const int y = static_cast<int>(box.top() + first.y() + first.ascent());
        const int textWidth = metrics.horizontalAdvance(block.text());
        const int x = left + std::max(kColumnChars * charWidth, textWidth + 2 * charWidth);
        // What does not fit in the window is cut short with "…"; the tooltip has it whole.
        const int right = viewport()->width();
        p.setPen(highlighted ? palette().color(QPalette::HighlightedText) : InstructionColour());
        // The width is held at 0 when the column starts beyond the window's right edge.
        p.drawText(x, y, metrics.elidedText(instruction, Qt::ElideRight, std::max(0, right - x)));
        const QString source = SourceLine(block.blockNumber());
        if (source.isEmpty()) continue;
        p.setPen(highlighted ? palette().color(QPalette::HighlightedText) : SourceColour());
        // The source part is placed by the same rule, 24 characters after the instruction's start
        // or two past its end, whichever is further.
        const int sourceX = x + std::max(kInstructionChars * charWidth,
                                         metrics.horizontalAdvance(instruction) + 2 * charWidth);
        if (sourceX >= right) continue;
        p.drawText(sourceX, y, metrics.elidedText("| " + source, Qt::ElideRight, right - sourceX));
    }
}

}  // namespace windows
