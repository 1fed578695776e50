// Fuse latches and fuse decode: the three latches that follow the fuse registers outside programming
// modes, the extended-fuse decode (clock-failure detection, brown-out level, self-programming enable)
// and the brown-out detector enable; and the option registers that the NVM clock loads from the
// configuration rows, the fuses and the lock code.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

// The low fuse as the chip sees it before the NVM start-up has loaded the fuses: unprogrammed,
// with the fast internal source selected.
constexpr uint8_t kFuseLowUnloaded = 0x3D;
// Option bytes before the configuration rows are loaded, and the defaults of a blank row.
constexpr uint8_t kOptADefault = 13, kOptHiDefault = 0x49, kOptBDefault = 7;
constexpr uint8_t kCfgBKeep = 0x18;  // bits 4..3 of cfg_latch_b keep their value on every load

// Two-bit field of a 4-bit lock code, 1 = programmed: 0xC is 00, 0xA is 01, 0x9 is 10, every other
// code 11.
constexpr uint8_t lock_field(unsigned code) {
  return code == 0xC ? 0 : code == 0xA ? 1 : code == 0x9 ? 2 : 3;
}

}  // namespace

// Fuse latches, every pass: open outside programming modes, holding while one is active.
void Vsim_top::fuse_latches() {
  fuse_low_gated = nvm_rows_loaded_d ? fuse_low : kFuseLowUnloaded;
  if (nvm_prog_mode) return;
  const uint8_t tg = static_cast<uint8_t>(test_en_latch & tc__DOT__testmode1_unqual);
  const bool loaded = nvm_rows_loaded_d, valid = loaded && !nvm_cfg_locked;
  fuse_low_latch = (loaded && !tg) ? fuse_low_gated : kFuseLowUnloaded;
  const uint8_t high = valid ? static_cast<uint8_t>(cfg_latch_h & 0x77u) : 0;
  fuse_high_latch = static_cast<uint8_t>(high | ((bit(cfg_latch_h, 7) & loaded & ~tg & 1u) << 7));
  fuse_ext_latch = valid ? cfg_latch_ext : 0;
}

// What the latches read that is formed on the NVM and fast clocks' edges (the row load's flag, the low
// fuse, the high fuse as the latches see it and the extended option), one byte each.
uint64_t Vsim_top::fuseLatchesInputs() const {
  return uint64_t{nvm_rows_loaded_d} | uint64_t{fuse_low} << 8 | uint64_t{cfg_latch_h} << 16 |
         uint64_t{cfg_latch_ext} << 24;
}

// The latches behind the fuse inputs' mark (schedule_members.inc, kFuseMarks). Besides the compared
// values they read the configuration lock (the NVM controller's state block and its start-up unlock
// advance the mark) and the programming and test modes, which only the host writes. A run that moves
// the latches advances the marks of the marked calls that read them.
void Vsim_top::fuse_latches_marked() {
  markedCall(
      m_marked.fuse_latches, kFuseMarks, [&] { return fuseLatchesInputs(); }, [&] { fuse_latches(); },
      [&] {
        if (outputsMoved(kKeptFuseLatches, fuseLatchOutputs())) {
          advance(kMarkCorePaths);          // the boot-section decode reads the high latch
          advance(kMarkClockSelectInputs);  // the select nets read the low and the high latch
          advance(kMarkPowerInputs);        // the power sequencer reads the high latch
          advance(kMarkFuseInputs);         // the decode reads the extended latch
        }
        return true;
      });
}

// Extended-fuse decode and brown-out enable, every pass (after the monitor's enable).
void Vsim_top::fuse_decode() {
  const unsigned i8 = all_boot | fuse_ext_latch << 1 | moncom_off << 5;
  cfd = __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__cfd[i8];
  ifusedc__DOT__bodl_fuse = __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__bodl_fuse[i8];
  ifusedc__DOT__spmen = __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__spmen[i8];
  bod_off_req = static_cast<uint8_t>(mcu_ctrl_b6 & ~(sleep_bod_gate & ~sleep_tim2_sync_run) & 1u);
  const unsigned bod_test = lock_both0 & tc__DOT__crctest_unqual & test_en_latch;
  const unsigned i9 = nvm_prog_mode | bod_test << 1 | ifusedc__DOT__bodl_fuse << 5 | bod_off_req << 8;
  boden_fuse = __Vtable9_sim_top__DOT__IALO__DOT__ISYNT__DOT__boden_fuse[i9];
  bod_event = static_cast<uint8_t>(bit(rst_req, 2) & boden_fuse);
}

// What the decode reads that is formed in every pass or on a clock that runs all the time: the device
// configuration's all-boot flag, the monitor's off state, the control register's brown-out bit, timer
// 2's synchronous run in sleep and the lock-bit decode, one byte each. The extended-fuse latch it does
// not compare: the latches' run advances the fuse inputs' mark when it moves it.
uint64_t Vsim_top::fuseDecodeInputs() const {
  const auto b = [](uint64_t v, unsigned lane) { return v << (8 * lane); };
  return b(all_boot, 0) | b(moncom_off, 1) | b(mcu_ctrl_b6, 2) | b(sleep_tim2_sync_run, 3) | b(lock_both0, 4);
}

// The decode behind the fuse inputs' mark. The rest of what it reads (the reset request lines, the
// brown-out gate, the test modes, the programming mode) only the host writes.
void Vsim_top::fuse_decode_marked() {
  markedCall(
      m_marked.fuse_decode, kFuseMarks, [&] { return fuseDecodeInputs(); },
      [&] {
        fuse_decode();
        stirNvmMemos(false);  // the lock groups read its self-programming enable
      },
      [&] {
        if (outputsMoved(kKeptFuseDecode, fuseDecodeOutputs())) {
          advance(kMarkClockSelectInputs);  // the select nets read the clock failure detector's enable
          advance(kMarkPowerInputs);        // the power sequencer reads the brown-out enable
        }
        return true;
      });
}

// Option registers loaded from the configuration rows (a blank row loads fixed defaults); bits 4..3
// of cfg_latch_b keep their value.
void Vsim_top::fuse_option_regs() {
  if (nvm_cfg_locked) {
    cfg_latch_a = kOptADefault;
    cfg_latch_c = static_cast<uint8_t>((nvm_cfg67 & 0x80u) | kOptHiDefault);
    cfg_latch_b = static_cast<uint8_t>((cfg_latch_b & kCfgBKeep) | kOptBDefault);
    cfg_latch_ext = 0;
  } else {
    cfg_latch_a = nvm_cfg9;
    cfg_latch_c = nvm_cfg67;
    cfg_latch_b = static_cast<uint8_t>((nvm_cfg11 & ~kCfgBKeep & 0xFFu) | (cfg_latch_b & kCfgBKeep));
    cfg_latch_ext = static_cast<uint8_t>(fuse_ext & 0xFu);
  }
}

// High fuse as the latches see it: bit 7 only once the start-up has completed.
void Vsim_top::fuse_high_option() {
  const uint8_t top = static_cast<uint8_t>((nvm_rows_loaded_d << 7) & fuse_high);
  cfg_latch_h = nvm_cfg_locked ? top : static_cast<uint8_t>((fuse_high & 0x7Fu) | top);
}

// Option bytes: their working values once the start-up has loaded the rows, defaults before.
void Vsim_top::fuse_config_outputs() {
  if (nvm_rows_loaded_d) {
    fuse_opt_b = cfg_latch_b;
    fuse_opt_hi = cfg_latch_c;
    fuse_opt_a = cfg_latch_a;
    lock_field6 = static_cast<uint8_t>(lock_prog_bits & 0x3Fu);
    fuse_ee_keep_latch = bit(cfg_latch_h, 3);
    const unsigned range = cfg_latch_b & 7u;
    fuse_opt_range = static_cast<uint8_t>(range >= 3 && range <= 5);
    lock_both0 = static_cast<uint8_t>(bit(lock_prog_bits, 0) & bit(lock_prog_bits, 1));
  } else {
    fuse_opt_hi = kOptHiDefault;
    fuse_opt_b = kOptBDefault;
    fuse_opt_a = kOptADefault;
    lock_field6 = 0;
    fuse_ee_keep_latch = 0;
    fuse_opt_range = 0;
    lock_both0 = 0;
  }
}

void Vsim_top::lock_code_snapshot() { lock_code_snap = lock_code; }

// Lock code decode: on devices that are all boot section both boot-lock codes read unprogrammed;
// while a lock write is latched the code in the latch holds.
void Vsim_top::lock_code_decode() {
  uint16_t c;
  if (!all_boot) {
    lock_sel_b = lock_sel_src;
    lock_ext = cfg_latch_ext;
    c = lock_code_snap;
  } else {
    lock_sel_b = 0;
    lock_ext = static_cast<uint8_t>(cfg_latch_ext & 3u);
    c = static_cast<uint16_t>((lock_code_snap & 0xFu) | 0xCC0u);
  }
  if (nvm_lat_k) {
    c = lb_code_latch;
  } else {
    lb_code_latch = c;
    lb_code_inv = static_cast<uint16_t>(~c & 0xFFFu);
  }
  lock_prog_bits = static_cast<uint8_t>(lock_field((c >> 8) & 0xFu) << 4 | lock_field((c >> 4) & 0xFu) << 2 |
                                        lock_field(c & 0xFu));
}

}  // namespace kelto_b
