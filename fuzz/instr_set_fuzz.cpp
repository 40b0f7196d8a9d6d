// Any bytes as Instr_Set.txt, the instruction set: the table is read and an example translated with
// it. Nothing may crash, hang or write outside a table.
#include "fuzz/tables_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TranslateWith(fuzz::Table::InstructionSet, data, size);
    return 0;
}
