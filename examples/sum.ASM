# Adds up the numbers 10 down to 1: X10 = 55.
# expect: NormalEnd x10=55 x5=0
        ADDI X5, X0, 10         # n
        ADDI X10, X0, 0         # sum
LOOP:   ADD X10, X10, X5
        ADDI X5, X5, -1
        BNE X5, X0, LOOP
        ECALL
