# The digits 0 to 9, one a line, written one write each; exits with 0.
        addi sp, sp, -16
        li s0, 48
        li s1, 58
        li t0, 10
        sb t0, 1(sp)
loop:   sb s0, 0(sp)
        li a0, 1
        mv a1, sp
        li a2, 2
        li a7, 64
        ecall
        addi s0, s0, 1
        blt s0, s1, loop
        li a0, 0
        li a7, 93
        ecall
