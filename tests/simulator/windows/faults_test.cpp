// Faults a user can meet: odd and oversized files, numbers at and past every bound,
// programs that fault or never end with every window open, and commands given during a run.
#include <QCoreApplication>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "fixture.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/processor.h"
#include "tests/support/repeat.h"

using machine::CoreState;

namespace {

// RV32I words, written as a code line of four tokens.
uint32_t IType(int32_t imm, int rs1, int funct3, int rd, uint32_t opcode) {
    // The mask keeps the low twelve bits of imm, so a negative value goes in as two's complement:
    // -1 becomes 0xFFF. A value outside -2048..2047 would be cut without notice. Addi(6, 0, 5)
    // gives 5 << 20 | 6 << 7 | 0x13 = 0x00500313.
    return (static_cast<uint32_t>(imm) & 0xFFF) << 20 | static_cast<uint32_t>(rs1) << 15 |
           static_cast<uint32_t>(funct3) << 12 | static_cast<uint32_t>(rd) << 7 | opcode;
}
uint32_t Addi(int rd, int rs1, int32_t imm) {
    return IType(imm, rs1, 0, rd, 0x13);
}
uint32_t Jalr(int rd, int rs1, int32_t imm) {
    return IType(imm, rs1, 0, rd, 0x67);
}
// upper is the value for bits 31..12, not the finished constant: Lui(5, 1) puts 0x1000, that is
// 4096, into x5. The tests use it for addresses at the end of RAM, which a signed 12-bit immediate
// cannot reach.
uint32_t Lui(int rd, uint32_t upper) {
    return upper << 12 | static_cast<uint32_t>(rd) << 7 | 0x37;
}
uint32_t Store(int funct3, int rs2, int rs1, int32_t imm) {
    const auto u = static_cast<uint32_t>(imm);
    return (u >> 5 & 0x7F) << 25 | static_cast<uint32_t>(rs2) << 20 |
           static_cast<uint32_t>(rs1) << 15 | static_cast<uint32_t>(funct3) << 12 |
           (u & 0x1F) << 7 | 0x23;
}
// The offset counts bytes from the branch itself and its bits are scattered over the word: 12,
// 10..5, 4..1 and 11. Bit 0 has no place in the encoding, so an odd offset would lose it.
uint32_t Bge(int rs1, int rs2, int32_t offset) {
    const auto u = static_cast<uint32_t>(offset);
    return (u >> 12 & 1) << 31 | (u >> 5 & 0x3F) << 25 | static_cast<uint32_t>(rs2) << 20 |
           static_cast<uint32_t>(rs1) << 15 | 5u << 12 | (u >> 1 & 0xF) << 8 | (u >> 11 & 1) << 7 |
           0x63;
}
constexpr uint32_t kEcall = 0x73;

// Writes the highest byte first, as a code line is read, while RAM holds the lowest byte first.
// 0x00500313 becomes "00 50 03 13", and after a load RAM[0] is 0x13. The text takes 11 characters
// and the closing zero, which fits the buffer.
std::string Line(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", word >> 24, word >> 16 & 0xFF,
                  word >> 8 & 0xFF, word & 0xFF);
    return text;
}
std::vector<std::string> Code(std::initializer_list<uint32_t> words) {
    std::vector<std::string> lines;
    for (uint32_t w : words) lines.push_back(Line(w));
    return lines;
}

// Writes the bytes exactly as given, with no text mode and so no change of line ends. The odd
// files need this for their NUL bytes, broken UTF-8 and exact sizes. A failed write aborts the
// test program, since a short file would make a case check something else.
std::string WriteBytes(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
    const std::string path = dir.filePath(name).toStdString();
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                             static_cast<qint64>(bytes.size()))
        qFatal("cannot write %s", path.c_str());
    return path;
}

using test_support::Repeat;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every window of the program open, the watch window with blocks at both ends of RAM,
// the report on for core 0.
void OpenEveryWindow(fixture::Program& p) {
    // A QVERIFY that fails in this helper leaves only the helper, not the test that called it; the
    // failure is recorded and the caller goes on with the report still off.
    p.Trigger("ActionAll");
    p.Trigger("showWatch");
    p.Trigger("showProc");
    p.Trigger("showMemory");
    // FFC is 4092, the last whole word of RAM. With a count of 4, the first cell lies inside RAM
    // and the other three past its end, so each refresh during a run also meets cells that cannot
    // be read.
    p.app->addressDialog().Address1()->setText("FFC");
    p.app->addressDialog().SetCount1(4);
    p.app->addressDialog().Address2()->setText("0");
    QVERIFY(p.app->watchWindow().ApplyWatchBlocks());
    p.m->ReportFlag[0] = true;
}

}  // namespace

// Qt Test calls each private slot as a test; a slot whose name ends in _data supplies the rows for
// the slot it is named after. The class has no fields: each test builds its own program and
// temporary directory, so the tests do not depend on their order.
class FaultsTest : public QObject {
    Q_OBJECT
  private slots:
    // Each case loads a good program first and the odd file over it. An accepted file must replace
    // the old program, and a refused one must leave every checked part of it in place.
    void OddAndOversizedCodeFiles() {
        struct Case {
            const char* name;
            std::string bytes;
            bool accepted;
            const char* message;  // part of the one message shown, if any
            int progLines;        // lines in the code memo after an accepted load
            uint8_t ram0;         // RAM[0] after an accepted load
        };
        // One code line and MaxCodeLines - 1 comment lines, each with its line end, make exactly
        // the permitted number. The last line end does not open a further line, so the same text
        // with "# one more" added is the smallest file with too many lines.
        const std::string manyLines =
            Line(Addi(6, 0, 5)) + "\r\n" + Repeat("# comment\r\n", machine::MaxCodeLines - 1);
        // Strings with NUL bytes are built with an explicit length, as they would otherwise end at
        // the first NUL. The line at the limit has a prefix of 14 characters, hence the - 14. The
        // line of 5001 bytes puts its last token, 13, at RAM[0]. A million lines of 13 bytes give
        // the 13000000 in the message, so that file is refused for its size in bytes.
        const Case cases[] = {
            {"NUL bytes in a token", std::string("00 50 03\0 13\r\n\0\0\0\r\n", 19), false,
             "строка 1 не является строкой кода", 0, 0},
            {"invalid UTF-8 (read as Windows-1251)", "00 50 03 13 # \xff\xfe\x80\xc3\r\n\xc0\xaf",
             true, nullptr, 2, 0x13},
            {"a code line past the end of RAM", Repeat("00 ", 5000) + "13\r\n", true,
             "не помещается в ОЗУ", 1, 0x13},
            {"a line at the limit", "00 00 00 13 # " + Repeat("x", machine::MaxCodeLineChars - 14),
             true, nullptr, 1, 0x13},
            {"a token of thousands of digits", Repeat("0", 5000) + "13", false,
             "строка 1 не является строкой кода", 0, 0},
            {"as many lines as a code file may have", manyLines, true, nullptr,
             static_cast<int>(machine::MaxCodeLines), 0x13},
            {"a line of a million characters", "13 # " + Repeat("x", 1000000), false,
             "строка 1 длиннее 65536 символов", 0, 0},
            {"a line more than a code file may have", manyLines + "# one more", false,
             "слишком много строк (65537)", 0, 0},
            {"a million lines", Repeat("00 00 00 13\r\n", 1000000), false, "байт: 13000000", 0, 0},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            fixture::Program p;
            // Each file dialog takes one answer from this list, so it is filled anew before the
            // second load.
            p.dialogs.openAnswers = {fixture::WriteFile(dir, "old.COD", fixture::kEndless)};
            p.Trigger("загрузить...");
            const QString oldText = p.form().Prog()->toPlainText();
            p.dialogs.openAnswers = {WriteBytes(dir, "new.COD", c.bytes)};
            p.Trigger("загрузить...");
            if (c.message) {
                // The list of messages is not cleared between the two loads, so a count of one
                // also shows that the good file loaded without a message. The check must come
                // before shown[0] is read: when it fails, it leaves the test.
                QVERIFY2(p.messages.shown.size() == 1, c.name);
                QVERIFY2(Contains(p.messages.shown[0].text, c.message),
                         p.messages.shown[0].text.c_str());
            } else {
                QVERIFY2(p.messages.shown.empty(), c.name);
            }
            // Acceptance and message are independent: the code line past the end of RAM is loaded
            // and still brings a message. That is why the case holds both.
            if (c.accepted) {
                QCOMPARE(p.form().Prog()->document()->blockCount(), c.progLines);
                QCOMPARE(p.m->RAM[0], c.ram0);
                QCOMPARE(p.core0().state, CoreState::ReadyToStart);
            } else {
                // Refused: the code text, RAM and the core are as before.
                QVERIFY2(p.messages.shown[0].text.rfind("Файл не прочитан.\n", 0) == 0, c.name);
                QCOMPARE(p.form().Prog()->toPlainText(), oldText);
                QCOMPARE(p.m->RAM[0], uint8_t{0x13});
                // RAM[0] alone proves little, because several refused files would also put 13
                // there. The 23 at address 4 is the opcode byte of the old program's second
                // instruction, a store, which none of the refused files contains.
                QCOMPARE(p.m->RAM[4], uint8_t{0x23});
                QCOMPARE(p.core0().state, CoreState::ReadyToStart);
            }
            QVERIFY(!p.form().Loading());
            QVERIFY(!p.form().Prog()->isReadOnly());
        }
    }

    // Commands are given from inside the load through the pump callback, so they arrive in the
    // middle of it. Each of them would leave a trace if it ran: a dialog answer used up, x6 set to
    // 5, 64-bit mode, or changed watch blocks.
    void CommandsGivenWhileALongFileLoadsAreIgnored() {
        QTemporaryDir dir;
        fixture::Program p;
        std::vector<std::string> lines = {Line(Addi(6, 0, 5)), Line(kEcall)};
        for (int i = 0; i < 20000; ++i) lines.push_back("# line " + std::to_string(i));
        const std::string big = fixture::WriteFile(dir, "big.COD", lines);
        const std::string other = fixture::WriteFile(dir, "other.COD", fixture::kSmall);
        // A valid settings file whose second block starts at 0. If it were applied during the
        // load, A2 would no longer be the 64 checked below.
        const std::string wat =
            fixture::WriteFile(dir, "w.wat",
                               {"0 0 1", "0 6 1", "0 7 1", "0 28 1", "0 29 1", "0 10 0", "0 11 0",
                                "0 1 0", "===", "256 8", "0 0"});
        p.dialogs.openAnswers = {big, other, wat};
        // A timer that only an event pass can fire, and every command of the main window.
        bool timerFiredDuringTheLoad = false;
        // Trigger runs the whole load before it returns, and a zero timer waits for an event pass.
        // So the flag can become true only if events are passed while Loading() still holds.
        QTimer::singleShot(0, &p.form(), [&] { timerFiredDuringTheLoad = p.form().Loading(); });
        long passesDuringTheLoad = 0;
        p.pump.onCall = [&](long) {
            QVERIFY(p.form().Loading());
            QVERIFY(p.form().Prog()->isReadOnly());
            ++passesDuringTheLoad;
            QCoreApplication::processEvents();
            // The commands are given once, on the second pass, when the load is well under way. By
            // then the first pass has let the timer fire.
            if (passesDuringTheLoad != 2) return;
            for (const char* command : {"загрузить...", "код ==> ОЗУ", "загрузить .WAT ...",
                                        "с начала", "продолжить", "1 инструкция", "сброс PC"})
                p.Trigger(command);
            p.form().Rv64Box()->setChecked(true);
        };
        p.Trigger("загрузить...");
        QVERIFY(timerFiredDuringTheLoad);
        QVERIFY(passesDuringTheLoad >= 2);  // 20002 lines in slices of 1000
        // The load finished as if alone: the whole file, the program ready, nothing else ran.
        QCOMPARE(p.form().Prog()->document()->blockCount(), 20002);
        QCOMPARE(p.form().Prog()->document()->lastBlock().text(), QString("# line 19999"));
        // The load itself took the first of the three answers. A second load or a settings load
        // let through would have taken another.
        QCOMPARE(p.dialogs.openAnswers.size(), size_t{2});  // no further dialog was shown
        QCOMPARE(p.core0().state, CoreState::ReadyToStart);
        // The file's first instruction sets x6 to 5, so a zero here shows that neither a run nor a
        // single step took place.
        QCOMPARE(p.core0().x[6], int64_t{0});
        QCOMPARE(p.m->BitMode, 32);
        QVERIFY(!p.form().Rv64Box()->isChecked());
        QCOMPARE(p.app->watchWindow().Blocks().A2, 64);
        QVERIFY(p.messages.shown.empty());
        QCOMPARE(p.form().HighlightedLine(), 0);
        QVERIFY(!p.form().Prog()->isReadOnly());
        // Once loaded, the commands work again, and undo does not take the file back out.
        QVERIFY(!p.form().Prog()->document()->isUndoAvailable());
        // The callback requires Loading() to be true and would report failures during the run that
        // follows, so it is removed first.
        p.pump.onCall = nullptr;
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);
        QCOMPARE(p.core0().x[6], int64_t{5});
    }

    void TheProgramsOwnPumpPassesEventsDuringALongLoad() {
        // The pump the program makes for itself when none is given: events pass at its time
        // slices during a load, as during a run.
        QTemporaryDir dir;
        fixture::Messages messages;
        fixture::Dialogs dialogs;
        // The machine, messages and dialogs are declared before the program that refers to them,
        // so they are destroyed after it.
        auto m = std::make_unique<machine::Machine>();
        // The null pointer stands where a pump could be given; with it the program makes its own.
        windows::Orvanta app(*m, messages, dialogs, nullptr, fixture::ShippedHelp());
        app.Show();
        // The longest file that is accepted, so that the load lasts beyond a time slice. A short
        // file could finish before the first event pass, and the timer would then fire too late.
        std::vector<std::string> lines(machine::MaxCodeLines, "# a long comment line here");
        dialogs.openAnswers = {fixture::WriteFile(dir, "long.COD", lines)};
        bool firedDuringTheLoad = false;
        QTimer::singleShot(0, &app.mainWindow(), [&] { firedDuringTheLoad = app.mainWindow().Loading(); });
        app.mainWindow().Find("загрузить...")->trigger();
        QVERIFY(firedDuringTheLoad);
        QCOMPARE(app.mainWindow().Prog()->document()->blockCount(),
                 static_cast<int>(machine::MaxCodeLines));
    }

    void ClosingTheMainWindowDuringALoad() {
        QTemporaryDir dir;
        fixture::Program p;
        std::vector<std::string> lines(5000, "00 00 00 13");
        // At 1000 lines a slice, 5000 lines need several pump calls. A load that went on after the
        // close would therefore show more than the one call expected below.
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "long.COD", lines)};
        p.pump.onCall = [&](long calls) {
            if (calls == 1) p.form().close();
        };
        p.Trigger("загрузить...");
        QCOMPARE(p.pump.calls, 1L);  // the load stopped at the close
        QVERIFY(!p.form().isVisible());
        QVERIFY(!p.form().Loading());
        QCOMPARE(p.core0().state, CoreState::NoProgram);  // the program was not loaded
    }

    void OddAndOversizedSettingsFiles() {
        // A complete settings file: eight lines of three numbers, the separator, then an address
        // and a count for each of the two blocks. The 256 is what the accepted case looks for in
        // A1.
        const std::vector<std::string> good = {"0 0 1",  "0 6 1",  "0 7 1",  "0 28 1",
                                               "0 29 1", "0 10 0", "0 11 0", "0 1 0",
                                               "===",    "256 8",  "0 0"};
        std::string goodBytes;
        for (const std::string& l : good) goodBytes += l + "\r\n";
        struct Case {
            const char* name;
            std::string bytes;
            const char* message;  // part of the one error shown; none: applied
        };
        // The first case shows that lines after the last expected one are not an error. The last
        // two are refused by size: 500000 times 2 bytes and 1000000 times 7 bytes give the numbers
        // in their messages.
        const Case cases[] = {
            {"followed by many lines", goodBytes + Repeat("junk\r\n", 5000), nullptr},
            {"NUL bytes", std::string("0\0 6 1\r\n", 8), "не целое"},
            {"invalid UTF-8", "0 \xff\xfe 1\r\n", "не целое"},
            {"a long field quoted short", Repeat("7", 30000) + " 6 1\r\n", "77777..."},
            {"a line of a million characters", Repeat("0 ", 500000), "байт: 1000000"},
            {"a million lines", Repeat("0 6 1\r\n", 1000000), "байт: 7000000"},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            fixture::Program p;
            p.dialogs.openAnswers = {WriteBytes(dir, "s.wat", c.bytes)};
            p.Trigger("загрузить .WAT ...");
            if (!c.message) {
                QVERIFY2(p.messages.shown.empty(), c.name);
                QCOMPARE(p.app->watchWindow().Blocks().A1, 256);
                continue;
            }
            QVERIFY2(p.messages.shown.size() == 1, c.name);
            QCOMPARE(p.messages.shown[0].kind, std::string("error"));
            QVERIFY2(Contains(p.messages.shown[0].text, c.message),
                     p.messages.shown[0].text.c_str());
            // The field of 30000 digits must be quoted in shortened form, or the message box would
            // grow with the file. The bound holds for every refused case.
            QVERIFY2(p.messages.shown[0].text.size() < 400, c.name);
            // A refused file leaves the blocks as they were at the start, with the second one at
            // 64.
            QCOMPARE(p.app->watchWindow().Blocks().A2, 64);
        }
    }

    // The values in a row must follow the order and the exact types of these columns, which is why
    // numbers are written as qint64{...} and texts go through QString.
    void RegisterAndPcTextsAtTheBounds_data() {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("reg");  // 32: the PC
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("value");  // 7: the register kept its value
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");  // "" none, else the box's text
        // Both kinds of row start from 7, so a refused text must leave 7 in the register or the
        // PC, while the field goes on showing what was typed.
        const qint64 kept = 7;
        const QString none, pcOut = "PC out of memory!",
                            refusedX6 = QString(windows::kFieldsNotEntered) + "X6 (t1)",
                            refusedPc = QString(windows::kFieldsNotEntered) + "PC";
        QTest::newRow("8 digits, all set")
            << false << 6 << "FFFFFFFF" << qint64{-1} << "FF FF FF FF" << none;
        QTest::newRow("largest positive")
            << false << 6 << "7FFFFFFF" << qint64{0x7FFFFFFF} << "7F FF FF FF" << none;
        // Eight digits are taken as a 32-bit value and extended by its sign, so 80000000 is
        // INT32_MIN in 64-bit mode as well and shows as FF FF FF FF in the upper half.
        QTest::newRow("8 digits in 64-bit mode")
            << true << 6 << "80000000" << qint64{INT32_MIN} << "FF FF FF FF. 80 00 00 00" << none;
        QTest::newRow("9 digits") << false << 6 << "100000000" << kept << "100000000" << refusedX6;
        // More than eight digits are refused in 64-bit mode too, even in the form in which the
        // window itself shows such a value.
        QTest::newRow("16 digits as shown in 64-bit mode")
            << true << 6 << "7F FF FF FF. FF FF FF FF" << kept << "7F FF FF FF. FF FF FF FF"
            << refusedX6;
        QTest::newRow("64-bit extreme, written plainly")
            << true << 6 << "8000000000000000" << kept << "8000000000000000" << refusedX6;
        QTest::newRow("a minus sign") << false << 6 << "-1" << kept << "-1" << refusedX6;
        QTest::newRow("a Cyrillic letter") << false << 6 << "ФF" << kept << "ФF" << refusedX6;
        QTest::newRow("a thousand digits")
            << false << 6 << QString(1000, '1') << kept << QString(1000, '1') << refusedX6;
        // A PC must leave room for four bytes: 0xFFC + 4 = 4096 just fits, and FFD would need a
        // byte past the end.
        QTest::newRow("PC: the last word of RAM")
            << false << 32 << "FFC" << qint64{0xFFC} << "00 00 0F FC" << none;
        QTest::newRow("PC: one past") << false << 32 << "FFD" << kept << "FFD" << pcOut;
        QTest::newRow("PC: RAM size") << false << 32 << "1000" << kept << "1000" << pcOut;
        // The text is a valid number, so the refusal comes from the range check and has its own
        // message. With nine digits the text cannot be read as a number at all, and the field is
        // listed as not entered.
        QTest::newRow("PC: 8 digits, all set")
            << false << 32 << "FFFFFFFF" << kept << "FFFFFFFF" << pcOut;
        QTest::newRow("PC: 9 digits") << false << 32 << "100000000" << kept << "100000000" << refusedPc;
        QTest::newRow("PC: 64-bit mode, last word")
            << true << 32 << "FFC" << qint64{0xFFC} << "00 00 00 00. 00 00 0F FC" << none;
        QTest::newRow("PC: 64-bit mode, as shown") << true << 32 << "00 00 00 00. 00 00 0F FC"
                                                   << kept << "00 00 00 00. 00 00 0F FC" << refusedPc;
    }
    void RegisterAndPcTextsAtTheBounds() {
        QFETCH(bool, wide);
        QFETCH(int, reg);
        QFETCH(QString, typed);
        QFETCH(qint64, value);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        fixture::Program p;
        if (wide) p.form().Rv64Box()->click();
        windows::CoreWindow& core = p.app->coreWindow();
        // The rows write the PC as 32, so they depend on kPc having that value. Registers have the
        // numbers below it.
        if (reg == windows::CoreWindow::kPc) {
            machine::SetPC(*p.m, 0, 7);
        } else {
            machine::SetValue(*p.m, 0, reg, 7);
        }
        // The 7 is flushed before the text is set, so the typed text is the last change to the
        // field before the button is pressed.
        p.app->Flush();
        core.Field(reg)->setText(typed);
        core.InputButton()->click();
        const int64_t now = reg == windows::CoreWindow::kPc ? p.core0().PC : p.core0().x[reg];
        QCOMPARE(now, value);
        QCOMPARE(core.Field(reg)->text(), shown);
        QCOMPARE(p.messages.shown.size(), size_t{message.isEmpty() ? 0u : 1u});
        if (!message.isEmpty()) QCOMPARE(QString::fromStdString(p.messages.shown[0].text), message);
        // A field left as typed is marked as not entered; one that shows the machine is not.
        QCOMPARE(core.Invalid(reg), message.startsWith(QString(windows::kFieldsNotEntered)));
    }

    // Only the first cell of a block has to fit into RAM. It takes 4 bytes in 32-bit mode and 8 in
    // 64-bit mode, so the last accepted addresses are 4096 - 4 = FFC and 4096 - 8 = FF8.
    void AddressesAtTheBoundsOfTheDialog() {
        struct Case {
            bool wide;
            const char* text;
            bool accepted;
        };
        // The same text can pass in one mode and fail in the other: FFC is accepted in 32-bit mode
        // and refused in 64-bit mode. Spaces between digits are allowed, but a 0x prefix, a sign
        // and Cyrillic letters are not.
        const Case cases[] = {
            {false, "FFC", true},       {false, "FFD", false},
            {false, "FFF", false},      {false, "1000", false},
            {true, "FF8", true},        {true, "FF9", false},
            {true, "FFC", false},       {false, "0", true},
            {false, "", true},          {false, "-4", false},
            {false, "FFFFFFFF", false}, {false, "100000000", false},
            {false, "0 F FC", true},    {false, "0x10", false},
            {false, "ФФ", false},       {true, "7FFFFFFFFFFFFFFF", false},
        };
        for (const Case& c : cases) {
            for (int block : {1, 2}) {
                fixture::Program p;
                if (c.wide) p.form().Rv64Box()->click();
                windows::AddressDialog& dialog = p.app->addressDialog();
                // The count is changed along with the address, whichever block is tested. This
                // shows that one wrong address makes the dialog drop the whole input, the count of
                // block 1 included.
                dialog.SetCount1(3);
                (block == 1 ? dialog.Address1() : dialog.Address2())->setText(c.text);
                const windows::WatchBlocks before = p.app->watchWindow().Blocks();
                p.app->watchWindow().AddressButton()->click();
                const windows::WatchBlocks after = p.app->watchWindow().Blocks();
                const QString where = QString("%1 in block %2").arg(c.text).arg(block);
                if (c.accepted) {
                    QVERIFY2(p.messages.shown.empty(), qPrintable(where));
                    QCOMPARE(block == 1 ? after.A1 : after.A2,
                             static_cast<int>(machine::ParseHex(c.text).value));
                    QCOMPARE(after.C1, 3);
                } else {
                    QVERIFY2(p.messages.shown.size() == 1, qPrintable(where));
                    QCOMPARE(p.messages.shown[0].text,
                             QString("Некорректный адрес%1: %2\nВесь ввод игнорируется!!!")
                                 .arg(block)
                                 .arg(c.text)
                                 .toStdString());
                    QCOMPARE(after.A1, before.A1);
                    QCOMPARE(after.A2, before.A2);
                    QCOMPARE(after.C1, before.C1);
                }
                // Cells past the end of RAM show so and read nothing: no core is touched.
                QCOMPARE(p.core0().state, CoreState::NoProgram);
                QVERIFY(p.m->ErrorText.empty());
            }
        }
    }

    void ABlockRunningPastTheEndOfRamShowsItsCellsAsOutside() {
        fixture::Program p;
        p.form().Prog()->setPlainText(QString::fromStdString(Line(kEcall)));
        p.Trigger("код ==> ОЗУ");
        p.Trigger("сброс PC");
        p.app->addressDialog().Address1()->setText("FFC");
        p.app->addressDialog().SetCount1(8);
        p.app->watchWindow().AddressButton()->click();
        // The byte is written after the blocks were applied, so the 44 can reach the table only
        // through the refresh that the run brings about.
        p.m->RAM[0xFFC] = 0x44;
        p.Trigger("с начала");
        QCOMPARE(p.core0().state, CoreState::NormalEnd);  // the refresh did not fault the core
        QTableWidget* cells = p.app->watchWindow().Memory();
        QCOMPARE(cells->item(0, 1)->text(), QString("0FFC"));
        QCOMPARE(cells->item(0, 2)->text(), QString("00 00 00 44"));
        // The block has eight cells of four bytes from 4092. The first ends at 4095, and rows 1 to
        // 7 start at 4096 or later.
        for (int row = 1; row < 8; ++row)
            QCOMPARE(cells->item(row, 2)->text(), QString(windows::kOutsideRam));
        // After a switch to 64-bit mode the first cell runs past the end too.
        p.form().Rv64Box()->click();
        // A cell is now eight bytes wide: from 4092 it would reach 4099, so even row 0 has no full
        // value to show.
        p.Trigger("с начала");
        QCOMPARE(cells->item(0, 2)->text(), QString(windows::kOutsideRam));
    }

    // The fill loop stores at x5, lowers x5 and branches back 8 bytes, from 24 to the store at 16,
    // while x5 >= 32. Its last store is at 32, and the ECALL at 28 survives. The value 4095 takes
    // two instructions, 4096 and then -1, because it does not fit a signed 12-bit immediate.
    void ProgramsThatFaultOrNeverEndWithEveryWindowOpen() {
        // Fills RAM from 4095 down to the first byte after its own code with A5, then ECALL.
        const std::vector<std::string> fill =
            Code({Lui(5, 1), Addi(5, 5, -1), Addi(6, 0, 0xA5), Addi(7, 0, 32), Store(0, 6, 5, 0),
                  Addi(5, 5, -1), Bge(5, 7, -8), kEcall});
        // A word stored at 4094: its upper half lies past the end of RAM.
        const std::vector<std::string> storePast =
            Code({Lui(5, 1), Addi(6, 0, 0x55), Store(2, 6, 5, -2), kEcall});
        // A jump to 4096.
        const std::vector<std::string> jumpOut = Code({Lui(5, 1), Jalr(0, 5, 0), kEcall});
        struct Case {
            const char* name;
            std::vector<std::string> code;
            CoreState end;
            const char* faultLine;  // the report line of the fault, if any
            // The PC expected at the end; -1 marks the endless loop, which has no fixed end and
            // must be stopped by command.
            int64_t pc;
        };
        // The faulting store is at 8 and the PC is then 12, already past it. The jump goes to
        // 4096, and the PC expected after the fault is 4098. The normal end leaves the PC at 32,
        // just after the ECALL at 28.
        const Case cases[] = {
            {"every byte after the code", fill, CoreState::NormalEnd, nullptr, 32},
            {"a store past 4095", storePast, CoreState::AbnormalEnd, "##### ядро 0: out of memory!",
             12},
            {"a jump outside RAM", jumpOut, CoreState::AbnormalEnd, "##### ядро 0: out of memory!",
             4098},
            {"an endless loop", fixture::kEndless, CoreState::AbnormalEnd, nullptr, -1},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            fixture::Program p;
            // The windows are opened before the load, so they are on show during the whole load
            // and run.
            OpenEveryWindow(p);
            p.dialogs.openAnswers = {fixture::WriteFile(dir, "p.COD", c.code)};
            p.Trigger("загрузить...");
            // The windows live during the run: a timer fires in an event pass, and for the
            // endless loop it gives the stop command.
            bool fired = false;
            QTimer::singleShot(0, &p.form(), [&] {
                fired = true;
                if (c.pc < 0) p.Trigger("остановить");
            });
            // Events pass at calls 1, 101, 201 and so on. The pass at the very first call matters:
            // the programs that fault end after two or three instructions, and the timer must
            // still fire during their run.
            p.pump.onCall = [](long calls) {
                if (calls % 100 == 1) QCoreApplication::processEvents();
            };
            p.Trigger("с начала");
            QVERIFY2(fired, c.name);
            QCOMPARE(p.core0().state, c.end);
            QCOMPARE(p.app->reportWindow().Circle(0)->State(), c.end);
            const std::vector<std::string> report = p.Report();
            const bool faultReported =
                std::any_of(report.begin(), report.end(),
                            [](const std::string& l) { return l.rfind("#####", 0) == 0; });
            // The check works both ways: a fault must be reported, and neither a normal end nor a
            // stop by command may leave a fault line.
            QCOMPARE(faultReported, c.faultLine != nullptr);
            if (c.faultLine) QCOMPARE(report.front(), std::string(c.faultLine));
            if (c.pc >= 0) {
                QCOMPARE(p.core0().PC, c.pc);
                QCOMPARE(p.app->coreWindow().Field(windows::CoreWindow::kPc)->text(),
                         QString::fromStdString(machine::HexBytes(4, c.pc)));
            }
            if (c.end == CoreState::NormalEnd) {
                for (size_t a = 32; a < machine::RamSize; ++a) QCOMPARE(p.m->RAM[a], uint8_t{0xA5});
                QCOMPARE(p.m->RAM[28], uint8_t{0x73});  // the ECALL is whole
                // A row of the memory window is one word, so row 1023 starts at 4092 and row 8 at
                // 32. These are the last and the first word that the program filled.
                QCOMPARE(p.app->memoryWindow().Model().ContentsText(1023), QString("A5 A5 A5 A5 "));
                QCOMPARE(p.app->memoryWindow().Model().ContentsText(8), QString("A5 A5 A5 A5 "));
            }
            // The watch window was refreshed after the run: its last cell of RAM.
            QCOMPARE(p.app->watchWindow().Memory()->item(0, 2)->text(),
                     QString::fromStdString(machine::HexBytes(
                         4, p.m->RAM[4092] | p.m->RAM[4093] << 8 | p.m->RAM[4094] << 16 |
                                static_cast<uint32_t>(p.m->RAM[4095]) << 24)));
        }
    }

    // The loop is an addition to x6, a store and a jump back, three cycles a round, and the
    // expected numbers follow from this. After 300 cycles x6 is 100 and the next instruction is at
    // 0; after 1000 cycles there were 334 additions and 333 stores.
    void CommandsDuringARun() {
        // The endless loop runs from "с начала"; at pump call 300 a command arrives; at call
        // 1000 "остановить" (unless the run ended before). One cycle a call.
        struct Case {
            const char* name;
            // Runs inside the pump callback, in the middle of the run, and may only start things
            // or check what holds at that moment. The results belong in check, which is called
            // after the run has ended.
            std::function<void(fixture::Program&, const QTemporaryDir&)> command;
            std::function<void(fixture::Program&)> check;
        };
        const Case cases[] = {
            {"a code file load ends the run, then loads",
             [](fixture::Program& p, const QTemporaryDir& dir) {
                 p.dialogs.openAnswers = {fixture::WriteFile(dir, "s.COD", fixture::kSmall)};
                 p.Trigger("загрузить...");
                 QCOMPARE(p.dialogs.openTitles.size(), 1);  // the dialog waits for the run's end
             },
             [](fixture::Program& p) {
                 // The command comes at call 300 and the run ends at the next one. A run that
                 // ignored the command would go on to the stop at 1000 and show 1001.
                 QCOMPARE(p.pump.calls, 301L);
                 QCOMPARE(p.dialogs.openTitles.size(), 2);
                 QCOMPARE(p.core0().state, CoreState::ReadyToStart);
                 QCOMPARE(p.m->RAM[8], uint8_t{0x73});
                 QCOMPARE(p.form().Prog()->document()->blockCount(), 3);
                 QCOMPARE(p.form().HighlightedLine(), 0);
             }},
            {"a cancelled load still ends the run",
             [](fixture::Program& p, const QTemporaryDir&) { p.Trigger("загрузить..."); },
             [](fixture::Program& p) {
                 QCOMPARE(p.pump.calls, 301L);
                 QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
                 QCOMPARE(p.m->RAM[0], uint8_t{0x13});
             }},
            {"one step is one more cycle",
             [](fixture::Program& p, const QTemporaryDir&) { p.Trigger("1 инструкция"); },
             [](fixture::Program& p) {
                 QCOMPARE(p.pump.calls, 1001L);
                 // 333 rounds are 999 cycles; the addition and the store after them leave the PC
                 // at 8, on the jump.
                 QCOMPARE(p.core0().PC, int64_t{8});  // 1001 cycles: the 1001st a store
             }},
            {"the width switch restarts from address 0 in 64-bit mode",
             [](fixture::Program& p, const QTemporaryDir&) { p.form().Rv64Box()->click(); },
             [](fixture::Program& p) {
                 QCOMPARE(p.m->BitMode, 64);
                 QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
                 // 700 cycles are 233 full rounds and one more addition, so x6 is 234, or EA in
                 // hex. Had x6 kept its value over the switch, the 100 from before would be added.
                 QCOMPARE(p.core0().x[6], int64_t{234});  // 700 cycles from address 0
                 QCOMPARE(p.app->coreWindow().Field(6)->text(), QString("00 00 00 00. 00 00 00 EA"));
             }},
            {"code into RAM changes the program that runs",
             [](fixture::Program& p, const QTemporaryDir&) {
                 // The single line replaces only the addition at address 0. The store and the jump
                 // at 4 and 8 stay in RAM, so the loop goes on and adds 2 in each round.
                 p.form().Prog()->setPlainText(QString::fromStdString(Line(Addi(6, 6, 2))));
                 p.Trigger("код ==> ОЗУ");
             },
             [](fixture::Program& p) {
                 // Addi(6, 6, 2) is 0x00230313, stored lowest byte first as 13 03 23 00, which
                 // puts the 23 at address 2.
                 QCOMPARE(p.m->RAM[2], uint8_t{0x23});
                 QCOMPARE(p.core0().x[6], int64_t{100 + 2 * 234});  // 300 cycles, then 700
                 QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
             }},
            {"a settings file applies, the run goes on",
             [](fixture::Program& p, const QTemporaryDir& dir) {
                 p.dialogs.openAnswers = {
                     fixture::WriteFile(dir, "w.wat",
                                        {"0 0 1", "0 6 1", "0 7 1", "0 28 1", "0 29 1", "0 10 0",
                                         "0 11 0", "0 1 0", "===", "64 8", "0 0"})};
                 p.Trigger("загрузить .WAT ...");
             },
             [](fixture::Program& p) {
                 QCOMPARE(p.pump.calls, 1001L);
                 // The block starts at 64, where the loop stores x6, so the window's first cell
                 // shows the count as the run left it.
                 QCOMPARE(p.app->watchWindow().Blocks().A1, 64);
                 QCOMPARE(p.app->watchWindow().Memory()->item(0, 1)->text(), QString("0040"));
                 QCOMPARE(p.app->watchWindow().Memory()->item(0, 2)->text(),
                          QString("00 00 01 4D"));  // 333, the last store
             }},
            {"closing the main window ends the run",
             [](fixture::Program& p, const QTemporaryDir&) {
                 p.form().close();
                 p.Trigger("с начала");  // still in the same event pass: ignored
                 p.Trigger("1 инструкция");
             },
             [](fixture::Program& p) {
                 QCOMPARE(p.pump.calls, 301L);
                 QVERIFY(!p.form().isVisible());
                 QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
                 // The 100 rounds done before the close. A restart or step let through afterwards
                 // would have changed this number.
                 QCOMPARE(p.core0().x[6], int64_t{100});
             }},
            {"closing right after a restart ends the run too",
             [](fixture::Program& p, const QTemporaryDir&) {
                 // The restart has been asked for but has not run a cycle yet. The close must end
                 // this waiting core as well, or the run would go on behind a closed window.
                 p.Trigger("с начала");  // the core waits for its first cycle
                 p.form().close();
             },
             [](fixture::Program& p) {
                 QCOMPARE(p.pump.calls, 301L);
                 QCOMPARE(p.core0().state, CoreState::AbnormalEnd);
             }},
        };
        for (const Case& c : cases) {
            QTemporaryDir dir;
            fixture::Program p;
            OpenEveryWindow(p);
            p.dialogs.openAnswers = {fixture::WriteFile(dir, "loop.COD", fixture::kEndless)};
            p.Trigger("загрузить...");
            // Set after the load and before the start, so that the callback serves the run alone.
            // If the command has already ended the run, call 1000 is never reached and no stop is
            // given.
            p.pump.onCall = [&](long calls) {
                if (calls == 300) c.command(p, dir);
                if (calls == 1000) p.Trigger("остановить");
            };
            // Returns only when the run is over, so check sees the final state.
            p.Trigger("с начала");
            p.pump.onCall = nullptr;
            c.check(p);
            // A check that fails inside a lambda leaves only that lambda, so the loop goes on and
            // the case is named here. Once the test has failed this stays true, and later cases
            // are named too; the first name printed is the first case that failed.
            if (QTest::currentTestFailed()) qWarning("case: %s", c.name);
        }
    }
};

// Gives the test out as a plain QObject, because the class is defined only in this source file.
// The object has no parent, so the caller has to delete it.
QObject* NewFaultsTest() {
    return new FaultsTest;
}

#include "faults_test.moc"
