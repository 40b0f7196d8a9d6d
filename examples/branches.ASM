# Every branch taken and not taken, a call with JAL and the return with JALR.
# Each taken branch skips an ADDI of 100: X10 = 6 when every branch went the right way.
# expect: NormalEnd x10=6 x11=42 x12=1 x1=92
        ADDI X1, X0, 5
        ADDI X2, X0, -3
        ADDI X10, X0, 0
        BEQ X1, X1, L1
        ADDI X10, X10, 100
L1:     BNE X1, X2, L2
        ADDI X10, X10, 100
L2:     BLT X2, X1, L3          # -3 < 5
        ADDI X10, X10, 100
L3:     BGE X1, X2, L4
        ADDI X10, X10, 100
L4:     BLTU X1, X2, L5         # -3 is a large unsigned number
        ADDI X10, X10, 100
L5:     BGEU X2, X1, L6
        ADDI X10, X10, 100
L6:     BEQ X1, X2, BAD         # none of these six is taken
        BNE X1, X1, BAD
        BLT X1, X2, BAD
        BGE X2, X1, BAD
        BLTU X2, X1, BAD
        BGEU X1, X2, BAD
        ADDI X10, X10, 6
        JAL X1, FUNC            # X1 = 92
        ADDI X12, X12, 1
        JAL X0, DONE
BAD:    ADDI X10, X0, -1
        ECALL
FUNC:   ADDI X11, X0, 42
        JALR X0, X1, 0
DONE:   ECALL
