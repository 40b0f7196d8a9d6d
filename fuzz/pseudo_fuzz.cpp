// Any bytes as pseudo.txt, the pseudo-operations: the table is read and an example translated with
// it. Nothing may crash, hang or write outside a table.
#include "fuzz/tables_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TranslateWith(fuzz::Table::PseudoOp, data, size);
    return 0;
}
