// Any bytes as what a user typed into the core window's fields, one line per field (x1..x31,
// then the PC), taken in by "Input" in both widths. x0 stays 0 and the PC stays in RAM.
#include <QLineEdit>
#include <cstdlib>

#include "fuzz/windows_common.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"
#include "simulator/windows/core_window.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once, a machine and window per width: a window per input, or a width switch,
    // would cost more than the reading.
    struct SetUp {
        explicit SetUp(int width) {
            machine::SetUpMachine(m);
            machine::SetBitMode(m, width);
            m.messages = &messages;
            core.TakeBitMode();
        }
        fuzz::QuietMessages messages;
        machine::Machine m;
        windows::CoreWindow core{m, 0};
    };
    static SetUp narrow(32), wide(64);
    const auto lines = fuzz::Lines(data, size);
    for (SetUp* setUp : {&narrow, &wide}) {
        machine::Machine& m = setUp->m;
        windows::CoreWindow& core = setUp->core;
        for (int reg = 1; reg <= windows::CoreWindow::kPc; ++reg) {
            const size_t i = static_cast<size_t>(reg - 1);
            core.Field(reg)->setText(i < lines.size() ? QString::fromStdString(lines[i])
                                                      : QString());
        }
        core.Input();
        if (m.cores[0].x[0] != 0) std::abort();
        const int64_t pc = machine::GetPC(m, 0);
        if (pc < 0 || pc + 3 > machine::RamSize - 1) std::abort();
    }
    return 0;
}
