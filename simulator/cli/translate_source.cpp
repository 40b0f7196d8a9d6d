/*
 * Turns an assembly source into a code file by running the external quillet-cli program and
 * waiting for it. FindQuilletCli supplies the path that TranslateSource spawns; the child writes
 * the code file itself, while its exit status and the start of its output come back in a
 * SourceTranslation. ScratchFolder ties a temporary folder to an object's lifetime, so files
 * placed there vanish with it.
 */
#include "simulator/cli/translate_source.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/shipped.h"
#include "common/textfile.h"

extern char** environ;

namespace headless {

namespace fs = std::filesystem;

namespace {

// The most of quillet-cli's messages kept for the grader's JSON line.
constexpr size_t kMessagesKept = 4096;

bool IsProgram(const fs::path& path) {
    std::error_code ec;
    // A folder can pass the X_OK test too, so the regular-file check has to come first.
    return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool IsSourceFile(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // toupper is undefined for negative values, hence the unsigned char; "prog.Asm" yields ".ASM"
    // and matches.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext == ".ASM" || ext == ".S";
}

// Candidates near the running executable win over PATH, whose folders are tried left to right; an
// empty result means none was found.
std::string FindQuilletCli() {
    const std::string own = common::ExecutableFolder();
    if (!own.empty()) {
        for (const fs::path& candidate :
             {fs::path(own) / "quillet-cli", fs::path(own) / "../../assembler/cli/quillet-cli"}) {
            if (IsProgram(candidate)) return candidate.lexically_normal().string();
        }
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // With "/a:/b", the first pass takes "/a" and leaves "/b"; the next finds no colon, takes
        // "/b" and ends the loop.
        rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        if (folder.empty()) continue;  // the working folder is no place to find a program
        const fs::path candidate = fs::path(folder) / "quillet-cli";
        if (IsProgram(candidate)) return candidate.string();
    }
    return "";
}

SourceTranslation TranslateSource(const std::string& quilletCli, const std::string& source,
                                  const std::string& code, machine::Language language) {
    SourceTranslation t;
    const bool english = language == machine::Language::English;
    // Its messages go to a file beside the code file; a name that starts with "-" is no option.
    const std::string messagesPath = code + ".messages";
    const std::string sourceArg = !source.empty() && source[0] == '-' ? "./" + source : source;
    std::vector<std::string> args = {quilletCli, "--lang", english ? "en" : "ru",
                                     "-o",       code,     sourceArg};
    std::vector<char*> argv;
    // These pointers refer into the strings of args, so args must stay unchanged until the spawn
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, messagesPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Runs after descriptor 1 is opened, so both streams share one file offset and neither
    // overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, quilletCli.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        t.messages = quilletCli + ": " + std::error_code(failed, std::generic_category()).message();
        return t;
    }
    int status = 0;
    // A signal can interrupt the wait before the child ends, so EINTR just retries.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit codes 0 and 1 pass through, 5 becomes 2, and so does death by a signal.
    t.status = WIFEXITED(status) ? std::min(WEXITSTATUS(status), 2) : 2;
    std::string bytes, error;
    if (common::ReadFileBytes(messagesPath, bytes, error)) {
        if (bytes.size() > kMessagesKept) bytes.resize(kMessagesKept);
        t.messages = bytes;
    }
    std::error_code ec;
    fs::remove(messagesPath, ec);
    return t;
}

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "orvanta-cli-XXXXXX").string();
    if (ec) pattern = "/tmp/orvanta-cli-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Without a created folder there is nothing to remove.
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace headless
