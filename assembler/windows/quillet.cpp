#include "assembler/windows/quillet.h"

namespace quillet {

Quillet::Quillet(Dialogs& dialogs, TablePaths paths) {
    F_source = std::make_unique<TF_source>(assembler, dialogs, std::move(paths));
    assembler.window = F_source.get();
    const int left = F_source->width();
    F_preproc = new TF_preproc(F_source.get(), assembler.language);
    F_code = new TF_code(F_source.get(), assembler.language, left);
    D_line_number = new TD_line_number(F_source.get());
    TF_source* source = F_source.get();
    F_input = new TF_input(F_source.get(), assembler.language, left,
                           [source](const QString& line) { source->AppendSourceLine(line); });
    F_source->Attach(F_preproc, F_code, D_line_number, F_input);
}

Quillet::~Quillet() {
    assembler.window = &translation::NullWindow();
}

}  // namespace quillet
