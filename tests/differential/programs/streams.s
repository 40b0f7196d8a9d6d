# Writes to standard output and standard error in turn, asks to write to a file it has not
# opened (answered -9, not written), and exits with -1, which a process reports as 255.
        addi sp, sp, -16
        li t0, 111
        sb t0, 0(sp)
        li t0, 101
        sb t0, 1(sp)
        li t0, 10
        sb t0, 2(sp)
        li a0, 1
        mv a1, sp
        li a2, 1
        li a7, 64
        ecall
        li a0, 2
        addi a1, sp, 1
        li a2, 1
        li a7, 64
        ecall
        li a0, 5
        mv a1, sp
        li a2, 3
        li a7, 64
        ecall
        sub a0, zero, a0
        addi a0, a0, 48
        sb a0, 0(sp)
        li a0, 1
        li a2, 3
        li a7, 64
        ecall
        li a0, -1
        li a7, 93
        ecall
