# Writes nothing and exits with 300, which a process reports as its low 8 bits, 44.
        li a0, 300
        li a7, 93
        ecall
