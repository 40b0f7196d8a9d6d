// ECALL services: with `Machine::Services` on, ECALL asks for the service numbered by a7
// instead of ending the program. Two numberings are understood, in one table (they share 93):
//
//   1 print integer (a0, signed)      4 print string (a0 = address, zero-terminated)
//   5 read integer (into a0)          8 read string (a0 = buffer, a1 = size, with its zero)
//   10 exit (code 0)                  11 print character (a0's low byte)
//   12 read character (into a0)       34 print hex ("0x" and 8 or 16 digits)
//   35 print binary (32 or 64 digits) 36 print unsigned
//   63 read (a0 = fd 0, a1 = buffer, a2 = count; a0 = bytes read, 0 at the end of input)
//   64 write (a0 = fd 1 or 2, a1 = buffer, a2 = count; a0 = count)
//   93 exit with code a0
//
// Anything else ends the core abnormally with a message naming a7's value; a buffer outside
// RAM ends it as a load or store would ("out of memory!"). The program's input and output are
// kept in a ProgramIO that the machine points at (`Machine::io`; none: no input, output lost).
//
// Waiting for input: a read that finds no input while more may come (`inputClosed` false)
// does nothing and leaves the PC on the ECALL; the machine's `WaitingForInput` is set and the
// run returns (RunProgram, RunCycles and StepAll stop there, with the core still Running). The
// front end adds a line with AddInput (or closes the input) and continues the run: the ECALL
// runs again and reads it. The headless runner feeds standard input so; the windows' console
// waits for the student's line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace machine {

struct Machine;

struct ProgramIO {
    std::string input;  // all input given so far; the program has read `inputRead` bytes
    size_t inputRead = 0;
    bool inputClosed = false;  // no more input will come: a read past the end gets end-of-file
    std::string output;        // everything the program wrote (both fd 1 and 2), in order
    bool exited = false;       // the program ended through an exit service (10 or 93)
    int64_t exitCode = 0;      // a0 of that exit, as the register held it; 0 for service 10
    // Told of every write as it happens (text, fd 1 or 2); none: nobody listens. Not called
    // while a step back runs cycles again.
    std::function<void(std::string_view text, int fd)> sink;
};

// Adds text at the end of the input (a line typed, a line of standard input).
void AddInput(ProgramIO& io, std::string_view text);
// Empties input and output and forgets the exit; the sink and inputClosed stay.
void ClearProgramIO(ProgramIO& io);
// The exit code as a process reports it: its low 8 bits.
int ExitStatus(const ProgramIO& io);

// Carries out the ECALL of `core` as the service a7 names. Returns false when the service
// waits for input: nothing happened and the PC stays on the ECALL.
bool CallService(Machine& m, int core);

}  // namespace machine
