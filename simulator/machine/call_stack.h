// The call stack: the calls made and not yet returned from, told from the instructions that
// ran. A call is JAL or JALR with rd = ra (x1), or C.JAL, C.JALR; it pushes a frame (where it
// went, the return address, sp when it was made). A return is JALR x0, 0(ra) (RET, C.JR ra); it
// pops the frames down to the one whose return address it went to (frames above it were left
// without returning), and pops nothing when no frame has that address.
//
// The stack is not kept while the program runs, so that the fast loop pays nothing for it:
// CallStack works it out when asked, by running the cycles of the step-back history again on a
// machine apart. It is whole when the history reaches back to the program's start; otherwise
// the calls made before the oldest copy are missing (`complete` is false).
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/machine/machine.h"

namespace machine {

class History;

struct CallFrame {
    int64_t callPc = 0;         // the address of the call
    int64_t target = 0;         // where it went: the function's address
    int64_t returnAddress = 0;  // the address after the call
    int64_t sp = 0;             // x2 when the call was made
};

enum class Transfer { None, Call, Return };

// What the instruction at the PC of the first core is for the call stack (from the word in RAM,
// compressed forms while Rvc is on; C.JAL only in 32-bit mode, where it exists).
Transfer TransferAt(const Machine& m);

// Follows the calls and returns as cycles run: Before a cycle, After it.
class CallTracker {
  public:
    void Before(const Machine& m);
    void After(const Machine& m);
    const std::vector<CallFrame>& Frames() const { return frames_; }

  private:
    Transfer pending_ = Transfer::None;
    CallFrame call_;
    std::vector<CallFrame> frames_;
};

struct CallStackResult {
    std::vector<CallFrame> frames;  // the outermost first
    bool complete = false;          // the history reaches back to the program's start
};

// The calls not yet returned from at the present cycle of the history.
CallStackResult CallStack(const Machine& m, const History& history);

}  // namespace machine
