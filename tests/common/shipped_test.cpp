#include "common/shipped.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(Shipped, DataIsFoundBesideAnInstalledOrABuildTreeProgram) {
    const fs::path root =
        fs::temp_directory_path() / ("shipped_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto put = [&](const std::string& file) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "x";
    };
    put("installed/bin/quillet-cli");
    put("installed/share/riscv-toolset/data/Instr_Set.txt");
    put("build/assembler/cli/quillet-cli");
    put("build/share/riscv-toolset/data/Instr_Set.txt");
    put("bare/bin/quillet-cli");
    put("other/bin/quillet-cli");
    put("other/share/riscv-toolset/data/change.txt");

    struct Case {
        std::string program, probe, found;
    } cases[] = {
        {"installed/bin", "Instr_Set.txt", "installed/share/riscv-toolset/data"},
        {"build/assembler/cli", "Instr_Set.txt", "build/share/riscv-toolset/data"},
        {"bare/bin", "Instr_Set.txt", ""},
        {"other/bin", "Instr_Set.txt", ""},  // a folder without the file asked for
        {"other/bin", "change.txt", "other/share/riscv-toolset/data"},
    };
    for (const auto& c : cases) {
        const std::string found = common::ShippedDataFolder((root / c.program).string(), c.probe);
        EXPECT_EQ(found, c.found.empty() ? "" : (root / c.found).string()) << c.program;
    }
    EXPECT_EQ(common::ShippedDataFolder("", "Instr_Set.txt"), "");
    fs::remove_all(root);
}

}  // namespace
