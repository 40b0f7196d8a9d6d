// The watch window: refreshes, the address dialog's check, settings files and their
// refusals, and cells past the end of RAM.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "fixture.h"
#include "simulator/windows/address_dialog.h"
#include "simulator/windows/watch_window.h"

using windows::WatchWindow;

namespace {

// Drives the watch window of a complete fixture::Program and reads back its two tables, its
// register and tick controls, its address blocks and its settings lines. Each test builds its own
// program, so no state passes between tests. The address dialog is filled in by a callback that
// the fixture calls when the dialog would run modally; settings go through Cfg(), a list of lines
// that the tests replace before ReadWatchSettings parses it. This helper collects one column's
// texts from top to bottom and needs an item in each of its cells.
QStringList Column(QTableWidget* t, int column) {
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r) texts << t->item(r, column)->text();
    return texts;
}

// The settings lines of an untouched window. The first eight are register rows: core, register
// number (0 is shown as PC) and 1 or 0 for the tick. After a separator come the two memory blocks,
// each a decimal address and a cell count: four cells from 0 and four from 64, which is 0x40.
std::vector<std::string> StartSettings() {
    return {"0 0 1",  "0 6 1", "0 7 1", "0 28 1", "0 29 1", "0 10 0",
            "0 11 0", "0 1 0", "===",   "0 4",    "64 4"};
}

}  // namespace

class WatchWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void StartUpAndTheFirstRefresh() {
        fixture::Program p;
        WatchWindow& w = p.app->watchWindow();
        QCOMPARE(w.windowTitle(), QString(" Наблюдение значений"));
        // Filled when the dialog was created, with the blocks still 0: eight cells from 0.
        QCOMPARE(Column(w.Memory(), 1),
                 QStringList({"0000", "0004", "0008", "000C", "0010", "0014", "0018", "001C"}));
        // Rows whose tick is off stay blank; here these are the last three, set to x10, x11 and
        // x1.
        QCOMPARE(Column(w.Registers(), 2),
                 QStringList({"PC", "x6 (t1)", "x7 (t2)", "x28 (t3)", "x29 (t4)", "", "", ""}));
        // The index in the list is the register number, which lets the settings tests compare
        // currentIndex() with the number in a line.
        QCOMPARE(w.RegisterList(0)->count(), 32);
        QCOMPARE(w.RegisterList(0)->itemText(5), QString("x5 (alt; t0)"));
        QCOMPARE(w.RegisterList(0)->itemText(8), QString("x8 (fp, s0)"));
        QCOMPARE(w.RegisterList(0)->itemText(31), QString("x31 (t6)"));
        QVERIFY(!w.CoreList(3)->isEnabled());
        // This refresh is the first to use the real blocks, so the last four cells move from 0010
        // to 0040.
        p.Trigger("остановить");
        QCOMPARE(Column(w.Memory(), 1),
                 QStringList({"0000", "0004", "0008", "000C", "0040", "0044", "0048", "004C"}));
        // A tick shows only at the next refresh.
        w.OnBox(7)->setChecked(true);
        QVERIFY(w.Registers()->item(7, 3)->text().isEmpty());
        w.RefreshWatch();
        QCOMPARE(w.Registers()->item(7, 2)->text(), QString("x1 (RA)"));
    }

    void AddressDialogChecks_data() {
        QTest::addColumn<bool>("rv64");
        QTest::addColumn<QString>("address1");
        QTest::addColumn<int>("count1");
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QString>("refusal");
        // RAM ends at 1000h and the check covers the block's first cell: FFC + 4 = 1000h just
        // fits, while FFD + 4 = 1001h does not. The other three cells of this block lie past the
        // end and are still accepted.
        QTest::newRow("last 4-byte cell") << false << "FFC" << 4 << "0"
                                          << "";
        QTest::newRow("past RAM") << false << "FFD" << 4 << "0"
                                  << "Некорректный адрес1: FFD";
        // With 8-byte cells the last address that fits is FF8, since FF8 + 8 = 1000h.
        QTest::newRow("last 8-byte cell") << true << "FF8" << 4 << "0"
                                          << "";
        QTest::newRow("past RAM, 64") << true << "FF9" << 4 << "0"
                                      << "Некорректный адрес1: FF9";
        QTest::newRow("not hex") << false << "1G" << 4 << "0"
                                 << "Некорректный адрес1: 1G";
        // The value is just 1; the number of digits is what gets it refused.
        QTest::newRow("nine digits") << false << "000000001" << 4 << "0"
                                     << "Некорректный адрес1: 000000001";
        QTest::newRow("empty is 0") << false << "" << 4 << ""
                                    << "";
        // Address 1 is valid here, so this row shows that a bad address 2 also keeps block 1 from
        // changing.
        QTest::newRow("block 2 refused") << false << "10" << 3 << "2000"
                                         << "Некорректный адрес2: 2000";
        // Eight cells in block 1 leave none for block 2, so its text is not even parsed.
        QTest::newRow("block 2 not read with 8") << false << "10" << 8 << "zz"
                                                 << "";
    }
    void AddressDialogChecks() {
        QFETCH(bool, rv64);
        QFETCH(QString, address1);
        QFETCH(int, count1);
        QFETCH(QString, address2);
        QFETCH(QString, refusal);
        fixture::Program p;
        // The width must be switched before the dialog opens, because both its label and its
        // address check depend on the cell size.
        if (rv64) p.form().SwitchWidth(true);
        WatchWindow& w = p.app->watchWindow();
        // A copy, so that the comparison after a refusal is against the values from before the
        // click.
        const windows::WatchBlocks before = w.Blocks();
        QString cellsText;
        // Runs inside the click below. The cast relies on the address dialog being the one opened,
        // which the check of the dialog's name then confirms. The label is read here, while the
        // dialog is open.
        p.dialogs.onModal = [&](QDialog& d) {
            auto& dialog = static_cast<windows::AddressDialog&>(d);
            cellsText = dialog.CellsLabel()->text();
            dialog.Address1()->setText(address1);
            dialog.SetCount1(count1);
            dialog.Address2()->setText(address2);
        };
        w.AddressButton()->click();
        QCOMPARE(p.dialogs.modal, QStringList({"SelectAddr"}));
        QCOMPARE(cellsText,
                 QString(rv64 ? "Выберите 8 ячеек по 8 байтов" : "Выберите 8 ячеек по 4 байта"));
        QCOMPARE(w.Dialog()->RangeLabel()->text(), QString("Адреса ОЗУ: 0<= A <1000h"));
        if (refusal.isEmpty()) {
            QVERIFY(p.messages.shown.empty());
            QCOMPARE(w.Blocks().C1, count1);
            QCOMPARE(w.Blocks().C2, 8 - count1);
            // Block 2 started at 64, so 0 shows that its address was reset and not just left
            // alone.
            if (count1 == 8) QCOMPARE(w.Blocks().A2, 0);
            QCOMPARE(w.Dialog()->Block2()->isHidden(), count1 == 8);
        } else {
            QCOMPARE(p.messages.shown.size(), size_t{1});
            QCOMPARE(QString::fromStdString(p.messages.shown[0].text),
                     refusal + "\nВесь ввод игнорируется!!!");
            QCOMPARE(w.Blocks().A1, before.A1);  // nothing changes, block 1 included
            QCOMPARE(w.Blocks().C1, before.C1);
            QCOMPARE(w.Dialog()->Address1()->text(), address1);  // the text stays as typed
        }
    }

    void CellsPastRamShowAMarkAndEndNoCore() {
        QTemporaryDir dir;
        fixture::Program p;
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
        p.Trigger("загрузить...");
        WatchWindow& w = p.app->watchWindow();
        p.dialogs.onModal = [&](QDialog&) {
            // Eight 4-byte cells from FF8: rows 0 and 1 (FF8 and FFC) lie in RAM, row 2 starts at
            // 1000h and is the first one outside.
            w.Dialog()->Address1()->setText("FF8");
            w.Dialog()->SetCount1(8);
        };
        w.AddressButton()->click();
        QCOMPARE(Column(w.Memory(), 2).mid(1, 2),
                 QStringList({"00 00 00 00", windows::kOutsideRam}));
        // Showing a cell outside RAM must not count as a fault of the core, so its state stays as
        // it was after loading.
        QCOMPARE(p.core0().state, machine::CoreState::ReadyToStart);
        // Accepted with 4-byte cells, shown after a switch to 8: FF8 still fits, the rest not.
        p.form().SwitchWidth(true);
        w.RefreshWatch();
        QCOMPARE(Column(w.Memory(), 1).mid(0, 2), QStringList({"0FF8", "1000"}));
        QCOMPARE(w.Memory()->item(0, 2)->text(), QString("00 00 00 00. 00 00 00 00"));
        QCOMPARE(w.Memory()->item(1, 2)->text(), QString(windows::kOutsideRam));
        QCOMPARE(p.core0().state, machine::CoreState::ReadyToStart);
        QVERIFY(p.m->ErrorText.empty());
    }

    void SettingsRoundTrip() {
        fixture::Program p;
        WatchWindow& w = p.app->watchWindow();
        w.WriteWatchSettings();
        QCOMPARE(w.Cfg(), StartSettings());
        w.RegisterList(2)->setCurrentIndex(31);
        w.OnBox(6)->setChecked(true);
        w.WriteWatchSettings();
        const std::vector<std::string> changed = w.Cfg();
        // A second program knows nothing of the first one's controls, so whatever matches below
        // can have come through the settings lines alone.
        fixture::Program q;
        WatchWindow& v = q.app->watchWindow();
        v.Cfg() = changed;
        QVERIFY(v.ReadWatchSettings("a.wat"));
        QCOMPARE(v.RegisterList(2)->currentIndex(), 31);
        QVERIFY(v.OnBox(6)->isChecked());
        // The settings hold addresses in decimal, the dialog shows them as four hex digits: 64
        // becomes 0040.
        QCOMPARE(v.Dialog()->Address1()->text(), QString("0000"));
        QCOMPARE(v.Dialog()->Address2()->text(), QString("0040"));
        v.WriteWatchSettings();
        QCOMPARE(v.Cfg(), changed);
        QVERIFY(q.messages.shown.empty());
    }

    void SettingsFilesThatAreRefused_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");  // "" removes the line and all after it
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rowsSet");  // rows 1.. taken from the file before it stopped
        QTest::addColumn<bool>("block1Set");
        // With one blank in the line there is no third field, so the message quotes an empty text.
        QTest::newRow("single blank") << 2 << "0 6"
                                      << "строка 2: \"\" не" << 1 << false;
        QTest::newRow("not decimal") << 3 << "0 x7 1"
                                     << "строка 3: \"x7\"" << 2 << false;
        QTest::newRow("no such core") << 4 << "1 28 1"
                                      << "строка 4: ядра 1 нет" << 3 << false;
        QTest::newRow("register 32") << 5 << "0 32 1"
                                     << "строка 5: регистр 32" << 4 << false;
        QTest::newRow("ten lines") << 11 << ""
                                   << "нет строки 11" << 8 << true;
        QTest::newRow("count 9") << 10 << "0 9"
                                 << "строка 10: кол-во ячеек 9" << 8 << false;
        // 4093 + 4 = 4097, one byte past the 4096 bytes of RAM.
        QTest::newRow("address past RAM") << 10 << "4093 4"
                                          << "строка 10: адрес 4093" << 8 << false;
        QTest::newRow("negative address") << 10 << "-4 4"
                                          << "строка 10: адрес -4" << 8 << false;
        QTest::newRow("counts not 8") << 11 << "64 5"
                                      << "строка 11: кол-во ячеек 5" << 8 << true;
        QTest::newRow("huge number") << 11 << "99999999999999999999 4"
                                     << "строка 11: \"9999" << 8 << true;
        QTest::newRow("five lines") << 6 << ""
                                    << "нет строки 6" << 5 << false;
    }
    void SettingsFilesThatAreRefused() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, rowsSet);
        QFETCH(bool, block1Set);
        fixture::Program p;
        WatchWindow& w = p.app->watchWindow();
        // Every row of the file differs from the start-up state: x20 and on.
        std::vector<std::string> cfg = {"0 20 0", "0 21 0", "0 22 0", "0 23 0", "0 24 0", "0 25 1",
                                        "0 26 1", "0 27 1", "xx",     "256 2",  "512 6"};
        if (text.isEmpty()) {
            cfg.resize(static_cast<size_t>(line - 1));
        } else {
            cfg[static_cast<size_t>(line - 1)] = text.toStdString();
        }
        w.Cfg() = cfg;
        const QString before = w.Registers()->item(0, 3)->text();
        // Changes the PC behind the window's back, so that a refresh would show up as a new text
        // in row 0.
        machine::SetPC(*p.m, 0, 0x20);
        QVERIFY(!w.ReadWatchSettings("bad.wat"));
        QCOMPARE(p.messages.shown.size(), size_t{1});
        const QString shown = QString::fromStdString(p.messages.shown[0].text);
        QVERIFY2(shown.contains("bad.wat") && shown.contains(message), qPrintable(shown));
        // The equality must hold exactly for the rows before the bad line. No start-up register
        // matches 20 + r in its row, so an untouched row cannot pass for a set one.
        for (int r = 0; r < 8; ++r)
            QCOMPARE(w.RegisterList(r)->currentIndex() == 20 + r, r < rowsSet);
        QCOMPARE(w.Blocks().A1 == 256, block1Set);
        QCOMPARE(w.Blocks().A2, 64);  // block 2 never taken from a refused file
        QCOMPARE(w.Registers()->item(0, 3)->text(), before);  // not refreshed
    }

    void FlagsAndSeparator() {
        fixture::Program p;
        WatchWindow& w = p.app->watchWindow();
        std::vector<std::string> cfg = StartSettings();
        // The tick is on for an exact 1; with the blank after it the line is still accepted, but
        // row 0 is off and its value is blank after reading.
        cfg[0] = "0 0 1 ";  // a trailing blank: off
        cfg[5] = "0 10 1";
        // The ninth line has to be there, but its text is not checked.
        cfg[8] = "anything at all";
        cfg.push_back("lines after the eleventh are ignored");
        w.Cfg() = cfg;
        QVERIFY(w.ReadWatchSettings("f.wat"));
        QVERIFY(!w.OnBox(0)->isChecked());
        QVERIFY(w.OnBox(5)->isChecked());
        QVERIFY(w.Registers()->item(0, 3)->text().isEmpty());
        QCOMPARE(w.Registers()->item(5, 2)->text(), QString("x10 (a0)"));
        // A block 1 of eight cells hides block 2 in the dialog.
        cfg = StartSettings();
        // Block 2 with no cells is valid when block 1 has all eight. They run from 16 in steps of
        // 4, so the last is 16 + 7 * 4 = 44, or 002C.
        cfg[9] = "16 8";
        cfg[10] = "0 0";
        w.Cfg() = cfg;
        QVERIFY(w.ReadWatchSettings("f.wat"));
        QVERIFY(w.Dialog()->Block2()->isHidden());
        QCOMPARE(Column(w.Memory(), 1).last(), QString("002C"));
    }
};

// Gives other code the test object without its class, which is defined in this source file. There
// is no parent, so the caller owns it.
QObject* NewWatchWindowTest() {
    return new WatchWindowTest;
}

#include "watch_window_test.moc"
