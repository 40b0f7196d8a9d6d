// The bundled example programs and what running them must give, read from the
// comments at the head of each examples/<name>.ASM:
//   # run: --rv64                       options for orvanta-cli
//   # expect: NormalEnd x10=55 pc=24    final state, then registers and PC
//   # expect: AbnormalEnd "out of memory!" x7=0
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace examples {

struct Expectation {
    std::string name;  // file name without extension
    std::string asmPath, codPath;
    std::string options;
    std::string state;
    std::string error;
    std::map<std::string, long long> values;  // "x10" -> 55, "pc" -> 24
};

inline std::vector<Expectation> Load(const std::string& folder) {
    std::vector<Expectation> all;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".ASM") continue;
        Expectation e;
        e.name = file.path().stem().string();
        e.asmPath = file.path().string();
        e.codPath = (file.path().parent_path() / (e.name + ".COD")).string();
        std::ifstream in(e.asmPath);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("# run:", 0) == 0) e.options = line.substr(6);
            if (line.rfind("# expect:", 0) != 0) continue;
            std::istringstream words(line.substr(9));
            words >> e.state;
            std::string word;
            while (words >> word) {
                if (word.front() == '"') {
                    e.error = word.substr(1);
                    while (e.error.empty() || e.error.back() != '"') {
                        std::string more;
                        if (!(words >> more)) break;
                        e.error += " " + more;
                    }
                    if (!e.error.empty()) e.error.pop_back();
                } else if (auto eq = word.find('='); eq != std::string::npos) {
                    e.values[word.substr(0, eq)] = std::stoll(word.substr(eq + 1));
                }
            }
        }
        if (!e.state.empty()) all.push_back(e);
    }
    return all;
}

// A folder of this test program's own under the system's temporary folder.
inline std::string TempDir(const std::string& program) {
    auto dir = std::filesystem::temp_directory_path() / (program + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Run {
    int status = -1;
    std::string out;
};

// Runs a command with the shell and captures its standard output.
inline Run RunCommand(const std::string& command) {
    Run r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The values of orvanta-cli's JSON answer: state, pc, regs[32], error.
struct Final {
    std::string state, error;
    long long pc = 0;
    std::vector<long long> regs;
};

inline Final ParseJson(const std::string& json) {
    Final f;
    auto text = [&](const std::string& key) {
        auto at = json.find("\"" + key + "\": \"");
        if (at == std::string::npos) return std::string();
        at += key.size() + 5;
        return json.substr(at, json.find('"', at) - at);
    };
    f.state = text("state");
    f.error = text("error");
    if (auto at = json.find("\"pc\": "); at != std::string::npos)
        f.pc = std::stoll(json.substr(at + 6));
    if (auto at = json.find("\"regs\": ["); at != std::string::npos) {
        std::istringstream list(json.substr(at + 9, json.find(']', at) - at - 9));
        std::string item;
        while (std::getline(list, item, ',')) f.regs.push_back(std::stoll(item));
    }
    return f;
}

}  // namespace examples
