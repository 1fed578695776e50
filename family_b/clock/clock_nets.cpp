// Clock system nets: the source enables and source clocks, the system-clock source multiplexer, the
// divided and switched system clock, the run gate that makes the main clock, every gated module
// clock and the stage clocks of the ripple counters. The clock controller evaluates these first in
// every pass, from the registers as the previous pass left them.
#include <cstddef>

#include "family_b/model/Vsim_top.h"
#include "family_b/model/run_bits.h"
#include "family_b/model/stage_chain_seams.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

// Byte k is bit k of `n`, k = 0..3 (spread4), or the complement of bit k of `count`, k = 0..7
// (complement_bytes): four bits at a time are spread to the low bits of four bytes by one multiply
// (the four shifted copies lie 7 bits apart and do not overlap).
inline uint64_t spread4(unsigned n) { return ((n & 0xFu) * 0x00204081u) & 0x01010101u; }
inline uint64_t complement_bytes(unsigned count) {
  const unsigned v = ~count;
  return spread4(v) | spread4(v >> 4) << 32;
}

constexpr size_t kRunNets = sizeof(ClockControllerNets);
static_assert(sizeof(DirectNets) >= 16 * ((kRunNets + 15) / 16), "the map reads within the direct nets");

}  // namespace

// The stop term of a module clock that a power-reduction bit gates (0 where the build has none).
uint8_t Vsim_top::power_reduction_stop(PowerReductionBit b) const {
  switch (b.reg) {
    case 0: return bit(power_reduce0, b.bit);
    case 1: return bit(power_reduce1, b.bit);
    case 2:
      if constexpr (kConfig.has_power_reduce2) return bit(power_reduce2, b.bit);
      return 0;
    default: return 0;
  }
}

// Source enables and the three source clocks.
void Vsim_top::clock_sources() {
  slow_osc_req = slow_osc_request();
  slow_osc_en = slow_osc_enable(slow_osc_req);
  clk_src_en = static_cast<uint8_t>((clk_src_en & 1u) | slow_osc_en << 1 | osc_req_e << 2);

  const uint8_t run = static_cast<uint8_t>(~nvm_reset & 1u);
  clk_fast = bit(clk_src, 0);
  clk_xosc_mon = static_cast<uint8_t>(bit(clk_src, 1) & slow_osc_en & run);
  clk_lf_gated = static_cast<uint8_t>(bit(clk_src, 2) & osc_req_e & run);
  clk_slow = static_cast<uint8_t>((clk_xosc_mon | ~slow_osc_req) & 1u);
}

// Source multiplexer, system prescaler output, programming override, crystal-failure switch-over
// and the run gate. A selected source that is held, or a select code whose source this model never
// drives, leaves the system clock at a constant level.
void Vsim_top::system_clock() {
  clk_src_ok = static_cast<uint8_t>((nvm_wait_gate | bit(clk_run_sync, 1)) & 1u);
  const uint8_t fast = clk_fast, o = clk_prog_override;
  const uint8_t selected = static_cast<uint8_t>((osc_sel_a & fast) | (osc_sel_e & clk_lf_gated) |
                                                (osc_sel_d & clk_slow) | osc_sel_c);
  clk_sys_src = static_cast<uint8_t>(((osc_sel_b & bit(port[kPortB].pins, 6)) | ~clk_src_ok | (o & fast) |
                                      (~o & selected)) & 1u);

  clk_div_out = clk_prescale_act == 0 ? clk_sys_src : static_cast<uint8_t>(~clk_div_tap & 1u);
  clk_div_gated = static_cast<uint8_t>((clk_div_out | ~clk_div_run) & 1u);
  clk_sys_pre = o ? clk_sys_src : clk_div_gated;
  clk_switch = static_cast<uint8_t>(clk_sys_pre & xosc_fail_flag);
  clk_sys = xosc_fail_flag ? static_cast<uint8_t>(clk_sys_pre & bit(xosc_switch_delay, 3)) : clk_sys_pre;
  clk_main = static_cast<uint8_t>(clk_sys & (nvm_wait_gate | clk_main_run));
}

// Gated module clocks. A stopped clock is held high, so a gate that opens or closes while the main
// clock is high makes no edge.
void Vsim_top::module_clocks() {
  constexpr PowerReductionMap pr = kConfig.power_reduction;
  const uint8_t main = clk_main, halt = test_clk_halt;
  clk_cpu = static_cast<uint8_t>((main | halt | nvm_cpu_hold | ~nvm_q16) & 1u);
  clk_nvm = static_cast<uint8_t>(main | halt | nvm_busy_n);
  clk_sram = nvm_addr_own ? clk_nvm : clk_cpu;
  clk_io = static_cast<uint8_t>(main | halt | clk_req_idle);
  clk_presc = static_cast<uint8_t>((main | halt | ~nvm_hold) & 1u);
  const uint8_t adc_stop = static_cast<uint8_t>(~nvm_q18 & 1u);
  clk_adc = static_cast<uint8_t>(main | halt | adc_stop | power_reduction_stop(pr.adc));
  clk_tim_presc = static_cast<uint8_t>(main | halt | adc_stop | power_reduction_stop(pr.tim2));
  clk_spi0 = static_cast<uint8_t>(main | halt | clk_deep_stop | power_reduction_stop(pr.spi0));
  clk_spi1 = static_cast<uint8_t>(main | halt | clk_deep_stop | power_reduction_stop(pr.spi1));
  clk_moncom = static_cast<uint8_t>(main | clk_deep_stop);
  clk_ptc = static_cast<uint8_t>(main | halt | clk_req_idle | power_reduction_stop(pr.touch));
  clk_ptc_acq = static_cast<uint8_t>((clk_sys & bit(clk_run_sync, 1)) | halt);

  const uint8_t io = clk_io;
  clk_tim0 = static_cast<uint8_t>(io | power_reduction_stop(pr.tim0));
  clk_tim1 = static_cast<uint8_t>(io | power_reduction_stop(pr.tim1));
  clk_tim2 = static_cast<uint8_t>(io | power_reduction_stop(pr.tim2));
  clk_tim3 = static_cast<uint8_t>(io | power_reduction_stop(pr.tim3));
  clk_tim4 = static_cast<uint8_t>(io | power_reduction_stop(pr.tim4));
  clk_twi0 = static_cast<uint8_t>(io | power_reduction_stop(pr.twi0));
  clk_twi1 = static_cast<uint8_t>(io | power_reduction_stop(pr.twi1));
  clk_usart0 = static_cast<uint8_t>(io | power_reduction_stop(pr.usart0));
  clk_usart1 = static_cast<uint8_t>(io | power_reduction_stop(pr.usart1));
  clk_usart0_sfd = static_cast<uint8_t>((clk_sys_src | halt | power_reduction_stop(pr.usart0) |
                                         ~usart[0].start_detect_en) & 1u);
  clk_usart1_sfd = static_cast<uint8_t>((clk_sys_src | halt | power_reduction_stop(pr.usart1) |
                                         ~usart[1].start_detect_en) & 1u);
  if constexpr (kConfig.usart_ports > 2) {
    clk_usart2 = static_cast<uint8_t>(io | power_reduction_stop(pr.usart2));
    clk_usart2_sfd = static_cast<uint8_t>((clk_sys_src | halt | power_reduction_stop(pr.usart2) |
                                           ~usart[2].start_detect_en) & 1u);
  } else {
    clk_usart2 = clk_usart2_sfd = 1;
  }

  clk_moncom_phy = static_cast<uint8_t>((main | reset_hold | ~sys_reset) & 1u);
  clk_test_halt = static_cast<uint8_t>((main | ~test_clk_mode) & 1u);
  clk_sertest = static_cast<uint8_t>(((osc_sel_b ? main : bit(port[kPortB].pins, 6)) | ~sertest_clk_req) & 1u);
  clk_wdt = test_clk_mode ? io : static_cast<uint8_t>(clk_xosc_mon | wdt_clk_stopped);
  clk_wdt_count = static_cast<uint8_t>(~(clk_wdt ^ sertest_req_e) & 1u);
}

// Stage clocks of the ripple counters: stage 0 runs on its source clock, stage k on the fall of
// stage k - 1. The 9-bit prescaler counter has no clock in this design, so its stage nets rest.
// The bytes are formed a word at a time and stored byte by byte, which the compiler merges into word
// stores. The stages above 0 follow the counts alone: while the three counts stand as they were when
// those bytes were formed, only the source clocks are stored.
void Vsim_top::ripple_stage_clocks() {
  // Each count in whole fields of its own (8, 8 and 16 bits), so no two stores pack alike.
  const uint32_t counts = static_cast<uint32_t>(clk_div_count) | static_cast<uint32_t>(fast_div_count) << 8 |
                          static_cast<uint32_t>(wdt_presc_count) << 16;
  src_div_stage[0] = clk_sys_src;
  fast_div_stage[0] = clk_fast;
  wdt_presc_stage[0] = clk_wdt_count;
  if (stageClocksStand(m_stageClockMemo.clock, counts)) return;
  const uint64_t src = complement_bytes(clk_div_count) << 8 | clk_sys_src;
  for (unsigned k = 0; k < 8; ++k) src_div_stage[k] = static_cast<uint8_t>(src >> (8 * k));
  const uint64_t fast = spread4(~fast_div_count) << 8 | clk_fast;
  for (unsigned k = 0; k < 3; ++k) fast_div_stage[k] = static_cast<uint8_t>(fast >> (8 * k));
  const uint64_t wdt_lo = complement_bytes(wdt_presc_count) << 8 | clk_wdt_count;
  const uint64_t wdt_hi = spread4(~(wdt_presc_count >> 7));
  for (unsigned k = 0; k < 8; ++k) wdt_presc_stage[k] = static_cast<uint8_t>(wdt_lo >> (8 * k));
  for (unsigned k = 8; k < 12; ++k) wdt_presc_stage[k] = static_cast<uint8_t>(wdt_hi >> (8 * (k - 8)));
  stageClocksFormed();
}

// The clock controller behind its marks (schedule_members.inc, ClockNetImages): while the clock
// inputs' and the reset's marks stand and the compared inputs are as they were, the nets for this
// value of clk_src are the image a run with it left. A run that was quiet (no divided clock, neither
// the pin clock nor the serial test clock selected) keeps its nets as the image for its clk_src.
void Vsim_top::clock_nets_marked() {
  if (clockImageTaken()) return;
  clock_nets_formed();
}

__attribute__((noinline)) void Vsim_top::clock_nets_formed() {
  clock_sources();
  system_clock();
  module_clocks();
  ripple_stage_clocks();
  clockImageKept();
}

// True when the image for clk_src stands and has been copied to the store. The checking mode forms
// the nets over the copied image (clockImageKept then compares the store); the stage clocks are then
// formed whole, so that their own memo makes no check inside this one.
bool Vsim_top::clockImageTaken() {
  ClockNetImages& c = m_markedClockNets;
  const uint64_t inputs = clockNetInputs();
  if (!marksStand(c.call, kClockNetsMarks) || inputs != c.inputs) c.held = 0;
  c.inputs = inputs;
  const unsigned src = clk_src & 7u;
  if (((c.held >> src) & 1u) == 0) return false;
  const ClockNetImage& image = c.image[src];
  static_cast<ClockControllerNets&>(*this) = image.nets;
  putClockSideNets(image.side);
  m_clockNetBits[0] = image.bits[0];
  m_clockNetBits[1] = image.bits[1];
  if (VL_LIKELY(unitMemoSkips())) return true;
  m_stageClockMemo.clock.ran = false;
  c.checking = true;
  return false;
}

// The checking mode keeps the copied image's map, which the pass's check forms again from the nets.
void Vsim_top::clockImageKept() {
  ClockNetImages& c = m_markedClockNets;
  if (VL_UNLIKELY(c.checking)) {
    c.checking = false;
    unitMemoChecked();
    return;
  }
  static_assert(run_bits::kWords<kRunNets> == kClockNetBitWords, "the run's map fills the image's words");
  run_bits::form<kRunNets>(reinterpret_cast<const uint8_t*>(static_cast<const ClockControllerNets*>(this)),
                           m_clockNetBits);
  const bool quiet = clk_prescale_act == 0 && (osc_sel_b | sertest_clk_req) == 0;
  marksSeen(c.call, kClockNetsMarks, quiet);
  if (!quiet) return;
  const unsigned src = clk_src & 7u;
  c.held = static_cast<uint8_t>(c.held | 1u << src);
  ClockNetImage& image = c.image[src];
  image.nets = static_cast<const ClockControllerNets&>(*this);
  image.side = clockSideNets();
  image.bits[0] = m_clockNetBits[0];
  image.bits[1] = m_clockNetBits[1];
  // Test seam: the image's map without the core's clock (its rising edges are then not seen).
  if (VL_UNLIKELY(m_markDropped == chain_seams::kImageBitsDropCoreClock))
    image.bits[0] &= ~(uint64_t{1} << offsetof(ClockControllerNets, clk_cpu));
}

}  // namespace kelto_b
