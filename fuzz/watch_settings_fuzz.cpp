// Any bytes as a watch settings file (.wat), applied to the watch window in both widths.
// A file that is accepted is written back and must be accepted again, with the same blocks;
// accepted blocks lie in RAM.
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
    // Made once: a window per input would cost more than the reading.
    static fuzz::WatchSetUp setUp;
    machine::Machine& m = setUp.m;
    windows::WatchWindow& watch = setUp.watch;
    fuzz::QuietMessages& messages = setUp.messages;
    const auto lines = fuzz::Lines(data, size);
    for (int width : {32, 64}) {
        machine::SetBitMode(m, width);
        messages.errors = 0;

        watch.Cfg() = lines;
        if (!watch.ReadWatchSettings("fuzz.wat")) {
            if (messages.errors != 1) std::abort();
            continue;
        }
        const windows::WatchBlocks blocks = watch.Blocks();
        for (int a : {blocks.A1, blocks.A2})
            if (a < 0 || a + machine::CellSize(m) > machine::RamSize) std::abort();
        if (blocks.C1 + blocks.C2 != 8) std::abort();
        watch.WriteWatchSettings();
        if (!watch.ReadWatchSettings("again.wat")) std::abort();
        const windows::WatchBlocks again = watch.Blocks();
        if (again.A1 != blocks.A1 || again.C1 != blocks.C1 || again.A2 != blocks.A2 ||
            again.C2 != blocks.C2)
            std::abort();
    }
    return 0;
}
