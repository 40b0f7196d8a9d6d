/*
 * Builds the main menu of the source window and holds the table of its translatable captions.
 * Every menu and item gets an object name, and the table pairs such names with texts, so the name
 * is what links a caption to its object. CreateMainMenu first gives the items short English texts
 * and stores the pointers in MainMenu, through which callers reach them. The only signal connected
 * here is that of the F10 action, which leads the keyboard into the menu bar.
 */
#include "assembler/windows/menu.h"

#include <QMenuBar>

namespace quillet {

namespace {

// A name here must equal the object name given in CreateMainMenu, or the caption has no item to go
// with; F_source, BitBtn1 and Label1 name objects that are not created there. The macros only mark
// the texts for translation and leave them as they are. One word serves both preprocandpass11 and
// preprocandpass1window1, so these two carry a context, "Compile" or "Window", that lets a
// translation tell them apart.
const Caption Captions[] = {
    {"F_source", QT_TRANSLATE_NOOP("quillet", "Учебный ассемблер для RISC-V")},
    {"File1", QT_TRANSLATE_NOOP("quillet", "Файл")},
    {"New1", QT_TRANSLATE_NOOP("quillet", "новый")},
    {"Open1", QT_TRANSLATE_NOOP("quillet", "загрузить...")},
    {"SaveASM1", QT_TRANSLATE_NOOP("quillet", "сохранить .ASM...")},
    {"SaveCOD1", QT_TRANSLATE_NOOP("quillet", "сохранить .COD...")},
    {"Exit1", QT_TRANSLATE_NOOP("quillet", "Выход")},
    {"Edit1", QT_TRANSLATE_NOOP("quillet", "Правка")},
    {"Undo1", QT_TRANSLATE_NOOP("quillet", "отменить")},
    {"Redo1", QT_TRANSLATE_NOOP("quillet", "повторить")},
    {"Cut1", QT_TRANSLATE_NOOP("quillet", "вырезать")},
    {"Copy1", QT_TRANSLATE_NOOP("quillet", "копировать")},
    {"Paste1", QT_TRANSLATE_NOOP("quillet", "вставить")},
    {"Selectall1", QT_TRANSLATE_NOOP("quillet", "выделить все")},
    {"Copycode1", QT_TRANSLATE_NOOP("quillet", "скопировать код")},
    {"Search1", QT_TRANSLATE_NOOP("quillet", "Поиск")},
    {"Linebynumber1", QT_TRANSLATE_NOOP("quillet", "строка по номеру")},
    {"home1", QT_TRANSLATE_NOOP("quillet", "на начало")},
    {"lineN1", QT_TRANSLATE_NOOP("quillet", "строка N")},
    {"errorline1", QT_TRANSLATE_NOOP("quillet", "строка с ошибкой")},
    {"end1", QT_TRANSLATE_NOOP("quillet", "в конец")},
    {"find1", QT_TRANSLATE_NOOP("quillet", "найти...")},
    {"replace1", QT_TRANSLATE_NOOP("quillet", "заменить...")},
    {"Compile1", QT_TRANSLATE_NOOP("quillet", "Компиляция")},
    {"Fullcompilation1", QT_TRANSLATE_NOOP("quillet", "полная")},
    {"ToSimulator1", QT_TRANSLATE_NOOP("quillet", "в симулятор")},
    {"preprocandpass11", QT_TRANSLATE_NOOP3("quillet", "препроцессинг", "Compile")},
    {"typingCheck1", QT_TRANSLATE_NOOP("quillet", "проверка при вводе")},
    {"View1", QT_TRANSLATE_NOOP("quillet", "Окна")},
    {"DefaultLayout1", QT_TRANSLATE_NOOP("quillet", "расположение по умолчанию")},
    {"inputinstructionwindow1", QT_TRANSLATE_NOOP("quillet", "конструктор команды")},
    {"codewindow1", QT_TRANSLATE_NOOP("quillet", "код RISC-V")},
    {"preprocandpass1window1", QT_TRANSLATE_NOOP3("quillet", "препроцессинг", "Window")},
    {"Info1", QT_TRANSLATE_NOOP("quillet", "Инфо")},
    {"aboutprogram1", QT_TRANSLATE_NOOP("quillet", "о программе")},
    {"aboutauthor1", QT_TRANSLATE_NOOP("quillet", "об авторе")},
    {"BitBtn1", QT_TRANSLATE_NOOP("quillet", "конструктор")},
    {"Label1", QT_TRANSLATE_NOOP("quillet", "Ошибки")},
};

// With a parent the menu becomes its submenu and bar is not used; with nullptr it goes to the end
// of the bar. Either way Qt owns the menu.
QMenu* AddMenu(QMenuBar* bar, QMenu* parent, const char* name, const char* text) {
    QMenu* menu = parent ? parent->addMenu(text) : bar->addMenu(text);
    menu->setObjectName(name);
    return menu;
}

// The default empty key sequence leaves the item without a shortcut.
QAction* AddItem(QMenu* menu, const char* name, const char* text, const QKeySequence& keys = {}) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(keys);
    return action;
}

}  // namespace

// The span points into a static array, so it stays valid for the whole run.
std::span<const Caption> SourceCaptions() {
    return Captions;
}

// The order of the calls is the order on screen, as each menu, item and separator is appended.
// MainMenu receives plain pointers: the objects belong to the window's menu bar and its menus, so
// the pointers must not be used after the window is gone. A second call on the same window would
// append all the menus again.
void CreateMainMenu(QMainWindow& window, MainMenu& m) {
    QMenuBar* bar = window.menuBar();
    bar->setObjectName("MainMenu1");

    m.File1 = AddMenu(bar, nullptr, "File1", "File");
    m.New1 = AddItem(m.File1, "New1", "New", QKeySequence(Qt::CTRL | Qt::Key_N));
    m.Open1 = AddItem(m.File1, "Open1", "Load...", QKeySequence(Qt::CTRL | Qt::Key_L));
    m.SaveASM1 = AddItem(m.File1, "SaveASM1", "Save .ASM...");
    m.SaveCOD1 = AddItem(m.File1, "SaveCOD1", "Save .COD...", QKeySequence(Qt::CTRL | Qt::Key_S));
    m.File1->addSeparator();
    m.Exit1 = AddItem(m.File1, "Exit1", "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q));

    m.Edit1 = AddMenu(bar, nullptr, "Edit1", "Edit");
    m.Undo1 = AddItem(m.Edit1, "Undo1", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    m.Redo1 = AddItem(m.Edit1, "Redo1", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m.Edit1->addSeparator();
    m.Cut1 = AddItem(m.Edit1, "Cut1", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    m.Copy1 = AddItem(m.Edit1, "Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    m.Paste1 = AddItem(m.Edit1, "Paste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    m.Edit1->addSeparator();
    m.Selectall1 = AddItem(m.Edit1, "Selectall1", "Select all", QKeySequence(Qt::CTRL | Qt::Key_A));
    m.Edit1->addSeparator();
    m.Copycode1 =
        AddItem(m.Edit1, "Copycode1", "Copy code", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));

    m.Search1 = AddMenu(bar, nullptr, "Search1", "Search");
    // This menu hangs under Search1, so the line commands are added to it, while find1 and
    // replace1 further down go to Search1 itself.
    m.Linebynumber1 = AddMenu(bar, m.Search1, "Linebynumber1", "Line by number");
    m.home1 = AddItem(m.Linebynumber1, "home1", "home");
    m.lineN1 = AddItem(m.Linebynumber1, "lineN1", "line N", QKeySequence(Qt::CTRL | Qt::Key_G));
    m.errorline1 = AddItem(m.Linebynumber1, "errorline1", "error line");
    // Starts greyed out and cannot be triggered until it is enabled through m.errorline1.
    m.errorline1->setEnabled(false);
    m.end1 = AddItem(m.Linebynumber1, "end1", "end");
    m.Search1->addSeparator();
    m.find1 = AddItem(m.Search1, "find1", "Find...", QKeySequence(Qt::CTRL | Qt::Key_F));
    m.replace1 = AddItem(m.Search1, "replace1", "Replace...", QKeySequence(Qt::CTRL | Qt::Key_H));

    m.Compile1 = AddMenu(bar, nullptr, "Compile1", "Compile");
    // F9 here and F5 below have no modifier, so they are free of the Ctrl combinations used for
    // editing.
    m.Fullcompilation1 =
        AddItem(m.Compile1, "Fullcompilation1", "full compilation", QKeySequence(Qt::Key_F9));
    m.ToSimulator1 =
        AddItem(m.Compile1, "ToSimulator1", "to simulator", QKeySequence(Qt::Key_F5));
    m.Compile1->addSeparator();
    m.preprocandpass11 = AddItem(m.Compile1, "preprocandpass11", "preproc. and pass1");
    m.Compile1->addSeparator();
    m.typingCheck1 = AddItem(m.Compile1, "typingCheck1", "check as you type");
    // The item has to be checkable before its check mark can show or be toggled; it starts
    // switched on.
    m.typingCheck1->setCheckable(true);
    m.typingCheck1->setChecked(true);

    m.View1 = AddMenu(bar, nullptr, "View1", "Window");
    m.DefaultLayout1 = AddItem(m.View1, "DefaultLayout1", "default layout");
    m.View1->addSeparator();
    m.inputinstructionwindow1 =
        AddItem(m.View1, "inputinstructionwindow1", "input instruction window",
                QKeySequence(Qt::CTRL | Qt::Key_I));
    m.codewindow1 =
        AddItem(m.View1, "codewindow1", "code window", QKeySequence(Qt::CTRL | Qt::Key_R));
    m.View1->addSeparator();
    // Differs from preprocandpass11 of the Compile menu in its name and its place. The two are
    // separate actions, so a handler connected to one does not run for the other.
    m.preprocandpass1window1 =
        AddItem(m.View1, "preprocandpass1window1", "preproc. and pass1 window");

    m.Info1 = AddMenu(bar, nullptr, "Info1", "Info");
    m.aboutprogram1 = AddItem(m.Info1, "aboutprogram1", "about program");
    m.aboutauthor1 = AddItem(m.Info1, "aboutauthor1", "about author");

    // This action stands in no menu and has no text, so it has no entry among the captions either.
    // Its parent, the window, deletes it.
    m.openMenu = new QAction(&window);
    m.openMenu->setObjectName("openMenu");
    m.openMenu->setShortcut(QKeySequence(Qt::Key_F10));
    // A shortcut works only for an action that belongs to a widget; without this call F10 would do
    // nothing.
    window.addAction(m.openMenu);
    // The lambda copies the File1 pointer instead of capturing m, a reference that may not outlive
    // this call. With bar as the context object, the connection ends when the bar is destroyed.
    QObject::connect(m.openMenu, &QAction::triggered, bar, [bar, file = m.File1] {
        bar->setFocus(Qt::MenuBarFocusReason);
        // With the focus on the bar, File becomes its active entry, and the arrow keys go on from
        // there.
        bar->setActiveAction(file->menuAction());
    });
}

}  // namespace quillet
