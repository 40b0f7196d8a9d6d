// orvanta-cli: runs a code file on the simulated machine without any window and prints
// the final registers (or one JSON object), optionally streaming the execution report.
//
//   orvanta-cli [--rv64] [--max-cycles N] [--report FILE|-] [--json] FILE.COD
//
// Exit status: 0 normal end, 1 abnormal end, 3 stopped at the cycle limit,
// 2 usage error or a file that cannot be read or written.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/textfile.h"
#include "simulator/machine/hex.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

namespace {

using namespace machine;

constexpr const char* kUsage =
    "usage: orvanta-cli [--rv64] [--max-cycles N] [--report FILE|-] [--json] FILE.COD\n";

// Message boxes go to standard error and never wait.
class StderrMessages : public MessageBoxes {
  public:
    void Error(std::string_view text) override { Print("error", text); }
    void Warning(std::string_view text) override { Print("warning", text); }
    void Information(std::string_view text) override { Print("information", text); }
    bool Confirm(std::string_view text) override {
        Print("question", text);
        return false;
    }
    void Plain(std::string_view text) override { Print("message", text); }

  private:
    static void Print(const char* kind, std::string_view text) {
        std::cerr << kind << ": " << text << '\n';
    }
};

// Stops the program after the cycle limit, as the stop command does.
class CycleLimit : public EventPump {
  public:
    CycleLimit(Machine& m, uint64_t limit) : m_(m), limit_(limit) {}
    void ProcessEvents() override {
        if (++cycles_ >= limit_ && AnyCoreActive(m_)) {
            StopCores(m_);
            hit = true;
        }
    }
    bool hit = false;

  private:
    Machine& m_;
    uint64_t limit_;
    uint64_t cycles_ = 0;
};

// The report streamed to a file: Windows-1251 with CR LF, renamed over the target when done.
class ReportFile {
  public:
    bool Open(const std::string& path) {
        path_ = path;
        temp_ = path + ".part";
        f_ = std::fopen(temp_.c_str(), "wb");
        return f_ != nullptr;
    }
    void Line(std::string_view line) {
        // Every report text has a Windows-1251 code; anything else is kept as UTF-8.
        if (!common::Utf8ToCp1251(line, bytes_)) bytes_.assign(line);
        bytes_ += "\r\n";
        if (std::fwrite(bytes_.data(), 1, bytes_.size(), f_) != bytes_.size()) failed_ = true;
    }
    bool Close() {
        const bool ok = !failed_ && std::fclose(f_) == 0;
        f_ = nullptr;
        if (!ok || std::rename(temp_.c_str(), path_.c_str()) != 0) {
            std::remove(temp_.c_str());
            return false;
        }
        return true;
    }
    ~ReportFile() {
        if (f_) {
            std::fclose(f_);
            std::remove(temp_.c_str());
        }
    }

  private:
    std::string path_, temp_;
    std::FILE* f_ = nullptr;
    bool failed_ = false;
    std::string bytes_;
};

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    bool rv64 = false, json = false;
    uint64_t maxCycles = 100000000;
    std::string reportPath, codePath;
    bool haveReport = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--rv64") {
            rv64 = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--max-cycles" && i + 1 < argc) {
            const std::string_view n = argv[++i];
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), maxCycles);
            if (ec != std::errc() || end != n.data() + n.size() || maxCycles == 0) {
                std::cerr << "orvanta-cli: --max-cycles needs a positive whole number, not \"" << n
                          << "\"\n";
                return 2;
            }
        } else if (arg == "--report" && i + 1 < argc) {
            reportPath = argv[++i];
            haveReport = true;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::cerr << "orvanta-cli: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else if (codePath.empty()) {
            codePath = arg;
        } else {
            std::cerr << "orvanta-cli: one code file only\n" << kUsage;
            return 2;
        }
    }
    if (codePath.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    std::vector<std::string> prog;
    std::string error;
    if (!common::ReadTextLines(codePath, prog, error)) {
        std::cerr << "orvanta-cli: " << error << '\n';
        return 2;
    }

    Machine m;
    StderrMessages messages;
    CycleLimit limit(m, maxCycles);
    m.messages = &messages;
    m.events = &limit;
    SetUpMachine(m);
    ClearRam(m);
    if (rv64) SetBitMode(m, 64);

    ReportFile reportFile;
    if (haveReport) {
        m.ClearFlag = false;
        if (reportPath == "-") {
            m.report.SetSink([](std::string_view line) {
                std::fwrite(line.data(), 1, line.size(), stdout);
                std::fputc('\n', stdout);
            });
        } else {
            if (!reportFile.Open(reportPath)) {
                std::cerr << "orvanta-cli: cannot write " << reportPath << '\n';
                return 2;
            }
            m.report.SetSink([&](std::string_view line) { reportFile.Line(line); });
        }
    } else {
        m.ReportFlag.fill(false);
    }

    ClearProgram(m);
    LoadCode(m, prog);
    ResetPC(m);
    RunProgram(m);
    m.report.SetSink(nullptr);
    if (haveReport && reportPath != "-" && !reportFile.Close()) {
        std::cerr << "orvanta-cli: cannot write " << reportPath << '\n';
        return 2;
    }
    std::fflush(stdout);

    const Core& core = m.cores[0];
    const std::string fault = core.state == CoreState::AbnormalEnd ? std::string(m.ErrorText) : "";
    if (json) {
        std::string out = "{\"state\": " + JsonString(StateName(core.state)) +
                          ", \"pc\": " + std::to_string(core.PC) + ", \"regs\": [";
        for (int r = 0; r < 32; ++r) {
            if (r) out += ", ";
            out += std::to_string(core.x[r]);
        }
        out += "], \"error\": " + JsonString(limit.hit ? "" : fault) + "}";
        std::cout << out << '\n';
    } else {
        const int w = CellSize(m);
        std::cout << "state: " << StateName(core.state);
        if (limit.hit) std::cout << " (stopped after " << maxCycles << " cycles)";
        if (!fault.empty() && !limit.hit) std::cout << ": " << fault;
        std::cout << '\n';
        std::cout << "PC  = " << HexBytes(w, core.PC) << " = " << core.PC << '\n';
        for (int r = 1; r < 32; ++r) {
            std::string name = "x" + std::to_string(r);
            name.resize(3, ' ');
            std::cout << name << " = " << HexBytes(w, core.x[r]) << " = " << core.x[r] << '\n';
        }
    }
    if (limit.hit) return 3;
    return core.state == CoreState::NormalEnd ? 0 : 1;
}
