// ADC register interface: the register selects, the two blocks of the register clock (plain
// registers and their write masks, the interrupt flags and lines, the start bit, the 16-bit
// thresholds through the temporary byte, the delay variation, the result bytes) and the read word.
#include "family_a/adc/registers.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

using namespace adc_reg;

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
// Bits of the interrupt-request and wake vectors: result ready (vector 22), then window (vector 23).
constexpr unsigned kIrqFirstBit = 21;
}  // namespace

// Selects of the offsets in `offsets` (bit k: offset k): the block select AND the offset match.
void Vsim_top::adc_selects(uint32_t offsets) {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  const uint32_t hit = s.sel() ? uint32_t{1} << (s.addr() & kOffsetMask) : 0u;
  adc0_reg_sel = (adc0_reg_sel & ~offsets) | (hit & offsets);
}

void Vsim_top::adc_select_611() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  adc_reg611_sel = s.sel() && (s.addr() & kOffsetMask) == kResultHi;
}

// The read word of the addressed register, whatever the select says; without an address of the
// block it keeps its last value (no access can take it).
void Vsim_top::adc_read_word() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  if (!slot_addressed(s, blk::adc)) return;
  uint8_t d = 0;
  switch (s.addr() & kOffsetMask) {
    case kCtrl: d = adc0_ctrl; break;
    case kAccumCtrl: d = adc0_accum_ctrl; break;
    case kClkRefCtrl: d = adc0_clk_ref_ctrl; break;
    case kDelayCtrl: d = adc0_delay_ctrl; break;
    case kWindowMode: d = adc0_window_mode; break;
    case kSampleLen: d = adc0_sample_len; break;
    case kInputSel: d = adc0_input_sel; break;
    case kCommand: d = adc0_command; break;
    case kEvCtrl: d = adc0_ev_ctrl; break;
    case kIrqEn: d = adc0_irq_en; break;
    case kIrqFlags: d = adc0_irq_flags; break;
    case kRunInDebug: d = adc0_run_in_debug; break;
    case kTemp: d = adc0_temp; break;
    case kResultLo: d = adc0_bus_result_lo; break;
    case kResultHi: d = s.code() == kDirectKind ? adc0_bus_result_hi : adc0_temp; break;
    case kWinLoLo: d = adc0_win_lo_lo; break;
    case kWinLoHi: d = adc0_win_lo_hi; break;
    case kWinHiLo: d = adc0_win_hi_lo; break;
    case kWinHiHi: d = adc0_win_hi_hi; break;
    case kCalib: d = adc0_calib; break;
    case kReg17: d = adc0_reg17; break;
    default: break;
  }
  adc0_read_data = d;
}

// Registers 0x0604, 0x0606, 0x0608 to 0x060C and 0x0617, the result-low byte's reset, the interrupt
// flags and lines. adc0_ctrl is the value before the edge (the second block writes it later).
void Vsim_top::adc_register_block_a() {
  if (!rst_n_periph) {
    adc0_window_mode = adc0_input_sel = adc0_command = adc0_ev_ctrl = 0;
    adc0_irq_en = adc0_irq_flags = adc0_run_in_debug = 0;
    adc0_reg17 = kReg17Reset;
    adc0_bus_result_lo = 0;
    adc0_irq_lines = 0;
    irq_req_vec &= ~(uint64_t{3} << kIrqFirstBit);
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  const bool kind2 = s.code() == kDirectKind;
  const uint8_t d = s.data();
  const auto wr = [&](unsigned off) { return bit(adc0_reg_sel, off) && s.we(); };
  const uint8_t ctrl = adc0_ctrl, sleep = sleepctrl_out_b;

  // Flags: a direct write loads them; a result read clears both; else a clearing write wins over a
  // completion on the same edge.
  uint8_t flags = adc0_irq_flags & 3u;
  const bool w_flags = wr(kIrqFlags);
  const uint8_t complete = adc0_done & bit(ctrl, 0);
  if (w_flags && kind2) {
    flags = d & 3u;
  } else if (adc0_res_read) {
    flags = 0;
  } else {
    uint8_t b1 = bit(flags, 1), b0 = bit(flags, 0);
    if (w_flags && bit(d, 1)) b1 = 0;
    else if (complete && i_adc__DOT__wcomp) b1 = 1;
    if (w_flags && bit(d, 0)) b0 = 0;
    else if (complete) b0 = 1;
    flags = static_cast<uint8_t>(b1 << 1 | b0);
  }

  // Start bit.
  uint8_t start = adc0_command & 1u;
  if (wr(kCommand)) start = kind2 ? (d & 1u) : static_cast<uint8_t>(start | (d & 1u));
  const bool awake = !bit(sleep, 1) && !bit(sleep, 2);
  if (bit(ctrl, 0) && bit(adc0_ev_ctrl, 0) && !adc0_dbg_block && adc0_ev_pending &&
      (awake || (bit(ctrl, 7) && bit(sleep, 1))))
    start = 1;
  if (adc0_done && !bit(ctrl, 1)) start = 0;
  if (!bit(ctrl, 0)) start = 0;

  if (wr(kWindowMode)) adc0_window_mode = d;
  if (wr(kInputSel)) adc0_input_sel = d & kInputSelMask;
  if (wr(kEvCtrl)) adc0_ev_ctrl = d;
  if (wr(kIrqEn)) adc0_irq_en = d;
  if (wr(kRunInDebug)) adc0_run_in_debug = d;
  if (wr(kReg17)) adc0_reg17 = d;
  adc0_window_mode &= kWindowModeMask;
  adc0_ev_ctrl &= 1u;
  adc0_irq_en &= 3u;
  adc0_run_in_debug &= 1u;
  adc0_reg17 &= kReg17Mask;
  adc0_command = start;
  adc0_irq_flags = flags;
  adc0_irq_lines = flags & adc0_irq_en;
  irq_req_vec = (irq_req_vec & ~(uint64_t{3} << kIrqFirstBit)) | uint64_t{adc0_irq_lines} << kIrqFirstBit;
}

// Registers 0x0600 to 0x0603, 0x0605, 0x060D, 0x0612 to 0x0616, the result-high byte's reset, the
// result transfer, the delay variation and the wake lines (from the lines the first block wrote on
// this edge).
void Vsim_top::adc_register_block_b() {
  adc0_idle_mark = 0;  // the registers move: the start/activity terms run again
  if (!rst_n_periph) {
    adc0_ctrl = adc0_accum_ctrl = adc0_clk_ref_ctrl = adc0_delay_ctrl = adc0_sample_len = 0;
    adc0_temp = adc0_win_lo_lo = adc0_win_lo_hi = adc0_win_hi_lo = adc0_win_hi_hi = 0;
    adc0_calib = kCalibReset;
    adc0_bus_result_hi = 0;
    adc0_wake_lines = adc0_delay_var = adc0_delay_next = 0;
    irq_wake_vec &= ~(uint64_t{3} << kIrqFirstBit);
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  const bool kind2 = s.code() == kDirectKind;
  const uint8_t d = s.data();
  const auto wr = [&](unsigned off) { return bit(adc0_reg_sel, off) && s.we(); };

  if (wr(kCtrl)) adc0_ctrl = d;
  if (wr(kAccumCtrl)) adc0_accum_ctrl = d;
  if (wr(kClkRefCtrl)) adc0_clk_ref_ctrl = d;
  if (wr(kDelayCtrl)) adc0_delay_ctrl = d;
  if (wr(kSampleLen)) adc0_sample_len = d;
  if (wr(kCalib)) adc0_calib = d;

  // Thresholds: the high byte's write takes the low byte from the temporary byte.
  const uint8_t temp = adc0_temp;
  if (wr(kWinLoHi)) adc0_win_lo_hi = d, adc0_win_lo_lo = temp;
  else if (wr(kWinLoLo) && kind2) adc0_win_lo_lo = d;
  if (wr(kWinHiHi)) adc0_win_hi_hi = d, adc0_win_hi_lo = temp;
  else if (wr(kWinHiLo) && kind2) adc0_win_hi_lo = d;
  if (wr(kTemp) || ((wr(kWinLoLo) || wr(kWinHiLo)) && !kind2))
    adc0_temp = d;
  else if (adc0_res_read)
    adc0_temp = adc0_bus_result_hi;

  // The result bytes take a completed series' sum where a conversion value exists.
  if (adc0_done && (kConfig.sar_adc || bit(analog_in_set, adc0_input_sel & kInputSelMask))) {
    adc0_bus_result_lo = static_cast<uint8_t>(adc0_sar_sum);
    adc0_bus_result_hi = static_cast<uint8_t>(adc0_sar_sum >> 8);
  }

  adc0_ctrl &= kCtrlMask;
  adc0_accum_ctrl &= kAccumMask;
  adc0_clk_ref_ctrl &= kClkRefMask;
  adc0_sample_len &= kSampleLenMask;
  adc0_calib &= kCalibMask;

  if (adc0_delay_var && adc0_delay_step)
    adc0_delay_ctrl = static_cast<uint8_t>((adc0_delay_ctrl & 0xF0u) | adc0_delay_next);
  adc0_delay_var = bit(adc0_delay_ctrl, 4);
  adc0_delay_next = (adc0_delay_ctrl + 1u) & 0xFu;
  adc0_wake_lines = bit(adc0_ctrl, 7) ? adc0_irq_lines : 0;
  irq_wake_vec = (irq_wake_vec & ~(uint64_t{3} << kIrqFirstBit)) | uint64_t{adc0_wake_lines} << kIrqFirstBit;
}

void Vsim_top::_sequent__TOP__53(Syms*) { adc_register_block_a(); }
void Vsim_top::_sequent__TOP__156(Syms*) { adc_register_block_b(); }

}  // namespace kelto_a
