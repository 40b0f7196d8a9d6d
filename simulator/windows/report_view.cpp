#include "simulator/windows/report_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QScrollBar>

#include "simulator/windows/look.h"
#include "simulator/windows/seams.h"

namespace windows {

ReportView::ReportView(machine::ExecutionReport& report, QWidget* parent)
    : QAbstractScrollArea(parent), report_(report) {
    setFont(FixedFont());
    setFocusPolicy(Qt::ClickFocus);  // not reached by the tab key
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAccessibleName("Ход выполнения инструкций");
    Refresh();
}

int ReportView::LineHeight() const {
    return fontMetrics().lineSpacing();
}

int ReportView::VisibleLineCount() const {
    return std::max(1, viewport()->height() / LineHeight());
}

int ReportView::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

QStringList ReportView::VisibleLines() const {
    QStringList lines;
    const size_t first = static_cast<size_t>(FirstVisibleLine());
    const size_t end = std::min(count_, first + static_cast<size_t>(VisibleLineCount()));
    for (size_t i = first; i < end; ++i) lines << Q(report_.LineAt(i));
    return lines;
}

QSize ReportView::sizeHint() const {
    return {fontMetrics().horizontalAdvance(QString(56, 'M')), LineHeight() * 24};
}

void ReportView::Refresh() {
    const size_t before = count_;
    const bool atEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    count_ = report_.Size();
    UpdateScrollBars(count_ < before || atEnd);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, VisibleLines().join('\n'));
        QAccessible::updateAccessibility(&event);
    }
}

void ReportView::UpdateScrollBars(bool followEnd) {
    const int visible = VisibleLineCount();
    const auto maximum = static_cast<int>(
        std::min<size_t>(count_ > static_cast<size_t>(visible) ? count_ - visible : 0, INT_MAX));
    verticalScrollBar()->setRange(0, maximum);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    if (followEnd) verticalScrollBar()->setValue(maximum);
    int widest = 0;
    for (const QString& line : VisibleLines())
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    horizontalScrollBar()->setRange(0, std::max(0, widest + 8 - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void ReportView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars(false);
}

void ReportView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const int h = LineHeight();
    const int x = 4 - horizontalScrollBar()->value();
    int y = fontMetrics().ascent() + 2;
    for (const QString& line : VisibleLines()) {
        p.drawText(x, y, line);
        y += h;
    }
}

namespace {

class ReportAccessible : public QAccessibleWidget {
  public:
    explicit ReportAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        auto* view = static_cast<ReportView*>(widget());
        if (t == QAccessible::Value) return view->VisibleLines().join('\n');
        if (t == QAccessible::Name) return view->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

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
