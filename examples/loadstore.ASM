# Stores and loads of every width, signed and unsigned, at 1024.
# expect: NormalEnd x4=305419896 x5=4660 x6=22136 x7=-2 x8=254 x9=120 x10=-392 x11=-25667976
        ADDI X1, X0, 1024
        LUI X2, 0X12345
        ADDI X2, X2, 0X678      # 0X12345678
        SW X2, 0(X1)
        SH X2, 4(X1)            # 78 56 at 1028
        SB X2, 6(X1)            # 78 at 1030
        ADDI X3, X0, -2
        SB X3, 7(X1)            # FE at 1031
        LW X4, 0(X1)            # 0X12345678
        LH X5, 2(X1)            # 0X1234
        LHU X6, 4(X1)           # 0X5678
        LB X7, 7(X1)            # -2
        LBU X8, 7(X1)           # 254
        LB X9, 6(X1)            # 0X78
        LH X10, 6(X1)           # 0XFE78, sign-extended
        LW X11, 4(X1)           # 0XFE785678
        ECALL
