// Test seams of the oscillator-edge evaluation that ride on the model's memo-key seam
// (m_memoKeyDrop) with values past its named entries, so that adding one changes no shared header.
#pragma once

#include <cstdint>

namespace kelto_a::osc_seams {

// A fallback puts the kept runs back but leaves the nets' three copies as the edge pass left them
// (they are rebuilt from the nets otherwise).
inline constexpr uint8_t kDropNetCopiesPutBack = 200;
// The clock divider's key leaves out the count.
inline constexpr uint8_t kDropDividerCount = 201;
// The oscillator requests' key leaves out the module request word.
inline constexpr uint8_t kDropOscRequestWord = 202;

// The stand test of the oscillator-edge pass's entries (osc_edge_stands.h) leaves the oscillator
// nets out (an entry runs only where a field it reads or writes moved), or the fields (only where a
// net moved or shows an edge).
inline constexpr uint8_t kStandsDropNets = 203;
inline constexpr uint8_t kStandsDropFields = 204;

// The stand test of an evaluation's first pass tests nothing (as if no entry before any other wrote
// what it reads or writes).
inline constexpr uint8_t kStandsFirstPassEmpty = 236;

// Any of the seams above that the list's seam instance takes (eval_osc_pass<true, ...>).
inline constexpr bool stands_seam(uint8_t drop) {
  return drop == kStandsDropNets || drop == kStandsDropFields || drop == kStandsFirstPassEmpty;
}
// The oscillator-edge list's entry m_oscDropEntry runs where it would, but its run is not marked
// (OscEdgeState::ran): the tests after a pass and the settle test leave out what it alone may write.
inline constexpr uint8_t kRanMarkDropped = 219;

// The timers' own rest bit is kept after a pass where they rested, without their wake test
// (Vsim_top::kTimersBitKeptSeam).
inline constexpr uint8_t kTimersBitKept = 230;
// The rest gate's one test after a rest pass for the group and the members with their own bits
// (Vsim_top::rest_all_hold_after_rest_pass) leaves the waveform timer's block out of its addresses.
inline constexpr uint8_t kRestAllWithoutTimerBlock = 228;

// Port D's pin clocks take their short form (the enables as the last run stored them) even after
// its registers or the request sources changed.
inline constexpr uint8_t kPortdClocksOnStaleEnables = 205;

// The clock gating's side outputs, as the oscillator-edge pass calls them, test their edge word
// without the clock-source bits (as if those were inputs no such edge moves).
inline constexpr uint8_t kSideEdgeWithoutClocks = 210;

// The forms of the clock fan-out and the clock divider that the oscillator-edge pass calls test
// their edge parts without the oscillators' terms (the gated oscillator clocks, oscillator 1's
// prescaler and phase pair, the divider's count and source), as if no such edge moved them.
inline constexpr uint8_t kEdgeFormsWithoutOscTerms = 244;

// The writers of the pins' nets leave out their mark (m_pinNetMoves), so the edge tests over those
// nets see only the moves the evaluation's start marks.
inline constexpr uint8_t kPinNetWritesUnmarked = 214;

// The test after each pass of an oscillator-edge evaluation leaves the compared signals out (only
// the nets outside the oscillator's make it fall back).
inline constexpr uint8_t kComparedSignalsLeftOut = 220;
// The same tests (and the one before each left-out group) leave out the pins' terms of the memo
// sites (the SPI pin side's pin-control bits, the custom logic's pin values) alone.
inline constexpr uint8_t kPinTermsLeftOut = 232;
// The same test leaves out the compared bytes that the settle test of an evaluation's first pass
// leaves to it (the bytes of the settle list it has just found standing), so neither test reads them.
inline constexpr uint8_t kSettleComparedLeftOut = 217;
// A fallback puts the kept pieces back but for the clock nets, which stay as the edge pass left them.
inline constexpr uint8_t kPutBackWithoutNets = 221;
// A fallback of the oscillator-edge evaluation takes every net from the newer copy, without the
// kept words that hold an oscillator net (as if the oscillator's nets stood there as it found them).
inline constexpr uint8_t kPutBackNetsFromCopyAlone = 216;
// A fallback of the oscillator-edge evaluation after its first pass takes the words that hold an
// oscillator net from the kept buffer, which holds them only from a second working pass on (before
// that, those of an earlier evaluation), instead of from the older copy.
inline constexpr uint8_t kPutBackNetWordsFromBuffer = 218;
// The main-clock edge's first pass leaves out the entry m_oscDropEntry of its list (the
// oscillator-edge list keeps all of its entries).
inline constexpr uint8_t kMainPassDropEntry = 207;
// A main-clock edge's list pass that is put back leaves the pieces only its list writes as the pass
// left them.
inline constexpr uint8_t kMainPutBackWithoutOwnPieces = 208;
// The falling main-clock edge's second pass leaves out the entry m_oscDropEntry of its list.
inline constexpr uint8_t kFallPassDropEntry = 209;
// The change test after an oscillator-edge pass leaves out the word of the nets that holds
// oscillator 0's net (neither compared nor copied).
inline constexpr uint8_t kChangeTestWithoutOsc0 = 222;

// The end copies of an oscillator-edge pass (the oscillator's nets alone) leave out oscillator 0's
// net.
inline constexpr uint8_t kOscEndCopiesWithoutOsc0 = 235;

// The end copies leave out the mark of a rise of the pin synchronisers' clear or of rst_sys, so the
// stage rows see those rises only where a pin net's mark lets them test.
inline constexpr uint8_t kPinClearsRoseUnmarked = 215;

// The store helpers of the ports' request sources, drive terms and minor terms store a change without
// clearing the ports' rest bit (Vsim_top::kPortsRestStoresUnmarkedSeam).
inline constexpr uint8_t kPortsRestStoresUnmarked = 212;
// A full pass that leaves the ports at rest sets the drives' bit whatever the clock output, so the
// drives no longer compare the clock offered to A7 (Vsim_top::kPortsRestDrivesWithClockOutSeam).
inline constexpr uint8_t kPortsRestDrivesWithClockOut = 239;
// The registers' quiet test sets the ports' events bit whatever its walk of the events against the
// flags finds, so a pin event that no flag holds yet no longer wakes the registers' step
// (Vsim_top::kPortsEventsBitUnwalkedSeam).
inline constexpr uint8_t kPortsEventsBitUnwalked = 254;

// The writers of the port multiplexer's minor terms' inputs leave the terms' bit of ports_idle_mark
// set (Vsim_top::kPortsMinorUnmarkedSeam).
inline constexpr uint8_t kPortsMinorUnmarked = 240;
// Port D's output candidates are left out on drive group 0's bit alone, as if formed since the host's
// last write (Vsim_top::kPortdCandOnDriveBitSeam).
inline constexpr uint8_t kPortdCandOnDriveBit = 241;
// The registers' step leaves the register blocks' read responses' mark (bit 0 of ports_resp_addr)
// standing when it moves a register (Vsim_top::kPortsRespUnmarkedSeam).
inline constexpr uint8_t kPortsRespUnmarked = 242;
// The port multiplexer's register decode is left out on its selects alone, whatever address the I/O
// bus carries (port_mux/idle.h).
inline constexpr uint8_t kPortMuxDecodeOnSelects = 243;
// Port D's stage row is left out on its stand mark without comparing the pins' levels with the first
// synchroniser flops (ports/stage_mark.h).
inline constexpr uint8_t kPortdStagesLevelsUnread = 246;
// The SPI's pin routes are left out while the SPI is off, whatever their pin sets and the sets' bits
// of the pin functions hold (the outputs left out of the routes' test, port_mux/pass.cpp).
inline constexpr uint8_t kSpiRoutesOnEnableAlone = 249;
// A port's sense clocks are taken as shut while its enables are off, whatever their clock-enable
// latches hold (the latches left out of the follow's test).
inline constexpr uint8_t kSenseShutWithoutLatches = 234;
// The pin vector's take is left out where port D's field of the vector holds its input-register
// bits, whatever the pin nets' marks say of the other ports' sense clocks (port_mux/pass.cpp).
inline constexpr uint8_t kPinVectorOnPortDAlone = 238;

// The crossbar's change key leaves out the CPU's data-access word (Vsim_top::dbusif_crossbar_inputs).
inline constexpr uint8_t kCrossbarKeyWithoutDataWord = 245;
// The CPU's R operand wires' change key leaves out the execution phase (Vsim_top::cpu_operand_r_inputs).
inline constexpr uint8_t kOperandKeyWithoutPhase = 247;
// The NVM controller's register block takes its rest form (every register holds) without testing
// the data register's load of a register read (nvmctrl/registers.cpp, registers_hold).
inline constexpr uint8_t kNvmRegistersRestWithoutRegisterLoad = 229;
// The data bus's response side's change key leaves out the SRAM banks' read bus
// (Vsim_top::dbusif_responses_inputs).
inline constexpr uint8_t kResponseKeyWithoutSramData = 206;

// The clock fan-out takes its main-clock run (the gated copies alone) also where the oscillators'
// terms of its key moved (the gated oscillator clocks, oscillator 1's prescaler and phase pair), so
// the clock sources and the phase clocks keep what an earlier run wrote.
inline constexpr uint8_t kFanoutRestOnOscTerms = 248;

// The clock network's oscillator-edge forms (osc_edge_forms.h) take oscillator 0's nets as outside
// the oscillator's too: its chains and start-up gate, the source switch's source 0 and reset
// synchroniser a miss its edges.
inline constexpr uint8_t kNetFormsWithoutOsc0 = 225;
// The clock network's first-pass forms on the oscillator-edge list (the oscillator nets, the stage
// clocks, the side outputs, the fan-out, the clock divider) take their first-pass path in every pass.
inline constexpr uint8_t kFirstFormsInEveryPass = 224;
// The oscillator nets' first-pass form leaves oscillator 1's gated clock as it stands.
inline constexpr uint8_t kOscNetsFirstWithoutOsc1 = 226;
// The prescaler's count step (clkctrl_prescaler, where no reset, load or new code is under way)
// leaves the divided clock as it stands where the count wraps.
inline constexpr uint8_t kPrescCountWithoutClockToggle = 227;

// The main clock's rising edge leaves out its confirming pass on the nets' test alone: the full
// settle list's fields are taken as standing after the working pass without their compare.
inline constexpr uint8_t kRiseSettleUncompared = 233;
// The CPU's register slot takes its single-cycle word from the path's slot words as they stand (the
// path forms them later in the pass), read through the store's bytes so that the step sets do not
// see it: a read the full settle list misses (Vsim_top::cpu_register_slot_wires).
inline constexpr uint8_t kRegisterSlotFromPathWords = 231;
// The main clock's rising edge takes the counter's part of the full settle list (what the list adds
// where the counter alone of the members with their own rest bit runs) also where the serial ports
// or the timers run: their entries go uncompared.
inline constexpr uint8_t kCounterPartBesideOthers = 252;

// The model's ticks (access/tick.cpp) keep the inputs' due times over a change of the enables or the
// half-period select (after an evaluation, and from one call to the next; a toggle still takes the
// toggled inputs' times).
inline constexpr uint8_t kTickDueKeptOverEnables = 211;
// The model's ticks take an input's due time one double late after it toggles.
inline constexpr uint8_t kTickDueOneDoubleLate = 213;

}  // namespace kelto_a::osc_seams
