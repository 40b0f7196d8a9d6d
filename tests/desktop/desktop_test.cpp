// The pieces both desktop programs share, without a real screen: where a window opened later
// goes, which remembered places are used again, what a command line gives, what is remembered
// between starts, and which handoff requests are taken.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "desktop/command_line.h"
#include "desktop/contrast.h"
#include "desktop/handoff.h"
#include "desktop/language.h"
#include "desktop/placement.h"
#include "desktop/remembered.h"
#include "tests/support/user_folders.h"

using namespace desktop;

// Checks the shared desktop code through its free functions, without showing a window. Most checks
// come in pairs: a slot ending in _data fills a table of named rows, and QTest runs the slot of
// the same name once for each row, which fetches the columns by name. The state the slots share is
// QSettings, cleared before each run, so a check that needs a remembered value has to store it
// first. The handoff checks follow a request in the order a receiver handles it in reverse: first
// the meaning of a whole line, then the cutting of a line out of the bytes that came.
class DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    // QSettings() built without arguments finds its store by these two names, so they have to be
    // set before the first init() touches the settings.
    void initTestCase() {
        QCoreApplication::setOrganizationName("riscv-toolset");
        QCoreApplication::setApplicationName("desktop_test");
    }
    // QTest calls this before each slot and each data row, so no remembered place, folder or
    // language leaks from one check into the next.
    void init() { QSettings().clear(); }

    // A window opened later: its own place when that is clear, else the nearest place beside
    // the others, else its own place moved inside the area.
    void windowOpenedLaterGoesBesideTheOthers_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QPoint>("preferred");
        QTest::addColumn<QRect>("placed");
        // A QRect's width counts pixels, so this one covers x from 0 to 393. A window that starts
        // at x = 394 touches it and does not overlap it.
        const QRect source(0, 0, 394, 607);
        const QRect constructor(394, 0, 446, 458);
        QTest::newRow("own place clear") << QRect(0, 0, 1366, 768) << QList<QRect>{source}
                                         << QRect(394, 250, 366, 473) << QPoint(394, 250)
                                         << QRect(394, 250, 366, 473);
        // The constructor ends at y = 458, below the window's top at 250, so the own place is
        // taken. Under the constructor 458 + 473 = 931 is past 768; to its right 840 + 366 = 1206
        // still fits in 1366, hence x = 840 at the same height.
        QTest::newRow("beside the constructor") << QRect(0, 0, 1366, 768)
                                                << QList<QRect>{source, constructor}
                                                << QRect(394, 250, 366, 473) << QPoint(394, 250)
                                                << QRect(840, 250, 366, 473);
        // The same case moved down by 32, so 250 becomes 282. It fails if a placement counts from
        // 0 instead of from the area's own top.
        QTest::newRow("a panel at the top") << QRect(0, 32, 1366, 736)
                                            << QList<QRect>{source.translated(0, 32),
                                                            constructor.translated(0, 32)}
                                            << QRect(394, 282, 366, 473) << QPoint(394, 282)
                                            << QRect(840, 282, 366, 473);
        // 366 by 473 clear of both fits nowhere: over the corner of the constructor that holds
        // the least of it.
        QTest::newRow("no room: covers least") << QRect(0, 0, 1024, 768)
                                               << QList<QRect>{source, constructor}
                                               << QRect(394, 250, 366, 473) << QPoint(394, 400)
                                               << QRect(658, 295, 366, 473);
        // 1300 + 366 = 1666 and 700 + 473 = 1173 both pass the area's edges, so the current place
        // cannot be kept, and the preferred point, which is clear of the source, is used.
        QTest::newRow("off the area: back in") << QRect(0, 0, 1366, 768) << QList<QRect>{source}
                                               << QRect(1300, 700, 366, 473) << QPoint(394, 0)
                                               << QRect(394, 0, 366, 473);
        // The area begins at x = 1920, so a window at 0, 0 lies outside it although its
        // coordinates are not negative. With no other windows it lands on the preferred point.
        QTest::newRow("a second screen's area") << QRect(1920, 0, 1280, 1024) << QList<QRect>{}
                                                << QRect(0, 0, 300, 200) << QPoint(1920, 0)
                                                << QRect(1920, 0, 300, 200);
    }
    void windowOpenedLaterGoesBesideTheOthers() {
        QFETCH(QRect, area);
        QFETCH(QList<QRect>, taken);
        QFETCH(QRect, current);
        QFETCH(QPoint, preferred);
        QFETCH(QRect, placed);
        const QRect result = PlaceBeside(current, preferred, area, taken);
        QCOMPARE(result, placed);
        QVERIFY(area.contains(result));
        // FreePlace decides what may be asked of the result: where it finds room, the window must
        // overlap nothing. In the row without room it gives no value, and only staying inside the
        // area is required.
        if (FreePlace(current.size(), area, taken, preferred)) QVERIFY(!OverlapsAny(result, taken));
    }

    // Whatever the others, a free place is wholly inside and clear of every one of them.
    void aFreePlaceIsClearOfEveryOther() {
        const QRect area(0, 0, 1280, 720);
        QList<QRect> taken;
        for (int i = 0; i < 6; ++i) {
            // The six windows step right by 190 and cycle through tops of 0, 150 and 300, so the
            // lowest ends at 300 + 120 = 420. The 300 rows left below it always hold a window 200
            // high, which is why a place must be found on each pass.
            taken << QRect(i * 190, (i % 3) * 150, 170, 120);
            const auto place = FreePlace(QSize(300, 200), area, taken, QPoint(0, 0));
            // QVERIFY leaves the slot when it fails, so the optional is not dereferenced below
            // while empty.
            QVERIFY(place);
            const QRect r(*place, QSize(300, 200));
            QVERIFY(area.contains(r));
            QVERIFY(!OverlapsAny(r, taken));
        }
        // 1300 is wider than the area's 1280, so there is no place even with no other window.
        QVERIFY(!FreePlace(QSize(1300, 100), area, {}, QPoint(0, 0)));
        // The taken window leaves 300 free on its left and 1280 - 980 = 300 on its right, 200
        // above and 720 - 520 = 200 below. A window of 600 by 400 fits in none of these strips.
        QVERIFY(!FreePlace(QSize(600, 400), area, {QRect(300, 200, 680, 320)}, QPoint(0, 0)));
    }

    // The contrast as WCAG measures it, and colours made to read on their background: kept when
    // they read, else the same hue lighter on dark or darker on light, as little as needed.
    void coloursAreMadeReadable_data() {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("navy on white") << QColor(0, 0, 0x80) << QColor(Qt::white) << true;
        QTest::newRow("navy on black") << QColor(0, 0, 0x80) << QColor(Qt::black) << false;
        QTest::newRow("faint text of a dark theme") << QColor(0x0E, 0x10, 0x11)
                                                    << QColor(0x1B, 0x1E, 0x20) << false;
        // Red has a luminance of 0.2126 and this grey about 0.863, so the ratio is (0.863 + 0.05)
        // / (0.2126 + 0.05), about 3.5. The row expects that to be too little, so it depends on
        // kReadableContrast being higher.
        QTest::newRow("pure red on light grey") << QColor(0xFF, 0, 0) << QColor(0xEF, 0xEF, 0xEF)
                                                << false;
        QTest::newRow("grey on grey") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80)
                                      << false;
    }
    void coloursAreMadeReadable() {
        QFETCH(QColor, wanted);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        // Black on white is the largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21. Rounding
        // tenths to a whole number keeps floating-point noise out of the comparison.
        QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(ContrastRatio(wanted, wanted), 1.0);
        const QColor readable = Readable(wanted, background);
        QVERIFY2(ContrastRatio(readable, background) >= kReadableContrast, qPrintable(readable.name()));
        QCOMPARE(readable == wanted, kept);
        // Greys, white and black have no hue to compare, so they are left out. The two degrees
        // allowed cover the rounding when a colour goes through whole-number RGB and back.
        if (!kept && wanted.hslSaturation() > 0 && readable != QColor(Qt::white) &&
            readable != QColor(Qt::black))
            QVERIFY(qAbs(readable.hslHue() - wanted.hslHue()) <= 2);
        // As little as needed: one step less and it would not read.
        if (!kept && readable.lightness() > 5 && readable.lightness() < 250) {
            // The step back goes towards the wanted colour, so its sign depends on which way
            // Readable moved. The bounds above keep it in range: the lowest lightness checked is
            // 6, giving 0, and the highest is 249, giving 255.
            const bool lighter = readable.lightness() > wanted.lightness();
            // hslHue() is -1 for a grey; qMax makes it 0, which changes nothing because the
            // saturation is 0 as well.
            const QColor less = QColor::fromHsl(qMax(0, readable.hslHue()), readable.hslSaturation(),
                                                readable.lightness() + (lighter ? -6 : 6));
            QVERIFY(ContrastRatio(less, background) < kReadableContrast);
        }
    }

    void rememberedPlaceIsUsedOnlyOnAScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("used");
        QTest::newRow("on the first screen") << QRect(10, 10, 400, 300) << true;
        QTest::newRow("on the second screen") << QRect(2000, 100, 400, 300) << true;
        QTest::newRow("a monitor unplugged") << QRect(4000, 100, 400, 300) << false;
        // The frame runs from x = 1800 to 2200 over the seam at 1920. Each pixel is on some
        // screen, but no single screen holds the whole frame, and that is what counts.
        QTest::newRow("across two screens") << QRect(1800, 100, 400, 300) << false;
        // 900 + 300 = 1200 is past the first screen's height of 1050.
        QTest::newRow("half off the bottom") << QRect(10, 900, 400, 300) << false;
        QTest::newRow("nothing") << QRect() << false;
    }
    void rememberedPlaceIsUsedOnlyOnAScreen() {
        QFETCH(QRect, frame);
        QFETCH(bool, used);
        const QList<QRect> screens = {QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(OnAScreen(frame, screens), used);
    }

    // The place, size and open state of a window between two starts, under its own name; a
    // frame that lies on no screen now is not used, though the open state still is.
    void windowPlaceIsRememberedBetweenStarts() {
        // QMargins takes left, top, right, bottom. These turn a client size of 300 by 200 into a
        // frame of 300 + 2 + 2 = 304 by 200 + 28 + 2 = 230, the numbers expected below.
        const QMargins frame(2, 28, 2, 2);
        QWidget window;
        // The object name is the key the window is remembered under, so it must be set before
        // RememberWindow and match the name given to RecallWindow.
        window.setObjectName("F_test");
        window.resize(300, 200);
        window.move(40, 50);
        RememberWindow(window);
        RememberedWindow r = RecallWindow("F_test", frame, {QRect(0, 0, 1366, 768)});
        QVERIFY(r.known);
        QCOMPARE(r.frame, QRect(40, 50, 304, 230));
        // The window was never shown, so it is remembered as closed.
        QCOMPARE(r.open, std::optional<bool>(false));
        // Another desktop's frame: the client size is what is kept.
        r = RecallWindow("F_test", QMargins(0, 0, 0, 0), {QRect(0, 0, 1366, 768)});
        QCOMPARE(r.frame, QRect(40, 50, 300, 200));
        r = RecallWindow("F_test", frame, {QRect(2000, 0, 1366, 768)});
        QVERIFY(!r.known);
        QCOMPARE(r.open, std::optional<bool>(false));
        r = RecallWindow("F_never", frame, {QRect(0, 0, 1366, 768)});
        QVERIFY(!r.known);
        // A window never remembered has no open state at all, which differs from the remembered
        // false above and lets a caller apply its own default.
        QVERIFY(!r.open);

        QWidget other;
        // PutWindow takes the rectangle with the frame and does the reverse sum: 304 - 4 = 300 and
        // 230 - 30 = 200 for the client, while pos() stays the frame's corner.
        PutWindow(other, QRect(100, 120, 304, 230), frame);
        QCOMPARE(other.pos(), QPoint(100, 120));
        QCOMPARE(other.size(), QSize(300, 200));
    }

    void frameAndDialogFolderAreRemembered() {
        QWidget hidden;
        // A window that was never shown has no measured frame, so the margins come from the
        // settings, and from kUsualFrame when nothing is stored there.
        QCOMPARE(FrameMargins(hidden), kUsualFrame);
        QSettings().setValue("frame/margins", "3 24 3 3");
        QCOMPARE(FrameMargins(hidden), QMargins(3, 24, 3, 3));
        // Too few numbers, no numbers, a negative one and one far too large: a single bad part
        // discards the whole text, so the good parts are not mixed with defaults.
        for (const char* bad : {"3 24 3", "a b c d", "3 24 3 -1", "3 24 3 5000"}) {
            QSettings().setValue("frame/margins", bad);
            QCOMPARE(FrameMargins(hidden), kUsualFrame);
        }

        QCOMPARE(DialogFolder(), QDir::currentPath());
        QTemporaryDir dir;
        // The file is never created: only its folder is remembered, and only the folder has to
        // exist when it is recalled.
        RememberDialogFolder(dir.filePath("прог 1.ASM"));
        QCOMPARE(DialogFolder(), dir.path());
        const QString gone = dir.path();
        dir.remove();
        QCOMPARE(DialogFolder(), QDir::currentPath());
        // Remembering a file in a folder that no longer exists must not bring that folder back, so
        // the working folder is still the answer.
        RememberDialogFolder(gone + "/x.COD");
        QCOMPARE(DialogFolder(), QDir::currentPath());

        QVERIFY(!RecallChoice("machine/rv64i", false));
        RememberChoice("machine/rv64i", true);
        // The fallback is still false here, so true can only come from the stored choice.
        QVERIFY(RecallChoice("machine/rv64i", false));
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");     // relative to the working folder
        QTest::addColumn<QString>("message");  // a part of the message
        QTest::newRow("nothing") << QStringList{} << "" << "";
        QTest::newRow("one source") << QStringList{"sum.ASM"} << "sum.ASM" << "";
        QTest::newRow("lower case") << QStringList{"sum.asm"} << "sum.asm" << "";
        QTest::newRow("blanks and Cyrillic") << QStringList{"мои работы/сумма 1.Asm"}
                                             << "мои работы/сумма 1.Asm" << "";
        // After "--" nothing is read as an option, which is the way to open a file whose name
        // begins with a dash.
        QTest::newRow("after --") << QStringList{"--", "-x.ASM"} << "-x.ASM" << "";
        QTest::newRow("a language") << QStringList{"--lang", "en", "sum.ASM"} << "sum.ASM" << "";
        // Options may follow the file, and the value may be joined with "=" or, as in the row
        // above, be the next argument.
        QTest::newRow("a language, =") << QStringList{"sum.ASM", "--lang=ru"} << "sum.ASM" << "";
        // With more than one file none is opened: the file stays empty and the message counts and
        // lists them.
        QTest::newRow("two files") << QStringList{"a.ASM", "b.ASM"} << ""
                                   << "открывается один файл, а дано 2: a.ASM, b.ASM";
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "a.ASM"} << ""
                                        << "неизвестный параметр \"--frobnicate\"";
        QTest::newRow("a code file") << QStringList{"sum.COD"} << ""
                                     << "\"sum.COD\" - не файл программы на ассемблере (.ASM)";
        QTest::newRow("no extension") << QStringList{"README"} << "" << "\"README\" - не файл";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, message);
        // The name begins each message, the extension is compared without regard to case, and the
        // last text completes the refusal: "sum.COD" - не файл программы на ассемблере (.ASM).
        const FileKind kind{"quillet", "ASM", "файл программы на ассемблере"};
        // The first argument is the program's own name, as in argv, and is not taken for a file.
        const CommandLine line = ReadCommandLine(QStringList{"quillet"} + arguments, kind);
        // The file is handed on as an absolute path, resolved against the working folder of the
        // moment.
        QCOMPARE(line.file, file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
        QVERIFY2(line.message.contains(message), qPrintable(line.message));
        if (!message.isEmpty()) {
            QVERIFY(line.message.startsWith("quillet: "));
            QVERIFY(line.message.contains("Программа запущена без файла."));
        }
        QVERIFY(!line.help);
        QVERIFY(ReadCommandLine({"quillet", "--help"}, kind).help);
        QVERIFY(Usage(kind).startsWith("вызов: quillet [--lang ru|en] [ФАЙЛ.ASM]"));
    }

    // The language asked for on the command line wins over the remembered one; one the program
    // has no catalog of leaves the remembered one and says so.
    void languageOfAStart() {
        QCOMPARE(RequestedLanguage({"quillet", "a.ASM"}), QString());
        QCOMPARE(RequestedLanguage({"quillet", "--lang", "en", "a.ASM"}), kEnglish);
        // The request is returned as typed, with no look at which catalogs exist; that is checked
        // when StartInLanguage acts on it.
        QCOMPARE(RequestedLanguage({"quillet", "--lang=de"}), QString("de"));
        // Here "--lang" comes after "--", so it is no longer an option and nothing was asked for.
        QCOMPARE(RequestedLanguage({"quillet", "--", "--lang", "en"}), QString());

        QCOMPARE(RecallLanguage(), kRussian);
        // An empty result means there is nothing to tell the user.
        QVERIFY(StartInLanguage({"quillet"}, "quillet").isEmpty());
        QCOMPARE(InstalledLanguage(), kRussian);
        // This test has no catalog built in: only the texts of the code.
        QCOMPARE(AvailableLanguages("quillet"), QStringList{kRussian});
        const QString message = StartInLanguage({"quillet", "--lang", "xx"}, "quillet");
        QVERIFY2(message.contains("--lang") && message.contains("\"xx\""), qPrintable(message));
        QCOMPARE(InstalledLanguage(), kRussian);
        QVERIFY(!InstallLanguage("quillet", "xx"));

        QCOMPARE(LanguageName(kRussian), QString("Русский"));
        QCOMPARE(LanguageName(kEnglish), QString("English"));
        // The name is in the language itself, and it is known even for a language without a
        // catalog.
        QCOMPARE(LanguageName("de"), QString("Deutsch"));
    }

    // A request is taken only when it is one well-formed JSON object naming a readable code file
    // by its absolute path.
    void handoffRequests_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("taken");  // the file's name in the folder, "" for refused
        QTest::addColumn<QString>("reason");
        // An empty line tells the check below to build the request from the file name in `taken`.
        // The later rows that also give a reason name a file to ask for this way, although it is
        // refused.
        QTest::newRow("good") << QByteArray() << "prog.COD" << "";
        QTest::newRow("blanks and Cyrillic") << QByteArray() << "моя программа 1.cod" << "";
        QTest::newRow("not JSON") << QByteArray("LOAD /tmp/x.COD") << "" << "не запрос";
        QTest::newRow("an array") << QByteArray("[\"load\"]") << "" << "не запрос";
        // The byte 0xFF never occurs in UTF-8, so the text is refused as a whole instead of being
        // read with a replacement character in the path.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"request\":\"load\",\"file\":\"\xff\"}") << ""
                                       << "не запрос";
        QTest::newRow("another request") << QByteArray("{\"request\":\"run\",\"file\":\"/x.COD\"}")
                                         << "" << "неизвестный запрос";
        // Keys outside the known set are refused, not skipped, even when the rest of the request
        // is right.
        QTest::newRow("more keys")
            << QByteArray("{\"request\":\"load\",\"file\":\"/x.COD\",\"also\":1}") << ""
            << "неизвестный запрос";
        QTest::newRow("file not a text") << QByteArray("{\"request\":\"load\",\"file\":7}") << ""
                                         << "неизвестный запрос";
        // A relative path would mean a different file in a receiver with another working folder.
        QTest::newRow("relative") << QByteArray("{\"request\":\"load\",\"file\":\"prog.COD\"}") << ""
                                  << "полным путём";
        QTest::newRow("missing") << QByteArray() << "missing.COD" << "нет такого файла";
        // This file exists and can be read, so the extension alone is the reason; the folder in
        // the next row has the right extension and fails only for not being a file.
        QTest::newRow("not a code file") << QByteArray() << "prog.ASM" << "не файл с кодом";
        QTest::newRow("a folder") << QByteArray() << "folder.COD" << "не обычный файл";
        QTest::newRow("unreadable") << QByteArray() << "locked.COD" << "не читается";
    }
    void handoffRequests() {
        QFETCH(QByteArray, line);
        QFETCH(QString, taken);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        for (const char* name : {"prog.COD", "моя программа 1.cod", "prog.ASM", "locked.COD"}) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("00 00 00 73\r\n");
        }
        QVERIFY(QDir(dir.path()).mkdir("folder.COD"));
        // Only the right to write is left, so opening the file for reading fails for an ordinary
        // user. The superuser reads it all the same, and for that case the row is skipped.
        QFile::setPermissions(dir.filePath("locked.COD"), QFile::WriteOwner);
        if (taken == "locked.COD" && QFileInfo(dir.filePath("locked.COD")).isReadable())
            QSKIP("the tests run as a user who reads every file");
        // FileOfRequest gets a line in the form ReadRequestSoFar cuts it, without the line feed,
        // hence the trimming.
        if (line.isEmpty()) line = LoadRequest(dir.filePath(taken)).trimmed();
        QString why;
        const QString file = FileOfRequest(line, why);
        if (reason.isEmpty()) {
            QCOMPARE(file, dir.filePath(taken));
            QVERIFY(why.isEmpty());
        } else {
            QCOMPARE(file, QString());
            QVERIFY2(why.contains(reason), qPrintable(why));
        }
    }

    // What has come of a request so far: a line once its line feed is there (what follows it
    // is not read), a refusal once more than the limit came without one.
    void handoffRequestPieces_data() {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("line");
        using Kind = RequestSoFar::Kind;
        // The limit counts the bytes before the line feed. This buffer plus "\n" is one byte
        // longer than the limit and still a line, while the same length ending in another byte is
        // too long.
        const QByteArray full(kMaxRequestBytes, 'x');
        QTest::newRow("nothing yet") << QByteArray() << int(Kind::Incomplete) << QByteArray();
        QTest::newRow("half a request") << QByteArray("{\"request\":") << int(Kind::Incomplete)
                                        << QByteArray();
        QTest::newRow("a line") << QByteArray("{}\n") << int(Kind::Line) << QByteArray("{}");
        QTest::newRow("a line and more") << QByteArray("{}\n{}\n") << int(Kind::Line)
                                         << QByteArray("{}");
        // An empty line is complete, although its text equals that of an incomplete request. Only
        // the kind tells them apart.
        QTest::newRow("an empty line") << QByteArray("\n") << int(Kind::Line) << QByteArray();
        QTest::newRow("the limit, then its line feed")
            << full + "\n" << int(Kind::Line) << full;
        // Exactly at the limit the next byte may still be the line feed, so it is too early to
        // refuse.
        QTest::newRow("the limit without a line feed") << full << int(Kind::Incomplete)
                                                       << QByteArray();
        QTest::newRow("one byte past the limit") << full + "x" << int(Kind::TooLong)
                                                 << QByteArray();
    }
    void handoffRequestPieces() {
        QFETCH(QByteArray, buffer);
        QFETCH(int, kind);
        QFETCH(QByteArray, line);
        const RequestSoFar request = ReadRequestSoFar(buffer);
        QCOMPARE(int(request.kind), kind);
        QCOMPARE(request.line, line);
    }

    // A request with the program's needs gives them with the file; "needs" that is not a short
    // list of short words refuses the request as any unknown request.
    void handoffRequestsWithNeeds() {
        QTemporaryDir dir;
        const QString prog = dir.filePath("prog.COD");
        QFile f(prog);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("00 00 00 73\r\n");
        // Closing writes the buffered text out, so the file is complete before the requests name
        // it.
        f.close();
        QString why;
        QStringList needs;
        QCOMPARE(FileOfRequest(LoadRequest(prog, {"m", "services"}).trimmed(), why, &needs), prog);
        QCOMPARE(needs, QStringList({"m", "services"}));
        // Emptied so that the words of the first request cannot be mistaken for the result of the
        // second, which has none.
        needs.clear();
        QCOMPARE(FileOfRequest(LoadRequest(prog).trimmed(), why, &needs), prog);
        QVERIFY(needs.isEmpty());
        // Wrapping the path in an array lets Qt do the JSON escaping. Cutting the brackets off
        // ["/a/prog.COD"] leaves "/a/prog.COD" with its quotes, ready to put into the hand-built
        // request.
        const QByteArray file = QJsonDocument(QJsonArray{prog}).toJson(QJsonDocument::Compact);
        const QByteArray path = file.mid(1, file.size() - 2);  // the file name as JSON text
        // In turn: a text instead of a list, a number in the list, nine words, and one word of 17
        // letters. The rest of each request is valid, so only "needs" can cause the refusal.
        for (const QByteArray& bad :
             {QByteArray("\"m\""), QByteArray("[1]"), QByteArray("[\"a\",\"b\",\"c\",\"d\",\"e\","
                                                         "\"f\",\"g\",\"h\",\"i\"]"),
              QByteArray("[\"") + QByteArray(17, 'x') + "\"]"}) {
            const QByteArray line =
                "{\"request\":\"load\",\"file\":" + path + ",\"needs\":" + bad + "}";
            // Cleared on each pass so that the reason checked below belongs to this request and
            // not to the one before.
            why.clear();
            QCOMPARE(FileOfRequest(line, why, &needs), QString());
            QVERIFY2(why.contains("неизвестный запрос"), qPrintable(why + " " + line));
        }
    }
};

// The checks create QWidgets, which need a QApplication; this macro makes one in the main() it
// writes.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
