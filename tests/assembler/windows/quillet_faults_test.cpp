// Faults a user can meet in the source window: long sources that load and compile while the
// window keeps answering (and refuses the commands that would disturb the work), sources and
// tables with NUL bytes, invalid UTF-8 and very long lines, and saves that fail.
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "assembler/windows/code_window.h"
#include "assembler/windows/grid.h"
#include "assembler/windows/constructor_window.h"
#include "assembler/windows/menu.h"
#include "assembler/windows/preprocessing_window.h"
#include "common/savefile.h"
#include "quillet_fixture.h"

using namespace quillet_test;

namespace {

QStringList ToList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list;
}

// The bytes of a literal, NUL bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write a fixture");
    file.write(bytes);
}

std::vector<std::string> Repeated(const std::string& line, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// A disk that fills up: the first write of a save puts half its bytes down, the next fails.
int writesMade = 0;
ssize_t HalfThenNoSpace(int fd, const void* data, std::size_t size) {
    if (writesMade++ == 0) return ::write(fd, data, size / 2 > 0 ? size / 2 : size);
    errno = ENOSPC;
    return -1;
}

// Makes every save fail as a full disk while it lives.
class FullDisk {
  public:
    FullDisk() : saved_(common::LowLevelWrite) {
        writesMade = 0;
        common::LowLevelWrite = HalfThenNoSpace;
    }
    ~FullDisk() { common::LowLevelWrite = saved_; }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    common::WriteCall saved_;
};

// What the window offers while a load or a translation goes on, seen at every event pass.
struct WhileBusy {
    int passes = 0;
    int commandsEnabled = 0;  // passes at which a command that touches the texts was enabled
    int editable = 0;         // passes at which an editor took typing
    int withoutBusyCursor = 0;
};

}  // namespace

class QuilletFaultsTest : public QObject {
    Q_OBJECT

  private:
    // Every event pass of the program's pump is seen by `busy`; the pump looks at the clock
    // after every line and processes events at once, so that a short text shows what a long
    // one does.
    static void WatchEventPasses(Program& p, WhileBusy& busy) {
        EventPump& pump = p.source().pump;
        pump.slice = std::chrono::microseconds(0);
        pump.checkEvery = 1;
        pump.processEvents = [&p, &busy] {
            ++busy.passes;
            const MainMenu& m = p.source().menu;
            for (QAction* a :
                 {m.New1, m.Open1, m.SaveASM1, m.SaveCOD1, m.Cut1, m.Paste1, m.Copycode1,
                  m.Fullcompilation1, m.preprocandpass11, m.preprocandpass1window1}) {
                if (a->isEnabled()) ++busy.commandsEnabled;
            }
            if (p.q->constructorWindow->inputButton->isEnabled()) ++busy.commandsEnabled;
            if (!QGuiApplication::overrideCursor()) ++busy.withoutBusyCursor;
            for (const Editor* e : {&p.editor(), p.q->sourceWindow->errorText, p.q->codeWindow->codeText}) {
                if (!e->isReadOnly()) ++busy.editable;
            }
            QCoreApplication::processEvents();
        };
    }

  private slots:
    // A long source loads and compiles in slices: a timer fires and a posted event is handled
    // while the work goes on, and the commands given meanwhile change nothing.
    void longSourceLoadsAndCompilesWhileEventsAreProcessed() {
        Program p;
        WhileBusy busy;
        WatchEventPasses(p, busy);
        const int count = 5000;
        const std::vector<std::string> lines = Repeated("ADDI x1, x1, 1", count);
        const QString path = p.folder.WriteFile("long.ASM", lines);
        const QString other = p.folder.WriteFile("other.ASM", {"ECALL"});

        // Commands a user gives while the work goes on: each would replace or change the text
        // or start a second translation.
        int timerShots = 0;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, [&] {
            ++timerShots;
            SourceEditorWindow& s = p.source();
            p.dialogs.openAnswers = {other};
            p.dialogs.clipboard = "JUNK";
            s.menu.Open1->trigger();
            s.New();
            s.Load();
            s.Paste();
            s.Cut();
            s.AppendSourceLine("JUNK");
            s.FullCompile();
            s.PreprocAndPass1();
            QTest::keyClicks(&p.editor(), "JUNK");
            QTest::keyClicks(p.q->codeWindow->codeText, "JUNK");
        });
        timer.start();

        const qreal tabStops = p.editor().tabStopDistance();
        const QFont font = p.editor().document()->defaultFont();
        p.dialogs.openAnswers = {path};
        p.source().Load();
        QCOMPARE(p.editor().tabStopDistance(), tabStops);
        QCOMPARE(p.editor().document()->defaultFont(), font);
        QVERIFY(timerShots > 0);
        QVERIFY(busy.passes > 0);
        QCOMPARE(busy.commandsEnabled, 0);
        QCOMPARE(busy.editable, 0);
        QCOMPARE(busy.withoutBusyCursor, 0);
        QCOMPARE(p.editor().LineCount(), count);
        QCOMPARE(ToList(p.editor().Lines()), ToList(lines));
        QVERIFY(!p.editor().document()->isModified());
        QVERIFY(!p.editor().document()->isUndoAvailable());

        timerShots = 0;
        busy.passes = 0;
        p.dialogs.openAnswers = {other};
        p.source().FullCompile();
        timer.stop();
        QVERIFY(timerShots > 0);
        QVERIFY(busy.passes > 0);
        QCOMPARE(busy.commandsEnabled, 0);
        QCOMPARE(busy.editable, 0);
        QCOMPARE(ToList(p.Errors()), QStringList{"Ошибок нет"});
        const std::vector<std::string> listing = p.Listing();
        QCOMPARE(listing.size(), std::size_t(count));
        QCOMPARE(QString::fromStdString(listing.back()),
                 QString("00 10 80 93 # Line %1; PC=%2").arg(count).arg(4 * (count - 1)));
        QCOMPARE(ToList(p.editor().Lines()), ToList(lines));
        QCOMPARE(p.dialogs.opened.size(), std::size_t(1));  // no other Load got to its dialog

        // Afterwards everything works again.
        QVERIFY(p.source().menu.Fullcompilation1->isEnabled());
        QVERIFY(!p.editor().isReadOnly());
        QVERIFY(!p.q->codeWindow->codeText->isReadOnly());
        QVERIFY(!p.q->sourceWindow->errorText->isReadOnly());
        QVERIFY(p.q->constructorWindow->inputButton->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        p.source().New();
        QCOMPARE(p.editor().LineCount(), 0);
    }

    // The preprocessing window's texts go in by slices too; a posted event is handled. The
    // window closed and opened again meanwhile (which empties it when it opens) loses nothing.
    void preprocessingWindowFillsWhileEventsAreProcessed() {
        Program p;
        WhileBusy busy;
        WatchEventPasses(p, busy);
        p.SetSource(Repeated("LI x5, 0x12345678", 3000));
        p.source().ShowPreprocWindow();
        int reopened = 0;
        p.source().pump.processEvents = [&, watch = p.source().pump.processEvents] {
            if (p.q->preprocessingWindow->pass1Text->LineCount() > 0 && reopened++ == 0) {
                p.q->preprocessingWindow->close();
                p.source().menu.preprocandpass1window1->trigger();
                p.source().ShowPreprocWindow();
            }
            watch();
        };
        bool handled = false;
        QMetaObject::invokeMethod(
            this, [&handled] { handled = true; }, Qt::QueuedConnection);
        p.source().FullCompile();
        QVERIFY(handled);
        QVERIFY(reopened > 0);
        QCOMPARE(busy.commandsEnabled, 0);
        QCOMPARE(p.q->preprocessingWindow->preprocessedText->LineCount(), 6000);
        QCOMPARE(p.q->preprocessingWindow->pass1Text->LineCount(), 6000);
        QCOMPARE(p.Listing().size(), std::size_t(6000));
    }

    // A source with an error on every line: the error list is complete, in order, the first
    // error line is selected and every faulty line marked, and events were processed meanwhile.
    void everyLineFaultyWhileEventsAreProcessed() {
        Program p;
        WhileBusy busy;
        WatchEventPasses(p, busy);
        const int count = 3000;
        std::vector<std::string> lines = {"ECALL"};
        for (int i = 2; i <= count; ++i)
            lines.push_back("ADDI x1, x1, " + std::to_string(4000 + i));
        p.SetSource(lines);
        bool handled = false;
        QMetaObject::invokeMethod(
            this, [&handled] { handled = true; }, Qt::QueuedConnection);
        p.source().FullCompile();
        QVERIFY(handled);
        QCOMPARE(busy.commandsEnabled, 0);
        const std::vector<std::string> errors = p.Errors();
        QCOMPARE(errors.size(), std::size_t(4 * (count - 1)));
        QCOMPARE(errors, p.q->assembler.ErrorList);
        QCOMPARE(QString::fromStdString(errors[0]), QString("Ошибка в строке 2:"));
        QCOMPARE(QString::fromStdString(errors[errors.size() - 4]),
                 QString("Ошибка в строке %1:").arg(count));
        QCOMPARE(p.editor().textCursor().blockNumber() + 1, 2);
        QCOMPARE(p.editor().ErrorLines().size(), std::size_t(count - 1));
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::red));
        QCOMPARE(p.dialogs.boxes, QStringList{"error: Ошибки в операндах"});
        QCOMPARE(p.Listing().size(), std::size_t(count));

        // Loading an empty file, and New, are edits: "error line" goes off.
        QVERIFY(p.source().menu.errorline1->isEnabled());
        p.dialogs.unsavedAnswer = UnsavedAnswer::Discard;
        p.dialogs.openAnswers = {p.folder.WriteFile("empty.ASM", {})};
        p.source().Load();
        QVERIFY(!p.source().menu.errorline1->isEnabled());
        QCOMPARE(p.q->assembler.FirstErrorLine, -1);
        p.SetSource(lines);
        p.source().FullCompile();
        QVERIFY(p.source().menu.errorline1->isEnabled());
        p.source().New();
        QVERIFY(!p.source().menu.errorline1->isEnabled());
        QCOMPARE(p.editor().LineCount(), 0);
    }

    // Closing the window during a compilation waits for its end; then the window closes, and
    // asks about unsaved edits as ever.
    void closingDuringACompilationWaitsForItsEnd() {
        Program p;
        WhileBusy busy;
        WatchEventPasses(p, busy);
        p.SetSource(Repeated("ADD x1, x2, x3", 3000));
        QTest::keyClicks(&p.editor(), "# edited ");
        p.dialogs.unsavedAnswer = UnsavedAnswer::Discard;
        bool closedAtOnce = true;
        QTimer::singleShot(0, this, [&] { closedAtOnce = p.source().close(); });
        p.source().FullCompile();
        QVERIFY(!closedAtOnce);
        QCOMPARE(p.dialogs.unsavedQuestions, 0);
        QCOMPARE(p.Listing().size(), std::size_t(2999));  // line 1 is a comment now
        QTRY_VERIFY(!p.source().isVisible());
        QCOMPARE(p.dialogs.unsavedQuestions, 1);
    }

    // Files with NUL bytes, invalid UTF-8 and a line of a million characters load, compile
    // with their errors reported, and save back unchanged.
    void malformedSourcesLoadCompileAndSaveBack_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("errors");
        QTest::newRow("NUL bytes")
            << Bytes("ADDI x1, x1, 1\r\nAD\0D x1, x2, x3\r\n\0\0\r\n") << true;
        QTest::newRow("invalid UTF-8") << QByteArray(
                                              "ADDI x1, x1, 1 # \xFF\xFE\xC3\x28 \xE2\x82\x98\r\n"
                                              "\xC0\xAF: ADD x1, x2, x3\r\n")
                                       << false;
        QTest::newRow("million-character comment")
            << QByteArray("ADD x1, x2, x3 #") + QByteArray(1000000, 'a') + "\r\nECALL\r\n"
            << false;
        QTest::newRow("million-digit constant")
            << QByteArray("ADDI x1, x1, ") + QByteArray(1000000, '7') + "\r\n"
            << true;
        QTest::newRow("million-character mnemonic") << QByteArray(1000000, 'M') + " x1, x2\r\n"
                                                    << true;
        QTest::newRow("million commas") << QByteArray("ADD x1") + QByteArray(1000000, ',') + "\r\n"
                                        << true;
    }
    void malformedSourcesLoadCompileAndSaveBack() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, errors);
        Program p;
        const QString path = p.folder.Work("bad.ASM");
        WriteBytes(path, bytes);
        const std::vector<std::string> lines = ReadLines(path);

        p.dialogs.openAnswers = {path};
        p.source().Load();
        QVERIFY(p.dialogs.boxes.isEmpty());
        QCOMPARE(p.editor().Lines(), lines);

        p.source().FullCompile();
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(errors ? Qt::red : Qt::green));
        QCOMPARE(p.Errors().back() == "Ошибок нет", !errors);
        QCOMPARE(p.editor().Lines(), lines);

        const QString copy = p.folder.Work("copy.ASM");
        p.dialogs.saveAnswers = {copy};
        QVERIFY(p.source().SaveAsm());
        QCOMPARE(ReadLines(copy), lines);
    }

    // Tables with NUL bytes, invalid UTF-8, lines of a million characters and a million lines
    // are read at start-up with a message where rows are left out; the program then compiles.
    void malformedTablesAtStartUp() {
        Program p(false);
        WriteBytes(p.folder.Work("change.txt"), Bytes("A0=X10\r\n\0=X1\r\n\xFF\xFE=X2\r\n") +
                                                    QByteArray(1000000, 'K') + "=X5\r\n");
        WriteBytes(p.folder.Work("pseudo.txt"),
                   Bytes("MV RD, RS=>ADDI @1, @2, 0 # MV\r\nN\0P =>ADDI X0, X0, 0\r\n") +
                       QByteArray(1000000, 'Z') + " =>" + QByteArray(1000000, '@') + "\r\n" + "Q " +
                       QByteArray(1000000, 'Y') + "=>ADD X1,X2,X3\r\n");
        QFile set(p.folder.Root() + "/info/Instr_Set.txt");
        QVERIFY(set.open(QIODevice::ReadOnly));
        QByteArray instructions = set.readAll();
        set.close();
        instructions += "RV32I#" + QByteArray(1000000, 'W') + "#R#0000000#x#x#000#x#0110011\r\n";
        for (int i = 0; i < 1000000; ++i) instructions += "\r\n";
        WriteBytes(p.folder.Root() + "/info/Instr_Set.txt", instructions);

        p.Show();
        QVERIFY(p.dialogs.boxes.size() >= 2);
        QVERIFY(p.dialogs.boxes.join('\n').contains("pseudo.txt, строка 3"));
        QVERIFY(p.dialogs.boxes.last().contains("таблица команд вмещает 150 строк"));
        QVERIFY(p.q->assembler.instructionSetTable.count <= 150);
        // Cells show the start of a long text and keep the whole; the grids keep their size.
        PreprocessingWindow& pre = *p.q->preprocessingWindow;
        QCOMPARE(CellText(pre.change, 3, 0), QString(1000000, 'K'));
        QCOMPARE(pre.change->item(3, 0)->text(), QString(100, 'K') + QChar(0x2026));
        QCOMPARE(CellText(pre.pseudo, 3, 1), QString(1000000, 'Y'));
        QVERIFY2(pre.mnemonic->width() < 2000, qPrintable(QString::number(pre.mnemonic->width())));
        QVERIFY(p.q->constructorWindow->mnemonicGrid->width() < 3000);

        p.SetSource({"MV a0, x2", "ADD x1, x2, x3"});
        p.source().FullCompile();
        QCOMPARE(ToList(p.Listing()),
                 QStringList({"00 01 05 13 # MV  # Line 1; PC=0", "00 31 00 B3 # Line 2; PC=4"}));
    }

    // A save that fails (a full disk, a folder that does not exist) shows the reason naming the
    // file, in the program's language (the system's reason too), leaves the old file whole and
    // keeps the text and its unsaved state.
    void failedSavesLoseNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("source, full disk") << "ASM" << false;
        QTest::newRow("source, no folder") << "ASM" << true;
        QTest::newRow("code, full disk") << "COD" << false;
        QTest::newRow("code, no folder") << "COD" << true;
    }
    void failedSavesLoseNothing() {
        QFETCH(QString, command);
        QFETCH(bool, missingFolder);
        Program p;
        std::vector<std::string> source;
        for (int i = 0; i < 2000; ++i) source.push_back("ADDI x1, x1, " + std::to_string(i));
        p.SetSource(source);
        p.source().FullCompile();
        QTest::keyClicks(&p.editor(), "# edited ");
        const std::vector<std::string> text = p.editor().Lines();
        const std::vector<std::string> listing = p.Listing();

        const QString target = missingFolder ? p.folder.Work("no/such/folder/prog." + command)
                                             : p.folder.Work("prog." + command);
        const QByteArray old = "the old file\r\n";
        if (!missingFolder) WriteBytes(target, old);
        p.dialogs.saveAnswers = {target};
        {
            FullDisk disk;
            if (command == "ASM") {
                QVERIFY(!p.source().SaveAsm());
            } else {
                p.source().SaveCod();
            }
        }
        QCOMPARE(p.dialogs.boxes.size(), 1);
        QVERIFY(p.dialogs.boxes[0].startsWith("error: "));
        QVERIFY2(p.dialogs.boxes[0].contains(target), qPrintable(p.dialogs.boxes[0]));
        QVERIFY2(p.dialogs.boxes[0].contains(missingFolder ? "Нет такого файла"
                                                           : "На диске не осталось места"),
                 qPrintable(p.dialogs.boxes[0]));
        QCOMPARE(FileBytes(target), missingFolder ? QByteArray("<missing>") : old);
        QStringList files = {"change.txt", "pseudo.txt"};
        if (!missingFolder) files << "prog." + command;
        files.sort();
        QCOMPARE(QDir(p.folder.Work("")).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        QCOMPARE(p.editor().Lines(), text);
        QCOMPARE(p.Listing(), listing);
        QVERIFY(p.editor().document()->isModified());

        // Closing still asks; a save that fails again keeps the window open.
        p.dialogs.unsavedAnswer = UnsavedAnswer::Save;
        p.dialogs.saveAnswers = {QString(target).replace(".COD", ".ASM")};
        {
            FullDisk disk;
            QVERIFY(!p.source().close());
        }
        QCOMPARE(p.dialogs.unsavedQuestions, 1);
        QVERIFY(p.source().isVisible());
        QCOMPARE(FileBytes(target), missingFolder ? QByteArray("<missing>") : old);
    }

    // The file open in the editor is replaced or deleted on disk; a save writes the editor's
    // text there and says nothing.
    void fileReplacedOrDeletedWhileOpen_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("replaced") << false;
        QTest::newRow("deleted") << true;
    }
    void fileReplacedOrDeletedWhileOpen() {
        QFETCH(bool, deleted);
        Program p;
        const QString path = p.folder.WriteFile("prog.ASM", {"ADDI x1, x0, 1", "ECALL"});
        p.dialogs.openAnswers = {path};
        p.source().Load();
        QTest::keyClicks(&p.editor(), "# mine ");

        QVERIFY(QFile::remove(path));
        if (!deleted) WriteBytes(path, "SOMEONE ELSE'S TEXT\r\n");

        p.dialogs.saveAnswers = {path};
        QVERIFY(p.source().SaveAsm());
        QVERIFY(p.dialogs.boxes.isEmpty());
        QCOMPARE(ToList(ReadLines(path)), QStringList({"# mine ADDI x1, x0, 1", "ECALL"}));
        QVERIFY(!p.editor().document()->isModified());
    }
};

QTEST_MAIN(QuilletFaultsTest)
#include "quillet_faults_test.moc"
