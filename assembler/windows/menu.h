// The source window's menu MainMenu1: its menus and items in order, separators included, with
// their shortcuts, and the caption table of the source window (Russian source texts, written in
// the installed language by ApplyCaptions).
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <span>

#include "assembler/windows/captions.h"

namespace quillet {

struct MainMenu {
    QMenu* File1;
    QAction* New1;
    QAction* Open1;
    QAction* SaveASM1;
    QAction* SaveCOD1;
    QAction* Exit1;  // closes the source window, which ends the program
    QMenu* Edit1;
    QAction* Undo1;
    QAction* Redo1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Selectall1;
    QAction* Copycode1;
    QMenu* Search1;
    QMenu* Linebynumber1;
    QAction* home1;
    QAction* lineN1;
    QAction* errorline1;
    QAction* end1;
    QAction* find1;     // the find bar, Ctrl+F
    QAction* replace1;  // the find bar with the replacement, Ctrl+H
    QMenu* Compile1;
    QAction* Fullcompilation1;
    QAction* ToSimulator1;  // the full compilation, the code file saved and opened in Orvanta
    QAction* preprocandpass11;
    QAction* typingCheck1;  // the check as you type, on or off (checkable)
    QMenu* View1;
    QAction* DefaultLayout1;  // every window back in its place of the start
    QAction* inputinstructionwindow1;
    QAction* codewindow1;
    QAction* preprocandpass1window1;
    QMenu* Info1;
    QAction* aboutprogram1;
    QAction* aboutauthor1;
    // F10 opens the menu bar, so that every command is reachable from the keyboard.
    QAction* openMenu;
};

// Builds the menu bar of the window with its built-in English captions (ApplyCaptions then
// writes those of the installed language).
void CreateMainMenu(QMainWindow& window, MainMenu& menu);

// The captions of the source window: the window, the menus and items, the button and the label.
std::span<const Caption> SourceCaptions();

}  // namespace quillet
