#include "common/shipped.h"

#include <filesystem>

namespace common {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string ShippedDataFolder(const std::string& programFolder, const std::string& probe) {
    if (programFolder.empty()) return {};
    fs::path up = programFolder;
    for (int level = 1; level <= 2; ++level) {
        up = up.parent_path();
        const fs::path data = up / kShippedData;
        std::error_code ec;
        if (fs::is_regular_file(data / probe, ec)) return data.string();
    }
    return {};
}

}  // namespace common
