// The instruction constructor: its grid filled from the instruction set, the operand controls
// and the line for every format, and "input" into the source.
#include <QTableWidget>
#include <QTest>

#include "assembler/windows/grid.h"
#include "quillet_fixture.h"

using namespace quillet_test;

namespace {

// Clicks the grid cell that holds the mnemonic; false when the grid has none.
bool ClickMnemonic(ConstructorWindow& input, const QString& mnemonic) {
    // The search starts at column 1 because column 0 holds the row numbers. visualRect gives
    // viewport coordinates, so the click has to go to the viewport and not to the grid itself.
    QTableWidget* grid = input.mnemonicGrid;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 1; column < grid->columnCount(); ++column) {
            if (CellText(grid, row, column) != mnemonic) continue;
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            return true;
        }
    }
    return false;
}

// Empty cells are dropped, so a partly filled column compares equal to a shorter list; a gap
// between two mnemonics would not show.
QStringList Column(QTableWidget* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (!CellText(grid, row, column).isEmpty()) texts << CellText(grid, row, column);
    }
    return texts;
}

// Names the visible operand controls in a fixed order, whatever their place on screen. isVisible
// is also false when a parent is hidden, so the window has to be open for the answer to mean
// anything.
QString Shown(ConstructorWindow& in) {
    QStringList shown;
    if (in.rdList->isVisible()) shown << "rd";
    if (in.rs1List->isVisible()) shown << "rs1";
    if (in.rs2List->isVisible()) shown << "rs2";
    if (in.immediateField->isVisible()) shown << "imm";
    if (in.baseGroup->isVisible()) shown << "hex";
    return shown.join(' ');
}

// Opens the constructor the way a user does, from the source window's menu, and waits until it is
// on screen, since the clicks and visibility checks depend on that. The program must be declared
// before the reference, which is bound to one of its windows.
struct ShownInput {
    Program p;
    ConstructorWindow& in;
    ShownInput() : in(*p.q->constructorWindow) {
        p.source().menu.inputinstructionwindow1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&in));
    }
};

}  // namespace

class ConstructorTest : public QObject {
    Q_OBJECT

  private slots:
    void gridBySubset() {
        ShownInput s;
        QTableWidget* grid = s.in.mnemonicGrid;
        QCOMPARE(grid->rowCount(), 15);
        QCOMPARE(grid->columnCount(), 6);
        const QStringList headers = {"", "RV32I", "RV32I", "RV32I", "RV64I", "M"};
        for (int c = 0; c < 6; ++c) QCOMPARE(HeaderText(grid, c), headers[c]);
        for (int row = 0; row < 15; ++row) {
            // Row numbers count from 1 and cannot be selected, so a click on one picks no cell.
            QCOMPARE(CellText(grid, row, 0), QString::number(row + 1));
            QVERIFY(!(grid->item(row, 0)->flags() & Qt::ItemIsSelectable));
        }
        // The 40 RV32I entries in table order, fifteen to a column; RV64I from column 4; multiply
        // and divide, RV32M and then RV64M, in column 5.
        QStringList rv32i, rv64i, m;
        // The expected columns are built from the loaded table, so the comparison also proves that
        // the grid keeps the table's order within each subset.
        const auto& table = s.p.q->assembler.instructionSetTable;
        for (int n = 0; n < table.count; ++n) {
            const auto& e = table.entries[n];
            if (e.subset == "RV32I") rv32i << QString::fromStdString(e.mnemonic);
            if (e.subset == "RV64I") rv64i << QString::fromStdString(e.mnemonic);
            if (e.subset == "RV32M" || e.subset == "RV64M") m << QString::fromStdString(e.mnemonic);
        }
        QCOMPARE(rv32i.size(), 40);
        QCOMPARE(Column(grid, 1), rv32i.mid(0, 15));
        QCOMPARE(Column(grid, 2), rv32i.mid(15, 15));
        // The last ten of the 40. The five cells left under them stay empty, as RV64I begins a
        // column of its own.
        QCOMPARE(Column(grid, 3), rv32i.mid(30));
        QCOMPARE(Column(grid, 4), rv64i);
        // Compared with a written list as well as with the table, so a multiply or divide entry
        // lost from the instruction set is noticed too.
        QCOMPARE(Column(grid, 5),
                 (QStringList{"MUL", "MULH", "MULHSU", "MULHU", "DIV", "DIVU", "REM", "REMU",
                              "MULW", "DIVW", "DIVUW", "REMW", "REMUW"}));
        QCOMPARE(Column(grid, 5), m);
        // A multiply picked in the grid builds its line as any R instruction does.
        s.in.SelectCell(1, 5);
        QCOMPARE(s.in.lineField->text(), QString("MUL x1,x0,x0"));
        QVERIFY(!grid->item(0, 5)->toolTip().isEmpty());
    }

    // A hundred RV32I entries need seven columns, but only five are there. They fill all five, 75
    // cells, so the last column starts at entry 4 * 15 = 60 and ends at M74; M75 and later
    // entries, and the RV64I one, get no cell.
    void oversizedSetStaysInsideTheGrid() {
        Program p(false);
        std::vector<std::string> lines;
        for (int i = 0; i < 100; ++i) {
            lines.push_back("RV32I # M" + std::to_string(i) + " # R # # # # # # 0110011");
        }
        lines.push_back("RV64I # W0 # R # # # # # # 0111011");
        p.folder.WriteFile("big.txt", lines);
        // QFile::copy does not overwrite, so the old file has to go first. The exchange comes
        // before Show, so that the windows are filled from the large set.
        QFile::remove(p.folder.Root() + "/info/Instr_Set.txt");
        QFile::copy(p.folder.Work("big.txt"), p.folder.Root() + "/info/Instr_Set.txt");
        p.Show();
        QTableWidget* grid = p.q->constructorWindow->mnemonicGrid;
        QCOMPARE(grid->columnCount(), 6);
        QCOMPARE(grid->rowCount(), 15);
        QCOMPARE(CellText(grid, 0, 5), QString("M60"));
        QCOMPARE(CellText(grid, 14, 5), QString("M74"));
        // The preprocessing window is not bound to the fixed grid: it has 101 rows, as many as the
        // file has entries.
        QCOMPARE(p.q->preprocessingWindow->mnemonic->rowCount(), 101);
    }

    // The three numbers are positions in the register lists, which equal the register numbers.
    // Rows also set controls that their format does not use, such as the immediate 7 for ADD, to
    // show that these never reach the line.
    void lineForEveryFormat_data() {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("rd");
        QTest::addColumn<int>("rs1");
        QTest::addColumn<int>("rs2");
        QTest::addColumn<QString>("imm");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("captions");  // rd, rs1, rs2 and immediate labels
        QTest::newRow("R") << "ADD" << 3 << 4 << 5 << "7" << true << "ADD x3,x4,x5"
                           << "rd rs1 rs2" << QStringList{"rd", "rs1", "rs2", ""};
        // With HEX on, the immediate gets an "h" at its end: 1F becomes 1Fh.
        QTest::newRow("I hex") << "ADDI" << 5 << 0 << 9 << "1F" << true << "ADDI x5,x0,1Fh"
                               << "rd rs1 imm hex" << QStringList{"rd", "rs1", "", "const"};
        QTest::newRow("I dec") << "SLLI" << 1 << 2 << 0 << "3" << false << "SLLI x1,x2,3"
                               << "rd rs1 imm hex" << QStringList{"rd", "rs1", "", "const"};
        QTest::newRow("U") << "LUI" << 7 << 0 << 0 << "12" << false << "LUI x7,12"
                           << "rd imm hex" << QStringList{"rd", "", "", "const"};
        // A store writes rs2 first, as the register to save, and rs1 as the base in brackets: rs1
        // = 6, rs2 = 5 and 8 give "SW x5,8(x6)".
        QTest::newRow("S") << "SW" << 1 << 6 << 5 << "8" << false << "SW x5,8(x6)"
                           << "rs1 rs2 imm hex" << QStringList{"", "base", "rs", "const"};
        // The immediate of a branch is a label, so the number base is not offered, and HEX being
        // on adds no "h" to LOOP.
        QTest::newRow("B ignores HEX") << "BEQ" << 0 << 1 << 2 << "LOOP" << true << "BEQ x1,x2,LOOP"
                                       << "rs1 rs2 imm" << QStringList{"", "rs1", "rs2", "label"};
        QTest::newRow("J") << "JAL" << 1 << 0 << 0 << "START" << true << "JAL x1,START"
                           << "rd imm" << QStringList{"rd", "", "", "label"};
    }
    void lineForEveryFormat() {
        QFETCH(QString, mnemonic);
        QFETCH(int, rd);
        QFETCH(int, rs1);
        QFETCH(int, rs2);
        QFETCH(QString, imm);
        QFETCH(bool, hex);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QFETCH(QStringList, captions);
        ShownInput s;
        // The pick has to come first: without a selected mnemonic, changes to the controls build
        // no line.
        QVERIFY(ClickMnemonic(s.in, mnemonic));
        QCOMPARE(s.in.SelectedMnemonic, mnemonic);
        // The controls are changed after the pick: every change rebuilds the line.
        s.in.rdList->setCurrentIndex(rd);
        s.in.rs1List->setCurrentIndex(rs1);
        s.in.rs2List->setCurrentIndex(rs2);
        // The field already holds a 0, and the typed text would otherwise be joined to it.
        s.in.immediateField->clear();
        QTest::keyClicks(s.in.immediateField, imm);
        if (hex) QTest::mouseClick(s.in.hexButton, Qt::LeftButton);
        QCOMPARE(s.in.lineField->text(), line);
        QCOMPARE(Shown(s.in), shown);
        QCOMPARE(QStringList({s.in.rdLabel->text(), s.in.rs1Label->text(), s.in.rs2Label->text(),
                              s.in.immediateLabel->text()}),
                 captions);
    }

    // Changes made with nothing picked build no line, but the controls keep them: the rd of 9 set
    // here turns up as x9 once ADD is picked.
    void nothingChangesWithoutAMnemonic() {
        ShownInput s;
        s.in.rdList->setCurrentIndex(9);
        QTest::keyClicks(s.in.immediateField, "5");
        QVERIFY(s.in.lineField->text().isEmpty());

        QVERIFY(ClickMnemonic(s.in, "ADD"));
        QCOMPARE(s.in.lineField->text(), QString("ADD x9,x0,x0"));
        // An empty cell: the line stays, and later changes do nothing until the next pick.
        const QRect empty = s.in.mnemonicGrid->visualRect(s.in.mnemonicGrid->model()->index(14, 5));
        QTest::mouseClick(s.in.mnemonicGrid->viewport(), Qt::LeftButton, {}, empty.center());
        QVERIFY(s.in.SelectedMnemonic.isEmpty());
        s.in.rdList->setCurrentIndex(3);
        QCOMPARE(s.in.lineField->text(), QString("ADD x9,x0,x0"));
        // A register list without a chosen item gives -1.
        QVERIFY(ClickMnemonic(s.in, "SUB"));
        s.in.rs2List->setCurrentIndex(-1);
        QCOMPARE(s.in.lineField->text(), QString("SUB x3,x0,x-1"));
    }

    void inputAppendsTheLine() {
        ShownInput s;
        s.p.SetSource({"START: ADDI X1, X0, 1"});
        QVERIFY(ClickMnemonic(s.in, "ADDI"));
        QTest::mouseClick(s.in.inputButton, Qt::LeftButton);
        // Enter in the window presses the button; a line edited by hand goes in as it is.
        s.in.lineField->setText("addi x2, x0, 7 # by hand");
        s.in.lineField->setFocus();
        QTest::keyClick(s.in.lineField, Qt::Key_Return);
        // A format without operands gives an empty line, which goes in as an empty line.
        QVERIFY(ClickMnemonic(s.in, "ECALL"));
        QVERIFY(s.in.lineField->text().isEmpty());
        QTest::mouseClick(s.in.inputButton, Qt::LeftButton);
        QCOMPARE(s.p.editor().LineCount(), 4);
        QCOMPARE(s.p.editor().LineText(2), QString("ADDI x1,x0,0"));
        QCOMPARE(s.p.editor().LineText(3), QString("addi x2, x0, 7 # by hand"));
        QCOMPARE(s.p.editor().LineText(4), QString());
        // An ordinary edit of the source: there is something to save now.
        QVERIFY(s.p.editor().document()->isModified());

        // The appended lines translate like typed ones.
        s.p.editor().SetLines({"ADDI X1, X0, 1"});
        QVERIFY(ClickMnemonic(s.in, "ADDI"));
        s.in.rdList->setCurrentIndex(5);
        s.in.immediateField->setText("1F");
        QTest::mouseClick(s.in.hexButton, Qt::LeftButton);
        QTest::mouseClick(s.in.inputButton, Qt::LeftButton);
        s.p.source().menu.Fullcompilation1->trigger();
        QCOMPARE(s.p.Errors(), std::vector<std::string>{"Ошибок нет"});
        // 1Fh is 31, so ADDI x5,x0,31 encodes as 01F00293, listed with the highest byte first. PC
        // is 4 because the line before it takes four bytes.
        QCOMPARE(s.p.Listing().back(), std::string("01 F0 02 93 # Line 2; PC=4"));
    }

    // The code window ends at 390 + 370 = 760, and a gap of 8 gives x = 768. The constructor then
    // needs 768 + 442 + 8 = 1218, the narrowest screen where it fits. At 1024 it moves back to
    // 1024 - 442 - 8 = 574; at 800 the same sum gives 350, which is raised to 390. The top follows
    // the screen's top edge, 0 or 40.
    void opensBesideTheCodeWindow_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        // The code window's frame at (390, 250), 370 by 470; the constructor 442 wide.
        QTest::addRow("1920 wide") << QRect(0, 0, 1920, 1080) << QPoint(768, 0);
        QTest::addRow("1366 wide") << QRect(0, 0, 1366, 768) << QPoint(768, 0);
        QTest::addRow("just wide enough") << QRect(0, 0, 1218, 768) << QPoint(768, 0);
        QTest::addRow("1024 wide: as far right as it goes")
            << QRect(0, 0, 1024, 768) << QPoint(574, 0);
        QTest::addRow("800 wide: never over the source window")
            << QRect(0, 0, 800, 600) << QPoint(390, 0);
        QTest::addRow("a panel above the windows") << QRect(0, 40, 1366, 728) << QPoint(768, 40);
    }

    void opensBesideTheCodeWindow() {
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        const QRect code(390, 250, 370, 470);
        const QPoint at = ConstructorPosition(screen, code, 442, 390);
        QCOMPARE(at, expected);
        // Where it fits, it leaves the code window's first lines in view.
        if (screen.width() >= 1218) {
            QVERIFY(!QRect(at, QSize(442, 426)).intersects(code));
        }
    }
};

// Supplies main and runs each private slot as a test, once per row where a slot of the same name
// ending in _data exists. The class is declared in a source file, so its generated moc code has to
// be included here, after the class.
QTEST_MAIN(ConstructorTest)
#include "quillet_constructor_test.moc"
