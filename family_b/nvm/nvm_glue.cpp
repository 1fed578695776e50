// NVM controller glue between the program side and the array operations: the command line that
// starts an operation, its target, page and write mode, the row latch and page buffer it programs,
// the busy set and clear of the controller, and the EEPROM read data.
//
// EEPROM: a write in mode 0 runs two array steps (erase, then write), mode 1 erases only, mode 2
// writes only, mode 3 starts nothing. Flash (self-programming from the boot section, data 0x57):
// 0x01 ANDs r1:r0 into the page buffer word at Z, 0x03 erases and 0x05 writes the page at Z; the
// buffer reads all ones again after a page write. 0x09 writes r0 into the lock byte: the groups whose
// fields the byte programs are rewritten (fuse and lock-bit operation, strobe 4).
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

constexpr unsigned kLinePage = 8;     // command line of the page operation (strobe 0)
constexpr unsigned kLineLock = 2;     // command line of the fuse and lock-bit operation (strobe 4)
constexpr unsigned kLineEeprom = 12;  // command line of the EEPROM operation (strobe 1)
constexpr uint8_t kModeEraseWrite = 0, kModeWrite = 2;
constexpr uint8_t kStepWriteRequested = 1, kStepWriteRunning = 2;
constexpr unsigned kZPair = 15, kR0Pair = 0;  // register pairs r31:r30 and r1:r0
constexpr unsigned kWordMask = kConfig.flash_words - 1;

}  // namespace

// Every pass: the nets the controller's clocked blocks and the array operations read.
void Vsim_top::nvm_command_glue() {
  const bool up = !nvm_reset;
  nvm_ee_avail = nvm_fl_avail = up;
  eeprom_ctl_a = static_cast<uint8_t>(up && !nvm_busy);
  eeprom_ctl_b = nvm_prog_mode;
  nvm_rd_data = eeprom_bytes[eeprom_addr & (kConfig.eeprom_bytes - 1)];

  const bool running = nvm_busy_page || nvm_busy_eeprom || nvm_busy_erase || nvm_busy_alt || nvm_busy_fuse ||
                       nvm_busy_chip_erase;
  const bool ee_request = eeprom_wr_req || nvm_ee_step == kStepWriteRequested;
  const bool fl_op = spm_op_b1 || spm_op_b2;
  const bool lock_op = spm_op_b3;
  const bool fl_request = (fl_op || lock_op) && !nvm_fl_started && !nvm_tgt_eeprom;
  // A lock write selects the groups its byte modifies; the lock writer permits it while the controller
  // is up (the write itself is qualified by the group decode).
  fle2_lockwr_ok = up;
  nvm_lock_sel = lock_op ? static_cast<uint8_t>(lock_grp_qual & 7u) : 0;
  eeprom_op_req = ee_request;
  const uint8_t mode = eeprom_ctrl_b45;
  if (nvm_tgt_eeprom || ee_request) {
    nvm_write_mode = static_cast<uint8_t>(mode == kModeWrite || (mode == kModeEraseWrite && nvm_ee_step != 0));
    nvm_row_group = 0;
  } else if (fl_op) {
    nvm_write_mode = spm_op_b2;
  }
  // The flash side of the controller is engaged from the request to the end of the command.
  nvm_op_b_src = fl_op;
  uint16_t cmd = 0;
  if (!running) {
    if (ee_request)
      cmd = 1u << kLineEeprom;
    else if (fl_request)
      cmd = 1u << (lock_op ? kLineLock : kLinePage);
  }
  nvm_cmd = cmd;
  // The EEPROM byte waits in its slot of the row latch; the other three slots are protected.
  if (ee_request && !running) {
    const unsigned slot = eeprom_addr & 3u;
    for (unsigned k = 0; k < 4; ++k) nvm_row_latch[k] = k == slot ? eeprom_data : 0xFF;
    nvm_row_protect = static_cast<uint8_t>(0xFu & ~(1u << slot));
  }
  // The request is taken once its array operation runs; the controller is free again after the end
  // pulse of its last step.
  // A flash command marks the controller busy from its request on, so that the sequencer waits for it.
  nvm_busy_set_a_src = static_cast<uint8_t>(nvm_busy_eeprom || nvm_busy_page || nvm_busy_fuse || fl_request);
  // A read ends with the last load of the data register (the read strobe two edges late); it
  // releases the core's hold through the same clear.
  const bool more = nvm_tgt_eeprom && mode == kModeEraseWrite && nvm_ee_step == 0;
  nvm_busy_clr_src = static_cast<uint8_t>((nvm_end_pulse && !more) || eeprom_rd_d2);
  // The toggle bit takes every inversion of the pass here.
  nvm_fill_toggle();
  nvm_buffer_toggle();
}

// What the glue reads that is formed in every pass or on the fast clock's edges (the controller's
// reset, the lock groups' qualified write, the row load's flag), one byte each.
uint64_t Vsim_top::nvmGlueInputs() const {
  return uint64_t{nvm_reset} | uint64_t{lock_grp_qual} << 8 | uint64_t{nvm_rows_loaded_d} << 16;
}

// The glue behind the NVM nets' mark (schedule_members.inc, kNvmNetsMarks). Its run is a function of
// what it reads but for the toggle bit, which it inverts when a buffer decision is refused: a run that
// left the bit as it found it is quiet (a second run would leave it so too). The buffer's write
// enables, the strobe and the programming mode it also reads only the host writes.
void Vsim_top::nvm_command_glue_marked() {
  uint8_t toggle_was = 0;
  markedCall(
      m_marked.nvm_glue, kNvmNetsMarks, [&] { return nvmGlueInputs(); },
      [&] {
        toggle_was = nvm_toggle;
        nvm_command_glue();
        nvmInputsWritten(kNvmWriterGlue);
        stirNvmMemos(false);  // the lock groups read its lock-write permit
      },
      [&] { return nvm_toggle == toggle_was; });
}

// NVM clock: the EEPROM target from the write request to the end of the operation, the step of an
// erase-and-write, the flash command's page and start, and the page buffer.
void Vsim_top::nvm_op_glue_regs() {
  if (eeprom_wr_req)
    nvm_tgt_eeprom = 1;
  else if (nvm_busy_clr_src)
    nvm_tgt_eeprom = 0;
  switch (nvm_ee_step) {
    case 0:
      if (nvm_end_pulse && nvm_tgt_eeprom && eeprom_ctrl_b45 == kModeEraseWrite) nvm_ee_step = kStepWriteRequested;
      break;
    case kStepWriteRequested:
      if (nvm_busy_eeprom) nvm_ee_step = kStepWriteRunning;
      break;
    default:
      if (nvm_end_pulse) nvm_ee_step = 0;
      break;
  }

  // Flash and lock bits: the operation of a latched command starts once; the buffer is released by the
  // end of a page write.
  if (nvm_busy_page || nvm_busy_fuse)
    nvm_fl_started = 1;
  else if (!(spm_op_b1 || spm_op_b2 || spm_op_b3))
    nvm_fl_started = 0;
  if (nvm_fl_started && nvm_busy_clr_src && spm_op_b2) nvm_fill_inhibit = 0;
  if (!spm_exec) return;
  const uint16_t word = static_cast<uint16_t>((core_regs[kZPair] >> 1) & kWordMask);
  nvm_word_addr = word;
  const bool load = !(spm_ctrl_b1 || spm_ctrl_b2 || spm_ctrl_b3 || spm_ctrl_b4 || spm_ctrl_b5);
  if ((load || spm_ctrl_b2) && !nvm_fill_inhibit) {
    for (auto& w : flash_pagebuf2) w = 0xFFFF;
    pagebuf2Written();
  }
  if (load) {
    pagebuf2Written();
    auto& cell = flash_pagebuf2[word & (kConfig.page_words - 1)];
    cell = static_cast<uint16_t>(cell & core_regs[kR0Pair]);
    nvm_fill_inhibit = 1;
  }
  if (spm_ctrl_b1 || spm_ctrl_b2) nvm_page_q = static_cast<uint8_t>(word / kConfig.page_words);
  if (spm_ctrl_b3) nvm_byte_b = static_cast<uint8_t>(core_regs[kR0Pair] & 0xFFu);  // the lock byte, r0
}

// The toggle bit of the controller. Each buffer decision that neither presets nor writes inverts it:
// the page-buffer fill while the power-up load is not complete, the row-latch preset likewise, and a
// row-latch or page-buffer write the controller cannot take. The fill's inversion runs in the first
// settle half, the other three in the second, and all four in every pass; at power-up the fill's and
// the preset's inversions cancel, so the bit is 1 between the halves and 0 after each settle run and
// each pass. The two differ only where the buffer was loaded (fill inhibited) while the power-up load
// is not complete; the controller's reset ends the inhibit, so no pass inverts the bit for long.
// Nothing else reads the bit.
void Vsim_top::nvm_fill_toggle() {
  const bool cmd_ok = nvm_rows_loaded_d && !nvm_stamp_trig;
  nvm_cmd_ok = cmd_ok;
  if (!nvm_fill_inhibit && !nvm_stamp_trig && !cmd_ok) nvm_toggle = static_cast<uint8_t>(nvm_toggle ^ 1u);
}

void Vsim_top::nvm_buffer_toggle() {
  const bool cmd_ok = nvm_rows_loaded_d && !nvm_stamp_trig;
  nvm_cmd_ok = cmd_ok;
  const unsigned preset = !nvm_stamp_trig && !nvm_row_op && !nvm_rows_loaded_d;
  const unsigned row = nvm_row_wr_en && !(cmd_ok && nvm_row_wr_go);
  const unsigned page = nvm_page_wr_en && !(cmd_ok && spm_cmd_any);
  nvm_toggle = static_cast<uint8_t>(nvm_toggle ^ ((preset ^ row ^ page) & 1u));
}

}  // namespace kelto_b
