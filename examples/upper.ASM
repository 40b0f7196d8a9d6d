# LUI and AUIPC.
# expect: NormalEnd x5=305418240 x6=-4096 x7=8 x8=4108 x9=4095
        LUI X5, 0X12345
        LUI X6, 0XFFFFF         # sign bit set: -4096
        AUIPC X7, 0             # its own address, 8
        AUIPC X8, 1             # 12 + 4096
        LUI X9, 1
        ADDI X9, X9, -1         # 4095
        ECALL
