/*
 * Wraps QTableWidget as a viewing grid whose cells show a shortened text while keeping the whole
 * one. SetCell creates or updates a cell through PutText, which splits the text into the shown
 * part and, for long texts only, a copy under WholeTextRole; CellText puts the two cases together
 * again. The fitting functions measure the shown texts, so one huge line cannot blow up a column.
 * MakeGrid leaves its header column choice as a property on the widget, where SetCell finds it
 * when it creates a cell.
 */
#include "assembler/windows/grid.h"

#include <QHeaderView>
#include <algorithm>
#include <vector>

namespace quillet {

namespace {

constexpr const char* HeaderColumnProperty = "quilletHeaderColumn";
// A cell shows at most this many characters of its text (a table file may hold a line of any
// length; measuring and painting all of it would stall the window). The whole text stays in
// the cell for CellText.
constexpr qsizetype ShownCharacters = 100;
constexpr int WholeTextRole = Qt::UserRole + 1;

// A text of exactly 100 characters is shown unchanged; one of 101 becomes its first 100 and the
// ellipsis.
QString ShownText(const QString& text) {
    if (text.size() <= ShownCharacters) return text;
    return text.left(ShownCharacters) + QChar(0x2026);
}

// The role holds a value only for a shortened cell; otherwise the shown text is already the whole
// one.
QString WholeText(const QTableWidgetItem* cell) {
    const QVariant whole = cell->data(WholeTextRole);
    return whole.isValid() ? whole.toString() : cell->text();
}

void PutText(QTableWidgetItem* cell, const QString& text) {
    // The tooltip follows the text unless someone gave the cell another one.
    const QString tip = cell->toolTip();
    // This must be decided before the cell is changed, because WholeText still has to return the
    // old text for the comparison.
    const bool ownTip = tip.isEmpty() || tip == WholeText(cell);
    cell->setText(ShownText(text));
    // A short text stores an invalid QVariant, which clears the role. Without that, a cell going
    // from a long text to a short one would still report the long one.
    cell->setData(WholeTextRole, text.size() > ShownCharacters ? QVariant(text) : QVariant());
    if (ownTip) cell->setToolTip(text);
}

// The width a column's texts want: its header and every cell as shown.
int WantedWidth(const QTableWidget* grid, int column) {
    // The header can have a font of its own, so its text is measured apart from the cells. The
    // added 14 and 10 pixels leave room around the text.
    const QFontMetrics cells(grid->font());
    const QFontMetrics header(grid->horizontalHeader()->font());
    int width = header.horizontalAdvance(HeaderText(grid, column)) + 14;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* cell = grid->item(row, column);
        if (cell) width = std::max(width, cells.horizontalAdvance(cell->text()) + 10);
    }
    return width;
}

}  // namespace

QTableWidget* MakeGrid(QWidget* parent, std::initializer_list<int> columnWidths, int rows,
                       bool headerColumn, bool selectable) {
    auto* grid = new QTableWidget(rows, static_cast<int>(columnWidths.size()), parent);
    grid->setProperty(HeaderColumnProperty, headerColumn);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(selectable ? QAbstractItemView::SingleSelection
                                      : QAbstractItemView::NoSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A grid without selection takes the focus from the Tab key but not from a mouse click.
    if (!selectable) grid->setFocusPolicy(Qt::TabFocus);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    const int rowHeight = grid->fontMetrics().height() + 4;
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    int column = 0;
    for (int width : columnWidths) grid->setColumnWidth(column++, width);
    grid->setWordWrap(false);
    // Empty labels are set because QTableWidget would otherwise show column numbers until
    // SetHeader is called.
    grid->setHorizontalHeaderLabels(QStringList(static_cast<int>(columnWidths.size()), QString()));
    return grid;
}

// The row must exist already, so EnsureRows comes before this for a row that may be new. Flags and
// header colours are given only when the cell is created; a later call changes nothing but the
// text and its tooltip, and an equal text is skipped altogether.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* cell = grid->item(row, column);
    if (cell) {
        if (CellText(grid, row, column) != text) PutText(cell, text);
        return;
    }
    cell = new QTableWidgetItem;
    PutText(cell, text);
    cell->setFlags(grid->selectionMode() == QAbstractItemView::NoSelection
                       ? Qt::ItemIsEnabled
                       : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (column == 0 && grid->property(HeaderColumnProperty).toBool()) {
        cell->setBackground(grid->palette().brush(QPalette::Button));
        cell->setForeground(grid->palette().brush(QPalette::ButtonText));
    }
    // The grid owns the cell from here on.
    grid->setItem(row, column, cell);
}

QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* cell = grid->item(row, column);
    return cell ? WholeText(cell) : QString();
}

// Columns beyond the given texts keep the header they have.
void SetHeader(QTableWidget* grid, std::initializer_list<QString> texts) {
    int column = 0;
    for (const QString& text : texts) {
        QTableWidgetItem* header = grid->horizontalHeaderItem(column);
        if (header) {
            header->setText(text);
        } else {
            grid->setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        }
        ++column;
    }
}

QString HeaderText(const QTableWidget* grid, int column) {
    const QTableWidgetItem* header = grid->horizontalHeaderItem(column);
    return header ? header->text() : QString();
}

int FitColumns(QTableWidget* grid) {
    int total = 0;
    for (int column = 0; column < grid->columnCount(); ++column) {
        const int width = WantedWidth(grid, column);
        if (width > grid->columnWidth(column)) grid->setColumnWidth(column, width);
        total += grid->columnWidth(column);
    }
    return total;
}

// Works in two passes: first the wish of each column is collected without touching the grid, then
// the widths, cut if their sum is too large, are applied together.
int FitColumnsWithin(QTableWidget* grid, int maxWidth) {
    const int columns = grid->columnCount();
    std::vector<int> wanted(static_cast<std::size_t>(columns));
    int total = 0;
    for (int column = 0; column < columns; ++column) {
        wanted[column] = std::max(grid->columnWidth(column), WantedWidth(grid, column));
        total += wanted[column];
    }
    if (total > maxWidth && columns > 0) {
        // The largest equal width `cap` for the columns that want more, so that the columns
        // that want less keep their width and the whole fills maxWidth.
        std::vector<int> sorted = wanted;
        std::sort(sorted.begin(), sorted.end());
        int below = 0;  // the widths of the columns that keep theirs
        int cap = 0;
        // Goes from the narrowest column up and shares what is left equally among the rest. With
        // wishes of 50, 100 and 300 in 300 pixels, cap is 100, then (300 - 50) / 2 = 125, then 300
        // - 150 = 150; 300 exceeds that, so the loop stops and the widths become 50, 100 and 150.
        // The division rounds down, so a few pixels may stay unused, and the floor of 1 keeps a
        // column from getting a width of zero or less.
        for (int k = 0; k < columns; ++k) {
            const int rest = columns - k;
            cap = std::max(1, (maxWidth - below) / rest);
            if (sorted[k] > cap) break;
            below += sorted[k];
        }
        for (int& width : wanted) width = std::min(width, cap);
    }
    total = 0;
    for (int column = 0; column < columns; ++column) {
        grid->setColumnWidth(column, wanted[column]);
        total += wanted[column];
    }
    return total;
}

// Only grows: a smaller number removes no rows, so the cells already written stay.
void EnsureRows(QTableWidget* grid, int rows) {
    if (grid->rowCount() < rows) grid->setRowCount(rows);
}

}  // namespace quillet
