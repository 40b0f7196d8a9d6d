// Any bytes as a code file: decoded as the simulator reads files, each line checked and written
// as assembly text as the reader and the disassembler do, loaded, and run for a bounded number of
// cycles in both widths, with compressed code off and on. Nothing may crash, hang or touch memory
// outside RAM.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/textfile.h"
#include "simulator/machine/disassemble.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto prog = common::SplitLines(common::DecodeText(bytes));
    for (const auto& line : prog) {
        (void)machine::IsCodeFileLine(line);
        (void)machine::DisassembleLine(line, 32);
        (void)machine::DisassembleLine(line, 64, machine::RegisterNames::Abi);
    }
    for (int width : {32, 64}) {
        for (bool rvc : {false, true}) {
            machine::Machine m;
            machine::SetUpMachine(m);
            machine::SetBitMode(m, width);
            m.Rvc = rvc;
            m.ClearFlag = false;
            machine::ClearProgram(m);
            machine::LoadCode(m, prog);
            machine::ResetPC(m);
            for (int cycle = 0; cycle < 2000 && machine::AnyCoreActive(m); ++cycle)
                machine::StepAll(m);
            (void)m.report.Lines();
        }
    }
    return 0;
}
