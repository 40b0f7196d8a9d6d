// The whole desktop program: the translation state and every window, created in the order
// source window, preprocessing window, code window, go-to-line dialog, instruction constructor.
// The program makes one; every test makes its own with its own dialogs and tables.
#pragma once

#include <memory>

#include "assembler/translation/assembler.h"
#include "assembler/windows/D_line_num.h"
#include "assembler/windows/code.h"
#include "assembler/windows/dialogs.h"
#include "assembler/windows/inp_instr.h"
#include "assembler/windows/preproc.h"
#include "assembler/windows/source.h"

namespace quillet {

class Quillet {
  public:
    explicit Quillet(Dialogs& dialogs, TablePaths paths = {});
    ~Quillet();
    Quillet(const Quillet&) = delete;
    Quillet& operator=(const Quillet&) = delete;

    translation::Assembler assembler;
    std::unique_ptr<TF_source> F_source;
    // Owned by F_source.
    TF_preproc* F_preproc;
    TF_code* F_code;
    TD_line_number* D_line_number;
    TF_input* F_input;
};

}  // namespace quillet
