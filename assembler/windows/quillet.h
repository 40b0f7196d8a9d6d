// The whole desktop program: the translation state and every window, created in the order
// source window, preprocessing window, code window, go-to-line dialog, instruction constructor.
// The program makes one; every test makes its own with its own dialogs and tables.
#pragma once

#include <memory>

#include "assembler/translation/assembler.h"
#include "assembler/windows/go_to_line_dialog.h"
#include "assembler/windows/code_window.h"
#include "assembler/windows/dialogs.h"
#include "assembler/windows/constructor_window.h"
#include "assembler/windows/preprocessing_window.h"
#include "assembler/windows/source_editor_window.h"

namespace quillet {

class Quillet {
  public:
    explicit Quillet(Dialogs& dialogs, TablePaths paths = {});
    ~Quillet();
    Quillet(const Quillet&) = delete;
    Quillet& operator=(const Quillet&) = delete;

    translation::Assembler assembler;
    std::unique_ptr<SourceEditorWindow> sourceWindow;
    // Owned by sourceWindow.
    PreprocessingWindow* preprocessingWindow;
    CodeWindow* codeWindow;
    GoToLineDialog* goToLineDialog;
    ConstructorWindow* constructorWindow;
};

}  // namespace quillet
