# Five numbers written in hexadecimal by a function that keeps its digits on the stack;
# exits with 7.
        li a0, 0
        jal ra, print_hex
        li a0, 255
        jal ra, print_hex
        li a0, -1
        jal ra, print_hex
        li a0, 0x12345678
        jal ra, print_hex
        li a0, -559038737
        jal ra, print_hex
        li a0, 7
        li a7, 93
        ecall
# a0: the value; writes 0x, eight digits and a line end.
print_hex:
        addi sp, sp, -16
        li t0, 48
        sb t0, 0(sp)
        li t0, 120
        sb t0, 1(sp)
        li t0, 10
        sb t0, 10(sp)
        li t1, 9
        li t3, 10
        li t5, 2
digit:  andi t2, a0, 15
        blt t2, t3, decimal
        addi t2, t2, 39
decimal: addi t2, t2, 48
        add t4, sp, t1
        sb t2, 0(t4)
        srli a0, a0, 4
        addi t1, t1, -1
        bge t1, t5, digit
        li a0, 1
        mv a1, sp
        li a2, 11
        li a7, 64
        ecall
        addi sp, sp, 16
        ret
