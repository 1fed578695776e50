// NVM controller start-up and timing: the power-on preset of the controller's registers, the
// one-hot power-up and timing sequence, the time-outs measured in simulated time, the load of the
// configuration rows at the end of the start-up, and the operation-time nets that end an array
// operation.
#include "family_b/model/Vsim_top.h"

// Simulated time of the frame, in the model's time unit.
double sc_time_stamp();

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

// States of the one-hot sequence.
constexpr uint8_t kTmoReset = 1, kTmoStartup = 2, kTmoReady = 4, kTmoPowerDown = 8, kTmoWakeUp = 16,
                  kTmoBusy = 32;

constexpr unsigned kConfigCellRow = 11;

// Parameter registers while the power-on request is held.
constexpr uint8_t kParamPreset[4] = {0x72, 0x10, 0x02, 0xEE};

// Operation timer limits by strobe: page, EEPROM (short and long), erase, alternate page, fuse and
// lock bits, chip erase.
constexpr uint16_t kOpLimitPage = 1999, kOpLimitEepromShort = 1599, kOpLimitEepromLong = 1999,
                   kOpLimitErase = 3999, kOpLimitAltPage = 1999, kOpLimitFuse = 3220, kOpLimitChipErase = 5625;

// The simulated time as an unsigned 64-bit count, truncated toward zero (the frame's time is never
// negative; larger values than 2^64 saturate).
uint64_t now_u64() {
  const double t = sc_time_stamp();
  constexpr double k2p64 = 18446744073709551616.0;
  if (!(t > 0.0)) return 0;
  if (t >= k2p64) return ~uint64_t{0};
  return static_cast<uint64_t>(t);
}

}  // namespace

// Power-on preset and operation-time nets, every pass.
void Vsim_top::nvm_startup_nets() {
  if (rst_req_por) {
    nvm_rows_loaded = 0;
    nvm_idle = 1;
    nvm_state_b = 0;
    for (unsigned k = 0; k < 4; ++k) nvm_row_copy[k] = kParamPreset[k];
    nvm_cfg16 = nvm_cfg17 = nvm_cfg18 = nvm_cfg19 = 0;
    nvm_ready = 1;
    nvm_wait_count = 0;
  }
  const bool busy = bit(nvm_tmo_flags, 5);
  const uint16_t n = nvm_wait_count;
  nvm_op_time0 = static_cast<uint8_t>(nvm_busy_page && busy && n > kOpLimitPage);
  nvm_op_time1 = static_cast<uint8_t>(nvm_busy_eeprom && busy &&
                                      n > (bit(nvm_cfg19, 6) ? kOpLimitEepromLong : kOpLimitEepromShort));
  nvm_op_time2 = static_cast<uint8_t>(nvm_busy_erase && busy && n > kOpLimitErase);
  nvm_op_time3 = static_cast<uint8_t>(nvm_busy_alt && busy && n > kOpLimitAltPage);
  nvm_op_time4 = static_cast<uint8_t>(nvm_busy_fuse && busy && n > kOpLimitFuse);
  nvm_op_time5 = static_cast<uint8_t>(nvm_busy_chip_erase && busy && n > kOpLimitChipErase);

  // The sequence steps while the power-on request is low; a step that another row follows is taken
  // in the next pass.
  if (!rst_req_por) {
    switch (nvm_tmo_flags) {
      case kTmoReset:
        nvm_tmo_flags = kTmoStartup;
        nvm_tmo_toggle = static_cast<uint8_t>(~nvm_tmo_toggle & 1u);
        break;
      case kTmoStartup:
        if (nvm_rows_loaded) nvm_tmo_flags = kTmoReady;
        break;
      case kTmoReady:
      case kTmoBusy:
        if (nvm_stamp_trig)
          nvm_tmo_flags = kTmoPowerDown;
        else
          nvm_tmo_flags = nvm_idle ? kTmoReady : kTmoBusy;
        break;
      case kTmoPowerDown:
        if (!nvm_stamp_trig) nvm_tmo_flags = kTmoWakeUp;
        break;
      case kTmoWakeUp:
        if (nvm_tmo_mid) nvm_tmo_flags = kTmoReady;
        break;
      default:
        break;
    }
  }
}

// What the start-up nets read that is formed in every pass or on the fast clock's edges (the
// power-on request, the wake-up time-out), one byte each.
uint64_t Vsim_top::nvmStartupInputs() const { return uint64_t{rst_req_por} | uint64_t{nvm_tmo_mid} << 8; }

// The start-up nets behind the NVM nets' mark (schedule_members.inc, kNvmNetsMarks). While the power-on
// request is high they preset registers that the controller's clocked steps write too, and a step of
// the sequence moves the state they read: a run is quiet only with the request low and the sequence
// and its toggle left as it found them. The power-down request it reads only the host writes.
void Vsim_top::nvm_startup_nets_marked() {
  uint8_t flags_was = 0, toggle_was = 0;
  markedCall(
      m_marked.nvm_startup, kNvmNetsMarks, [&] { return nvmStartupInputs(); },
      [&] {
        flags_was = nvm_tmo_flags;
        toggle_was = nvm_tmo_toggle;
        nvm_startup_nets();
      },
      [&] { return !rst_req_por && nvm_tmo_flags == flags_was && nvm_tmo_toggle == toggle_was; });
}

// On the rise of the power-on request or of the power-down request: the sequence restarts in its
// reset or power-down state, except while an operation keeps it busy.
void Vsim_top::nvm_tmo_flag_stage() {
  nvm_idle = 1;
  nvm_tmo_flags_next = nvm_tmo_flags == kTmoBusy ? kTmoBusy : rst_req_por ? kTmoReset : kTmoPowerDown;
}

void Vsim_top::nvm_tmo_flags_commit() { nvm_tmo_flags = nvm_tmo_flags_next; }

// Time-outs, on the rise of the fast source clock. Each counts only in its state of the sequence: the
// state is asked first, and the time (the same within the step) only in a state that counts.
void Vsim_top::nvm_timeouts() {
  const auto elapsed = [this] { return now_u64() - nvm_time_start; };
  nvm_tmo_mid = static_cast<uint8_t>(bit(nvm_tmo_flags, 4) && elapsed() > kConfig.nvm_tmo_mid_after);
  nvm_tmo_long = static_cast<uint8_t>(bit(nvm_tmo_flags, 1) && elapsed() > kConfig.nvm_tmo_long_after);
  nvm_rows_loaded_d = nvm_rows_loaded;
  nvm_tmo_short = static_cast<uint8_t>((bit(nvm_tmo_flags, 2) || bit(nvm_tmo_flags, 5)) && nvm_tmo_qual &&
                                       elapsed() > kConfig.nvm_tmo_short_after);
}

// End of the start-up: the configuration rows 0..3 and the configuration cell (row byte 11) are loaded
// (complemented) and the start-up is complete.
void Vsim_top::nvm_row_latch_load() {
  if (!bit(nvm_tmo_flags, 1)) return;
  nvm_rows_loaded = 1;
  for (unsigned k = 0; k < 4; ++k) nvm_row_copy[k] = static_cast<uint8_t>(~nvm_rows[k]);
  nvm_cfg11 = static_cast<uint8_t>(~nvm_rows[kConfigCellRow]);
}

void Vsim_top::nvm_time_restart() { nvm_time_start = now_u64(); }

// The reset of the NVM controller registers, the start-up delay A counter as a vector with its stage
// clocks, and the small nets of the same block.
void Vsim_top::nvm_reset_nets() {
  nvm_reset = static_cast<uint8_t>(!(nvm_rows_loaded_d && !rst_req_por));
}

// kelto_b3's nine registers at data 0xF0..0xF8, on the prescaler clock: the start-up steps 26..30 each
// load one or two of them from the word the read path delivers in the step (words 7..11 of the extra
// flash page, the program counter stepping through them), high byte first; the reset clears them. A
// device without the second select leaves those steps out, so its registers stay 0.
void Vsim_top::misc_io_startup_load() {
  if (reset_req_latch) {
    misc_io_reg_f0 = misc_io_reg_f1 = misc_io_reg_f2 = misc_io_reg_f3 = misc_io_reg_f4 = 0;
    misc_io_reg_f5 = misc_io_reg_f6 = misc_io_reg_f7 = misc_io_reg_f8 = 0;
    return;
  }
  const uint8_t hi = static_cast<uint8_t>(nvm_read_word >> 8), lo = static_cast<uint8_t>(nvm_read_word & 0xFFu);
  switch (power_state_step) {
    case 26: misc_io_reg_f3 = hi, misc_io_reg_f4 = lo; break;
    case 27: misc_io_reg_f5 = hi, misc_io_reg_f6 = lo; break;
    case 28: misc_io_reg_f7 = hi, misc_io_reg_f8 = lo; break;
    case 29: misc_io_reg_f2 = hi; break;
    case 30: misc_io_reg_f0 = hi, misc_io_reg_f1 = lo; break;
    default: break;
  }
}

}  // namespace kelto_b
