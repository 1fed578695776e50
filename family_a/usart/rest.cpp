// The serial ports in the rest group (rest_gate.cpp): their clocked blocks, their rows of the pass,
// their debug and standby terms, their register selects and their network are left out of a pass
// while all four ports are off and nothing can wake them. What follows the pins whatever the
// enables stays outside the group and runs in every pass, the rest passes too: the pin words, the
// clear nets at the end of the pass and the clock requests' delayed copies (off ports keep these at
// 0); the network, which reads the pin words, runs in a rest pass only where they or its other
// inputs moved (usart_network_if_moved).
#include <cstddef>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/io_decode.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

namespace {

constexpr unsigned kUsartNets = 5, kSofClk = 2;
constexpr unsigned kNetFirst = rest_nets::kUsart.first, kNetEnd = rest_nets::kUsart.end;
static_assert(sizeof(ClockNetSignals::clk_usart) == 4 * kUsartNets && kNetFirst == net_base::clk_usart &&
                  kNetEnd == kNetFirst + 4 * kUsartNets,
              "five nets per port");

// The four ports' blocks, a block of 16 addresses every 32 (the gaps between them count as theirs).
constexpr unsigned kFirstAddr = io_decode::kSlotRanges[blk::usart0].base;
constexpr unsigned kAddrSpan =
    io_decode::kSlotRanges[blk::usart0 + 3].base + io_decode::kSlotRanges[blk::usart0 + 3].size - kFirstAddr;
static_assert(kAddrSpan == 0x70, "the ports' blocks");

// The pin word's offset in the network's copy of the part.
constexpr size_t pin_word_at(unsigned k) {
  return offsetof(UsartSignals, usart) + k * sizeof(Usart) + offsetof(Usart, pin_word);
}

inline uint8_t sof_clock(const Usart& u, uint8_t route_bits) {
  const unsigned p = route_bits == 0 ? u.pin_word & 0xFFu : (u.pin_word >> 8) & 0xFFu;
  return static_cast<uint8_t>(((u.loopback ? p : p >> 2) & 1u) ^ 1u);
}

// The debug and standby terms' mark for the sleep state and halt as they stand (usart_port_terms).
inline uint8_t terms_mark(unsigned sleep, unsigned halted) {
  return static_cast<uint8_t>(0x80u | (sleep & 6u) | (halted != 0));
}

}  // namespace

// At rest: each port off (receiver and transmitter disabled, its clock-request copies 0, its
// main-clock latch shut, no register request), its selects and receive-buffer strobes as an
// unaddressed run forms them, its infrared synchronisers clear (their clear net stores 0 on any
// edge), its start-of-frame clock as its rows would form it, and the network at its fixpoint on both levels of the main clock: its last run changed
// nothing, a run at clock low on the same bytes changed nothing, and neither the part nor the
// network's chip inputs moved since (the part compared whole: this test runs only after a full pass
// that may have moved it).
bool Vsim_top::usart_at_rest() const {
  for (const Usart& u : usart) {
    if ((u.rx_en | u.tx_en | u.clk_req_q | u.clk_req_d | u.clk_en_latch | u.reg_req | u.pin_req_a_sync |
         u.pin_req_b_sync) != 0)
      return false;
    const uint8_t sels = u.sel_rx_lo | u.sel_rx_hi | u.sel_tx_lo | u.sel_tx_hi | u.sel_flags | u.sel_irq_ctrl |
                         u.sel_rxtx_ctrl | u.sel_frame_fmt | u.sel_baud_lo | u.sel_baud_hi | u.sel_baud |
                         u.sel_aux | u.sel_debug | u.sel_event | u.sel_tx_pulse | u.sel_rx_pulse | u.sel_pulse |
                         u.rx_read;
    if (sels != 0 || unsigned{u.rx_store} != ((u.rx_pending && !u.fifo_full) ? 1u : 0u)) return false;
  }
  // Each start-of-frame clock as the receive pin of its pin word gives it (the rows would write the
  // same). A rest pass moves a pin word only where the network then runs on it, and the routed byte
  // it reads lands in the port's pin-input byte: such a run changes something and ends the rest.
  for (unsigned k = 0; k < 4; ++k) {
    const uint8_t route = static_cast<uint8_t>((port_mux_usart_route >> (2 * k)) & 3u);
    if (clk_usart[k * kUsartNets + kSofClk] != sof_clock(usart[k], route)) return false;
  }
  const UsartNetMemo& m = m_usartNet;
  if (!(m.fixed && m.fixed_low) || !(usart_net_inputs() == m.in)) return false;
  const uint8_t* const part = reinterpret_cast<const uint8_t*>(static_cast<const UsartSignals*>(this));
  return std::memcmp(part, m.part, sizeof m.part) == 0;
}

// What can wake the ports from outside within one pass: an edge pending on one of their twenty nets
// (register and main clocks, start-of-frame clock and clear, wake reset), a register clock's latch
// open, an access of their slots, reset bits 7 and 8 (a register request, the clear nets), the
// sleep state or halt moved from what the debug and standby terms took, and the network no longer at
// its fixpoint (the rest pass runs it where a pin word or its inputs moved, usart_network_if_moved). The main clocks need no test: each is the main
// clock through the port's own latch, shut at rest. Each of these is formed in the pass after the
// calls that read it (the latches at the top of the pass, the bus word in the address decode, the
// reset status and the sleep state after the debug and standby terms, the pin words at the end of
// the pass, the clear nets last), so that the pass which follows a change runs in full.
bool Vsim_top::usart_rest_inputs_hold() const {
  if (rest_nets_diff<kNetFirst, kNetEnd>(clk_net_prev, clk_net_prev2) != 0) return false;
  const PeriphSlot s = periph_slot(bus_periph_word, blk::usart0);
  if (m_restWakeDrop != kRestDropUsartAddressed && static_cast<unsigned>(s.addr() - kFirstAddr) < kAddrSpan)
    return false;
  return usart_rest_state_inputs_hold();
}

// The same without the nets and the slots' access: the latches, the resets, the terms' sleep state
// and halt, the network's fixpoint.
bool Vsim_top::usart_rest_state_inputs_hold() const {
  if (!usart_rest_latches_shut()) return false;
  if ((rst_status & 0x180u) != 0 || !usart_rest_halt_holds()) return false;
  return m_usartNet.fixed && m_usartNet.fixed_low;
}

// The debug and standby terms took the sleep state and the halt as they stand (an oscillator-edge
// rest pass tests this again with the halt).
// The register clocks' latches shut (the part of the test an oscillator-edge rest pass may move:
// rest_osc_edge_inputs_hold in rest_gate.cpp).
bool Vsim_top::usart_rest_latches_shut() const {
  static_assert(offsetof(ClockGatingSignals, clk_usart3_reg_en) == offsetof(ClockGatingSignals, clk_usart0_reg_en) + 3,
                "the ports' register-clock latches lie together");
  uint32_t latches;
  std::memcpy(&latches, &clk_usart0_reg_en, 4);
  return (latches & 0x01010101u) == 0;
}

bool Vsim_top::usart_rest_halt_holds() const {
  return usart_terms_mark == terms_mark(sleepctrl_out_b, ocd_cpu_halted);
}

// In a rest pass no call of the ports runs but this one, the pin words' and the clock gating's
// register requests (0 at rest): the part stands as the network's last run left it but for the pin
// words. So the network runs only where a pin word or one of its chip inputs moved from what that
// run took; the main clock's level is not tested, the network being at its fixpoint on both.
void Vsim_top::usart_network_if_moved() {
  const UsartNetMemo& m = m_usartNet;
  bool same = usart_net_inputs() == m.in;
  for (unsigned k = 0; k < 4 && same; ++k) {
    uint16_t took;
    std::memcpy(&took, m.part + pin_word_at(k), sizeof took);
    same = took == usart[k].pin_word;
  }
  if (!same) usart_combinational_if_due();
}

}  // namespace kelto_a
