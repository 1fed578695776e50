; A recursive function: fib(n) = fib(n-1) + fib(n-2), fib(0) = 0, fib(1) = 1, computed by
; recursion with the argument and partial sums kept on the stack. Result fib(N) (default N = 15:
; 610 = 0x0262), low byte at RESULT, high byte at RESULT + 1.
;
; Build names: FAMILY_A places the result in family A's SRAM; N sets the argument.
.if FAMILY_A
        .equ SRAM, 0x3000
.else
        .equ SRAM, 0x0100
.endif
.ifnot N
        .equ N, 15
.endif
        .equ RESULT, SRAM

        loadk r24, N
        rcall fib
        store [RESULT], r24
        store [RESULT + 1], r25
        break

; fib: argument in r24, result in r25:r24; uses r16, r17.
fib:    cmpk  r24, 2
        brclr C, recurse          ; n >= 2
        loadk r25, 0              ; fib(0) = 0, fib(1) = 1
        return
recurse: push r24                 ; keep n
        dec   r24
        rcall fib                 ; r25:r24 = fib(n-1)
        pop   r16                 ; n
        push  r24                 ; keep fib(n-1)
        push  r25
        copy  r24, r16
        subk  r24, 2
        rcall fib                 ; r25:r24 = fib(n-2)
        pop   r17
        pop   r16
        add   r24, r16
        addc  r25, r17
        return
