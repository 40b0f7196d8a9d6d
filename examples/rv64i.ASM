# The RV64I instructions: word arithmetic and shifts, double-word and unsigned word access.
# run: --rv64
# expect: NormalEnd x2=4294967295 x3=0 x4=-5 x5=-16 x6=15 x7=-1 x9=6 x10=-7 x11=896 x12=33554431 x13=-1 x15=4294967295 x16=4294967295 x17=-1 x18=7696581394432
        ADDI X1, X0, -1
        SRLI X2, X1, 32         # 0XFFFFFFFF
        ADDIW X3, X2, 1         # low word 0
        ADDIW X4, X0, -5
        SLLIW X5, X2, 4         # 0XFFFFFFF0 sign-extended
        SRLIW X6, X1, 28        # 15
        SRAIW X7, X1, 4         # -1
        ADDI X8, X0, 7
        ADDW X9, X2, X8         # low word 6
        SUBW X10, X0, X8        # -7
        SLLW X11, X8, X8        # 896
        SRLW X12, X1, X8        # 0X1FFFFFF
        SRAW X13, X1, X8        # -1
        ADDI X14, X0, 1024
        SD X2, 0(X14)
        LD X15, 0(X14)
        SW X1, 8(X14)
        LWU X16, 8(X14)         # zero-extended
        LW X17, 8(X14)          # sign-extended
        SLLI X18, X8, 40
        ECALL
