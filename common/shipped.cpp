/*
 * Finds data files by trying a list of places in order and remembering each one tried. The
 * program's folder yields the candidate shipped folders, the search tests the usual place and then
 * those folders, and the message for a failed search is built from the places it recorded.
 * Filesystem errors go into an error_code, so a place that cannot be examined counts as not
 * holding the file.
 */
#include "common/shipped.h"

#include <algorithm>
#include <filesystem>

namespace common {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> ShippedDataCandidates(const std::string& programFolder) {
    std::vector<std::string> folders;
    if (programFolder.empty()) return folders;
    fs::path up = programFolder;
    for (int level = 1; level <= 2; ++level) {
        // For build/assembler/cli this gives build/assembler and then build. parent_path works on
        // the text alone, so a trailing slash in programFolder would use up one level.
        up = up.parent_path();
        folders.push_back((up / kShippedData).string());
    }
    return folders;
}

std::string ShippedDataFolder(const std::string& programFolder, const std::string& probe) {
    for (const std::string& data : ShippedDataCandidates(programFolder)) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(data) / probe, ec)) return data;
    }
    return {};
}

namespace {

std::string Absolute(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // Where no absolute form can be made, the path is shown as it was given.
    return (ec ? path : absolute).lexically_normal().string();
}

}  // namespace

DataFileSearch FindDataFile(const std::string& usual, const std::string& name,
                            const std::vector<std::string>& shippedFolders) {
    DataFileSearch search;
    std::error_code ec;
    // Recorded before the test, so the list is complete whatever the outcome.
    search.looked.push_back(Absolute(usual));
    // exists() is false for a broken symbolic link: that counts as missing, too.
    if (fs::exists(usual, ec)) {
        search.path = usual;
        return search;
    }
    for (const std::string& folder : shippedFolders) {
        const fs::path candidate = fs::path(folder) / name;
        const std::string shown = Absolute(candidate);
        // A shipped folder can be the same place as the usual one; it is then listed once in the
        // message but still tested below.
        if (std::find(search.looked.begin(), search.looked.end(), shown) == search.looked.end())
            search.looked.push_back(shown);
        if (fs::is_regular_file(candidate, ec)) {
            search.path = candidate.string();
            return search;
        }
    }
    return search;
}

std::string NotFoundMessage(const std::string& lead, const std::string& name,
                            const DataFileSearch& search) {
    std::string text = lead + "\n" + name + " не найден. Искали:";
    for (const std::string& place : search.looked) text += "\n" + place;
    return text;
}

}  // namespace common
