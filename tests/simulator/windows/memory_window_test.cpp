// The memory window: grouping, the rows it keeps, contents as little-endian groups, no
// selection, and a store that shows before the next instruction runs.
#include <QRadioButton>
#include <QTableView>

#include "fixture.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/memory_window.h"

// Qt Test cases that drive the memory window through a running application object and check what
// its table model reports. Each test builds its own fixture::Program, so the tests share no
// fixture object. Input goes in through direct memory writes, button clicks or menu triggers, and
// results are read back from the model as display text. The grouping cases come from a data table
// that Qt Test feeds to the matching slot, once per row.
class MemoryWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void StartUp() {
        fixture::Program p;
        windows::MemoryWindow& mem = p.app->memoryWindow();
        QCOMPARE(mem.windowTitle(), QString(" Память"));
        QVERIFY(mem.GroupButton(2)->isChecked());
        windows::MemoryModel& model = mem.Model();
        QCOMPARE(model.rowCount(), 1024);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("адрес"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("содержимое"));
        for (int row : {0, 1023}) QCOMPARE(model.ContentsText(row), QString("00 00 00 00 "));
        // Four bytes per row puts the last row at 1023 * 4 = 4092, which is 0x0FFC.
        QCOMPARE(model.AddressText(1023), QString("0F FC"));
    }

    // The group size is 1 << button bytes, so filled is 4096 / size and the last address is 4096 -
    // size. For button 3 that gives 512 rows and 4088, or 0x0FF8.
    void Grouping_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("lastAddress");
        QTest::addColumn<QString>("firstContents");
        QTest::newRow("B") << 0 << 4096 << "0F FF"
                           << "13 ";
        QTest::newRow("H") << 1 << 2048 << "0F FE"
                           << "05 13 ";
        QTest::newRow("W") << 2 << 1024 << "0F FC"
                           << "00 A0 05 13 ";
        // In an eight-byte group a dot follows the upper four bytes, and the highest address is
        // printed first.
        QTest::newRow("D") << 3 << 512 << "0F F8"
                           << "FF EE DD CC. 00 A0 05 13 ";
    }
    void Grouping() {
        QFETCH(int, button);
        QFETCH(int, filled);
        QFETCH(QString, lastAddress);
        QFETCH(QString, firstContents);
        fixture::Program p;
        const uint8_t bytes[] = {0x13, 0x05, 0xA0, 0x00, 0xCC, 0xDD, 0xEE, 0xFF};
        for (int i = 0; i < 8; ++i) machine::WriteMem(*p.m, i, 1, bytes[i]);
        windows::MemoryWindow& mem = p.app->memoryWindow();
        mem.GroupButton(button)->click();
        windows::MemoryModel& model = mem.Model();
        QCOMPARE(model.FilledRows(), filled);
        QCOMPARE(model.AddressText(filled - 1), lastAddress);
        QCOMPARE(model.index(0, 1).data().toString(), firstContents);
        // Double words fill only 512 rows, yet the 1024 from start-up stay; bytes raise the count
        // to 4096.
        QCOMPARE(model.rowCount(), std::max(filled, 1024));  // rows only grow
        // The current cell is in the address column: no contents cell shows as current.
        QCOMPARE(mem.Grid()->currentIndex().column(), 0);
    }

    void RowsOnlyGrow() {
        fixture::Program p;
        windows::MemoryWindow& mem = p.app->memoryWindow();
        mem.GroupButton(0)->click();
        // Going from 4096 filled rows to 512 leaves rows 512 to 4095 in place, and they must read
        // as blank.
        mem.GroupButton(3)->click();
        windows::MemoryModel& model = mem.Model();
        QCOMPARE(model.rowCount(), 4096);
        QCOMPARE(model.index(511, 0).data().toString(), QString("0F F8"));
        QVERIFY(model.index(512, 0).data().toString().isEmpty());
        QVERIFY(model.index(4095, 1).data().toString().isEmpty());
    }

    void NothingCanBeSelected() {
        fixture::Program p;
        QTableView* grid = p.app->memoryWindow().Grid();
        const QModelIndex cell = grid->model()->index(3, 1);
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QVERIFY(!grid->selectionModel()->hasSelection());
        QVERIFY(!(grid->model()->flags(cell) & Qt::ItemIsSelectable));
    }

    void AStoreShowsBeforeTheNextInstruction() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", fixture::kEndless)};
        p.Trigger("загрузить...");
        // After the second cycle (the store) the table already shows x6 at 0x40, as painted.
        QString seen;
        // The hook must be set before the run starts, because it is also what stops the endless
        // program.
        p.pump.onCall = [&](long calls) {
            if (calls == 2) {
                p.app->Flush();
                // Grouping is still by words here, so address 0x40 is in row 16.
                seen = p.app->memoryWindow().Model().index(0x40 / 4, 1).data().toString();
                p.Trigger("остановить");
            }
        };
        p.Trigger("с начала");
        QCOMPARE(seen, QString("00 00 00 01 "));
    }

    void ACoreSeparatorStopsTheCopyWithItsMessage() {
        fixture::Program p;
        p.form().Prog()->setPlainText("11 22 33 44\n#++\n55 66 77 88");
        p.Trigger("код ==> ОЗУ");
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QCOMPARE(p.messages.shown[0].text, std::string("Не хватило ядер для программы!"));
        // The text has the high byte first, so 0x44 lands at address 0. Byte 4 would be 0x88 had
        // the copy gone past the separator.
        QCOMPARE(p.m->RAM[0], uint8_t{0x44});
        QCOMPARE(p.m->RAM[4], uint8_t{0});
    }
};

QObject* NewMemoryWindowTest() {
    // The object has no parent, so deleting it is left to the caller.
    return new MemoryWindowTest;
}

#include "memory_window_test.moc"
