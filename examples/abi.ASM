# Registers by their ABI names, in lower case: a call that adds two arguments, a value
# kept on the stack.
# expect: NormalEnd x10=30 x8=30 x9=30 x2=2000 x5=1 x6=2 x18=3 x28=4
        addi sp, zero, 2000
        addi a0, zero, 10
        addi a1, zero, 20
        jal ra, add2
        mv s0, a0
        sw a0, -4(sp)
        lw s1, -4(sp)
        addi t0, zero, 1
        add t1, t0, t0
        add s2, t1, t0
        addi t3, s2, 1
        ecall
add2:   add a0, a0, a1
        ret
