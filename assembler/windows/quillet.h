// The whole desktop program: the translation state and every window, created in the order
// source window, preprocessing window, code window, go-to-line dialog, instruction constructor.
// The program makes one; every test makes its own with its own dialogs and tables.
//
// The source window stands in the top left corner of the screen; the code window, the
// constructor and the preprocessing window open in their own places (right of the source window,
// the preprocessing window in the bottom right corner) unless that would cover a window already
// open, and then beside it where the screen has room.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/windows/go_to_line_dialog.h"
#include "assembler/windows/code_window.h"
#include "assembler/windows/dialogs.h"
#include "assembler/windows/constructor_window.h"
#include "assembler/windows/preprocessing_window.h"
#include "assembler/windows/source_editor_window.h"
#include "desktop/beside.h"

namespace quillet {

// The preferred places of the windows opened later, as top-left corners of their frames, for a
// source window whose frame is `source` in the available area `area`.
QPoint ConstructorPlace(const QRect& area, const QRect& source);
QPoint CodeWindowPlace(const QRect& area, const QRect& source);
QPoint PreprocessingPlace(const QRect& area, const QSize& frame);

class Quillet {
  public:
    explicit Quillet(Dialogs& dialogs, TablePaths paths = {});
    ~Quillet();
    Quillet(const Quillet&) = delete;
    Quillet& operator=(const Quillet&) = delete;

    // Shows the source window (which loads the tables), then the tool windows that were open
    // when the program last ended (RestoreSettings).
    void Show();
    // "расположение по умолчанию": the source window in the top left corner, the open tool
    // windows in their places or beside the others.
    void DefaultLayout();
    // What the program remembers between starts: the windows' places and which tool windows
    // are open. RestoreSettings comes before Show; a place that lies on no current screen is not
    // used. SaveSettings runs as the source window closes, before the end of the program closes
    // the tool windows.
    void RestoreSettings();
    void SaveSettings() const;
    // The language of the texts that do not come from the catalogs: the translation's messages
    // and the tables' headings, Russian for "ru" and English for any other code. The windows
    // write their own texts again when a catalog is installed (QEvent::LanguageChange).
    void SetLanguage(const QString& code);
    // The menu "Язык / Language" after the source window's menus: a language chosen there is
    // installed, remembered and given to SetLanguage.
    void AddLanguageMenu();
    // Every window of the program, the source window first.
    QList<const QWidget*> Windows() const;
    // The tool windows, in the order they are placed: constructor, code, preprocessing.
    QList<QWidget*> ToolWindows() const;

    translation::Assembler assembler;
    std::unique_ptr<SourceEditorWindow> sourceWindow;
    // Owned by sourceWindow.
    PreprocessingWindow* preprocessingWindow;
    CodeWindow* codeWindow;
    GoToLineDialog* goToLineDialog;
    ConstructorWindow* constructorWindow;

  private:
    std::vector<desktop::BesideOthers*> places_;  // of ToolWindows(), in that order
    std::vector<QWidget*> openAtStart_;
    bool sourceRemembered_ = false;
};

}  // namespace quillet
