// Run control: starts, steps, runs and stops the program in RAM, one instruction per
// execution cycle on every ReadyToStart or Running core, in core order, and writes the
// execution report after each instruction.
#pragma once

#include "simulator/machine/machine.h"

namespace machine {

inline constexpr const char* kReportTitle = "Отчет о выполнении инструкций";
inline constexpr const char* kNoProgram = "Нет программы!";

void ClearProgram(Machine& m);
// Every core with a program back at its start address, ReadyToStart (sp at the end of RAM with
// the services); the hits of the conditional breakpoints are counted anew. Every start of a
// program goes through here: a load, "с начала", "сброс PC", "сброс машины", orvanta-cli.
void ResetPC(Machine& m);
bool NoProgramLoaded(const Machine& m);
void StopCores(Machine& m);
// One execution cycle; with a history attached, it can be undone.
void StepAll(Machine& m);
// Runs until no core is left to run, or up to the instruction at a breakpoint (not executed;
// AtBreakpoint is set), or until a stop checked as it goes (stops.h; Machine::stop says which).
// passBreakpoint: the instruction at the PC runs even with a breakpoint on it, as "продолжить"
// goes on from a breakpoint stop. A pause asked for during the run (PauseRequested, at an event
// pass) ends it there, the cores still active (Paused is set).
void RunProgram(Machine& m, bool passBreakpoint = false);
// True when an active core's PC is at a breakpoint, one with a condition included.
bool AtBreakpointNow(const Machine& m);
// Appends the lines of the instruction just executed and its separator.
void ReportInstruction(Machine& m, char separator);
void SetUpMachine(Machine& m);

// True while some core is ReadyToStart or Running.
bool AnyCoreActive(const Machine& m);

}  // namespace machine
