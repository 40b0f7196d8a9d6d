# Loads a word that reaches past the end of RAM: the core ends abnormally
# with "out of memory!", X7 = 0 and the last ADDI never runs.
# expect: AbnormalEnd "out of memory!" x5=4094 x6=1 x7=0 pc=16
        ADDI X5, X0, 2047
        ADD X5, X5, X5          # 4094
        ADDI X6, X0, 1
        LW X7, 0(X5)
        ADDI X6, X0, 2
        ECALL
