/*
 * Checks how data files are looked up. The candidates are share/riscv-toolset/data beside the
 * program's folder and then beside that folder's parent, and one is accepted only if it holds the
 * file asked for. For a single file the path given is tried first, then the shipped folders in
 * order, and the places tried are recorded for the error text. The tests build small trees under
 * the temporary folder, named by process id, and remove them at the end.
 */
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
    // A stopped run may have left files under the same process id, and a leftover would change
    // what is found.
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

    // For build/assembler/cli the first candidate, build/assembler/share/riscv-toolset/data, does
    // not exist, so the second, build/share/riscv-toolset/data, is the answer. For bare/bin the
    // second candidate lies directly under root, so putting the file in
    // root/share/riscv-toolset/data would break that case.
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
        // Joining root with an empty path would leave a trailing slash, so "not found" is compared
        // as an empty string.
        EXPECT_EQ(found, c.found.empty() ? "" : (root / c.found).string()) << c.program;
    }
    EXPECT_EQ(common::ShippedDataFolder("", "Instr_Set.txt"), "");
    fs::remove_all(root);
}

}  // namespace

namespace {

// A data file in the working folder, in a shipped folder, in both, in neither: the working
// folder wins, the shipped copy stands in, and a file found nowhere names every place looked in.
TEST(Shipped, DataFileIsTakenFromTheWorkingFolderElseTheShippedCopy) {
    const fs::path root = fs::temp_directory_path() / ("data_file_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "work");
    fs::create_directories(root / "near");
    fs::create_directories(root / "far");
    const auto put = [&](const fs::path& file) { std::ofstream(root / file) << "x"; };
    put("work/both.txt");
    put("near/both.txt");
    put("near/shipped.txt");
    put("far/shipped.txt");
    put("far/far_only.txt");
    fs::create_directories(root / "work/folder.txt");  // exists: its reader reports it
    // The link's target is never made, so the link counts as absent and the search goes on to far.
    fs::create_symlink(root / "work/gone", root / "work/dangling.txt");
    put("far/dangling.txt");

    const std::vector<std::string> shipped = {(root / "near").string(), (root / "far").string()};
    // looked counts the places tried up to the hit: 1 for work, 2 for near, 3 for far or for no
    // hit.
    struct Case {
        std::string name, found;  // found relative to root, "" for nowhere
        size_t looked;
    } cases[] = {
        {"both.txt", "work/both.txt", 1},
        {"shipped.txt", "near/shipped.txt", 2},
        {"far_only.txt", "far/far_only.txt", 3},
        {"folder.txt", "work/folder.txt", 1},
        {"dangling.txt", "far/dangling.txt", 3},
        {"nowhere.txt", "", 3},
    };
    for (const Case& c : cases) {
        const common::DataFileSearch s =
            common::FindDataFile((root / "work" / c.name).string(), c.name, shipped);
        EXPECT_EQ(s.path, c.found.empty() ? "" : (root / c.found).string()) << c.name;
        ASSERT_EQ(s.looked.size(), c.looked) << c.name;
        EXPECT_EQ(s.looked[0], (root / "work" / c.name).string()) << c.name;
        if (c.looked == 3) {
            EXPECT_EQ(s.looked[2], (root / "far" / c.name).string()) << c.name;
        }
    }

    // A relative place is named as an absolute path; the message keeps the reader's own words
    // first.
    const fs::path before = fs::current_path();
    // From work, ../info/none.txt means root/info/none.txt, though no info folder exists. The old
    // folder is restored before the message is built, so the search itself has to make the path
    // absolute.
    fs::current_path(root / "work");
    const common::DataFileSearch none = common::FindDataFile("../info/none.txt", "none.txt", shipped);
    fs::current_path(before);
    EXPECT_EQ(none.path, "");
    EXPECT_EQ(common::NotFoundMessage("File not found", "none.txt", none),
              "File not found\nnone.txt не найден. Искали:\n" + (root / "info/none.txt").string() +
                  "\n" + (root / "near/none.txt").string() + "\n" +
                  (root / "far/none.txt").string());
    EXPECT_EQ(common::ShippedDataCandidates("/opt/t/bin"),
              (std::vector<std::string>{"/opt/t/share/riscv-toolset/data",
                                        "/opt/share/riscv-toolset/data"}));
    EXPECT_TRUE(common::ShippedDataCandidates("").empty());
    fs::remove_all(root);
}

}  // namespace
