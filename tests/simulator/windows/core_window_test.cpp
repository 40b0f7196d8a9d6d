// The core window: "Input" with valid and refused texts, the PC check, edit levels.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "fixture.h"
#include "simulator/windows/core_window.h"

using windows::CoreWindow;

// Drives the core window through its own fields and buttons and checks both sides: what the
// machine's core 0 holds and what the window shows. Each test builds a fresh fixture::Program, so
// no register or edit level carries over. Values go from window to machine by setText and a click
// on the input button, and from machine to window by SetValue and then Flush. The slots ending in
// _data supply rows, and the slot of the same name runs once for each row.
class CoreWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void StartsWithZerosAndTheFirstEditLevel() {
        fixture::Program p;
        CoreWindow& core = p.app->coreWindow();
        QCOMPARE(core.windowTitle(), QString(" Ядро 0"));
        // Register 0 is left out because it has a label instead of a field, checked below; kPc is
        // the index of the PC's field and ends the range.
        for (int reg = 1; reg <= CoreWindow::kPc; ++reg)
            QCOMPARE(core.Field(reg)->text(), QString("00 00 00 00"));
        QCOMPARE(core.ZeroLabel()->text(), QString("00 00 00 00"));
        QVERIFY(core.LevelButton(CoreWindow::T1T6)->isChecked());
        QCOMPARE(core.NameLabel(16)->text(), QString("X16 (a6)"));
        QCOMPARE(core.NameLabel(5)->text(), QString("X5 (t0)"));
        QCOMPARE(core.Field(2)->toolTip(), QString("указатель стека\nдесятичное: 0"));
        // Fields tell screen readers which register they hold.
        QCOMPARE(core.Field(10)->accessibleName(), QString("X10 (a0)"));
    }

    void InputParsesEveryField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("shown");  // a value of 7 kept: the field is marked, and named
        // Typed text is read as hexadecimal, so ff gives 255 and is shown again as eight grouped
        // digits.
        QTest::newRow("lower case") << "ff" << qint64{255} << "00 00 00 FF";
        QTest::newRow("blanks dropped") << "1 23" << qint64{0x123} << "00 00 01 23";
        QTest::newRow("one point dropped") << "1.23" << qint64{0x123} << "00 00 01 23";
        // Eight digits with the top bit set give a negative register value: 80000000 becomes
        // -2147483648, not 2147483648.
        QTest::newRow("sign extended") << "80000000" << qint64{-2147483648LL} << "80 00 00 00";
        QTest::newRow("empty is zero") << "" << qint64{0} << "00 00 00 00";
        // One digit more than a 32-bit field takes. The refused text stays in the field as typed,
        // so the user can correct it.
        QTest::newRow("nine digits") << "123456789" << qint64{7} << "123456789";
        QTest::newRow("0x prefix") << "0x10" << qint64{7} << "0x10";
        QTest::newRow("h suffix") << "12h" << qint64{7} << "12h";
        QTest::newRow("two points") << "1.2.3" << qint64{7} << "1.2.3";
    }
    void InputParsesEveryField() {
        QFETCH(QString, typed);
        QFETCH(qint64, value);
        QFETCH(QString, shown);
        fixture::Program p;
        // No accepted row yields 7, so finding 7 afterwards means that the input was refused and
        // the register left alone.
        machine::SetValue(*p.m, 0, 6, 7);
        // The 7 has to reach the window before the typing; a refresh still pending could put it
        // over the typed text later.
        p.app->Flush();
        CoreWindow& core = p.app->coreWindow();
        core.Field(6)->setText(typed);
        core.InputButton()->click();
        QCOMPARE(p.core0().x[6], value);
        QCOMPARE(core.Field(6)->text(), shown);
        const bool refused = value == 7;
        QCOMPARE(core.Invalid(6), refused);
        // A refused field brings one box, an accepted one none.
        QCOMPARE(p.messages.shown.size(), size_t{refused ? 1u : 0u});
        if (refused) {
            QCOMPARE(p.messages.shown[0].kind, std::string("warning"));
            // The message is a fixed opening followed by the field's name, so this also shows that
            // no other field was refused.
            QCOMPARE(QString::fromStdString(p.messages.shown[0].text),
                     QString(windows::kFieldsNotEntered) + "X6 (t1)");
            QCOMPARE(core.Field(6)->accessibleDescription(), QString(windows::kNotAValue));
            // The mark goes when the field shows the machine's value again.
            machine::SetValue(*p.m, 0, 6, 9);
            // The window follows the machine only on a flush, so the mark is checked after it.
            p.app->Flush();
            QVERIFY(!core.Invalid(6));
            QCOMPARE(core.Field(6)->accessibleDescription(), QString());
        }
    }

    void TooltipsShowDecimalValues_data() {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("tip");
        QTest::newRow("positive") << false << qint64{10} << "десятичное: 10";
        // The unsigned reading depends on the width: -1 in 32 bits is 2^32 - 1 = 4294967295.
        QTest::newRow("negative, 32-bit") << false << qint64{-1} << "десятичное: -1 (без знака: 4294967295)";
        QTest::newRow("high bit, 32-bit")
            << false << qint64{INT32_MIN} << "десятичное: -2147483648 (без знака: 2147483648)";
        // The same rule in 64 bits: -2 reads as 2^64 - 2.
        QTest::newRow("negative, 64-bit")
            << true << qint64{-2} << "десятичное: -2 (без знака: 18446744073709551614)";
        // 2^40 is positive as a 64-bit value, so there is no unsigned part although it exceeds 32
        // bits.
        QTest::newRow("beyond 32 bits") << true << qint64{1LL << 40} << "десятичное: 1099511627776";
    }
    void TooltipsShowDecimalValues() {
        QFETCH(bool, wide);
        QFETCH(qint64, value);
        QFETCH(QString, tip);
        fixture::Program p;
        // The width is set before the values are written, so the tooltips are checked in the mode
        // the row names.
        if (wide) p.form().Rv64Box()->click();
        machine::SetValue(*p.m, 0, 6, value);
        // Register 2 has a hint of its own, register 6 has none; the same value in both covers the
        // two forms of tooltip.
        machine::SetValue(*p.m, 0, 2, value);
        p.app->Flush();
        CoreWindow& core = p.app->coreWindow();
        QCOMPARE(core.Field(6)->toolTip(), tip);
        QCOMPARE(core.Field(2)->toolTip(), "указатель стека\n" + tip);  // the hint stays first
    }

    void InputWritesClosedFieldsToo() {
        fixture::Program p;
        CoreWindow& core = p.app->coreWindow();
        QVERIFY(core.Field(1)->isReadOnly());
        QVERIFY(!core.Field(6)->isReadOnly());
        // Read-only stops a user's typing but not setText, which lets the test change a closed
        // field.
        core.Field(1)->setText("42");  // what a closed field shows is still written back
        core.InputButton()->click();
        QCOMPARE(p.core0().x[1], int64_t{0x42});
    }

    void EditLevelsOpenFields() {
        fixture::Program p;
        CoreWindow& core = p.app->coreWindow();
        // The four groups together hold registers 1 to 31 and the PC, each once. Their order
        // matters: a group's index is compared with the edit level below.
        const std::vector<int> always = {6, 7, 28, 29, 30, 31};
        const std::vector<int> args = {10, 11, 12, 13, 14, 15, 16, 17};
        const std::vector<int> saved = {5, 8, 9, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
        const std::vector<int> rest = {1, 2, 3, 4, CoreWindow::kPc};
        const std::vector<int>* groups[] = {&always, &args, &saved, &rest};
        for (int level = 0; level < 4; ++level) {
            core.LevelButton(level)->click();
            QCOMPARE(core.EditLevelChosen(), level);
            // Levels are cumulative: level 1 opens the groups 0 and 1 and keeps 2 and 3 closed,
            // while level 3 opens everything.
            for (int g = 0; g < 4; ++g) {
                for (int reg : *groups[g])
                    QCOMPARE(core.Field(reg)->isReadOnly(), g > level && g != 0);
            }
        }
    }

    void PcInput_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("pc");
        // An instruction takes four bytes and RAM has 4096: FFC is 4092, so its bytes end at 4095,
        // the last address. FFD would need address 4096.
        QTest::newRow("last four bytes") << "FFC" << false << qint64{0xFFC};
        QTest::newRow("past RAM") << "FFD" << true << qint64{8};
        QTest::newRow("far past RAM") << "FFFFFFFF" << true << qint64{8};
        // The refused column stands for the out-of-memory error only. Text that is no number is
        // reported by the other message, hence false here.
        QTest::newRow("invalid: marked and named") << "xyz" << false << qint64{8};
    }
    void PcInput() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(qint64, pc);
        fixture::Program p;
        // A PC of 8 differs from the accepted FFC, so a refused row can be told by the PC still
        // being 8.
        machine::SetPC(*p.m, 0, 8);
        CoreWindow& core = p.app->coreWindow();
        core.Field(7)->setText("5");
        core.Field(CoreWindow::kPc)->setText(typed);
        core.InputButton()->click();
        QCOMPARE(p.core0().PC, pc);
        QCOMPARE(p.core0().x[7], int64_t{5});  // the registers are written first in any case
        const bool invalid = typed == "xyz";
        // Either kind of refusal shows a single box, never both.
        QCOMPARE(p.messages.shown.size(), size_t{refused || invalid ? 1u : 0u});
        QCOMPARE(core.Invalid(CoreWindow::kPc), invalid);
        if (refused) {
            QCOMPARE(p.messages.shown[0].kind, std::string("error"));
            QCOMPARE(p.messages.shown[0].text, std::string("PC out of memory!"));
        }
        if (invalid)
            QCOMPARE(QString::fromStdString(p.messages.shown[0].text), QString(windows::kFieldsNotEntered) + "PC");
    }

    void SixtyFourBitFields() {
        fixture::Program p;
        p.form().SwitchWidth(true);
        CoreWindow& core = p.app->coreWindow();
        // In 64-bit mode a point separates the high and low halves.
        QCOMPARE(core.Field(6)->text(), QString("00 00 00 00. 00 00 00 00"));
        // Eight digits are still sign extended, here from bit 31 through the whole upper half.
        core.Field(6)->setText("80000000");
        core.InputButton()->click();
        QCOMPARE(core.Field(6)->text(), QString("FF FF FF FF. 80 00 00 00"));
        // An untouched 64-bit field has sixteen digits: refused, so the register stays.
        machine::SetValue(*p.m, 0, 7, 0x1234567890LL);
        p.app->Flush();
        core.InputButton()->click();
        // The value is wider than 32 bits, so a write of the low half alone would lose the 12 and
        // fail here.
        QCOMPARE(p.core0().x[7], int64_t{0x1234567890LL});
        QCOMPARE(core.Field(7)->text(), QString("00 00 00 12. 34 56 78 90"));
        // The edit level outlives the width switch.
        core.LevelButton(CoreWindow::All)->click();
        // Both the chosen button and the fields are checked after the switch, since the level must
        // still be applied and not only displayed.
        p.form().SwitchWidth(false);
        QVERIFY(core.LevelButton(CoreWindow::All)->isChecked());
        QVERIFY(!core.Field(1)->isReadOnly());
    }

    void TypedTextStaysUntilTheMachineWrites() {
        fixture::Program p;
        CoreWindow& core = p.app->coreWindow();
        core.Field(6)->setText("abc");
        // A change to another register must not redraw field 6, or a flush during a run of edits
        // would wipe text not yet entered.
        machine::SetValue(*p.m, 0, 7, 1);
        p.app->Flush();
        QCOMPARE(core.Field(6)->text(), QString("abc"));
        // Once register 6 itself is written, the machine's value wins over the typed text.
        machine::SetValue(*p.m, 0, 6, 2);
        p.app->Flush();
        QCOMPARE(core.Field(6)->text(), QString("00 00 00 02"));
    }
};

// The caller gets a plain QObject without a parent, so it has to take care of deleting it.
QObject* NewCoreWindowTest() {
    return new CoreWindowTest;
}

#include "core_window_test.moc"
