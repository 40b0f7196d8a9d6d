# Multiply and divide (RV32M): 10! = 3628800 written in decimal by dividing by 10; exits with
# 5! = 120.
        li a0, 1
        li t0, 1
        li t1, 11
fact:   mul a0, a0, t0
        addi t0, t0, 1
        blt t0, t1, fact
        addi sp, sp, -16
        li t0, 10
        sb t0, 15(sp)
        li t1, 15
        li t2, 10
digit:  remu t3, a0, t2
        divu a0, a0, t2
        addi t3, t3, 48
        addi t1, t1, -1
        add t4, sp, t1
        sb t3, 0(t4)
        bne a0, zero, digit
        li a0, 1
        add a1, sp, t1
        li a2, 16
        sub a2, a2, t1
        li a7, 64
        ecall
        li a0, 120
        li a7, 93
        ecall
