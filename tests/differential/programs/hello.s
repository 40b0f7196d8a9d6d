# Writes "Hi" and a line end built on the stack, exits with 3.
        addi sp, sp, -16
        li t0, 72
        sb t0, 0(sp)
        li t0, 105
        sb t0, 1(sp)
        li t0, 10
        sb t0, 2(sp)
        li a0, 1
        mv a1, sp
        li a2, 3
        li a7, 64
        ecall
        li a0, 3
        li a7, 93
        ecall
