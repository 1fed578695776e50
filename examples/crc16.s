; CRC-16 over a buffer: the nine ASCII digits "123456789" are copied from program memory into a
; buffer in SRAM, then the checksum (polynomial 0x1021, initial value 0xFFFF, most significant bit
; first) is computed over the buffer, ROUNDS times. Result: 0x29B1, low byte at RESULT, high byte
; at RESULT + 1.
;
; Build names: FAMILY_A places the data in family A's SRAM; ROUNDS (default 1) repeats the whole
; computation, for speed measurements.
.if FAMILY_A
        .equ SRAM, 0x3000
.else
        .equ SRAM, 0x0100
.endif
.ifnot ROUNDS
        .equ ROUNDS, 1
.endif
        .equ RESULT, SRAM
        .equ BUFFER, SRAM + 0x10
        .equ LEN, 9

        ; copy the message into the buffer
        loadk r30, lo(2 * message)
        loadk r31, hi(2 * message)
        loadk r26, lo(BUFFER)
        loadk r27, hi(BUFFER)
        loadk r20, LEN
cploop:   loadp r16, [Z+]
        store [X+], r16
        dec   r20
        brclr Z, cploop

        loadk r22, 0x21           ; polynomial, low and high byte
        loadk r23, 0x10
        loadk r18, lo(ROUNDS)
        loadk r19, hi(ROUNDS)
round:  loadk r24, 0xFF           ; crc = 0xFFFF
        loadk r25, 0xFF
        loadk r26, lo(BUFFER)
        loadk r27, hi(BUFFER)
        loadk r20, LEN
byte:   load  r16, [X+]
        xor   r25, r16            ; crc ^= byte << 8
        loadk r21, 8
bit:    add   r24, r24            ; crc <<= 1, bit 15 into carry
        addc  r25, r25
        brclr C, nox
        xor   r24, r22            ; crc ^= polynomial
        xor   r25, r23
nox:    dec   r21
        brclr Z, bit
        dec   r20
        brclr Z, byte
        subk  r18, 1              ; next round
        subck r19, 0
        brclr Z, round
        cmpk  r18, 0
        brclr Z, round

        store [RESULT], r24
        store [RESULT + 1], r25
        break

message: .word 0x3231, 0x3433, 0x3635, 0x3837, 0x0039
