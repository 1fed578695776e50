// Oscillator registers of the clock controller on the main clock (0x0070 to 0x007C, asynchronous
// reset by the system reset), the status synchronisers of the oscillators, and the main-clock side of
// the prescaler handshake.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

constexpr uint8_t kCalReset = 0x40, kOsc72Reset = 3;
// Oscillator-lock enable bits: bit 0 guards 0x0071 and 0x0072, bit 2 guards 0x007C.
constexpr unsigned kLockOsc0 = 0, kLockOsc7c = 2;
// Mode of oscillator 3: off, external clock, crystal.
constexpr uint8_t kOsc3Off = 0, kOsc3External = 1, kOsc3Crystal = 2;

}  // namespace

void Vsim_top::clkctrl_osc_registers() {
  if (rst_sys) {
    clkctrl_osc70_b1 = clkctrl_osc71_b7 = clkctrl_osc72_lock = clkctrl_osc74_b1 = 0;
    clkctrl_osc78_b1 = clkctrl_osc7c_b0 = clkctrl_osc7c_b1 = clkctrl_osc7c_b2 = 0;
    clkctrl_osc7c_f54 = clkctrl_osc7c_mode = 0;
    clkctrl_osc71_cal = kCalReset;
    clkctrl_osc72_f30 = kOsc72Reset;
    clkctrl_osc71_wr = clkctrl_osc71_wr_q = 0;
    clkctrl_sync0_q = clkctrl_sync2_q = clkctrl_sync4_q = 0;
    clkctrl_sync_word &= static_cast<uint8_t>(~0x15u);
    clkctrl_sw_req_toggle_next = 0;
    clkctrl_sw_ack_meta = clkctrl_sw_ack_sync = 0;
    return;
  }
  const uint8_t rst7 = bit(rst_status, 7);
  const bool locked0 = clkctrl_lock && bit(clkctrl_osc_lock_en, kLockOsc0);
  const bool locked7c = clkctrl_lock && bit(clkctrl_osc_lock_en, kLockOsc7c);
  const PeriphSlot s70 = periph_slot(bus_periph_word, blk::osc70);
  const PeriphSlot s74 = periph_slot(bus_periph_word, blk::osc74);
  const PeriphSlot s78 = periph_slot(bus_periph_word, blk::osc78);
  const PeriphSlot s7c = periph_slot(bus_periph_word, blk::osc7c);
  const uint8_t d = s70.data();
  const bool open = !rst7 && !clkctrl_osc72_lock;  // 0x0071 and 0x0072 before the lock bit is set
  const bool debug = s70.code() == 2;

  // Next values, all from the values before the edge.
  uint8_t b70 = clkctrl_osc70_b1, cal = clkctrl_osc71_cal, b71 = clkctrl_osc71_b7;
  uint8_t f72 = clkctrl_osc72_f30, lock72 = clkctrl_osc72_lock;
  const bool w71 = s70.write_to(0x0071) && open && (debug || ((s70.q2() || s70.q6()) && !locked0));
  if (s70.write_to(0x0070) && s70.q2() && !rst7) b70 = bit(d, 1);
  if (w71 && !clkctrl_osc71_wr && !clkctrl_osc71_wr_q) cal = d & 0x7Fu;
  if (s70.write_to(0x0071) && s70.q6() && open && (debug || !locked0)) b71 = bit(d, 7);
  if (s70.write_to(0x0072) && open && (debug || (s70.q2() && !locked0))) f72 = d & 0xFu;
  if (s70.write_to(0x0072) && s70.q6() && !rst7 && bit(d, 7)) lock72 = 1;

  uint8_t b74 = clkctrl_osc74_b1, b78 = clkctrl_osc78_b1;
  if (s74.write_to(0x0074) && s74.q6()) b74 = bit(s74.data(), 1);
  if (s78.write_to(0x0078) && s78.q2()) b78 = bit(s78.data(), 1);

  uint8_t c0 = clkctrl_osc7c_b0, c1 = clkctrl_osc7c_b1, c2 = clkctrl_osc7c_b2, f54 = clkctrl_osc7c_f54;
  if (s7c.write_to(0x007C) && (s7c.code() == 2 || (s7c.q2() && !locked7c))) {
    const uint8_t d7c = s7c.data();
    c0 = bit(d7c, 0);
    c1 = bit(d7c, 1);
    // Source and start-up time change only while the oscillator is off.
    if (!clkctrl_osc7c_b0) {
      c2 = bit(d7c, 2);
      f54 = (d7c >> 4) & 3u;
    }
  }

  // Commit.
  clkctrl_osc71_wr_q = clkctrl_osc71_wr;
  clkctrl_osc71_wr = w71;
  clkctrl_osc70_b1 = b70;
  clkctrl_osc71_cal = cal;
  clkctrl_osc71_b7 = b71;
  clkctrl_osc72_f30 = f72;
  clkctrl_osc72_lock = lock72;
  clkctrl_osc74_b1 = b74;
  clkctrl_osc78_b1 = b78;
  clkctrl_osc7c_b0 = c0;
  clkctrl_osc7c_b1 = c1;
  clkctrl_osc7c_b2 = c2;
  clkctrl_osc7c_f54 = f54;
  clkctrl_osc7c_mode = !c0 ? kOsc3Off : c2 ? kOsc3External : kOsc3Crystal;

  // Oscillator status synchronisers (ready flags of oscillators 0, 2 and 4).
  const uint8_t word = static_cast<uint8_t>(clkctrl_sync0_q | clkctrl_sync2_q << 2 | clkctrl_sync4_q << 4);
  clkctrl_sync_word = static_cast<uint8_t>((clkctrl_sync_word & 0x0Au) | word);
  clkctrl_sync0_q = clkctrl_osc_a_ready & 1u;
  clkctrl_sync2_q = clkctrl_sync2_in & 1u;
  clkctrl_sync4_q = clkctrl_osc_f_sync & 1u;

  // Prescaler handshake: a written prescaler value is handed to the prescaler's domain by a toggle,
  // once the previous one has been taken.
  const uint8_t ack = clkctrl_sw_req_toggle;
  clkctrl_sw_req_toggle_next = (clkctrl_presc_wr && clkctrl_presc_done) ? ack ^ 1u : ack;
  clkctrl_sw_ack_sync = clkctrl_sw_ack_meta;
  clkctrl_sw_ack_meta = clkctrl_presc_t & 1u;
}

}  // namespace kelto_a
