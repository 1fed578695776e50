// Cycles of one instruction per instruction class of the family B core, as the core's phase
// sequencer takes them. Each row is a program fragment whose first instruction (at label `go`) is
// the one measured; a skip row also names the instruction skipped. Read by the core test on the rig
// and by the program test through the plug-in, so that the two hold the same table.
#pragma once

namespace kelto_b_cycles {

struct ClassCycles {
  const char* source;
  unsigned cycles;
};

// Before the measured instruction the status register is clear (so `brset Z` falls through and
// `brclr Z` branches), r16 = 0x21, r17 = 0x03 (a skip on r16 against itself skips, against r17 does
// not), X = 0x110, Y = 0x120 (loads and stores reach SRAM) and Z holds a word address inside the
// program (indirect jumps and calls land on code).
inline constexpr ClassCycles kClassCycles[] = {
    // 1 cycle
    {"go: add r16, r17", 1},
    {"go: subk r16, 1", 1},
    {"go: and r16, r17", 1},
    {"go: loadk r20, 5", 1},
    {"go: copy r0, r1", 1},
    {"go: copyw r0, r2", 1},
    {"go: not r16", 1},
    {"go: shr r16", 1},
    {"go: swapn r16", 1},
    {"go: inc r16", 1},
    {"go: cmp r16, r17", 1},
    {"go: sset C", 1},
    {"go: sclr I", 1},
    {"go: bit2t r16, 0", 1},
    {"go: t2bit r16, 0", 1},
    {"go: ioread r16, 0x05", 1},
    {"go: iowrite 0x05, r16", 1},
    {"go: sleep", 1},
    {"go: wdreset", 1},
    {"go: break", 1},
    {"go: nop", 1},
    {"go: brset Z, go", 1},
    {"go: skipeq r16, r17\n nop", 1},
    {"go: skipset r16, 1\n nop", 1},
    {"go: skipioset 0x05, 0\n nop", 1},
    // 2 cycles
    {"go: addw r24, 3", 2},
    {"go: subw r24, 3", 2},
    {"go: mulu r16, r17", 2},
    {"go: muls r16, r17", 2},
    {"go: mulsu r16, r17", 2},
    {"go: fmulu r16, r17", 2},
    {"go: fmuls r16, r17", 2},
    {"go: fmulsu r16, r17", 2},
    {"go: ioset 0x05, 3", 2},
    {"go: ioclr 0x05, 3", 2},
    {"go: load r0, [X]", 2},
    {"go: load r0, [X+]", 2},
    {"go: load r0, [-X]", 2},
    {"go: load r0, [Y]", 2},
    {"go: load r0, [Y+1]", 2},
    {"go: load r0, [Z+]", 2},
    {"go: load r0, [Z+5]", 2},
    {"go: store [X+], r16", 2},
    {"go: store [-Y], r16", 2},
    {"go: store [Y+1], r16", 2},
    {"go: store [Z], r16", 2},
    {"go: load r2, [0x0120]", 2},
    {"go: store [0x0120], r16", 2},
    {"go: push r16", 2},
    {"go: pop r2", 2},
    {"go: rjump go", 2},
    {"go: jumpz", 2},
    {"go: brclr Z, go", 2},
    {"go: skipeq r16, r16\n nop", 2},
    {"go: skipclr r16, 1\n nop", 2},
    {"go: skipioclr 0x05, 0\n nop", 2},
    // 3 cycles
    {"go: loadp", 3},
    {"go: loadp r2, [Z]", 3},
    {"go: loadp r2, [Z+]", 3},
    {"go: rcall go", 3},
    {"go: callz", 3},
    {"go: jump go", 3},
    {"go: skipeq r16, r16\n load r2, [0x0120]", 3},
    {"go: skipclr r16, 1\n call go", 3},
    // 4 cycles
    {"go: call go", 4},
};

// A return and a return from interrupt each take 4 cycles.
inline constexpr unsigned kReturnCycles = 4;

}  // namespace kelto_b_cycles
