/*
 * Fills a fresh machine from the shown one: settings and input/output first, then PutOldestInto
 * brings in the history's oldest copy and its result is returned.
 */
#include "simulator/machine/replay.h"

#include "simulator/machine/history.h"

namespace machine {

bool StartReplay(const Machine& shown, const History& history, Replay& r) {
    r.m = std::make_unique<Machine>();
    Machine& m = *r.m;
    m.texts = shown.texts;
    m.ReportFlag.fill(false);
    m.ClearFlag = true;
    m.breakpoints = shown.breakpoints;
    m.watchpoints = shown.watchpoints;
    m.conditions = shown.conditions;
    if (shown.io) {
        // Services replayed read and write this copy, so the shown input and output stay
        // untouched.
        r.io = std::make_unique<ProgramIO>();
        r.io->input = shown.io->input;
        r.io->inputClosed = shown.io->inputClosed;
        r.io->output = shown.io->output;
        m.io = r.io.get();
    }
    return history.PutOldestInto(shown, m, r.cycle);
}

}  // namespace machine
