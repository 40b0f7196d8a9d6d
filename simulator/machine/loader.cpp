#include "simulator/machine/loader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/textfile.h"

namespace machine {
namespace {

std::string DoesNotFit(size_t lineNumber) {
    return "Программа не помещается в ОЗУ (" + std::to_string(RamSize) +
           " байт): загрузка остановлена на строке " + std::to_string(lineNumber) + ".";
}

}  // namespace

bool ReadCodeFile(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > MaxCodeFileBytes) {
        error = path + ": файл слишком велик (байт: " + std::to_string(size) +
                "); файл кода может занимать не больше " + std::to_string(MaxCodeFileBytes >> 20) +
                " МБ.";
        return false;
    }
    std::vector<std::string> read;
    if (!common::ReadTextLines(path, read, error)) return false;
    if (read.size() > MaxCodeLines) {
        error = path + ": слишком много строк (" + std::to_string(read.size()) +
                "); файл кода может содержать не больше " + std::to_string(MaxCodeLines) +
                " строк.";
        return false;
    }
    for (size_t n = 0; n < read.size(); ++n) {
        // A character takes at least one byte: only a line that long in bytes needs counting.
        if (read[n].size() > MaxCodeLineChars && common::CharCount(read[n]) > MaxCodeLineChars) {
            error = path + ": строка " + std::to_string(n + 1) + " длиннее " +
                    std::to_string(MaxCodeLineChars) + " символов.";
            return false;
        }
    }
    lines = std::move(read);
    return true;
}

int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return 0;
}

bool LoadCode(Machine& m, const std::vector<std::string>& prog) {
    int loadingCore = 0;
    SetStart(m, 0, 0);
    int64_t loadAddress = 0;
    for (size_t n = 0; n < prog.size(); ++n) {
        const std::string& raw = prog[n];
        if (raw == "#++") {
            if (loadingCore == CoreCount - 1) {
                ShowError(m, kNoCoresLeft);
                return false;
            }
            ++loadingCore;
            SetStart(m, loadingCore, loadAddress);
            continue;
        }
        std::u32string line = common::ToChars(raw);
        const size_t hash = line.find(U'#');
        if (hash != std::u32string::npos) line.erase(hash == 0 ? 0 : hash - 1);
        if (line.empty()) continue;
        line.insert(line.begin(), U' ');
        const auto blanks = std::count(line.begin(), line.end(), U' ');
        for (long k = 0; k < blanks; ++k) {
            if (line.size() < 2) break;
            if (loadAddress >= RamSize) {
                ShowError(m, DoesNotFit(n + 1));
                if (m.display) m.display->MemoryChanged();
                return false;
            }
            const char32_t h = line[line.size() - 2];
            const char32_t l = line[line.size() - 1];
            m.RAM[static_cast<size_t>(loadAddress)] =
                static_cast<uint8_t>(HexDigitValue(h) * 16 + HexDigitValue(l));
            ++loadAddress;
            line.erase(line.size() >= 3 ? line.size() - 3 : 0);
        }
    }
    if (m.display) m.display->MemoryChanged();
    return true;
}

}  // namespace machine
