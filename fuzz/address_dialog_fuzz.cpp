// Any bytes as the address dialog's input: the first byte chooses block 1's count, the
// rest is the two address fields, one a line. Accepted blocks lie in RAM; a refusal shows
// one message and keeps the blocks as they were.
#include <QLineEdit>
#include <cstdlib>

#include "fuzz/windows_common.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/address_dialog.h"
#include "simulator/windows/watch_window.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::WatchSetUp setUp;
    machine::Machine& m = setUp.m;
    windows::WatchWindow& watch = setUp.watch;
    windows::AddressDialog& dialog = setUp.dialog;
    fuzz::QuietMessages& messages = setUp.messages;
    if (size == 0) return 0;
    const int count1 = data[0] % 8 + 1;
    const auto lines = fuzz::Lines(data + 1, size - 1);
    const QString text1 = lines.size() > 0 ? QString::fromStdString(lines[0]) : QString();
    const QString text2 = lines.size() > 1 ? QString::fromStdString(lines[1]) : QString();
    for (int width : {32, 64}) {
        machine::SetBitMode(m, width);
        messages.errors = 0;
        const windows::WatchBlocks before = watch.Blocks();

        dialog.SetCount1(count1);
        dialog.Address1()->setText(text1);
        dialog.Address2()->setText(text2);
        const bool accepted = watch.ApplyWatchBlocks();
        watch.RefreshWatch();
        const windows::WatchBlocks after = watch.Blocks();
        if (accepted) {
            if (messages.errors != 0 || after.C1 != count1 || after.C1 + after.C2 != 8)
                std::abort();
            if (after.A1 < 0 || after.A1 + machine::CellSize(m) > machine::RamSize) std::abort();
            if (after.C2 > 0 &&
                (after.A2 < 0 || after.A2 + machine::CellSize(m) > machine::RamSize))
                std::abort();
        } else {
            if (messages.errors != 1) std::abort();
            if (after.A1 != before.A1 || after.C1 != before.C1 || after.A2 != before.A2 ||
                after.C2 != before.C2)
                std::abort();
        }
    }
    return 0;
}
