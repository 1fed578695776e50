// Reset controller: the reset-request latch and the internal reset that follows it, the two
// start-up delay counters that must run out before a reset ends, the reset flags of data 0x54
// that power-on and the CPU's writes act on, and the wake-up request that ends a sleep state.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }
template <typename T>
inline void put_bit(T& v, unsigned k, unsigned b) {
  v = static_cast<T>((v & ~(T{1} << k)) | (T(b & 1u) << k));
}

// The stage clocks of a ripple counter: byte k of the clock bytes is the complement of bit k of the
// count, bits 0..7 in `lo`, bits 8..15 in `hi`. Four bits at a time are spread to the low bits of
// four bytes by one multiply (the four shifted copies lie 7 bits apart and do not overlap); the
// compiler merges the callers' byte stores of each word into one.
struct StageClockBytes {
  uint64_t lo, hi;
};
inline uint64_t spread4(unsigned n) { return ((n & 0xFu) * 0x00204081u) & 0x01010101u; }
inline StageClockBytes stage_clock_bytes(unsigned count) {
  const unsigned v = ~count;
  return {spread4(v) | spread4(v >> 4) << 32, spread4(v >> 8) | spread4(v >> 12) << 32};
}

// Delay-A tap by bits 2..0 of the delay select.
constexpr uint8_t kDelayATap[8] = {2, 4, 1, 3, 7, 8, 7, 8};
// Delay-B taps: the short wake-up delay, and the two start-up delays selected by bit 3.
constexpr unsigned kDelayBWakeTap = 3, kDelayBShortTap = 9, kDelayBLongTap = 13;

}  // namespace

// Level logic of the reset controller (behind its marks: reset_control_marked).
void Vsim_top::reset_control() {
  model_state0 = sys_reset;
  rst_req_por = bit(rst_req, 0);

  // Reset-request latch: any source sets it; it clears once the chip is in reset and both delays
  // have run out. Setting wins.
  reset_release = static_cast<uint8_t>(sys_reset & start_tap_q);
  if (reset_req_any)
    reset_req_latch = 1;
  else if (reset_release)
    reset_req_latch = 0;

  reset_delay_req = static_cast<uint8_t>(nvm_reset_req | reset_req_latch);
  reset_delay_en = static_cast<uint8_t>(!(reset_req_any || nvm_q18) && (!nvm_started || sys_reset));
  reset_delay_a_clr = static_cast<uint8_t>(~reset_delay_en & 1u);
  reset_delay_b_reset = static_cast<uint8_t>(!(reset_delay_en && reset_delay_req));

  // Delay B: bit 0 runs on the slow clock, bit k on the fall of bit k - 1 (its stage clocks are left
  // as they are while the count stands as they were formed from).
  reset_delay_b = static_cast<uint16_t>((reset_delay_b & 1u) | (reset_delay_b_ff & 0x3FFEu));
  if (!stageClocksStand(m_stageClockMemo.delay_b, reset_delay_b)) {
    const StageClockBytes b_clk = stage_clock_bytes(reset_delay_b);
    for (unsigned k = 0; k < 8; ++k) reset_delay_b_clk[k] = static_cast<uint8_t>(b_clk.lo >> (8 * k));
    for (unsigned k = 8; k < 13; ++k) reset_delay_b_clk[k] = static_cast<uint8_t>(b_clk.hi >> (8 * (k - 8)));
    stageClocksFormed();
  }

  // Reset flags: power-on sets flag 0 and clears the others; a CPU write of 0 clears a flag outside
  // reset.
  const uint8_t por = nvm_reset;
  if (por)
    reset_flag_b0 = 1;
  else if (bit(reset_flag_clr, 0) && !sys_reset)
    reset_flag_b0 = 0;
  reset_flag_clr1 = static_cast<uint8_t>((bit(reset_flag_clr, 1) & ~sys_reset & 1u) | por);
  reset_flag_clr2 = static_cast<uint8_t>((bit(reset_flag_clr, 2) & ~sys_reset & 1u) | por);
  reset_flag_clr3 = static_cast<uint8_t>((bit(reset_flag_clr, 3) & ~sys_reset & 1u) | por);
  reset_flag_clr4 = static_cast<uint8_t>((bit(reset_flag_clr, 4) & ~sys_reset & 1u) | por);
  if (moncom_reset_req)
    reset_flag_b4 = 1;
  else if (reset_flag_clr4)
    reset_flag_b4 = 0;

  sleep_release = static_cast<uint8_t>(!nvm_started || reset_req_latch);
  pc_async_load = static_cast<uint8_t>(~pc_load_hold & 1u);
  clk_presc_rst = static_cast<uint8_t>((~xosc_fail_status & xosc_fail_flag & 1u) | por);

  // Wake-up: the interrupt requests that may end a sleep.
  unsigned serial = 0;
  for (unsigned k = 0; k < kConfig.usart_ports; ++k)
    serial |= usart[k].rxc_irq | (bit(usart[k].start_detect, 7) & bit(usart[k].start_detect, 6));
  wake_irq_any = static_cast<uint8_t>(
      tim2_irq_a | tim2_irq_b | tim2_irq_ovf | serial | i2c[0].irq | i2c[1].irq | wdt_irq_req |
      (ext_irq_req != 0) | ((wdt_toggle ^ (wdt_echo_sync >> 1)) & wdt_int_en) | (ptc_irq_req != 0) |
      (~bit(tim2_req_seen, 1) & 1u));
  wake_req = static_cast<uint8_t>((!tc_wake_block_a && !tc_wake_block_b && irq_global_en &&
                                   !irq_vec_change_block && wake_irq_any) ||
                                  moncom_wake_req);
  wake_req_light = static_cast<uint8_t>(wake_req | sleep_idle_wake);
  const uint8_t deep = static_cast<uint8_t>(nvm_dec18 | nvm_dec19 | nvm_dec20 | nvm_dec21);
  wake_event = static_cast<uint8_t>((deep & wake_req) | (wake_req_light & (nvm_dec16 | nvm_dec17)));
  // The page-write decodes restart with every reset request and every wake-up.
  nvm_dec_reset = static_cast<uint8_t>(reset_req_latch | wake_event);
  sleep_tim2_sync_run = static_cast<uint8_t>(~reset_delay_en & (nvm_dec19 | nvm_dec21) & tim2_sync_run & 1u);
}

// Delay A counts falling main-clock edges once delay B has run out: the one net of the reset
// controller that follows the main clock, formed in every pass.
void Vsim_top::reset_delay_a_clock() {
  reset_delay_a_clk = static_cast<uint8_t>(!((reset_delay_req && !start_done) || clk_main));
}

// The reset controller behind its marks (schedule_members.inc, kResetControlMarks): its level logic
// reads registers that stand for thousands of cycles, which their steps mark when they store a
// different value (the sleep controller's decodes, the start-up delays' outputs, the watchdog's
// handshake, the wake-up sources' flags, the reset), and values formed in every pass or counted by
// delay B, which the call compares itself (resetControlInputs, as its last run left them). While
// both stand, a run would store what the last run stored: it is left out.
void Vsim_top::reset_control_marked() {
  markedCall<MarkedTaken::kAsLeft>(
      m_marked.reset_control, kResetControlMarks, [&] { return resetControlInputs(); },
      [&](bool checking) {
        // The checking mode forms delay B's stage clocks whole: their memo makes no check inside this one.
        if (VL_UNLIKELY(checking)) m_stageClockMemo.delay_b.ran = false;
        reset_control();
      },
      [&] {
        advance(kMarkPowerInputs);        // the power sequencer reads its flags and clears
        advance(kMarkClockSelectInputs);  // the select nets read its sleep request
        return true;
      });
}

// Delay B done: at once, or when its tap is reached (the short tap while a wake-up delay is
// requested).
void Vsim_top::start_done_update() {
  start_done_d = static_cast<uint8_t>(!reset_delay_b_reset && start_done);
  if (reset_delay_b_reset) {
    start_done = 0;
    return;
  }
  uint8_t tap;
  if (nvm_reset_req)
    tap = bit(reset_delay_b, kDelayBWakeTap);
  else if (!bit(reset_delay_sel, 4))
    tap = 1;
  else
    tap = bit(reset_delay_b, bit(reset_delay_sel, 3) ? kDelayBLongTap : kDelayBShortTap);
  if (tap) start_done = 1;
}

// Delay A tap, taken on the falling main clock; its register on the rising one.
void Vsim_top::start_delay_tap() {
  start_tap = static_cast<uint8_t>(!reset_delay_a_clr && bit(reset_delay_a, kDelayATap[reset_delay_sel & 7u]));
}

void Vsim_top::start_delay_output() { start_tap_q = static_cast<uint8_t>(!reset_delay_a_clr && start_tap); }

// Delay counters: each stage toggles on its clock and is held at 0 while its clear is high.
void Vsim_top::reset_delay_a_bit(unsigned k) {
  const uint8_t next = reset_delay_a_clr ? 0 : static_cast<uint8_t>(~bit(reset_delay_a_ff, k) & 1u);
  put_bit(reset_delay_a_ff, k, next);
  if (k == 0) put_bit(reset_delay_a, 0, next);
}

void Vsim_top::reset_delay_b_bit(unsigned k) {
  const uint8_t next = reset_delay_b_reset ? 0 : static_cast<uint8_t>(~bit(reset_delay_b_ff, k) & 1u);
  put_bit(reset_delay_b_ff, k, next);
  if (k == 0) put_bit(reset_delay_b, 0, next);
}

// Delay counter A as a vector (bit 0 is its own register, the upper bits the stage flip-flops) and
// the stage clocks of its ripple chain: stage k toggles when bit k - 1 falls (left as they are while
// the count stands as they were formed from).
void Vsim_top::reset_delay_views() {
  reset_delay_a = static_cast<uint16_t>((reset_delay_a & 1u) | (reset_delay_a_ff & 0xFFFEu));
  if (stageClocksStand(m_stageClockMemo.delay_a, reset_delay_a)) return;
  const StageClockBytes a_clk = stage_clock_bytes(reset_delay_a);
  for (unsigned k = 0; k < 8; ++k) clk_rstdly[k] = static_cast<uint8_t>(a_clk.lo >> (8 * k));
  for (unsigned k = 8; k < 15; ++k) clk_rstdly[k] = static_cast<uint8_t>(a_clk.hi >> (8 * (k - 8)));
  stageClocksFormed();
}

// Wake-up delay request: a deep sleep state with MCU control bit 6 set.
void Vsim_top::nvm_reset_request() {
  nvm_reset_req = static_cast<uint8_t>((nvm_dec18 | nvm_dec19 | nvm_dec20 | nvm_dec21) & mcu_ctrl_b6);
}

// Internal reset: follows the reset request and the sequencer's hold at the prescaler clock, and
// rises at once with the request latch.
void Vsim_top::sys_reset_update() { sys_reset = static_cast<uint8_t>(~sys_reset_n & 1u); }

}  // namespace kelto_b
