# sum(n) = n + sum(n - 1), each call saving ra and n on the stack; writes "*" once per call
# and exits with sum(10) = 55.
        li a0, 10
        jal ra, sum
        li a7, 93
        ecall
sum:    addi sp, sp, -16
        sw ra, 12(sp)
        sw a0, 8(sp)
        li t0, 42
        sb t0, 0(sp)
        li a0, 1
        mv a1, sp
        li a2, 1
        li a7, 64
        ecall
        lw a0, 8(sp)
        beq a0, zero, done
        addi a0, a0, -1
        jal ra, sum
        lw t0, 8(sp)
        add a0, a0, t0
done:   lw ra, 12(sp)
        addi sp, sp, 16
        ret
