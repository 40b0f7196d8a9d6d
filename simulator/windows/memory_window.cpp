/*
 * Shows the machine's RAM in a two-column table, one row for each group of 1, 2, 4 or 8 bytes.
 * Cell texts are worked out from RAM whenever the view asks, while the model keeps a copy of RAM
 * only to find what changed since the last update. Choosing a group width rebuilds the whole
 * table; a refresh announces just the span of rows that differ. The menu and F2 turn the current
 * row into an address and a byte count and emit them as signals, so watching and going back are
 * carried out by whoever is connected.
 */
#include "simulator/windows/memory_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "simulator/machine/hex.h"
#include "simulator/windows/look.h"
#include "simulator/windows/seams.h"

namespace windows {
namespace {

// Draws no focus frame: the grid's current cell is never shown, so no cell looks selected
// while the arrow keys still scroll.
class NoFocusDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Cleared after the base call, which fills in the state from the view.
        option->state &= ~QStyle::State_HasFocus;
    }
};

}  // namespace

MemoryModel::MemoryModel(const machine::Machine& m, QObject* parent)
    : QAbstractTableModel(parent), m_(m) {}

// A valid parent is a cell, and cells of a table have no children. The count may exceed
// FilledRows(), because Rebuild never lowers rows_.
int MemoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MemoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QString MemoryModel::AddressText(int row) const {
    // Rows past the filled ones stay in the table after a change to wider groups; they read as
    // blank.
    if (row < 0 || row >= FilledRows()) return {};
    // Row 3 with groups of 4 starts at address 12.
    return Q(machine::HexBytes(2, int64_t{row} * groupWidth_));
}

QString MemoryModel::ContentsText(int row) const {
    if (row < 0 || row >= FilledRows()) return {};
    // Highest address first, each byte followed by a blank; "." after the fourth byte of eight.
    const size_t a = static_cast<size_t>(row) * static_cast<size_t>(groupWidth_);
    static const char kDigits[] = "0123456789ABCDEF";
    QString text;
    // With groups of 4, bytes 13 05 A0 00 at rising addresses read "00 A0 05 13 ". The index is
    // signed so that the loop can end by going below 0.
    for (int j = groupWidth_ - 1; j >= 0; --j) {
        const uint8_t byte = m_.RAM[a + static_cast<size_t>(j)];
        // The high half comes first: A5 gives 'A', then '5'.
        text += QChar(kDigits[byte >> 4]);
        text += QChar(kDigits[byte & 15]);
        if (groupWidth_ == 8 && j == 4) text += '.';
        text += ' ';
    }
    return text;
}

QVariant MemoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return index.column() == 0 ? AddressText(index.row()) : ContentsText(index.row());
        case Qt::FontRole:
            return FixedFont();
        case Qt::BackgroundRole:
            // The address column looks like a header, in the desktop's own colours.
            if (index.column() == 0) return QApplication::palette().brush(QPalette::Button);
            return {};
        case Qt::ForegroundRole:
            if (index.column() == 0) return QApplication::palette().brush(QPalette::ButtonText);
            return {};
        default:
            return {};
    }
}

// The texts are looked up under the window's translation context at each call, so a new language
// needs only a header change signal.
QVariant MemoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QCoreApplication::translate("windows::MemoryWindow", "адрес")
                        : QCoreApplication::translate("windows::MemoryWindow", "содержимое");
}

Qt::ItemFlags MemoryModel::flags(const QModelIndex& index) const {
    // Nothing can be selected; the cells are still read by accessibility tools.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// Needed whenever the group width changes, as every address and text then moves to another row.
// The row count only grows; the surplus rows are left blank.
void MemoryModel::Rebuild(int groupWidth) {
    beginResetModel();
    groupWidth_ = groupWidth;
    rows_ = std::max(rows_, FilledRows());
    shown_ = m_.RAM;
    endResetModel();
}

// Reports one span from the first to the last changed row, unchanged rows between them included.
// With groups of 4, changes at addresses 5 and 42 give rows 1 to 10. Addresses do not depend on
// RAM's contents, so only column 1 is announced.
void MemoryModel::Refresh() {
    int first = -1, last = -1;
    for (size_t a = 0; a < shown_.size(); ++a) {
        if (shown_[a] == m_.RAM[a]) continue;
        const int row = static_cast<int>(a) / groupWidth_;
        if (first < 0) first = row;
        last = row;
    }
    // Nothing changed: the copy is still right and no view needs repainting.
    if (first < 0) return;
    shown_ = m_.RAM;
    emit dataChanged(index(first, 1), index(last, 1), {Qt::DisplayRole});
}

MemoryWindow::MemoryWindow(machine::Machine& m, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(m, this) {
    setObjectName("memory");
    auto* top = new QVBoxLayout(this);
    size_ = new QLabel(this);
    top->addWidget(size_);

    auto* groupBox = new QGroupBox(this);
    groupBox_ = groupBox;
    auto* row = new QHBoxLayout(groupBox);
    auto* buttons = new QButtonGroup(this);
    // The button ids 0 to 3 are also the indexes into the widths in ChooseGroup, so both lists
    // must keep the same order.
    const char* const kItems[] = {"B", "H", "W", "D"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(kItems[i], groupBox);
        groups_[static_cast<size_t>(i)] = b;
        buttons->addButton(b, i);
        row->addWidget(b);
    }
    // Matches the Rebuild(4) that ends the constructor. Checking a button from code does not emit
    // idClicked, so ChooseGroup is not run here.
    groups_[2]->setChecked(true);
    connect(buttons, &QButtonGroup::idClicked, this, &MemoryWindow::ChooseGroup);
    top->addWidget(groupBox);

    grid_ = new QTableView(this);
    grid_->setObjectName("MemVis");
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // One fixed height for all rows; VisibleRows and the grid's minimum height both count on it.
    grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(FixedFont()).height() + 4);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setWordWrap(false);
    grid_->setItemDelegate(new NoFocusDelegate(grid_));
    grid_->setModel(&model_);
    top->addWidget(grid_);
    // Watching a row's bytes: its context menu, and F2 on the row the cursor is on.
    const machine::WatchKind kinds[] = {machine::WatchKind::Write, machine::WatchKind::Read,
                                        machine::WatchKind::Both};
    // The order of kinds must match the menu texts Retranslate gives to watchActions_. Without a
    // current cell the action takes row 0.
    for (size_t i = 0; i < watchActions_.size(); ++i) {
        auto* action = new QAction(this);
        const machine::WatchKind kind = kinds[i];
        connect(action, &QAction::triggered, this, [this, kind] {
            Watch(grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0, kind);
        });
        watchActions_[i] = action;
    }
    backToWrite_ = new QAction(this);
    connect(backToWrite_, &QAction::triggered, this, [this] {
        // Unlike the watch actions, this one does nothing when no cell is current.
        const int at = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
        if (at < 0 || at >= model_.FilledRows()) return;
        emit backToWriteRequested(static_cast<qint64>(at) * model_.GroupWidth(), model_.GroupWidth());
    });
    watchActions_[0]->setShortcut(Qt::Key_F2);
    watchActions_[0]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut works only through a widget the action is added to: here, while the grid or a
    // child of it has the focus.
    grid_->addAction(watchActions_[0]);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::customContextMenuRequested, this, &MemoryWindow::ShowWatchMenu);

    const QFontMetrics fm(FixedFont());
    // Called once every label, action and the model are in place, and before the sizes below,
    // which depend on the header and the texts.
    Retranslate();
    // Room for the head row and 16 rows whatever the window's size.
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            kRowsAtLeast * grid_->verticalHeader()->defaultSectionSize() +
                            2 * grid_->frameWidth());
    // Wide enough for the longest contents text, that of an 8-byte group, beside an address, and
    // never below what the layout needs.
    natural_ = QSize(fm.horizontalAdvance("00 00 00 00. 00 00 00 00 ") +
                         fm.horizontalAdvance("00 00") + 90,
                     280)
                   .expandedTo(minimumSizeHint());
    resize(natural_);

    // Top right corner of the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the 1: with a right edge of 1919 and a
        // width of 400, x is 1520.
        move(s.right() + 1 - width(), s.top());
    }
    // Creating the window thus changes the machine too. It comes before Rebuild, so the model's
    // first copy is of RAM after this call.
    machine::ClearRam(m);
    model_.Rebuild(4);
}

void MemoryWindow::ShowWatchMenu(const QPoint& at) {
    const QModelIndex index = grid_->indexAt(at);
    if (!index.isValid()) return;
    // The actions read the grid's current row, not the click position, so the clicked row has to
    // become current before the menu opens.
    grid_->setCurrentIndex(index);
    QMenu menu(this);
    for (QAction* action : watchActions_) menu.addAction(action);
    menu.addSeparator();
    menu.addAction(backToWrite_);
    menu.exec(grid_->viewport()->mapToGlobal(at));
}

// Row 5 with groups of 4 asks for 4 bytes from address 20; a blank row asks for nothing.
void MemoryWindow::Watch(int row, machine::WatchKind kind) {
    if (row < 0 || row >= model_.FilledRows()) return;
    emit watchRequested(static_cast<qint64>(row) * model_.GroupWidth(), model_.GroupWidth(),
                        static_cast<int>(kind));
}

void MemoryWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void MemoryWindow::Retranslate() {
    setWindowTitle(tr(" Память"));
    size_->setText(tr("Объем ОЗУ (байт): %1").arg(machine::RamSize));
    groupBox_->setTitle(tr(" Режим отображения "));
    groupBox_->setToolTip(tr("группировка по 1, 2, 4 или 8  байтов"));
    grid_->setAccessibleName(tr("содержимое ОЗУ"));
    watchActions_[0]->setText(tr("следить за записью"));
    watchActions_[1]->setText(tr("следить за чтением"));
    watchActions_[2]->setText(tr("следить за записью и чтением"));
    backToWrite_->setText(tr("назад до записи"));
    emit model_.headerDataChanged(Qt::Horizontal, 0, 1);
    // The address column: an address, or its head where that is wider.
    const QHeaderView* head = grid_->horizontalHeader();
    const int headWidth = head->fontMetrics().horizontalAdvance(model_.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
    // Applied again at each language change, since the heading's length differs between languages.
    grid_->setColumnWidth(0, std::max(QFontMetrics(FixedFont()).horizontalAdvance("00 00") + 24, headWidth));
}

int MemoryWindow::VisibleRows() const {
    // Counts whole rows only: a height of 330 with rows of 20 gives 16.
    return grid_->viewport()->height() / grid_->verticalHeader()->defaultSectionSize();
}

void MemoryWindow::ChooseGroup(int index) {
    static const int kWidths[] = {1, 2, 4, 8};
    if (index < 0 || index > 3) return;
    // Keeps the buttons in step when the call does not come from a click.
    groups_[static_cast<size_t>(index)]->setChecked(true);
    model_.Rebuild(kWidths[index]);
    // The current cell goes to the address column of the last filled row: no contents
    // cell ever shows as current.
    grid_->setCurrentIndex(model_.index(model_.FilledRows() - 1, 0));
    // Has to follow the change of current cell, which can scroll the view to the last filled row.
    grid_->scrollToTop();
}

}  // namespace windows
