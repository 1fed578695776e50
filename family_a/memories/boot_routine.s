; Boot routine of the family A chips, run by the CPU from the window at data 0x1800 after every
; reset that leaves reset_ctrl bit 0 set. It takes over calibration and configuration from the
; signature, information and fuse rows, serves the debug side's chip-erase and user-row requests,
; opens debug access through the NVM controller's check and ends by raising the second reset
; (0x07 to reset_ctrl), after which the chip restarts at the application.
;
; One source for both builds: `.if kelto_a1` holds what the smaller build does differently (the
; start-up delay's counter set-up, the erase check address, the SRAM range and the user-row size).
;
; Registers: r10 (F) becomes 0x55 only on a part whose information row lacks its marker; r15 (G)
; is never written. The CPU reset clears the register file, so both start at 0, and so does r2,
; which the routine never writes and uses as a zero source.
; Every register it touches lies at data 0x0042 or above, out of reach of the I/O forms: it uses
; direct loads and stores and the pointer forms. The stack starts at 0x3FFF; no call is open
; across the SRAM clear. "Stop" is a jump to itself until the chip resets.
;
; Words between .mark and .endmark carry a valid bit: the NVM controller folds each of them into
; its check word when the CPU fetches it, and the write that opens debug access (0x5A to
; nvmctrl_reg_a) takes effect only when the check word equals the expected value of the path.
; Only words fetched equally often on every path to that write are marked: straight-line code and
; loops of fixed count; never a wait loop, conditionally executed or skippable code, or a word
; that follows a jump, a branch or a skip (it may be prefetched or not).

.equ RESET_CTRL,        0x0042
.equ SLEEP_CTRL,        0x0050
.equ CLK_PRESC,         0x0061
.equ CLK_OSC71,         0x0071
.equ CLK_OSC72,         0x0072
.equ CLK_OSC75,         0x0075
.equ CLK_OSC79,         0x0079
.equ BOD_CTRL,          0x0080
.equ BOD_LEVEL,         0x0081
.equ BOD_REG2,          0x0082
.equ BOD_AUX1,          0x0091
.equ BOD_AUX2,          0x0092
.equ REG_00B0,          0x00B0
.equ NVMSEQ_CMD,        0x00C0
.equ NVMSEQ_MODE,       0x00C1
.equ NVMSEQ_DATA,       0x00C2
.equ NVMSEQ_STATUS,     0x00C3
.equ WDT_PERIOD,        0x0100
.equ CRC_CTRL_LO,       0x0120
.equ CRC_CTRL_HI,       0x0121
.equ CRC_STATUS,        0x0122
.equ RTC_CTRL,          0x0140
.equ RTC_SYNC_BUSY,     0x0141
.equ RTC_IRQ_FLAGS,     0x0143
.equ RTC_CLK_SEL,       0x0147
.equ RTC_COUNT_LO,      0x0148
.equ RTC_COUNT_HI,      0x0149
.equ RTC_PERIOD_LO,     0x014A
.equ RTC_PERIOD_HI,     0x014B
.equ SYS_CFG_REG0,      0x0F00
.equ SYS_CFG_0F03,      0x0F03
.equ SYS_CFG_REG5,      0x0F05
.equ SYS_CFG_SECT_END7, 0x0F07
.equ SYS_CFG_SECT_END8, 0x0F08
.equ SYS_CFG_INFO,      0x0F10   ; copies of information-row bytes 0-4
.equ SYS_CFG_CODE,      0x0F15
.equ NVM_CMD,           0x1000
.equ NVM_DATA_LO,       0x1006
.equ NVM_ADDR_LO,       0x1008
.equ NVM_ADDR_HI,       0x1009
.equ NVM_REG_A,         0x100A
.equ NVM_REG_B,         0x100B
.equ NVM_REG_C,         0x100C
.equ NVM_REG_E,         0x100E
.equ SIG_ROW,           0x1100
.equ INFO_ROW,          0x1200
.equ FUSES,             0x1280
.equ LOCK_BYTE,         0x128A
.equ USER_ROW,          0x1300
.equ EEPROM,            0x1400
.equ UNLOCKED,          0x3B     ; lock byte of an unlocked part
.equ SRAM_END,          0x4000   ; one past the last SRAM byte
.if kelto_a1
.equ SRAM_FIRST,        0x3800
.equ USER_ROW_BYTES,    32
.equ ERASE_PROBE,       0x4000   ; first program-memory byte in the data space
.else
.equ SRAM_FIRST,        0x2800
.equ USER_ROW_BYTES,    64
.equ ERASE_PROBE,       0x5FFF
.endif

; --- Marker check -------------------------------------------------------------------------------
; A part with bit 4 of sys_cfg_reg0 clear and no marker (0xAA, 0x55) in information-row bytes 6
; and 7 takes F = 0x55 and skips the take-over and the start-up delay.
start:
.mark
        load    r16, [SYS_CFG_REG0]
        skipclr r16, 4
.endmark
        rjump   take_over               ; bit 4 set: a configured part
        load    r16, [INFO_ROW + 6]
        cmpk    r16, 0xAA
        brclr   Z, no_marker
        load    r16, [INFO_ROW + 7]
        cmpk    r16, 0x55
        brset   Z, take_over
no_marker:
        loadk   r16, 0x55
.mark
        copy    r10, r16                ; F
        store   [SYS_CFG_CODE], r10
        loadk   r16, 0x01
        store   [NVM_REG_B], r16
        loadk   r16, 0x40
        store   [NVM_REG_E], r16
.endmark
        rjump   requests

take_over:
        store   [SYS_CFG_CODE], r10

; --- Calibration and configuration take-over ----------------------------------------------------
.mark
        loadk   r16, 0x11
        store   [NVM_CMD], r16
        load    r16, [SIG_ROW + 14]
        store   [BOD_AUX1], r16
        load    r16, [SIG_ROW + 15]
        store   [BOD_AUX2], r16
        load    r16, [SIG_ROW + 16]
        store   [BOD_REG2], r16
        ; Oscillator calibration pair k = fuse byte 2 bits 1:0: signature bytes 23 + 2k (with
        ; fuse byte 2 bit 7) and 22 + 2k.
        load    r17, [FUSES + 2]
        copy    r18, r17
        andk    r18, 0x03
        add     r18, r18
        loadk   r30, lo(SIG_ROW + 22)
        loadk   r31, hi(SIG_ROW + 22)
        add     r30, r18
        load    r16, [Z + 1]
        andk    r17, 0x80
        or      r16, r17
        store   [CLK_OSC72], r16
        load    r16, [Z]
        store   [CLK_OSC71], r16
        ; Brown-out detector on while fuse byte 1 bits 3:2 ask for it.
        load    r16, [FUSES + 1]
        andk    r16, 0x0C
        brset   Z, bod_kept
.endmark
        loadk   r16, 0x04
        store   [BOD_CTRL], r16
bod_kept:
.mark
        load    r16, [SIG_ROW + 21]
        store   [CLK_OSC75], r16
        load    r16, [SIG_ROW + 20]
        store   [CLK_OSC79], r16
        load    r16, [SIG_ROW + 30]
        store   [REG_00B0], r16
        load    r16, [SIG_ROW + 31]
        store   [SYS_CFG_0F03], r16
        loadk   r16, 0x01
        store   [NVM_REG_B], r16
        store   [NVM_REG_E], r2
        ; Information-row bytes 0-4 into the configuration block (memory sizes, pin layout).
        load    r16, [INFO_ROW + 0]
        store   [SYS_CFG_INFO + 0], r16
        load    r16, [INFO_ROW + 1]
        store   [SYS_CFG_INFO + 1], r16
        load    r16, [INFO_ROW + 2]
        store   [SYS_CFG_INFO + 2], r16
        load    r16, [INFO_ROW + 3]
        store   [SYS_CFG_INFO + 3], r16
        load    r16, [INFO_ROW + 4]
        store   [SYS_CFG_INFO + 4], r16
        load    r16, [FUSES + 8]
        store   [SYS_CFG_SECT_END8], r16
        load    r16, [FUSES + 7]
        store   [SYS_CFG_SECT_END7], r16
        load    r16, [FUSES + 5]
        store   [SYS_CFG_REG5], r16
        loadk   r16, 0x11
        store   [CLK_PRESC], r16

; --- Start-up delay: n = fuse byte 6 bits 2:0 periods of the real-time counter -----------------
        load    r16, [FUSES + 6]
        andk    r16, 0x07
.endmark
        brset   Z, delay_done
        loadk   r30, lo(RTC_CTRL)       ; Z on the counter's registers
        loadk   r31, hi(RTC_CTRL)
.if kelto_a1
        ; period (0x20 << (n - 1)) - 3, low byte then high byte; counter prescaler 1
        loadk   r24, 0x10
        loadk   r25, 0
delay_shift:
        add     r24, r24
        addc    r25, r25
        dec     r16
        brclr   Z, delay_shift
        subw    r25:r24, 3
        store   [Z + RTC_PERIOD_LO - RTC_CTRL], r24
        store   [Z + RTC_PERIOD_HI - RTC_CTRL], r25
        store   [Z + RTC_CLK_SEL - RTC_CTRL], r2
        loadk   r16, 0x01
.else
        ; period 2^(n + 1) - 1 in the low byte; counter prescaler field 3
        loadk   r24, 0x02
delay_shift:
        add     r24, r24
        dec     r16
        brclr   Z, delay_shift
        dec     r24
        store   [Z + RTC_PERIOD_LO - RTC_CTRL], r24
        store   [Z + RTC_PERIOD_HI - RTC_CTRL], r2
        store   [Z + RTC_CLK_SEL - RTC_CTRL], r2
        loadk   r16, 0x19
.endif
        store   [Z], r16
delay_wait:                             ; until the overflow flag or reset_ctrl bit 7
        load    r16, [Z + RTC_IRQ_FLAGS - RTC_CTRL]
        skipclr r16, 0
        rjump   delay_over
        load    r16, [RESET_CTRL]
        skipset r16, 7
        rjump   delay_wait
delay_over:
        store   [Z], r2
        store   [Z + RTC_COUNT_LO - RTC_CTRL], r2
        store   [Z + RTC_COUNT_HI - RTC_CTRL], r2
        loadk   r16, 0xFF
        store   [Z + RTC_PERIOD_LO - RTC_CTRL], r16
        store   [Z + RTC_PERIOD_HI - RTC_CTRL], r16
.if kelto_a1
delay_sync:                             ; the counter's register writes cross into its clock
        load    r17, [Z + RTC_SYNC_BUSY - RTC_CTRL]
        cmp     r17, r2
        brclr   Z, delay_sync
.endif
        store   [Z + RTC_IRQ_FLAGS - RTC_CTRL], r16
delay_done:
.mark
        loadk   r16, 0x02
        store   [RESET_CTRL], r16

; --- Requests of the debug side -----------------------------------------------------------------
requests:
        load    r16, [SYS_CFG_REG0]
        skipclr r16, 0
.endmark
        jump    chip_erase
        skipclr r16, 1
        jump    user_row_write

; --- Memory check: CRC scan of the flash when information-row byte 2 bit 2 asks for it ---------
        load    r16, [SYS_CFG_INFO + 2]
        skipset r16, 2
        rjump   check_done
        load    r17, [SYS_CFG_REG5]
        andk    r17, 0xC0
        cmpk    r17, 0xC0
        brset   Z, check_done
        loadk   r16, 0x20               ; bits 7:6 = 00
        cmpk    r17, 0x40
        brclr   Z, crc_mode_b
        loadk   r16, 0x22               ; 01
crc_mode_b:
        cmpk    r17, 0x80
        brclr   Z, crc_start
        loadk   r16, 0x21               ; 10
crc_start:
        store   [CRC_CTRL_HI], r16
        loadk   r16, 0x01
        store   [CRC_CTRL_LO], r16
crc_wait:
        load    r16, [CRC_STATUS]
        skipclr r16, 0
        rjump   crc_wait
        skipclr r16, 1
        rjump   check_done
        loadk   r16, 0x05               ; failed: deepest sleep, never to return
        store   [SLEEP_CTRL], r16
crc_failed:
        sleep
        rjump   crc_failed
check_done:
        loadk   r16, 0x07
.mark
        store   [CLK_PRESC], r16

; --- Lock and final settings (the chip erase returns here) -------------------------------------
; Debug access opens only when the lock byte reads the unlocked code three times in a row.
lock_final:
        load    r16, [LOCK_BYTE]
        cmpk    r16, UNLOCKED
        brclr   Z, final_settings
.endmark
        load    r16, [LOCK_BYTE]
.mark
        cmpk    r16, UNLOCKED
        brclr   Z, final_settings
.endmark
        load    r16, [LOCK_BYTE]
.mark
        cmpk    r16, UNLOCKED
        brclr   Z, final_settings
.endmark
        loadk   r16, 0x5A
        store   [NVM_REG_A], r16
        load    r16, [SYS_CFG_REG0]
        skipset r16, 3
        rjump   final_settings
        loadk   r16, 0x80
        store   [SYS_CFG_REG0], r16
stop_locked:
        rjump   stop_locked
final_settings:                         ; fuse take-over, not on a part without the marker
        loadk   r16, 0x55
        cmp     r10, r16
        brset   Z, second_reset
        loadk   r16, 0x11
        store   [CLK_PRESC], r16
        load    r16, [FUSES + 0]
        cmp     r16, r2
        brset   Z, wdt_kept
        store   [WDT_PERIOD], r16
wdt_kept:
        load    r16, [FUSES + 1]
        store   [BOD_CTRL], r16
        swapn   r16                     ; fuse byte 1 >> 5
        shr     r16
        andk    r16, 0x07
        store   [BOD_LEVEL], r16
second_reset:
        loadk   r16, 0x07
        store   [RESET_CTRL], r16
stop:
        rjump   stop

; --- Chip erase ----------------------------------------------------------------------------------
chip_erase:
        loadk   r16, 0x04
.mark
        store   [BOD_CTRL], r16
        load    r16, [SYS_CFG_INFO + 4]
.endmark
        skipset r16, 2
        rjump   erase_failed
        loadk   r20, 0x03               ; A: control value of the erased checks
.mark
        loadk   r21, 0x43               ; B: control value of the cleared check
.endmark
        load    r16, [LOCK_BYTE]
        cmpk    r16, UNLOCKED
        brclr   Z, erase_checks
        load    r16, [SYS_CFG_REG5]
        skipset r16, 0
        rjump   erase_checks
        loadk   r20, 0x01
        loadk   r21, 0x41
erase_checks:
.mark
        copy    r22, r20
        loadk   r23, 0xFF
        rcall   erase_check
.endmark
        brclr   Z, erase_failed
        copy    r22, r21
.mark
        loadk   r23, 0x00
        rcall   erase_check
.endmark
        brclr   Z, erase_failed
        copy    r22, r20
.mark
        loadk   r23, 0xFF
        rcall   erase_check
.endmark
        brclr   Z, erase_failed
        ; Clear the SRAM (the stack included: no call is open from here on).
        loadk   r26, lo(SRAM_FIRST)
        loadk   r27, hi(SRAM_FIRST)
        loadk   r24, lo(SRAM_END)
        loadk   r25, hi(SRAM_END)
erase_clear:
        store   [X+], r2
        cmp     r26, r24
        cmpc    r27, r25
        brclr   Z, erase_clear
        ; Leave the part unlocked and take the lock and final settings.
        loadk   r16, UNLOCKED
        store   [NVM_DATA_LO], r16
        loadk   r16, lo(LOCK_BYTE)
        store   [NVM_ADDR_LO], r16
        loadk   r16, hi(LOCK_BYTE)
        store   [NVM_ADDR_HI], r16
        loadk   r16, 0x07
        store   [NVM_CMD], r16
        load    r16, [0x4000]           ; a program-memory read waits for the write to end
        rjump   lock_final
erase_failed:
        loadk   r16, 0x20
        store   [SYS_CFG_REG0], r16
stop_erase:
        rjump   stop_erase

; One erase check: control value r22, expected byte r23. Answers Z set when the probe byte of
; program memory and the address sequencer's status both say the erase went as expected.
erase_check:
        store   [NVM_REG_C], r22
.mark
        loadk   r16, 0x10
        store   [NVM_CMD], r16
        load    r16, [ERASE_PROBE]
        cmp     r16, r23
.endmark
        brclr   Z, erase_check_end
        store   [NVM_ADDR_LO], r2
.mark
        store   [NVM_ADDR_HI], r2
        loadk   r16, 0x09
        store   [NVMSEQ_MODE], r16
        copy    r16, r23
        andk    r16, 0x03
        store   [NVMSEQ_DATA], r16
        loadk   r16, 0x01
        store   [NVMSEQ_CMD], r16
.endmark
erase_check_wait:
        load    r16, [NVMSEQ_STATUS]
        skipclr r16, 3
        rjump   erase_check_wait
        cmpk    r16, 0x07
erase_check_end:
        return

; --- User-row write ------------------------------------------------------------------------------
user_row_write:
        loadk   r16, 0x40
        store   [SYS_CFG_REG0], r16
        loadk   r16, 0x04
        store   [NVM_CMD], r16
user_row_wait:
        load    r16, [SYS_CFG_REG0]
        skipset r16, 2
        rjump   user_row_wait
        loadk   r26, lo(SRAM_FIRST)
        loadk   r27, hi(SRAM_FIRST)
        loadk   r30, lo(USER_ROW)
        loadk   r31, hi(USER_ROW)
        loadk   r17, USER_ROW_BYTES
user_row_copy:
        load    r16, [X+]
        store   [Z+], r16
        dec     r17
        brclr   Z, user_row_copy
        loadk   r16, 0x03
        store   [NVM_CMD], r16
        load    r16, [EEPROM]           ; an EEPROM read waits for the row write to end
        store   [SYS_CFG_REG0], r15     ; G
stop_user_row:
        rjump   stop_user_row
