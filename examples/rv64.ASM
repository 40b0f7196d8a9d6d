# A 64-bit program (run it in RV64I mode).
# run: --rv64
# expect: NormalEnd x5=1099511627776 x6=3 x8=1099511627776 x9=4294967295 x11=4 x12=-2147483648 x13=-3 x14=1
        ADDI X5, X0, 1
        SLLI X5, X5, 40         # 2^40
        ADDI X7, X0, 3
        ADDW X6, X5, X7         # the low 32 bits only: 3
        SD X5, 256(X0)
        LD X8, 256(X0)          # 2^40 again
        ADDI X9, X0, -1
        SW X9, 264(X0)
        LWU X9, 264(X0)         # 4294967295
        SRAI X11, X5, 38        # 4
        LUI X12, 0X80000        # sign-extended: -2147483648
        SUBW X13, X0, X7        # -3
        SLTU X14, X7, X5        # 1: all 64 bits compared
        ECALL
