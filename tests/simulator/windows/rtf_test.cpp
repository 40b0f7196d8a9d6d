// The rich-text reader on the shipped register help and on malformed input, and the
// register help window with a missing file.
#include "simulator/windows/rtf.h"

#include <QTextBrowser>

#include "fixture.h"
#include "simulator/windows/register_help_window.h"

using windows::ReadRtf;

// Runs the rich-text reader over the shipped register help, a small hand-made sample and a table
// of damaged inputs, then checks the help window that shows the result. Qt Test calls the private
// slots as tests, and the slot ending in _data supplies the rows that its namesake runs through
// one by one. The reader tests need no program; the window tests build a fixture::Program, two of
// them from a wanted path and a list of fallback folders, and look at its messages and the
// window's text.
class RtfTest : public QObject {
    Q_OBJECT
  private slots:
    void ShippedHelpReadsAsRussianText() {
        std::string bytes, error;
        QVERIFY(common::ReadFileBytes(fixture::ShippedHelp(), bytes, error));
        const windows::RtfText text = ReadRtf(bytes);
        QVERIFY(text.isRtf);
        const QString plain = QString::fromStdString(text.Plain());
        QVERIFY(plain.startsWith("Регистры RISC-V\n"));
        for (const char* want : {"x0 (zero)", "x2 (sp) — указатель стека", "x31 (t6)", "вызываемый",
                                 "вызывающий", "x0 всегда равен 0!"})
            QVERIFY2(plain.contains(QString::fromUtf8(want)), want);
        QVERIFY(!plain.contains("Arial"));     // the font table is not text
        QVERIFY(!plain.contains("regs_rus"));  // nor a \* destination
        // The title: bold, 14 pt, in the colour table's first colour.
        const windows::RtfRun& title = text.paragraphs[0].runs[0];
        QVERIFY(title.bold);
        QCOMPARE(title.halfPoints, 28);
        QCOMPARE(title.colour, int64_t{0x000080});
    }

    void Formatting() {
        // The colour table starts with an empty entry, so \cf1 picks the red one. Closing the
        // inner group brings back the format from before it; a and d then look alike but stay
        // separate runs, with b and c between them.
        const windows::RtfText t = ReadRtf(
            "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}a{\\b b\\i c}\\i0 d\\par "
            "\\cf1 e\\cf0\\fs40 f\\plain g\\line h\\u1046?\\'c6\\uc0\\u1046 i\\~j}");
        QCOMPARE(t.paragraphs.size(), size_t{2});
        const auto& first = t.paragraphs[0].runs;
        QCOMPARE(first.size(), size_t{4});
        QCOMPARE(first[0].text, std::string("a"));
        QVERIFY(first[1].bold && !first[1].italic);
        QVERIFY(first[2].bold && first[2].italic);
        QCOMPARE(first[3].text, std::string("d"));
        QVERIFY(!first[3].bold && !first[3].italic);
        const auto& second = t.paragraphs[1].runs;
        QCOMPARE(second[0].text, std::string("e"));
        QCOMPARE(second[0].colour, int64_t{0xFF0000});
        QCOMPARE(second[1].halfPoints, 40);
        QCOMPARE(second[2].text, std::string("g\nhЖЖЖi\u00A0j"));
        // \plain drops the size set by \fs40; 0 means that the run carries no size of its own.
        QCOMPARE(second[2].halfPoints, 0);
    }

    void MalformedInputNeverFails_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("not rtf") << QByteArray("plain text") << "plain text";
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1{\\b x{") << "x";
        QTest::newRow("extra closings") << QByteArray("}}}{\\rtf1 y}}}") << "y";
        // A bad hex escape loses its \' and keeps the characters after it as text.
        QTest::newRow("broken escapes") << QByteArray("{\\rtf1 a\\'zz b\\'4") << "azz b4";
        QTest::newRow("ends in a backslash") << QByteArray("{\\rtf1 a\\") << "a";
        QTest::newRow("huge numbers")
            << QByteArray("{\\rtf1\\fs999999999999999999 a\\u99999999999 b\\uc99999999 c}")
            << "ac";  // b: the fallback character of a \\u that stands for nothing
        // The \* before an unknown word drops the rest of the enclosing group, so y goes too
        // although no brace opens at the \*.
        QTest::newRow("unknown words") << QByteArray("{\\rtf1\\foo\\bar12 x\\*\\baz y}") << "x";
        QTest::newRow("colour table without end") << QByteArray("{\\rtf1{\\colortbl\\red1") << "";
        QTest::newRow("colour index out of table") << QByteArray("{\\rtf1\\cf77 z}") << "z";
        // The blank ends the control word and is not counted: the three skipped bytes are a, b and
        // c.
        QTest::newRow("binary") << QByteArray("{\\rtf1\\bin3 abcd}") << "d";
        // The length is given because the constructor would otherwise stop at the zero byte; the
        // reader drops that byte and reads on.
        QTest::newRow("zero bytes") << QByteArray("{\\rtf1 a\0b}", 11) << "ab";
        // A reader that called itself for each brace could exhaust the stack here.
        QTest::newRow("deep nesting")
            << (QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "q" + QByteArray(100000, '}'))
            << "q";
    }
    void MalformedInputNeverFails() {
        QFETCH(QByteArray, input);
        QFETCH(QString, plain);
        // The view takes its length from the array, so the row with a zero byte arrives whole.
        const windows::RtfText t =
            ReadRtf(std::string_view(input.constData(), static_cast<size_t>(input.size())));
        QCOMPARE(QString::fromStdString(t.Plain()), plain);
    }

    void AMissingHelpFileIsReportedAndTheProgramStarts() {
        QTemporaryDir dir;
        const std::string wanted = dir.filePath("regs_rus.rtf").toStdString();
        const std::string shipped = dir.filePath("shipped").toStdString();
        // The temporary folder is empty, so both the wanted file and the fallback folder are
        // missing.
        fixture::Program p(true, wanted, {shipped});
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QCOMPARE(p.messages.shown[0].kind, std::string("error"));
        // The old words first, then every place looked in.
        QCOMPARE(p.messages.shown[0].text,
                 "Справка по регистрам не загружена.\nregs_rus.rtf не найден. Искали:\n" + wanted +
                     "\n" + shipped + "/regs_rus.rtf");
        QVERIFY(p.app->registerHelpWindow().View()->toPlainText().isEmpty());
        QVERIFY(p.form().isVisible());
    }

    // Started away from its working folder, the program shows the copy shipped with it; a help
    // file in the working folder wins.
    void TheHelpIsTakenFromTheWorkingFolderElseTheShippedCopy() {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("shipped"));
        QVERIFY(QFile::copy(QString::fromStdString(fixture::ShippedHelp()),
                            dir.filePath("shipped/regs_rus.rtf")));
        const std::string wanted = dir.filePath("regs_rus.rtf").toStdString();
        {
            // This program lives in its own block, so it is gone before the wanted file is written
            // and the second one starts.
            fixture::Program p(true, wanted, {dir.filePath("shipped").toStdString()});
            QVERIFY(p.messages.shown.empty());
            QVERIFY(p.app->registerHelpWindow().View()->toPlainText().startsWith("Регистры RISC-V"));
        }
        std::string error;
        QVERIFY(common::WriteTextLines(wanted, {"{\\rtf1 Своя справка\\par}"}, error));
        // The shipped copy is still in place, so the text below shows which of the two files wins.
        fixture::Program p(true, wanted, {dir.filePath("shipped").toStdString()});
        QVERIFY(p.messages.shown.empty());
        QCOMPARE(p.app->registerHelpWindow().View()->toPlainText(), QString("Своя справка"));
    }

    void TheHelpWindowShowsTheShippedFile() {
        fixture::Program p;
        QVERIFY(p.app->registerHelpWindow().View()->toPlainText().startsWith("Регистры RISC-V"));
        QVERIFY(p.app->registerHelpWindow().View()->isReadOnly());
    }
};

// The class is defined in this source file alone, so other code gets it through its QObject base.
// The object has no parent: the caller owns it.
QObject* NewRtfTest() {
    return new RtfTest;
}

#include "rtf_test.moc"
