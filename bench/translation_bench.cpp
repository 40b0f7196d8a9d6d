// Speed of the assembler's full compilation, headless, on a program of 1,000 instructions
// (4,000 bytes: the largest that fits in RAM) with the shipped tables: ABI names, labels,
// branches, loads and stores, LI and pseudo-operations.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "assembler/translation/assembler.h"
#include "assembler/translation/instruction_set.h"
#include "assembler/translation/passes.h"
#include "assembler/translation/tables.h"
#include "common/textfile.h"

namespace {

using namespace translation;

// Ten lines of one instruction each, the first with a label; a block of them per label.
std::vector<std::string> Program(int instructions) {
    std::vector<std::string> source;
    for (int block = 0; source.size() < static_cast<std::size_t>(instructions); ++block) {
        const std::string label = "L" + std::to_string(block);
        const std::string back = block == 0 ? label : "L" + std::to_string(block - 1);
        const std::vector<std::string> lines = {
            label + ":  addi t0, t0, 1      # count",
            "    li a0, 100",
            "    add a1, a0, t0",
            "    sw a1, 8(sp)",
            "    lw a2, 8(sp)",
            "    slli a3, a2, 3",
            "    mv s1, a3",
            "    c.addi s1, 4",
            "    c.lw a4, 4(s0)",
            "    bnez t0, " + back,
        };
        for (const std::string& line : lines) source.push_back(line);
    }
    source.resize(static_cast<std::size_t>(instructions));
    return source;
}

void LoadShippedTables(Assembler& a) {
    LoadSubstitutionFile(a, SOURCE_DIR "/data/change.txt");
    LoadPseudoOpFile(a, SOURCE_DIR "/data/pseudo.txt");
    std::vector<std::string> lines;
    std::vector<std::string> notes;
    std::string error;
    common::ReadTextLines(SOURCE_DIR "/data/Instr_Set.txt", lines, error);
    LoadInstructionSet(a.instructionSetTable, lines, notes);
}

void FullCompilationOf1000Instructions(benchmark::State& state) {
    Assembler a;
    LoadShippedTables(a);
    a.SourceText = Program(1000);
    for (auto _ : state) {
        bool ok = FullCompilation(a);
        benchmark::DoNotOptimize(a.CodeListing.data());
        if (!ok || a.CodeListing.size() != 1000) {
            state.SkipWithError("the program did not translate to 1000 instructions");
            break;
        }
    }
    state.counters["lines"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(FullCompilationOf1000Instructions)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
