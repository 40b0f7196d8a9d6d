/*
 * Steps a machine back by restoring an earlier copy and running forward again to the cycle wanted.
 * Take stores checkpoints at intervals and whenever the switches differ from the last one's;
 * GoBackTo picks the newest checkpoint at or before its target, puts it into the machine and
 * replays the rest. The checkpoints, the switch changes and the cycle count must agree, so going
 * back trims the first two before replaying. The start is kept apart, as old checkpoints are
 * discarded.
 */
#include "simulator/machine/history.h"

#include <algorithm>
#include <utility>

#include "simulator/machine/processor.h"

namespace machine {
namespace {

// A report that is cleared before every cycle holds a few lines: it is copied whole.
constexpr size_t kCopiedReportLines = 2048;

}  // namespace

void History::Restart() {
    checkpoints_.clear();
    cycles_ = 0;
    start_.reset();
    switchChanges_.clear();
}

History::Switches History::SwitchesOf(const Machine& m) {
    Switches s;
    s.bitMode = m.BitMode;
    s.rvc = m.Rvc;
    s.extensionM = m.ExtensionM;
    s.services = m.Services;
    s.clear = m.ClearFlag;
    s.report = m.ReportFlag;
    return s;
}

// A long report is not copied, only its size is noted, and Put cuts the current one back to it.
// That size means the same lines only while the drop count is unchanged.
bool History::Usable(const Machine& m, const Checkpoint& c) {
    return c.reportCopied || c.reportDrops == m.report.Drops();
}

// Gives the newest checkpoint at or before `cycle`, or null. If that one is not usable, older ones
// are not tried. A cycle that has not yet been run has no base.
const History::Checkpoint* History::BaseFor(const Machine& m, uint64_t cycle) const {
    if (cycle >= cycles_) return nullptr;
    for (auto it = checkpoints_.rbegin(); it != checkpoints_.rend(); ++it) {
        if (it->cycle > cycle) continue;
        return Usable(m, *it) ? &*it : nullptr;
    }
    return nullptr;
}

const History::Checkpoint* History::Base(const Machine& m) const {
    if (cycles_ == 0) return nullptr;
    return BaseFor(m, cycles_ - 1);
}

// Fills a scratch machine from the oldest usable checkpoint and tells its cycle. The report, error
// text and display flags are not set. On false, neither `scratch` nor `cycle` has been touched.
bool History::PutOldestInto(const Machine& m, Machine& scratch, uint64_t& cycle) const {
    for (const Checkpoint& c : checkpoints_) {
        if (c.cycle > cycles_) break;
        if (!Usable(m, c)) continue;
        scratch.cores = c.cores;
        scratch.RAM = c.ram;
        scratch.BitMode = c.switches.bitMode;
        scratch.Rvc = c.switches.rvc;
        scratch.ExtensionM = c.switches.extensionM;
        scratch.Services = c.switches.services;
        scratch.CurrentCore = c.currentCore;
        if (scratch.io) {
            scratch.io->inputRead = std::min(c.inputRead, scratch.io->input.size());
            if (c.outputSize <= scratch.io->output.size()) scratch.io->output.resize(c.outputSize);
            scratch.io->exited = c.exited;
            scratch.io->exitCode = c.exitCode;
        }
        cycle = c.cycle;
        return true;
    }
    return false;
}

bool History::CanStepBack(const Machine& m) const {
    return Base(m) != nullptr;
}

// A result of 0 means that a checkpoint is due now: none exists, the interval is used up, or a
// switch has changed, since a replay from one checkpoint runs under a single set of switches.
uint64_t History::CyclesBeforeCheckpoint(const Machine& m) const {
    if (checkpoints_.empty() || !(checkpoints_.back().switches == SwitchesOf(m))) return 0;
    const uint64_t since = cycles_ - checkpoints_.back().cycle;
    return since >= kCheckpointCycles ? 0 : kCheckpointCycles - since;
}

void History::BeforeCycle(const Machine& m) {
    if (CyclesBeforeCheckpoint(m) == 0) Take(m);
}

void History::Take(const Machine& m) {
    // A second checkpoint at the same cycle replaces the first, as when a switch changes before
    // the next cycle runs.
    if (!checkpoints_.empty() && checkpoints_.back().cycle == cycles_) checkpoints_.pop_back();
    Checkpoint& c = checkpoints_.emplace_back();
    c.cycle = cycles_;
    c.switches = SwitchesOf(m);
    c.cores = m.cores;
    c.ram = m.RAM;
    c.errorText = m.ErrorText;
    c.abnormal = m.AbnormalFlag;
    c.currentCore = m.CurrentCore;
    c.record = m.record;
    // The report is not changed by reading it, only rendered.
    ExecutionReport& report = const_cast<ExecutionReport&>(m.report);
    c.reportSize = report.Size();
    c.reportDrops = report.Drops();
    if (m.io) {
        c.inputRead = m.io->inputRead;
        c.outputSize = m.io->output.size();
        c.exited = m.io->exited;
        c.exitCode = m.io->exitCode;
    }
    // Compares addresses, not texts: when ErrorText points into the machine's own serviceFault,
    // that string must be stored as well, or the restored text would show whatever is there by
    // then.
    c.faultIsService = !m.ErrorText.empty() && m.ErrorText.data() == m.serviceFault.data();
    if (c.faultIsService) c.serviceFault = m.serviceFault;
    c.reportCopied = c.reportSize <= kCopiedReportLines;
    if (c.reportCopied) {
        for (size_t i = 0; i < c.reportSize; ++i) c.reportLines.push_back(report.LineAt(i));
    }
    // A copy of its own, so that PutStart still works after the first checkpoint has been
    // discarded.
    if (c.cycle == 0) start_ = c;
    // Keeps the list in rising order of cycles and without repeats; each entry holds until the
    // next one.
    while (!switchChanges_.empty() && switchChanges_.back().first >= c.cycle)
        switchChanges_.pop_back();
    if (switchChanges_.empty() || !(switchChanges_.back().second == c.switches))
        switchChanges_.emplace_back(c.cycle, c.switches);
    // Older copies go once the one after them is old enough to reach the cycles kept.
    while (checkpoints_.size() > 1 && (checkpoints_[1].cycle + kKeptCycles <= cycles_ ||
                                       checkpoints_.size() > kMaxCheckpoints)) {
        checkpoints_.pop_front();
    }
}

// Restores the state but not the switches, which each caller sets itself. Output can only be
// shortened, never brought back.
void History::Put(Machine& m, const Checkpoint& c) const {
    m.cores = c.cores;
    m.RAM = c.ram;
    m.ErrorText = c.errorText;
    if (c.faultIsService) {
        m.serviceFault = c.serviceFault;
        // Points the text at this machine's string, not at the checkpoint's, which may be
        // discarded later.
        m.ErrorText = m.serviceFault;
    }
    if (m.io) {
        m.io->inputRead = std::min(c.inputRead, m.io->input.size());
        if (c.outputSize <= m.io->output.size()) m.io->output.resize(c.outputSize);
        m.io->exited = c.exited;
        m.io->exitCode = c.exitCode;
    }
    m.AbnormalFlag = c.abnormal;
    m.CurrentCore = c.currentCore;
    m.record = c.record;
    if (c.reportCopied) {
        m.report.Clear();
        for (const std::string& line : c.reportLines) m.report.AppendLine(line);
    } else {
        m.report.Truncate(c.reportSize);
    }
}

size_t History::Bytes() const {
    size_t bytes = sizeof(History);
    for (const Checkpoint& c : checkpoints_) {
        bytes += sizeof(Checkpoint);
        for (const std::string& line : c.reportLines)
            bytes += sizeof(std::string) + line.capacity();
    }
    return bytes;
}

bool History::StepBack(Machine& m) {
    // The test comes first, as cycles_ - 1 would wrap at 0.
    return cycles_ > 0 && GoBackTo(m, cycles_ - 1);
}

bool History::GoBackTo(Machine& m, const uint64_t target) {
    // Also guarantees a checkpoint at or before the target, so the loop below stops before the
    // list is empty.
    if (!BaseFor(m, target)) return false;
    while (checkpoints_.back().cycle > target) checkpoints_.pop_back();
    // The cycles from the target on run again under the switches of now, and a change is noted
    // before they do.
    while (!switchChanges_.empty() && switchChanges_.back().first > target) switchChanges_.pop_back();
    const Checkpoint& c = checkpoints_.back();

    // Run the cycles after the copy again with nobody watching, under the switches they ran with.
    MachineDisplay* const display = m.display;
    MessageBoxes* const messages = m.messages;
    EventPump* const events = m.events;
    CycleHistory* const history = m.history;
    ProgramIO* const io = m.io;
    std::function<void(std::string_view, int)> sink;
    // Taken out for the replay, so that output already delivered is not sent a second time.
    if (io) sink = std::exchange(io->sink, nullptr);
    const Switches now = SwitchesOf(m);
    m.display = nullptr;
    m.messages = nullptr;
    m.events = nullptr;
    m.history = nullptr;
    Put(m, c);
    m.BitMode = c.switches.bitMode;
    m.Rvc = c.switches.rvc;
    m.ExtensionM = c.switches.extensionM;
    m.Services = c.switches.services;
    m.ClearFlag = c.switches.clear;
    m.ReportFlag = c.switches.report;
    // Copied, because Take in the loop may discard the checkpoint that `c` refers to.
    const uint64_t from = c.cycle;
    for (uint64_t i = from; i < target; ++i) {
        // Leaves checkpoints along the way, so that a further step back has less to replay. The
        // first cycle is skipped, as its checkpoint is already there.
        if (i > from && (i - from) % kReplayCheckpointCycles == 0) {
            cycles_ = i;
            Take(m);
        }
        StepAll(m);
    }
    // The switches return to their values from before the call, not to those of the target cycle.
    m.BitMode = now.bitMode;
    m.Rvc = now.rvc;
    m.ExtensionM = now.extensionM;
    m.Services = now.services;
    m.ClearFlag = now.clear;
    m.ReportFlag = now.report;
    m.display = display;
    m.messages = messages;
    m.events = events;
    m.history = history;
    if (io) io->sink = std::move(sink);
    cycles_ = target;

    // The display was detached during the replay, so it is sent the whole state. Register 0 is
    // left out, being constant.
    if (m.display) {
        for (int core = 0; core < CoreCount; ++core) {
            const Core& k = m.cores[static_cast<size_t>(core)];
            for (int reg = 1; reg < 32; ++reg) m.display->RegisterChanged(core, reg, k.x[reg]);
            m.display->PcChanged(core, k.PC);
            m.display->StateChanged(core, k.state);
        }
        m.display->MemoryChanged();
        m.display->ReportChanged();
    }
    return true;
}

bool History::PutStart(Machine& copy) const {
    if (!start_ || cycles_ == 0) return false;
    Put(copy, *start_);
    PutSwitchesAt(copy, 0);
    return true;
}

// Sets the switches in force at `cycle`: with changes at 0 and 50, cycle 49 gets the first and 50
// the second. With no entry that early, `copy` is left as it is.
void History::PutSwitchesAt(Machine& copy, uint64_t cycle) const {
    const Switches* in = nullptr;
    for (const auto& [from, switches] : switchChanges_) {
        if (from > cycle) break;
        in = &switches;
    }
    if (!in) return;
    copy.BitMode = in->bitMode;
    copy.Rvc = in->rvc;
    copy.ExtensionM = in->extensionM;
    copy.Services = in->services;
}

}  // namespace machine
