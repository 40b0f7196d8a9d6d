# Loads a word that reaches past the end of RAM: the core ends abnormally
# with "out of memory!", X7 = 0 and the last ADDI never runs.
        ADDI X5, X0, 2047
        ADD X5, X5, X5          # 4094
        ADDI X6, X0, 1
        LW X7, 0(X5)
        ADDI X6, X0, 2
        ECALL
