# Every form of LI and every pseudo-operation of pseudo.txt (NEGW and SEXT.W need RV64I).
# Each taken branch skips an ADDI of 100: X10 = 1 when every branch went the right way.
# run: --rv64
# expect: NormalEnd x5=5 x6=-2048 x7=2047 x8=305419896 x9=20480 x11=2048 x12=305422335 x13=-100000 x14=31 x15=-2048 x16=5 x17=-6 x18=-5 x19=-305419896 x20=-2147483648 x21=1 x22=1 x23=1 x24=1 x10=1 x25=0 x27=77
        LI X5, 5                # one ADDI
        LI X6, -2048
        LI X7, 2047
        LI X8, 0X12345678       # LUI and ADDI
        LI X9, 0X5000           # LUI alone
        LI X11, 0X800           # bit 11 set: LUI 1, ADDI -2048
        LI X12, 0X12345FFF      # LUI 0X12346, ADDI -1
        LI X13, -100000
        LI X14, 1FH
        LI X15, 0XFFFFF800      # ADDI -2048 alone
        NOP
        MV X16, X5
        NOT X17, X5
        NEG X18, X5
        NEGW X19, X8
        SLLI X20, X5, 31
        SEXT.W X20, X20
        SEQZ X21, X0
        SNEZ X22, X5
        SLTZ X23, X6
        SGTZ X24, X5
        ADDI X10, X0, 0
        BEQZ X0, P1
        ADDI X10, X10, 100
P1:     BNEZ X5, P2
        ADDI X10, X10, 100
P2:     BLEZ X6, P3
        ADDI X10, X10, 100
P3:     BGEZ X5, P4
        ADDI X10, X10, 100
P4:     BLTZ X6, P5
        ADDI X10, X10, 100
P5:     BGTZ X5, P6
        ADDI X10, X10, 100
P6:     BGT X5, X6, P7
        ADDI X10, X10, 100
P7:     BLE X6, X5, P8
        ADDI X10, X10, 100
P8:     BGTU X6, X5, P9         # -2048 is a large unsigned number
        ADDI X10, X10, 100
P9:     BLEU X5, X6, P10
        ADDI X10, X10, 100
P10:    J P11
        ADDI X10, X10, 100
P11:    ADDI X10, X10, 1
        JAL X26, HERE           # X26 = HERE
HERE:   ADDI X26, X26, 12       # past the ADDI after the JR
        JR X26
        ADDI X10, X10, 100
        JAL X1, SUBR
        ECALL
SUBR:   ADDI X27, X0, 77
        RET
