// A read-only view of the execution report that renders only the lines on screen, so a
// report of millions of lines scrolls at once and costs no memory beyond the report's own.
// Screen readers read the visible lines as its value.
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include "simulator/machine/report.h"

namespace windows {

class ReportView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit ReportView(machine::ExecutionReport& report, QWidget* parent = nullptr);

    // The report changed: new length, and follow the end when the view was showing it.
    void Refresh();
    size_t LineCount() const { return count_; }
    int FirstVisibleLine() const;
    int VisibleLineCount() const;
    QStringList VisibleLines() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateScrollBars(bool followEnd);
    int LineHeight() const;

    machine::ExecutionReport& report_;
    size_t count_ = 0;
};

// Installs the accessibility interface of the report view (once per program).
void InstallReportAccessibility();

}  // namespace windows
