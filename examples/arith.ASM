# Arithmetic and logic in register and immediate forms, and the shifts.
# expect: NormalEnd x3=93 x4=107 x5=96 x6=-3 x7=-99 x8=1 x9=0 x10=1 x11=1 x12=4 x13=103 x14=-101 x15=1600 x16=15 x17=-4 x19=800 x20=536870911 x21=-1
        ADDI X1, X0, 100
        ADDI X2, X0, -7
        ADD X3, X1, X2          # 93
        SUB X4, X1, X2          # 107
        AND X5, X1, X2          # 96
        OR X6, X1, X2           # -3
        XOR X7, X1, X2          # -99
        SLT X8, X2, X1          # 1
        SLTU X9, X2, X1         # 0: -7 is a large unsigned number
        SLTI X10, X2, -6        # 1
        SLTIU X11, X1, 101      # 1
        ANDI X12, X1, 0X00F     # 4
        ORI X13, X1, 3          # 103
        XORI X14, X1, -1        # -101
        SLLI X15, X1, 4         # 1600
        SRLI X16, X2, 28        # 15
        SRAI X17, X2, 1         # -4
        ADDI X18, X0, 3
        SLL X19, X1, X18        # 800
        SRL X20, X2, X18        # 536870911
        SRA X21, X2, X18        # -1
        ECALL
