# Fills four words at 1024 with 17, 34, 51, 68, copies them to 1280
# and adds up the copy with loads of every width: X10 = 170.
# expect: NormalEnd x10=170 x11=170 x9=68 x6=1280
        ADDI X5, X0, 1024
        ADDI X7, X0, 4
        ADDI X8, X0, 0
FILL:   ADDI X8, X8, 17
        SW X8, 0(X5)
        ADDI X5, X5, 4
        ADDI X7, X7, -1
        BNE X7, X0, FILL
        ADDI X5, X0, 1024
        ADDI X6, X0, 1280
        ADDI X7, X0, 4
COPY:   LW X9, 0(X5)
        SW X9, 0(X6)
        ADDI X5, X5, 4
        ADDI X6, X6, 4
        ADDI X7, X7, -1
        BNE X7, X0, COPY
        ADDI X6, X0, 1280
        LW X10, 0(X6)
        LH X9, 4(X6)
        ADD X10, X10, X9
        LBU X9, 8(X6)
        ADD X10, X10, X9
        LB X9, 12(X6)
        ADD X10, X10, X9
        SB X10, 16(X6)
        LHU X11, 16(X6)
        ECALL
