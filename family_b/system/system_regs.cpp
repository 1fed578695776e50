// CPU-clock system registers: the sleep-mode register, the reset-flag clear request, the MCU control
// register with its two timed-write windows, the interrupt bits of the watchdog control register and
// the CRC generator's check register; the rest of the watchdog control register, the power-reduction
// registers and the oscillator calibration with the registers that share its clock.
#include "family_b/model/Vsim_top.h"
#include "family_b/interrupts/irq_sources.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

// I/O bus addresses (data address minus 0x20 below data 0x60).
constexpr uint8_t kSleepModeAddr = 0x33, kResetFlagsAddr = 0x34, kMcuCtrlAddr = 0x35;
constexpr uint8_t kWdtCtrlAddr = 0x60, kPowerReduce0Addr = 0x64, kPowerReduce1Addr = 0x65, kPowerReduce2Addr = 0x63,
                  kOscCalAddr = 0x66, kMisc76Addr = 0x76, kMisc77Addr = 0x77;
constexpr uint8_t kWdtVector = irq_sources::vector_of(irq_sources::kWdt);
constexpr uint8_t kResetFlagMask = 0x1F, kDebugResetFlag = 0x10;
// Bits of the watchdog control register kept in wdt_ctrl.
constexpr unsigned kWdtChangeEnable = 4, kWdtResetEnable = 3;
constexpr uint8_t kMisc76Reset = 1, kMisc77Reset = 33;

}  // namespace

// Next values of the CPU-clock system registers, from the values before the clock edge.
void Vsim_top::system_regs_next(SystemRegsNext& n) const {
  const uint8_t w = io_wr_data, wr = watch_io_k1;
  const bool strobe_reset = sys_reset && wr;
  const auto write = [&](uint8_t addr) { return wr && (io_addr == addr || sys_reset); };

  // Sleep-mode register.
  n.sleep_mode_se = sleep_mode_se;
  n.sleep_mode_sm = sleep_mode_sm;
  if (write(kSleepModeAddr)) {
    n.sleep_mode_se = bit(w, 0);
    n.sleep_mode_sm = static_cast<uint8_t>((w >> 1) & 7u);
  }

  // Reset-flag clear request: writing 0 to a flag clears it, for one CPU cycle.
  if (sys_reset)
    n.reset_flag_clr = 0;
  else if (wr && io_addr == kResetFlagsAddr)
    n.reset_flag_clr = static_cast<uint8_t>(~w & kResetFlagMask);
  else
    n.reset_flag_clr = reset_flag4_clr ? kDebugResetFlag : 0;

  // MCU control: bit 5 opens a four-cycle window in which bit 6 can be set.
  const bool mcu_wr = write(kMcuCtrlAddr);
  const bool p = mcu_wr && mcu_ctrl_b5 && !bit(w, 5);
  if (sys_reset || (p && bit(w, 6)))
    n.mcu_ctrl_cnt_a = 0;
  else if (!mcu_ctrl_b5 && !mcu_ctrl_b6)
    n.mcu_ctrl_cnt_a = mcu_ctrl_cnt_a;
  else
    n.mcu_ctrl_cnt_a = static_cast<uint8_t>((mcu_ctrl_cnt_a + 1u) & 3u);
  n.mcu_ctrl_b6 = sys_reset ? 0 : p ? bit(w, 6) : mcu_ctrl_cnt_a == 3 ? 0 : mcu_ctrl_b6;
  n.mcu_ctrl_b5 = mcu_wr ? bit(w, 5) : mcu_ctrl_cnt_a == 3 ? 0 : mcu_ctrl_b5;
  n.mcu_ctrl_b4 = mcu_wr ? bit(w, 4) : mcu_ctrl_b4;
  // Bit 0 opens a window of four running cycles in which bit 1 can be written.
  if (sys_reset || (nvm_tick && !mcu_ctrl_b0))
    n.mcu_ctrl_cnt_b = 0;
  else if (nvm_tick && mcu_ctrl_b0)
    n.mcu_ctrl_cnt_b = static_cast<uint8_t>((mcu_ctrl_cnt_b + 1u) & 3u);
  else
    n.mcu_ctrl_cnt_b = mcu_ctrl_cnt_b;
  n.mcu_ctrl_b0 = mcu_wr ? bit(w, 0) : mcu_ctrl_cnt_b == 3 ? 0 : mcu_ctrl_b0;
  n.mcu_ctrl_b1 = (strobe_reset || (mcu_ctrl_b0 && mcu_wr && !bit(w, 0))) ? bit(w, 1) : mcu_ctrl_b1;

  // Watchdog interrupt flag and enable; the flag exists only while the interrupt is enabled.
  const bool w60 = wr && io_addr == kWdtCtrlAddr;
  const bool reset_en = bit(wdt_ctrl, kWdtResetEnable);
  if (!wdt_int_en || strobe_reset || (w60 && bit(w, 7)) || (irq_ack && irq_ack_vector == kWdtVector))
    n.wdt_int_flag = 0;
  else if (wdt_timeout)
    n.wdt_int_flag = 1;
  else
    n.wdt_int_flag = wdt_int_flag;
  n.wdt_int_flag_q = wdt_int_flag;
  if (sys_reset)
    n.wdt_int_en = 0;
  else if (w60 && !bit(fuse_high_latch, 4))
    n.wdt_int_en = bit(w, 6);
  else if ((wdt_int_en && reset_en && !wdt_int_flag && wdt_int_flag_q) ||
           (wdt_int_flag && reset_en && wdt_timeout))
    n.wdt_int_en = 0;
  else
    n.wdt_int_en = wdt_int_en;
  // The change window of the watchdog control register is the pass's own; stage it unchanged.
  n.wdt_ce_next = bit(wdt_ctrl, kWdtChangeEnable);
  n.wdt_ce_count_next = wdt_ce_count;

  // CRC generator check register and bit counter.
  n.icrcgen_crc = !sertest_req_b ? 0 : icrcgen__DOT__crcen ? icrcgen_crc_next : icrcgen_crc;
  n.icrcgen_bitcnt = icrcgen__DOT__crcen ? static_cast<uint8_t>((icrcgen_bitcnt - 1u) & 0xFu) : 0xF;
}

// The registers at rest: the next edge would commit every one of them as it stands. Without a write
// strobe or a reset, the MCU control's timed windows closed (their counts then stand; the running-cycle
// count at 0 or no running cycle), the watchdog's interrupt off with its flag and the flag's copy clear,
// the CRC generator off with its bit counter at its idle value and its check register as the serial
// test request leaves it; the commit's copies (the sleep-mode byte, the debug flag's clear, the change
// window) as the next values would make them. Reads only what system_regs_next reads, and the
// registers themselves.
bool Vsim_top::system_regs_quiet() const {
  const bool strobe = watch_io_k1 && VL_LIKELY(!m_systemRegsStrobeDropped);
  if (strobe || sys_reset) return false;
  if ((mcu_ctrl_b5 | mcu_ctrl_b6 | mcu_ctrl_b0) != 0 || (nvm_tick && mcu_ctrl_cnt_b != 0)) return false;
  if ((wdt_int_en | wdt_int_flag | wdt_int_flag_q) != 0) return false;
  if (icrcgen__DOT__crcen || icrcgen_bitcnt != 0xF || (!sertest_req_b && icrcgen_crc != 0)) return false;
  return sleep_mode_copy == (sleep_mode_sm << 1 | sleep_mode_se) &&
         reset_flag_clr == (reset_flag4_clr ? kDebugResetFlag : 0) && wdt_ce_next == bit(wdt_ctrl, kWdtChangeEnable) &&
         wdt_ce_count_next == wdt_ce_count;
}

void Vsim_top::system_regs_commit(const SystemRegsNext& n) {
  sleep_mode_se = n.sleep_mode_se;
  sleep_mode_sm = n.sleep_mode_sm;
  sleep_mode_copy = static_cast<uint8_t>(n.sleep_mode_sm << 1 | n.sleep_mode_se);
  reset_flag_clr = n.reset_flag_clr;
  mcu_ctrl_cnt_a = n.mcu_ctrl_cnt_a;
  mcu_ctrl_b6 = n.mcu_ctrl_b6;
  mcu_ctrl_b5 = n.mcu_ctrl_b5;
  mcu_ctrl_b4 = n.mcu_ctrl_b4;
  mcu_ctrl_cnt_b = n.mcu_ctrl_cnt_b;
  mcu_ctrl_b0 = n.mcu_ctrl_b0;
  mcu_ctrl_b1 = n.mcu_ctrl_b1;
  wdt_int_flag = n.wdt_int_flag;
  wdt_int_flag_q = n.wdt_int_flag_q;
  wdt_int_en = n.wdt_int_en;
  wdt_ce_next = n.wdt_ce_next;
  wdt_ce_count_next = n.wdt_ce_count_next;
  icrcgen_crc = n.icrcgen_crc;
  icrcgen_bitcnt = n.icrcgen_bitcnt;
}

// Watchdog control register, the bits the CPU-clock block does not hold: the interrupt request from
// the enable and flag that block committed on this edge, the prescaler select and the watchdog
// enable written inside the change window (or in reset), and the window itself closes after four
// running cycles.
void Vsim_top::wdt_ctrl_reg() {
  const uint8_t w = io_wr_data, wr = watch_io_k1;
  const bool w60 = wr && io_addr == kWdtCtrlAddr;
  const bool ce = bit(wdt_ctrl, kWdtChangeEnable);
  wdt_irq_req = static_cast<uint8_t>(wdt_int_en & wdt_int_flag);
  if (wr && ((w60 && ce) || sys_reset)) wdt_presc_sel = static_cast<uint8_t>(bit(w, 5) << 3 | (w & 7u));

  uint8_t enable = bit(wdt_ctrl, kWdtResetEnable);
  if (wr && sys_reset)
    enable = bit(w, 3);
  else if (bit(reset_flag_vec, 3) || bit(fuse_high_latch, 4) || (w60 && bit(w, 3)))
    enable = 1;
  else if (w60 && !bit(w, 3) && ce)
    enable = 0;

  uint8_t request = wdt_ce_next;
  if (wr && (w60 || sys_reset))
    request = static_cast<uint8_t>(bit(w, 4) & bit(w, 3));
  else if (nvm_tick && wdt_ce_count == 3)
    request = 0;

  if (nvm_tick && (!ce || sys_reset))
    wdt_ce_count = 0;
  else if (nvm_tick && ce)
    wdt_ce_count = static_cast<uint8_t>((wdt_ce_count + 1u) & 3u);
  else
    wdt_ce_count = wdt_ce_count_next;
  wdt_ctrl = static_cast<uint8_t>(request << kWdtChangeEnable | enable << kWdtResetEnable);
}

// Power-reduction registers; the sleep handshake stages of the same edge belong to the watchdog.
void Vsim_top::power_reduction_regs() {
  wdt_cpu_handshake();
  if (sys_reset) {
    power_reduce0 = 0;
    power_reduce1 = 0;
    if constexpr (kConfig.has_power_reduce2) power_reduce2 = 0;
  } else {
    if (watch_io_k1 && io_addr == kPowerReduce0Addr) power_reduce0 = io_wr_data;
    if constexpr (kConfig.has_power_reduce1) {
      if (watch_io_k1 && io_addr == kPowerReduce1Addr)
        power_reduce1 = static_cast<decltype(power_reduce1)>(io_wr_data & ((1u << kConfig.power_reduce1_bits) - 1u));
    }
    if constexpr (kConfig.has_power_reduce2) {
      if (watch_io_k1 && io_addr == kPowerReduce2Addr) power_reduce2 = io_wr_data;
    }
  }
  // kelto_b1's restricted module set: at every edge the second and third registers are forced, so
  // the core's writes of them have no effect.
  if constexpr (kConfig.has_nv_config) {
    if ((fuse_opt_b >> kNvConfigRestrict) & 1u) {
      power_reduce1 = static_cast<decltype(power_reduce1)>((1u << kConfig.power_reduce1_bits) - 1u);
      power_reduce2 = 0x0F;
    }
  }
}

// Oscillator calibration, the two start-up-loaded registers at 0x76 and 0x77, and the CRC-scan state.
void Vsim_top::osc_cal_crc_regs() {
  if (nvm_reset) {
    icrcgen_state = 0;
    crc_count = 0;
    misc_reg_76 = kMisc76Reset;
    misc_reg_77 = kMisc77Reset;
    osc_calib_val = 0;
    osc_calib_b7 = 0;
    osc_factory_cal = 0;
    return;
  }
  const uint8_t w = io_wr_data;
  const bool wr = watch_io_k1 && !sys_reset;
  const uint8_t old_factory = osc_factory_cal;
  icrcgen_state = (sys_reset && !icrcgen_start) ? 0 : icrcgen__DOT__nstate;
  crc_count = icrcgen_start ? (icrcgen__DOT__crcen ? crc_count_next : crc_count) : 0;
  const bool unlocked = bit(fuse_opt_hi, 7);
  if (cfg_load_76)
    misc_reg_76 = static_cast<uint8_t>(nvm_cfg_word & 7u);
  else if (wr && io_addr == kMisc76Addr && unlocked)
    misc_reg_76 = static_cast<uint8_t>(w & 7u);
  if (cfg_load_77)
    misc_reg_77 = static_cast<uint8_t>(nvm_cfg_word & 0x3Fu);
  else if (wr && io_addr == kMisc77Addr && unlocked)
    misc_reg_77 = static_cast<uint8_t>(w & 0x3Fu);
  if (cal_load) osc_factory_cal = static_cast<uint8_t>(nvm_cal_word >> 8);
  if (cal_restore && !nvm_cfg_locked) {
    osc_calib_val = static_cast<uint8_t>(old_factory & 0x7Fu);
    osc_calib_b7 = bit(old_factory, 7);
  } else if (wr && io_addr == kOscCalAddr) {
    osc_calib_val = static_cast<uint8_t>(w & 0x7Fu);
    osc_calib_b7 = bit(w, 7);
  }
}

}  // namespace kelto_b
