/*
 * Draws a window onto the report: the vertical scroll bar's value is the index of the first line
 * shown, and painting, measuring and screen readers all get their text from VisibleLines. Refresh
 * takes a new line count from the report, resets the scroll bars, asks for a repaint and tells an
 * active screen reader. Nothing here watches the report, so Refresh has to be called after it
 * changes. ReportAccessible answers screen readers from the same visible lines, and Qt creates it
 * through ReportFactory once InstallReportAccessibility has run.
 */
#include "simulator/windows/report_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QScrollBar>

#include "simulator/windows/look.h"
#include "simulator/windows/seams.h"

namespace windows {

// The report is held by reference and has to outlive the view. The font is set before Refresh,
// because the line height taken from it decides how many lines fit.
ReportView::ReportView(machine::ExecutionReport& report, QWidget* parent)
    : QAbstractScrollArea(parent), report_(report) {
    setFont(FixedFont());
    setFocusPolicy(Qt::ClickFocus);  // not reached by the tab key
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    Refresh();
}

int ReportView::LineHeight() const {
    return fontMetrics().lineSpacing();
}

// At least 1 even while the viewport is lower than one line, so the page step is never zero. A
// line cut off at the bottom is not counted.
int ReportView::VisibleLineCount() const {
    return std::max(1, viewport()->height() / LineHeight());
}

int ReportView::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

QStringList ReportView::VisibleLines() const {
    QStringList lines;
    const size_t first = static_cast<size_t>(FirstVisibleLine());
    // Limited by count_, the length at the last Refresh: with 100 lines, first 90 and 24 fitting,
    // end is 100 and ten lines come back. An empty report gives an empty list.
    const size_t end = std::min(count_, first + static_cast<size_t>(VisibleLineCount()));
    for (size_t i = first; i < end; ++i) lines << Q(report_.LineAt(i));
    return lines;
}

QSize ReportView::sizeHint() const {
    return {fontMetrics().horizontalAdvance(QString(56, 'M')), LineHeight() * 24};
}

void ReportView::Refresh() {
    const size_t before = count_;
    // Has to be read before the range changes. With 100 lines and 20 visible the maximum is 80; a
    // view at 80 moves to 90 when ten lines arrive, while one at 50 stays there. A report that
    // became shorter also sends the view to its end.
    const bool atEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    count_ = report_.Size();
    UpdateScrollBars(count_ < before || atEnd);
    viewport()->update();
    // The visible text is joined for the events only while an accessibility client is listening.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, VisibleLines().join('\n'));
        QAccessible::updateAccessibility(&event);
        QAccessibleTextUpdateEvent text(this, 0, QString(), VisibleLines().join('\n'));
        QAccessible::updateAccessibility(&text);
    }
}

void ReportView::UpdateScrollBars(bool followEnd) {
    const int visible = VisibleLineCount();
    // The subtraction is made only when there are more lines than fit, since size_t would wrap
    // below zero. The INT_MAX limit is there because scroll bars count in int.
    const auto maximum = static_cast<int>(
        std::min<size_t>(count_ > static_cast<size_t>(visible) ? count_ - visible : 0, INT_MAX));
    verticalScrollBar()->setRange(0, maximum);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    if (followEnd) verticalScrollBar()->setValue(maximum);
    // Measured after the vertical value is set, because VisibleLines depends on it. Only the lines
    // on screen are measured, so the cost does not grow with the report; the 8 added is a margin
    // of 4 on each side.
    int widest = 0;
    for (const QString& line : VisibleLines())
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    horizontalScrollBar()->setRange(0, std::max(0, widest + 8 - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void ReportView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Does not ask to follow the end: setRange pulls the value back if it is now past the maximum,
    // and otherwise the first line stays where it was.
    UpdateScrollBars(false);
}

void ReportView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const int h = LineHeight();
    const int x = 4 - horizontalScrollBar()->value();
    // drawText takes the baseline, so the ascent is added to the top margin of 2.
    int y = fontMetrics().ascent() + 2;
    for (const QString& line : VisibleLines()) {
        p.drawText(x, y, line);
        y += h;
    }
}

namespace {

// Screen readers read the lines on screen through the text interface (AT-SPI's Text on
// Linux), as they read any read-only text view; the value carries the same text.
class ReportAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ReportAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    // Qt finds the text interface through this cast; without it the object would be seen as a
    // plain widget.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Shown();
        if (t == QAccessible::Name) return view()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface: the visible lines, joined by line ends; nothing selectable.
    QString text(int startOffset, int endOffset) const override {
        // Offsets count the UTF-16 units of Shown(), with one for each line end, and begin at the
        // first visible line, so scrolling changes what an offset refers to.
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        if (offset < 0 || offset > shown.size()) return {};
        // The line ends before the offset give the row: in "ab\ncd", offset 4 has one before it
        // and lies on row 1.
        const int line = static_cast<int>(shown.left(offset).count('\n'));
        const int lineStart = static_cast<int>(shown.lastIndexOf('\n', offset - 1)) + 1;
        const QFontMetrics metrics = view()->fontMetrics();
        const int x = 4 + metrics.horizontalAdvance(shown.mid(lineStart, offset - lineStart));
        const QPoint topLeft = view()->viewport()->mapToGlobal(QPoint(x, 2 + line * metrics.lineSpacing()));
        // The offset just past the text has no character, so it gets the width of a space.
        const QChar c = offset < shown.size() ? shown[offset] : QChar(' ');
        return {topLeft, QSize(metrics.horizontalAdvance(c), metrics.lineSpacing())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        const QStringList lines = view()->VisibleLines();
        const int line = (local.y() - 2) / view()->fontMetrics().lineSpacing();
        if (line < 0 || line >= lines.size()) return -1;
        int offset = 0;
        // The 1 is the line end that Shown() puts between lines: with "ab" and "cd", row 1 starts
        // at offset 3.
        for (int i = 0; i < line; ++i) offset += static_cast<int>(lines[i].size()) + 1;
        const QString& text = lines[line];
        int column = 0;
        // Stops at the first character whose right edge lies beyond the point; to the right of the
        // text the result is the offset of the line's end.
        while (column < text.size() &&
               4 + view()->fontMetrics().horizontalAdvance(text.left(column + 1)) <= local.x())
            ++column;
        return offset + column;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

  private:
    ReportView* view() const { return static_cast<ReportView*>(widget()); }
    QString Shown() const { return view()->VisibleLines().join('\n'); }
};

// Qt offers class names to each factory, and null leaves the object to the others. The name must
// be spelled with its namespace, as the meta-object gives it; the match is also what makes the
// cast in view() valid.
QAccessibleInterface* ReportFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("windows::ReportView") && object && object->isWidgetType())
        return new ReportAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void InstallReportAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(ReportFactory);
}

}  // namespace windows
