// The string grids of the windows: for viewing only, a fixed header row, optionally a first
// column styled as a header, column widths in pixels, and rows that grow when a row is needed.
#pragma once

#include <QString>
#include <QTableWidget>
#include <initializer_list>

namespace quillet {

// A grid with these column widths and `rows` rows below the header row. Cells cannot be
// selected or edited unless `selectable` is set (cells can then be picked, never edited).
QTableWidget* MakeGrid(QWidget* parent, std::initializer_list<int> columnWidths, int rows,
                       bool headerColumn, bool selectable = false);

// Writes a cell (row from 0 below the header), creating it when needed; a cell of the first
// column of a grid with a header column is drawn like the header. A cell shows at most the
// first 100 characters of a longer text, followed by "…"; its tooltip is its whole text (unless
// the cell was given a tooltip of its own).
void SetCell(QTableWidget* grid, int row, int column, const QString& text);
// The whole text of a cell.
QString CellText(const QTableWidget* grid, int row, int column);

// The header row's texts.
void SetHeader(QTableWidget* grid, std::initializer_list<QString> texts);
QString HeaderText(const QTableWidget* grid, int column);

// Widens every column that is narrower than its header text or its longest cell text, so that
// nothing is cut off in the desktop's font; columns are never made narrower. The grid's width in
// pixels.
int FitColumns(QTableWidget* grid);

// Gives every column the width of its longest text (the header's or a cell's shown text), but
// never narrower than it is, within `maxWidth` pixels for the whole grid: when the texts want
// more, the widest columns are cut to an equal width that fills it (their cells end in "…" and
// show the whole text as tooltip). The grid's width in pixels.
int FitColumnsWithin(QTableWidget* grid, int maxWidth);

// Makes sure the grid has at least `rows` rows below its header.
void EnsureRows(QTableWidget* grid, int rows);

}  // namespace quillet
