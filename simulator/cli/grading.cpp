/*
 * Grades submissions against the checks and reports the results as JSON. GradeAll spreads the
 * files over worker threads; GradeSubmission translates a source if needed, reads the code once,
 * then calls Run with a new machine for each checked run and Judge for each of its checks. Where a
 * submission cannot be run, FailAll fills in the same list of checks as failed. The workers share
 * the setup and the checks, which they only read, and pass results back under one mutex.
 */
#include "simulator/cli/grading.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "common/json_text.h"
#include "simulator/cli/translate_source.h"
#include "simulator/machine/loader.h"
#include "simulator/machine/machine.h"
#include "simulator/machine/processor.h"

namespace headless {

namespace {

using namespace machine;
using common::JsonNumbers;
using common::JsonString;

// The wordings that grading itself adds to a result, picked by the command's language; the
// machine's own messages follow setup.language instead.
struct GradingTexts {
    const char* stoppedAfter;   // %1 the cycle limit
    const char* outputTooLong;  // %1 the limit in bytes
    const char* notTranslated;
    const char* noScratchFolder;
    const char* noQuilletCli;
};

constexpr GradingTexts kEnglish = {
    .stoppedAfter = "stopped after %1 cycles (max_cycles)",
    .outputTooLong = "stopped: the output passed %1 bytes",
    .notTranslated = "the source was not translated",
    .noScratchFolder = "no temporary folder could be made for the translated code files",
    .noQuilletCli =
        "quillet-cli was found neither beside orvanta-cli nor on PATH: assembly "
        "sources cannot be translated",
};

constexpr GradingTexts kRussian = {
    .stoppedAfter = "остановлено после %1 тактов (max_cycles)",
    .outputTooLong = "остановлено: вывод превысил %1 байт",
    .notTranslated = "исходный текст не переведен",
    .noScratchFolder = "не удалось создать временную папку для переведенных файлов кода",
    .noQuilletCli =
        "quillet-cli не найден ни рядом с orvanta-cli, ни в PATH: исходные тексты "
        "на ассемблере перевести нельзя",
};

// Every language other than English gets the Russian texts.
const GradingTexts& TextsOf(Language language) {
    return language == Language::English ? kEnglish : kRussian;
}

// Message boxes of a grading run: nobody sees them; a load error is kept for the result.
class QuietMessages : public MessageBoxes {
  public:
    // A later error replaces an earlier one, so Run reports the last one raised while loading.
    void Error(std::string_view text) override { lastError.assign(text); }
    void Warning(std::string_view) override {}
    void Information(std::string_view) override {}
    // No one is there to answer, so a question is always declined.
    bool Confirm(std::string_view) override { return false; }
    void Plain(std::string_view) override {}
    std::string lastError;
};

// The most a program may write in one run: a program printing in a loop is stopped there.
constexpr size_t kMaxOutput = 1u << 20;

// Stops a run at the cycle limit, or once its output passed kMaxOutput. With the services on,
// the output is looked at every 4096 cycles: a print writes at most the 4096 bytes of RAM, so
// it passes the bound by 16 MB at the very most.
class RunLimit : public EventPump {
  public:
    // Keeps references to the machine and the io, so both must outlive it; Run declares the io
    // first for that reason.
    RunLimit(Machine& m, uint64_t limit, const ProgramIO& io) : m_(m), limit_(limit), io_(io) {}
    // Tells how far the machine may run before ProcessEvents has to look again. With a limit of
    // 10000 and the services on, the stretches are 4096, 4096 and 1808 cycles; with them off, one
    // stretch of 10000. At the limit the answer is 1, since the unsigned subtraction would give 0
    // or wrap round.
    uint64_t CyclesUntilEvents() override {
        if (cycles_ >= limit_) return 1;
        return m_.Services ? std::min<uint64_t>(limit_ - cycles_, kStretch) : limit_ - cycles_;
    }
    void CyclesRan(uint64_t cycles) override { cycles_ += cycles; }
    void ProcessEvents() override {
        // A program that ended by itself, even on the very last cycle allowed, is not marked as
        // stopped.
        if (!AnyCoreActive(m_)) return;
        // The cycle limit is tested first, so a run that passes both bounds is reported as over
        // its cycles.
        if (cycles_ >= limit_) {
            StopCores(m_);
            hit = true;
        } else if (io_.output.size() > kMaxOutput) {
            StopCores(m_);
            outputCut = true;
        }
    }
    uint64_t Cycles() const { return cycles_; }
    bool hit = false;
    bool outputCut = false;

  private:
    static constexpr uint64_t kStretch = 4096;
    Machine& m_;
    uint64_t limit_;
    const ProgramIO& io_;
    uint64_t cycles_ = 0;
};

// A machine after one run of the submission.
struct FinishedRun {
    // Judge reads registers and RAM from this machine after Run has returned, so it belongs to the
    // result and not to Run.
    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    RunSummary summary;
    std::string output;
    bool loaded = false;
    std::string loadError;
};

// Sets up the new machine from the [program] settings, loads the code, runs it and sums up how it
// ended. The hooks are attached before loading because a load error arrives through messages. If
// loading fails nothing runs, and out.loaded stays false for GradeSubmission to act on.
void Run(const ChecksFile& checks, const CheckedRun& run, const std::vector<std::string>& prog,
         const GradingSetup& setup, FinishedRun& out) {
    Machine& m = *out.machine;
    const ProgramSettings& p = checks.program;
    QuietMessages messages;
    // The run's input is all there from the start: a read past its end finds the end of input.
    ProgramIO io;
    io.input = run.input;
    io.inputClosed = true;
    RunLimit limit(m, p.maxCycles, io);
    m.messages = &messages;
    m.events = &limit;
    m.Services = p.services;
    m.io = &io;
    SetLanguage(m, setup.language);
    SetUpMachine(m);
    ClearRam(m);
    if (p.rv64) SetBitMode(m, 64);
    m.Rvc = p.rvc;
    m.ExtensionM = p.m;
    m.ReportFlag.fill(false);
    ClearProgram(m);
    out.loaded = LoadCode(m, prog);
    if (out.loaded) {
        ResetPC(m);
        RunProgram(m);
    } else {
        out.loadError = messages.lastError;
    }
    // The three hooks point at locals of this function while the machine lives on in out, so they
    // are cleared before they would dangle.
    m.messages = nullptr;
    m.events = nullptr;
    m.io = nullptr;
    out.output = std::move(io.output);

    RunSummary& s = out.summary;
    s.name = run.name;
    s.state = StateName(m.cores[0].state);
    s.cycles = limit.Cycles();
    s.stopped = limit.hit;
    // One cause is reported, in this order: load error, cycle limit, output limit, abnormal end. A
    // run halted by either limit has stopped set, which makes its state and cycle checks fail in
    // Judge.
    if (!out.loaded) {
        s.error = out.loadError;
    } else if (limit.hit) {
        s.error = Fill(TextsOf(setup.commandLanguage).stoppedAfter, {std::to_string(p.maxCycles)});
    } else if (limit.outputCut) {
        s.stopped = true;
        s.error = Fill(TextsOf(setup.commandLanguage).outputTooLong, {std::to_string(kMaxOutput)});
    } else if (m.cores[0].state == CoreState::AbnormalEnd) {
        s.error = std::string(m.ErrorText);
    }
}

// Gives a finished piece of JSON that SubmissionJson inserts as it is. A register check with one
// accepted value shows a bare number, one with several shows them all.
std::string ExpectedJson(const Check& c) {
    switch (c.kind) {
        case CheckKind::Register:
            return c.accepted.size() == 1 ? std::to_string(c.accepted[0]) : JsonNumbers(c.accepted);
        case CheckKind::Memory:
            return c.unit == 0 ? JsonString(c.text) : JsonNumbers(c.values);
        case CheckKind::Output:
        case CheckKind::State:
            return JsonString(c.text);
        case CheckKind::CyclesAtMost:
            return std::to_string(c.cycles);
    }
    return "null";
}

// The low bytes set to ones: 2 gives 0xFFFF. Eight bytes are a case apart because shifting a
// 64-bit value by 64 is undefined.
uint64_t Mask(int bytes) {
    return bytes >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * bytes)) - 1;
}

// Compares the low bytes alone, so signed and unsigned spellings agree: in 1 byte, -1 and 255
// differ only above the mask and count as the same.
bool SameIn(int bytes, int64_t a, int64_t b) {
    return ((static_cast<uint64_t>(a) ^ static_cast<uint64_t>(b)) & Mask(bytes)) == 0;
}

// The output without the line ends at its end.
std::string_view WithoutFinalLineEnds(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The most of a program's output shown in a result.
constexpr size_t kOutputShown = 4096;

// Decides one check from the finished machine and the run's summary. The seen text is JSON
// already, like the expected one, and the prefix names the case the check belongs to.
CheckResult Judge(const Check& c, const FinishedRun& run, const std::string& prefix) {
    CheckResult r;
    r.name = prefix + c.name;
    r.expected = ExpectedJson(c);
    const Machine& m = *run.machine;
    const RunSummary& s = run.summary;
    switch (c.kind) {
        case CheckKind::Register: {
            // Registers and pc are taken from core 0; other cores are not judged.
            const int64_t seen = c.reg == kPcRegister ? m.cores[0].PC : m.cores[0].x[c.reg];
            r.seen = std::to_string(seen);
            // One match is enough, and the register width decides what matches: with 4-byte cells,
            // an accepted 4294967295 matches a register holding -1.
            r.ok = std::any_of(c.accepted.begin(), c.accepted.end(),
                               [&](int64_t a) { return SameIn(CellSize(m), a, seen); });
            break;
        }
        case CheckKind::Memory: {
            const auto at = static_cast<size_t>(c.address);
            if (c.unit == 0) {
                // The string's bytes and the zero after them; seen up to the first zero.
                const size_t length = c.text.size() + 1;
                std::string seen;
                // Reads at most one byte more than the text. For an expected "Hi", memory holding
                // "High" is seen as "Hig" and fails, while "Hi" followed by a zero passes.
                for (size_t i = 0; i < length && m.RAM[at + i] != 0; ++i)
                    seen += static_cast<char>(m.RAM[at + i]);
                r.seen = JsonString(seen);
                r.ok = seen == c.text && m.RAM[at + c.text.size()] == 0;
                break;
            }
            std::vector<int64_t> seen;
            r.ok = true;
            for (size_t i = 0; i < c.values.size(); ++i) {
                uint64_t v = 0;
                // RAM is little-endian, so the bytes are taken from the highest address down: 34
                // 12 (hex) with a unit of 2 gives 0x12, then 0x1234.
                for (int b = c.unit - 1; b >= 0; --b)
                    v = v << 8 |
                        m.RAM[at + i * static_cast<size_t>(c.unit) + static_cast<size_t>(b)];
                // The value is not sign-extended: a byte expected as -1 is shown as 255 and still
                // passes, since SameIn looks at that byte alone.
                seen.push_back(static_cast<int64_t>(v));
                r.ok = r.ok && SameIn(c.unit, c.values[i], static_cast<int64_t>(v));
            }
            r.seen = JsonNumbers(seen);
            break;
        }
        case CheckKind::Output: {
            const std::string_view seen = WithoutFinalLineEnds(run.output);
            // The whole output is compared, with final line ends dropped on both sides; the cut to
            // kOutputShown bytes affects what is shown, not the verdict.
            r.ok = seen == WithoutFinalLineEnds(c.text);
            r.seen = JsonString(seen.substr(0, kOutputShown));
            break;
        }
        case CheckKind::State:
            // A run that was stopped has no state of its own to judge, so it shows the reason and
            // fails whatever state was expected.
            r.seen = JsonString(s.stopped ? s.error : s.state);
            r.ok = !s.stopped && s.state == c.text;
            break;
        case CheckKind::CyclesAtMost:
            r.seen = std::to_string(s.cycles);
            // The count of a stopped run says nothing about how long the program needs, so it
            // fails even when the number is within the bound.
            r.ok = !s.stopped && s.cycles <= c.cycles;
            break;
    }
    return r;
}

// Every check failed, seen nothing: the submission did not run.
void FailAll(const ChecksFile& checks, SubmissionResult& result) {
    // Names and order match those from Judge and CheckColumns, so a submission that did not run
    // still fills its gradebook row. The counts are left to the caller.
    for (const CheckedRun& run : checks.runs) {
        const std::string prefix = run.name.empty() ? "" : run.name + ": ";
        for (const Check& c : run.checks)
            result.checks.push_back({prefix + c.name, false, "null", ExpectedJson(c)});
    }
}

}  // namespace

// Takes one file through translation, reading, running and judging. The early returns set failed
// themselves; the other paths count passed and failed at the end.
SubmissionResult GradeSubmission(const GradingSetup& setup, const std::string& file, size_t index) {
    SubmissionResult result;
    result.file = file;
    const ChecksFile& checks = *setup.checks;
    std::string codePath = file;
    if (IsSourceFile(file)) {
        SourceTranslation t;
        // The first two branches set a message and leave the status as SourceTranslation starts
        // it, so reporting the failure below relies on that initial value being nonzero.
        if (setup.quilletCli.empty()) {
            t.messages = TextsOf(setup.commandLanguage).noQuilletCli;
        } else if (setup.scratchFolder.empty()) {
            t.messages = TextsOf(setup.commandLanguage).noScratchFolder;
        } else {
            // The index is unique within the command, so two submissions with the same file name
            // in different folders do not overwrite each other's code file.
            codePath = setup.scratchFolder + "/" + std::to_string(index) + ".COD";
            t = TranslateSource(setup.quilletCli, file, codePath, setup.language);
        }
        if (t.status != 0) {
            // Only 1 is passed on as it is; any other failing status becomes 2, which keeps the
            // result within the command's exit statuses.
            result.status = t.status == 1 ? 1 : 2;
            result.error =
                t.messages.empty() ? TextsOf(setup.commandLanguage).notTranslated : t.messages;
            FailAll(checks, result);
            result.failed = static_cast<int>(result.checks.size());
            return result;
        }
    }
    std::vector<std::string> prog;
    std::string error;
    if (!ReadCodeFile(codePath, prog, error, TextsFor(setup.language))) {
        result.status = 2;
        result.error = error;
        FailAll(checks, result);
        result.failed = static_cast<int>(result.checks.size());
        return result;
    }
    for (const CheckedRun& run : checks.runs) {
        FinishedRun finished;
        Run(checks, run, prog, setup, finished);
        // Results from earlier runs are dropped before FailAll lists every check, or those checks
        // would appear twice. The loop ends here, and the count below finds them all failed.
        if (!finished.loaded) {
            result.status = 1;
            result.error = finished.loadError;
            result.checks.clear();
            result.runs.clear();
            FailAll(checks, result);
            break;
        }
        const std::string prefix = run.name.empty() ? "" : run.name + ": ";
        for (const Check& c : run.checks) result.checks.push_back(Judge(c, finished, prefix));
        result.runs.push_back(std::move(finished.summary));
    }
    for (const CheckResult& c : result.checks) (c.ok ? result.passed : result.failed)++;
    // With an error set, the status chosen above stands; otherwise it follows from the failed
    // checks.
    if (result.error.empty()) result.status = result.failed > 0 ? 1 : 0;
    return result;
}

// Workers grade in whatever order they finish, while done is called on the calling thread in the
// order of files. If file 1 is ready before file 0, its result waits in its slot.
void GradeAll(const GradingSetup& setup, const std::vector<std::string>& files, int threads,
              const std::function<void(const SubmissionResult&)>& done) {
    std::vector<SubmissionResult> results(files.size());
    std::vector<char> ready(files.size(), 0);
    std::mutex mutex;
    std::condition_variable readyChanged;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each index once, so no two workers grade the same file; a worker
        // ends when its index is past the list.
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            SubmissionResult r;
            try {
                // An exception that left the thread function would end the whole process, so it is
                // turned into a result here.
                r = GradeSubmission(setup, files[i], i);
            } catch (const std::exception& e) {
                // A file-system failure ends this submission's grading, not the others'.
                r = SubmissionResult{};
                r.file = files[i];
                r.error = e.what();
                FailAll(*setup.checks, r);
                r.failed = static_cast<int>(r.checks.size());
            }
            // The lock covers the slot and its flag together, so the waiting thread cannot see the
            // flag without the result.
            std::lock_guard lock(mutex);
            results[i] = std::move(r);
            ready[i] = 1;
            readyChanged.notify_all();
        }
    };
    // No more threads than files, and at least one: 8 threads for 3 files gives 3. The inner max
    // keeps the upper bound at 1 for an empty list, because clamp needs its bounds in order.
    const size_t count = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1,
                                            std::max<size_t>(files.size(), 1));
    std::vector<std::thread> workers;
    for (size_t t = 0; t < count; ++t) workers.emplace_back(work);
    for (size_t i = 0; i < files.size(); ++i) {
        std::unique_lock lock(mutex);
        readyChanged.wait(lock, [&] { return ready[i] != 0; });
        SubmissionResult r = std::move(results[i]);
        // Released before done, so that slow printing or writing does not hold up workers storing
        // their results.
        lock.unlock();
        done(r);
    }
    for (std::thread& w : workers) w.join();
}

// Writes one line with no line break of its own. Names and messages go through JsonString, but
// seen and expected are JSON already and quoting them again would turn numbers into strings.
std::string SubmissionJson(const SubmissionResult& r) {
    std::string out = "{\"file\": " + JsonString(r.file) +
                      ", \"passed\": " + std::to_string(r.passed) +
                      ", \"failed\": " + std::to_string(r.failed) +
                      ", \"error\": " + JsonString(r.error) + ", \"checks\": [";
    for (size_t i = 0; i < r.checks.size(); ++i) {
        const CheckResult& c = r.checks[i];
        if (i) out += ", ";
        out += "{\"name\": " + JsonString(c.name) + ", \"ok\": " + (c.ok ? "true" : "false") +
               ", \"seen\": " + c.seen + ", \"expected\": " + c.expected + "}";
    }
    // Empty for a submission that did not run or did not load.
    out += "], \"runs\": [";
    for (size_t i = 0; i < r.runs.size(); ++i) {
        const RunSummary& s = r.runs[i];
        if (i) out += ", ";
        out += "{\"case\": " + JsonString(s.name) + ", \"state\": " + JsonString(s.state) +
               ", \"cycles\": " + std::to_string(s.cycles) +
               ", \"stopped\": " + (s.stopped ? "true" : "false") +
               ", \"error\": " + JsonString(s.error) + "}";
    }
    return out + "]}";
}

// Walks runs and checks in the order GradeSubmission does, with the same prefix: a check "sum" in
// a case "big" becomes "big: sum".
std::vector<std::string> CheckColumns(const ChecksFile& checks) {
    std::vector<std::string> columns;
    for (const CheckedRun& run : checks.runs) {
        const std::string prefix = run.name.empty() ? "" : run.name + ": ";
        for (const Check& c : run.checks) columns.push_back(prefix + c.name);
    }
    return columns;
}

}  // namespace headless
