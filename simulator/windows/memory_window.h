// The memory window: the whole RAM as a table of addresses and contents, grouped by
// 1, 2, 4 or 8 bytes a row. The table reads RAM when it paints; RefreshMemoryContents
// only tells the view which rows changed since it last painted.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <array>

#include "simulator/machine/machine.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QTableView;

namespace windows {

class MemoryModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit MemoryModel(const machine::Machine& m, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int GroupWidth() const { return groupWidth_; }
    int FilledRows() const { return machine::RamSize / groupWidth_; }
    // RebuildMemoryView: the rows for a new grouping; the row count only grows.
    void Rebuild(int groupWidth);
    // RefreshMemoryContents: the rows whose bytes changed since the last call repaint.
    void Refresh();

    QString AddressText(int row) const;
    QString ContentsText(int row) const;

  private:
    const machine::Machine& m_;
    int groupWidth_ = 4;
    int rows_ = 0;
    std::array<uint8_t, machine::RamSize> shown_{};
};

class MemoryWindow : public QWidget {
    Q_OBJECT
  public:
    // Creation places the window in the top right corner and clears RAM.
    MemoryWindow(machine::Machine& m, QWidget* parent = nullptr);

    MemoryModel& Model() { return model_; }
    QTableView* Grid() const { return grid_; }
    QRadioButton* GroupButton(int index) const { return groups_[static_cast<size_t>(index)]; }
    void ChooseGroup(int index);  // 0 "B", 1 "H", 2 "W", 3 "D"
    void RefreshMemoryContents() { model_.Refresh(); }

    // The window is never made smaller than to show this many rows of the grid.
    static constexpr int kRowsAtLeast = 16;
    // The size the window takes where the screen has room.
    QSize NaturalSize() const { return natural_; }
    // The rows of the grid the window shows whole at its present size.
    int VisibleRows() const;
    // "следить за записью" (F2) / "... за чтением" / "... за записью и чтением" on a row: its
    // bytes become a watched range (the stops window adds it).
    void Watch(int row, machine::WatchKind kind);

  signals:
    void watchRequested(qint64 address, int bytes, int kind);
    // "назад до записи" on a row: back to the instruction that last wrote its bytes.
    void backToWriteRequested(qint64 address, int bytes);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Every text of the window in the installed language.
    void Retranslate();
    void ShowWatchMenu(const QPoint& at);
    std::array<QAction*, 3> watchActions_{};
    QAction* backToWrite_ = nullptr;

    QSize natural_;
    QLabel* size_ = nullptr;
    QGroupBox* groupBox_ = nullptr;
    MemoryModel model_;
    QTableView* grid_ = nullptr;
    std::array<QRadioButton*, 4> groups_{};
};

}  // namespace windows
