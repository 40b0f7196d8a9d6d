// A test program of the desktop programs never reads or writes the user's own settings or
// runtime folder: including this header points XDG_CONFIG_HOME and XDG_RUNTIME_DIR at folders of
// a fresh temporary folder (mode 0700) before main() starts, and removes it when the program ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

inline std::string& OwnUserFolder() {
    static std::string folder;
    return folder;
}

inline bool UseOwnUserFolders() {
    char pattern[] = "/tmp/riscv-toolset-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    OwnUserFolder() = made;
    namespace fs = std::filesystem;
    const fs::path root = made;
    fs::create_directory(root / "config");
    fs::create_directory(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(OwnUserFolder(), ec);
    });
    return true;
}

inline const bool kOwnUserFolders = UseOwnUserFolders();

}  // namespace test_support
