; Insertion sort: sixteen bytes are copied from a table in program memory into SRAM at RESULT and
; sorted there in ascending (unsigned) order.
;
; Build name: FAMILY_A places the data in family A's SRAM.
.if FAMILY_A
        .equ SRAM, 0x3000
.else
        .equ SRAM, 0x0100
.endif
        .equ RESULT, SRAM
        .equ N, 16

        loadk r30, lo(2 * table)
        loadk r31, hi(2 * table)
        loadk r26, lo(RESULT)
        loadk r27, hi(RESULT)
        loadk r20, N
cploop:   loadp r16, [Z+]
        store [X+], r16
        dec   r20
        brclr Z, cploop

        ; for i = 1 .. N-1: key = a[i]; shift the larger elements before it up by one; insert key
        loadk r20, 1              ; i
outer:  loadk r28, lo(RESULT)     ; Y = &a[i]
        loadk r29, hi(RESULT)
        add   r28, r20
        loadk r17, 0
        addc  r29, r17
        load  r16, [Y]            ; key
        copy  r21, r20            ; j; Y = &a[j] at the top of the inner loop
inner:  cmpk  r21, 0
        brset Z, first
        load  r17, [-Y]           ; a[j-1]; Y = &a[j-1]
        cmp   r16, r17
        brclr C, here             ; key >= a[j-1]: a[j] is its place
        store [Y+1], r17          ; a[j] = a[j-1]
        dec   r21
        rjump inner
here:   store [Y+1], r16
        rjump next
first:  store [Y], r16
next:   inc   r20
        cmpk  r20, N
        brclr Z, outer
        break

table:  .word 0x035A, 0x27F1, 0x1088, 0x3EC4, 0x0199, 0x667F, 0x2BD2, 0x4480
