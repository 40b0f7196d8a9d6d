// The program in another language: a whole session in English shows no Russian text anywhere a
// user looks, a switch back and forth keeps every state and gives back the Russian texts exactly,
// the register help follows the language, and Qt's own dialogs speak it too.
#include <QAbstractItemModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

#include "desktop/language.h"
#include "fixture.h"
#include "simulator/machine/processor.h"

namespace {

const QRegularExpression kCyrillic("[\\x{0400}-\\x{04FF}]");

// Every text a user can meet in a window: title, labels, buttons, group boxes, lists, table
// heads and cells, hints, accessible names, menus and their items; each as "where<tab>text".
// The menu "Язык / Language" names each language in its own words and is left out.
QStringList TextsOf(const QWidget& window) {
    QStringList texts;
    const auto add = [&texts](const QObject& o, const QString& what, const QString& text) {
        if (!text.isEmpty())
            texts << o.metaObject()->className() + ('/' + o.objectName()) + ' ' + what + '\t' + text;
    };
    const auto addActions = [&](const QWidget& w) {
        for (const QAction* a : w.actions()) {
            if (a->text() == desktop::kLanguageMenuTitle) continue;
            add(*a, "text", a->text());
            add(*a, "tip", a->toolTip());
            if (a->menu()) {
                for (const QAction* item : a->menu()->actions()) {
                    if (item->text() == desktop::kLanguageMenuTitle) continue;
                    add(*item, "text", item->text());
                    add(*item, "tip", item->toolTip());
                }
            }
        }
    };
    add(window, "title", window.windowTitle());
    QList<const QWidget*> widgets{&window};
    for (const QWidget* w : window.findChildren<const QWidget*>()) widgets << w;
    for (const QWidget* w : widgets) {
        if (w->objectName() == "languageMenu") continue;
        add(*w, "tip", w->toolTip());
        add(*w, "name", w->accessibleName());
        add(*w, "description", w->accessibleDescription());
        addActions(*w);
        if (auto* l = qobject_cast<const QLabel*>(w)) add(*w, "label", l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) add(*w, "button", b->text());
        if (auto* g = qobject_cast<const QGroupBox*>(w)) add(*w, "group", g->title());
        if (auto* c = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) add(*w, "item", c->itemText(i));
        }
        if (auto* e = qobject_cast<const QPlainTextEdit*>(w); e && e->objectName() != "Prog")
            add(*w, "text", e->toPlainText());
        if (auto* t = qobject_cast<const QTextBrowser*>(w)) add(*w, "text", t->toPlainText());
        if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel& m = *v->model();
            for (int c = 0; c < m.columnCount(); ++c) {
                add(*w, "head", m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
                for (int r = 0; r < std::min(m.rowCount(), 16); ++r)
                    add(*w, "cell", m.data(m.index(r, c), Qt::DisplayRole).toString());
            }
        }
    }
    return texts;
}

QStringList TextsOf(fixture::Program& p) {
    QStringList texts;
    for (const QWidget* w : p.app->Windows()) texts << TextsOf(*w);
    return texts;
}

QStringList Russian(const QStringList& texts) {
    QStringList found;
    for (const QString& t : texts)
        if (t.section('\t', -1).contains(kCyrillic)) found << t;
    return found;
}

// Switches as the menu "Язык / Language" does and lets every window write its texts.
void Switch(fixture::Program& p, const char* code) {
    QVERIFY(windows::SwitchLanguage(*p.m, code));
    QCoreApplication::processEvents();
}

// A program that loads two instructions and then meets a word that is no instruction.
const std::vector<std::string> kFaulting = {
    "00 50 03 13 # Line 1; PC=0",
    "00 60 03 93 # Line 2; PC=4",
    "FF FF FF FF # Line 3; PC=8",
};

// What a language switch must leave as it is.
struct State {
    std::vector<std::string> report;
    std::array<int64_t, 33> registers{};
    std::string ram;
    QString code;
    bool undo = false;
    bool breakpoint = false;
    std::vector<machine::CoreState> states;
    QStringList fields;
    QStringList watched;
    QRect frame;
    int speed = 0;
    bool abi = false;
    int group = 0;

    static State Of(fixture::Program& p) {
        State s;
        s.report = p.Report();
        s.registers = p.app->coreWindow().Snapshot();
        s.ram.assign(p.m->RAM.begin(), p.m->RAM.end());
        s.code = p.form().Prog()->toPlainText();
        s.undo = p.form().Prog()->document()->isUndoAvailable();
        s.breakpoint = p.m->breakpoints.Has(4);
        for (int c = 0; c < machine::CoreCount; ++c)
            s.states.push_back(p.m->cores[static_cast<size_t>(c)].state);
        for (int reg = 1; reg <= windows::CoreWindow::kPc; ++reg)
            s.fields << p.app->coreWindow().Field(reg)->text();
        QTableWidget* memory = p.app->watchWindow().Memory();
        for (int r = 0; r < 8; ++r) s.watched << memory->item(r, 1)->text();
        s.frame = p.form().geometry();
        s.speed = p.form().SpeedBox()->currentIndex();
        s.abi = p.form().Find("имена регистров ABI")->isChecked();
        s.group = p.app->memoryWindow().GroupButton(0)->isChecked() ? 0 : 2;
        return s;
    }
    bool operator==(const State&) const = default;
};

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() {
        desktop::InstallLanguage("orvanta", desktop::kRussian);
        QSettings().remove("run/speed");
    }

    // Started in English, a session meets no Russian text: windows, menus, hints, dialogs,
    // message boxes, the report and the faults.
    void AnEnglishSessionShowsNoRussian() {
        QVERIFY(desktop::InstallLanguage("orvanta", desktop::kEnglish));  // as main() does
        QTemporaryDir dir;
        const std::string code = fixture::WriteFile(dir, "fault.COD", kFaulting);
        fixture::WriteFile(dir, "fault.wat", {"0 6 1", "0 7 x"});  // offered, then refused
        auto m = std::make_unique<machine::Machine>();
        machine::SetLanguage(*m, windows::MachineLanguage(desktop::InstalledLanguage()));
        fixture::Program p(true, fixture::ShippedHelp(), {}, std::move(m));
        p.dialogs.openAnswers = {code};
        p.dialogs.saveAnswer = dir.filePath("saved.wat").toStdString();
        p.Trigger("загрузить...");
        p.Trigger("1 инструкция");
        p.Trigger("шаг назад");
        p.Trigger("с начала");  // to the fault
        p.Trigger("остановить");
        p.Trigger("сохранить .WAT ...");
        p.Trigger("загрузить .WAT ...");  // cancelled
        p.Trigger("о программе");
        p.Trigger("об авторе");
        p.Trigger("по регистрам");
        p.Trigger("по окну выполнения");
        p.app->coreWindow().SetEditLevel(windows::CoreWindow::All);
        p.app->coreWindow().Field(6)->setText("xyz");
        p.app->coreWindow().InputButton()->click();
        p.app->watchWindow().Dialog()->Address1()->setText("FFFF");
        p.app->watchWindow().ApplyWatchBlocks();
        p.app->watchWindow().Dialog()->Address1()->setText("FF8");
        p.app->watchWindow().Dialog()->SetCount1(8);
        p.app->watchWindow().ApplyWatchBlocks();
        p.app->watchWindow().RefreshWatch();  // cells outside RAM say so
        p.form().SwitchWidth(true);
        p.app->Flush();
        p.Trigger("с начала");
        QVERIFY(!p.m->ErrorText.empty());
        const QString fault = QString::fromStdString(std::string(p.m->ErrorText));
        p.Trigger("сброс машины");
        QCoreApplication::processEvents();

        QStringList seen = TextsOf(p);
        for (const std::string& line : p.Report()) seen << "report: " + QString::fromStdString(line);
        for (const fixture::Message& box : p.messages.shown)
            seen << QString::fromStdString(box.kind + ": " + box.text);
        for (const QString& t : p.dialogs.openTitles + p.dialogs.saveTitles + p.dialogs.filters)
            seen << "file dialog: " + t;
        seen << "fault: " + fault;
        QVERIFY2(Russian(seen).isEmpty(), qPrintable(Russian(seen).join('\n')));
        // The things a student looks for are there, in English.
        for (const char* want : {"File", "step back", "breakpoint", "Instruction execution",
                                 "invalid instruction code", "outside RAM", "RISC-V registers"})
            QVERIFY2(seen.filter(want).size() > 0, want);
        QVERIFY(p.messages.shown.size() >= 5);
    }

    // ru -> en -> ru with a program loaded, run and stopped: nothing of the state changes, the
    // report keeps the lines written, lines written later are in the new language, and the
    // Russian texts come back exactly.
    void ASwitchKeepsEveryStateAndGivesBackTheRussianTexts() {
        QTemporaryDir dir;
        fixture::Program p;
        p.app->reportWindow().ClearBox()->setChecked(false);  // the report keeps every run
        p.dialogs.openAnswers = {fixture::WriteFile(dir, "fault.COD", kFaulting)};
        p.Trigger("загрузить...");
        p.Trigger("1 инструкция");
        p.form().Prog()->moveCursor(QTextCursor::Start);
        p.form().Prog()->moveCursor(QTextCursor::Down);
        p.Trigger("точка останова");
        p.Trigger("с начала");  // stops at the breakpoint
        p.form().Prog()->moveCursor(QTextCursor::End);
        p.form().Prog()->insertPlainText("\n# mine");
        p.form().SpeedBox()->setCurrentIndex(2);
        p.Trigger("имена регистров ABI");
        p.app->memoryWindow().ChooseGroup(0);
        p.app->coreWindow().Field(28)->setText("zz");  // not entered: marked
        p.app->coreWindow().Input();
        p.app->watchWindow().Dialog()->Address1()->setText("FF8");
        p.app->watchWindow().ApplyWatchBlocks();
        p.app->watchWindow().RefreshWatch();
        p.app->Flush();
        const QString speed = QSettings().value("run/speed").toString();
        const State before = State::Of(p);
        const QStringList russian = TextsOf(p);
        QVERIFY(!russian.filter(QString::fromUtf8("вне ОЗУ")).isEmpty());

        Switch(p, "en");
        QVERIFY(State::Of(p) == before);
        QVERIFY(p.app->coreWindow().Invalid(28));
        QVERIFY2(Russian(TextsOf(p)).isEmpty(), qPrintable(Russian(TextsOf(p)).join('\n')));
        QCOMPARE(QSettings().value("run/speed").toString(), speed);
        const QString title = p.form().windowTitle();
        QVERIFY2(title.endsWith(QString::fromUtf8(" — fault.COD")) && title.contains("teaching"),
                 qPrintable(title));
        Switch(p, "ru");
        QVERIFY(State::Of(p) == before);
        QCOMPARE(TextsOf(p), russian);

        // Written lines are history; the next ones are in the language chosen.
        Switch(p, "en");
        const size_t written = p.Report().size();
        p.Trigger("продолжить");
        const std::vector<std::string> report = p.Report();
        QVERIFY(report.size() > written);
        QCOMPARE(std::vector<std::string>(report.begin(), report.begin() + static_cast<long>(written)),
                 before.report);
        for (size_t i = written; i < report.size(); ++i)
            QVERIFY2(!QString::fromStdString(report[i]).contains(kCyrillic), report[i].c_str());
        Switch(p, "ru");
        QCOMPARE(p.form().Find("с начала")->text(), QString::fromUtf8("с начала"));
    }

    // The register help is that of the language installed, read again at a switch; the Russian
    // one stays as it is. An English help found nowhere is reported in English.
    void TheRegisterHelpFollowsTheLanguage() {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("shipped"));
        const QString source = QString::fromStdString(fixture::ShippedHelp());
        QVERIFY(QFile::copy(source, dir.filePath("shipped/regs_rus.rtf")));
        const std::string wanted = dir.filePath("regs_rus.rtf").toStdString();
        const std::string shipped = dir.filePath("shipped").toStdString();
        fixture::Program p(true, wanted, {shipped});
        QTextBrowser* view = p.app->registerHelpWindow().View();
        QVERIFY(p.messages.shown.empty());
        QVERIFY(view->toPlainText().startsWith(QString::fromUtf8("Регистры RISC-V")));

        Switch(p, "en");  // no English help anywhere yet
        QCOMPARE(p.messages.shown.size(), size_t{1});
        QCOMPARE(p.messages.shown[0].text,
                 "The register help was not loaded.\nregs_eng.rtf not found. Looked in:\n" +
                     dir.filePath("regs_eng.rtf").toStdString() + "\n" + shipped + "/regs_eng.rtf");
        QVERIFY(view->toPlainText().isEmpty());

        Switch(p, "ru");
        QVERIFY(view->toPlainText().startsWith(QString::fromUtf8("Регистры RISC-V")));
        QVERIFY(QFile::copy(QFileInfo(source).dir().filePath("regs_eng.rtf"),
                            dir.filePath("shipped/regs_eng.rtf")));
        Switch(p, "en");
        QCOMPARE(p.messages.shown.size(), size_t{1});
        const QString english = view->toPlainText();
        QVERIFY(english.startsWith("RISC-V registers"));
        QVERIFY(!english.contains(kCyrillic));
        // The same content: a line for each of x0..x31 and the PC, as in Russian.
        for (int reg = 0; reg < 32; ++reg)
            QVERIFY2(english.contains(QString("x%1 (").arg(reg)), qPrintable(QString::number(reg)));
        QVERIFY(english.contains("PC") && english.contains("x0 is always 0!"));
    }

    // Qt's own dialogs speak the language installed.
    void QtsOwnDialogsSpeakTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << QString("en") << true;
        QTest::newRow("ru") << QString("ru") << false;
    }
    void QtsOwnDialogsSpeakTheLanguage() {
        QFETCH(QString, code);
        QFETCH(bool, english);
        QVERIFY(desktop::InstallLanguage("orvanta", code));
        QFileDialog dialog(nullptr, "x");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text() == QString("Look in:"), english);
        QCOMPARE(lookIn->text().contains(kCyrillic), !english);
    }
};

QObject* NewLanguageTest() {
    return new LanguageTest;
}

#include "language_test.moc"
