// "в симулятор" (F5): the full compilation, the code file saved beside the source and handed
// to Orvanta through the link; what happens when the compilation fails, the source was never
// saved, the code file cannot be written beside it or Orvanta cannot be reached; the shortcut
// among the others; and the source file named on the command line.
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include "assembler/windows/simulator_link.h"
#include "quillet_fixture.h"

using namespace quillet_test;

namespace {

// Records every file handed over, and answers as told.
class RecordingLink final : public SimulatorLink {
  public:
    QString Open(const QString& codeFile) override {
        opened << codeFile;
        return answer;
    }
    QStringList opened;
    QString answer;
};

QStringList ToList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list;
}

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    return texts;
}

}  // namespace

class SimulatorCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void f5SavesTheCodeBesideTheSourceAndHandsItOver() {
        Program p;
        RecordingLink link;
        p.source().SetSimulatorLink(&link);
        QDir(p.folder.Root()).mkpath("мои работы");
        const QString source = p.folder.Root() + "/мои работы/сумма 1.asm";
        QVERIFY(QFile::copy(Example("sum.ASM"), source));
        p.source().LoadFile(source);
        QTest::keyClick(&p.editor(), Qt::Key_F5);
        const QString code = p.folder.Root() + "/мои работы/сумма 1.COD";
        QCOMPARE(link.opened, QStringList{code});
        QCOMPARE(ToList(ReadLines(code)), ToList(ReadLines(Example("sum.COD"))));
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::green));
        QCOMPARE(p.dialogs.boxes, QStringList{});
        // Again after an edit: the file is written anew, without a question.
        p.editor().AppendLine("ECALL");
        p.source().menu.ToSimulator1->trigger();
        QCOMPARE(link.opened.size(), 2);
        QCOMPARE(ReadLines(code).size(), ReadLines(Example("sum.COD")).size() + 1);
        QCOMPARE(p.dialogs.saved.size(), size_t{0});
    }

    void aFailedCompilationOpensNothing() {
        Program p;
        RecordingLink link;
        p.source().SetSimulatorLink(&link);
        const QString source = p.folder.WriteFile("bad.ASM", ReadLines(Fixture("operand_errors.ASM")));
        p.source().LoadFile(source);
        p.source().menu.ToSimulator1->trigger();
        QCOMPARE(link.opened, QStringList{});
        QVERIFY(!QFileInfo::exists(p.folder.Work("bad.COD")));
        QCOMPARE(p.source().errorIndicator->Colour(), QColor(Qt::red));
        QVERIFY(!p.Errors().empty());
        QVERIFY(p.source().menu.errorline1->isEnabled());
    }

    // A source never saved is saved first; cancelled, nothing is written or opened.
    void aSourceNeverSavedIsSavedFirst() {
        Program p;
        RecordingLink link;
        p.source().SetSimulatorLink(&link);
        p.SetSource(ReadLines(Example("sum.ASM")));
        p.source().menu.ToSimulator1->trigger();
        QCOMPARE(p.dialogs.saved.size(), size_t{1});
        QCOMPARE(p.dialogs.saved[0].defaultExtension, QString("ASM"));
        QCOMPARE(link.opened, QStringList{});
        p.dialogs.saveAnswers = {p.folder.Work("new.ASM")};
        p.source().menu.ToSimulator1->trigger();
        QCOMPARE(ToList(ReadLines(p.folder.Work("new.ASM"))), ToList(ReadLines(Example("sum.ASM"))));
        QCOMPARE(link.opened, QStringList{p.folder.Work("new.COD")});
        QVERIFY(!p.editor().document()->isModified());
    }

    // The code file cannot be written beside the source: the reason, then the save dialog.
    void aCodeFileThatCannotBeWrittenBesideTheSourceIsAskedFor() {
        Program p;
        RecordingLink link;
        p.source().SetSimulatorLink(&link);
        p.source().LoadFile(p.folder.WriteFile("prog.ASM", ReadLines(Example("sum.ASM"))));
        QVERIFY(QDir(p.folder.Root()).mkpath("work/prog.COD"));  // a folder in its way
        p.dialogs.saveAnswers = {p.folder.Root() + "/elsewhere.COD"};
        p.source().menu.ToSimulator1->trigger();
        QCOMPARE(p.dialogs.boxes.size(), 1);
        QVERIFY(p.dialogs.boxes[0].startsWith("error: "));
        QVERIFY(p.dialogs.boxes[0].contains("prog.COD"));
        QCOMPARE(p.dialogs.saved.size(), size_t{1});
        QCOMPARE(p.dialogs.saved[0].defaultExtension, QString("COD"));
        QCOMPARE(link.opened, QStringList{p.folder.Root() + "/elsewhere.COD"});
    }

    void orvantaNotReachedIsReported() {
        Program p;
        RecordingLink link;
        link.answer = "Orvanta не найден.";
        p.source().SetSimulatorLink(&link);
        p.source().LoadFile(p.folder.WriteFile("prog.ASM", ReadLines(Example("sum.ASM"))));
        p.source().menu.ToSimulator1->trigger();
        QCOMPARE(p.dialogs.boxes, QStringList{"error: Orvanta не найден."});
        QVERIFY(QFileInfo::exists(p.folder.Work("prog.COD")));  // the code is saved all the same
    }

    void anEmptyProgramHasNothingToHandOver() {
        Program p;
        RecordingLink link;
        p.source().SetSimulatorLink(&link);
        p.source().menu.ToSimulator1->trigger();
        QCOMPARE(p.dialogs.boxes, QStringList{"warning: Нечего сохранять!"});
        QCOMPARE(link.opened, QStringList{});
    }

    // F5 is the new command's; every shortcut the window had stays, and none is given twice.
    void theShortcutsOfTheWindow() {
        Program p;
        const MainMenu& m = p.source().menu;
        const std::pair<QAction*, QKeySequence> kept[] = {
            {m.Open1, QKeySequence(Qt::CTRL | Qt::Key_L)},
            {m.SaveCOD1, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {m.Cut1, QKeySequence(Qt::CTRL | Qt::Key_X)},
            {m.Copy1, QKeySequence(Qt::CTRL | Qt::Key_C)},
            {m.Paste1, QKeySequence(Qt::CTRL | Qt::Key_V)},
            {m.Selectall1, QKeySequence(Qt::CTRL | Qt::Key_A)},
            {m.Copycode1, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P)},
            {m.lineN1, QKeySequence(Qt::CTRL | Qt::Key_G)},
            {m.Fullcompilation1, QKeySequence(Qt::Key_F9)},
            {m.inputinstructionwindow1, QKeySequence(Qt::CTRL | Qt::Key_I)},
            {m.codewindow1, QKeySequence(Qt::CTRL | Qt::Key_R)},
            {m.openMenu, QKeySequence(Qt::Key_F10)},
            {m.ToSimulator1, QKeySequence(Qt::Key_F5)},
        };
        for (const auto& [action, key] : kept) QCOMPARE(action->shortcut(), key);
        QStringList keys;
        for (const QAction* a : p.source().findChildren<QAction*>()) {
            if (a->shortcut().isEmpty()) continue;
            const QString key = a->shortcut().toString();
            QVERIFY2(!keys.contains(key), qPrintable(key + " twice"));
            keys << key;
        }
        QCOMPARE(MenuTexts(m.Compile1), QStringList({"полная", "в симулятор", "", "препроцессинг", "",
                                                   "проверка при вводе"}));
        QCOMPARE(MenuTexts(m.View1).mid(0, 2), QStringList({"расположение по умолчанию", ""}));
    }

    // `quillet FILE.ASM`: the file in the editor as "загрузить..." puts it there; a file that
    // cannot be read gives its box and leaves the editor alone.
    void theFileOfTheCommandLine() {
        Program p;
        const QString source = p.folder.WriteFile("с пробелом.ASM", {"ADDI X1, X0, 1", "ECALL"});
        p.source().LoadFile(source);
        QCOMPARE(p.editor().Lines(), (std::vector<std::string>{"ADDI X1, X0, 1", "ECALL"}));
        QVERIFY(p.dialogs.boxes.isEmpty());
        p.source().LoadFile(p.folder.Work("нет такого.ASM"));
        QCOMPARE(p.dialogs.boxes.size(), 1);
        QVERIFY(p.dialogs.boxes[0].startsWith("error: "));
        QVERIFY(p.dialogs.boxes[0].contains("нет такого.ASM"));
        QCOMPARE(p.editor().Lines(), (std::vector<std::string>{"ADDI X1, X0, 1", "ECALL"}));
    }
};

QTEST_MAIN(SimulatorCommandTest)
#include "quillet_simulator_test.moc"
