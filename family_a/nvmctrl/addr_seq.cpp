// NVM controller address sequencer: its register block at 0x00C0-0x00C7 (read mux, write strobes
// and the command nibble of a write to 0x00C0), the next-state decode of the walk, and the two
// register banks on the block's two clocks. The address stepping, the end compare and the per-word
// bit count are the controller's programming-pointer and data-check wires (nvmctrl/pass.cpp).
//
// One field per signal. The register block's other names are the fields used here:
// `dbg_cfg_byte_c/_a/_b/_d` = `nvm_seq_stop_on_err/_order/_pattern/_mode`, `dbg_cfg_mode` =
// `nvm_seq_order`, `dbg_cfg_word` = `dbg_cfg_base` = `nvm_seq_err_count`, `dbg_cfg_word_b` =
// `dbg_bkpt_word` = `nvm_seq_end_addr`, `dbg_cfg_polarity` = `nvm_seq_expect_d`,
// `dbg_cfg_check_off` = `nvm_seq_top_d`, `dbg_cfg_nvm_override` = bit 3 of `nvm_seq_mode`,
// `dbg_regs_en` = `blk41_wr_qual`, `nvm_seq_wr_sel` = `dbg_regs_rd_sel`, `nvm_seq_cmd` =
// `dbg_nvm_phase`; the decode's outputs `nvm_seq_next`, `nvm_seq_capture`, `nvm_seq_sel`,
// `nvm_seq_step`, `nvm_seq_rd` = `dbg_nvm_state_next`, `dbg_nvm_state_ld`, `dbg_nvm_req_a`,
// `nvmctrl_rd_go_force`, `nvmctrl_flash_ld_dflt`. The walk's end flag and difference flag are
// `nvmctrl_prog_hit` and `nvmctrl_data_nonzero`, its row and column `nvmctrl_addr_page` and
// `nvmctrl_addr_word`, its running sum `nvmctrl_data_sum`, its current and next address
// `nvmctrl_prog_addr_mask` and `nvmctrl_prog_addr`.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Registers of the block, by the low address bits.
enum : unsigned {
  kRegCmd = 0, kRegOrder = 1, kRegPattern = 2, kRegMode = 3, kRegCountLo = 4, kRegCountHi = 5,
  kRegEndLo = 6, kRegEndHi = 7, kRegCount = 8
};
// Sequencer states (bits 3:0 of nvm_seq_mode).
enum : uint8_t {
  kSeqRest = 0, kSeqAborted = 1, kSeqDoneErr = 4, kSeqStopLast = 5, kSeqStopped = 6, kSeqDoneOk = 7,
  kSeqStart = 8, kSeqStart2 = 9, kSeqResume = 10, kSeqResumeLast = 11, kSeqWalk = 12,
  kSeqLast = 14, kSeqFinal = 15
};
// Commands written into bits 2:0 of 0x00C0.
enum : uint8_t { kSeqCmdStart = 1, kSeqCmdResume = 2, kSeqCmdAbort = 3 };
constexpr uint8_t kStopBit = 0x08, kOrderMask = 0x7F, kPatternMask = 0x03;
constexpr uint16_t kCountMask = 0x7FF, kCountSatBit = 0x800;
// Address above which the walk neither counts nor reports a difference.
constexpr uint16_t kSeqTopAddr = 0xBFFF;
constexpr unsigned kSizeCodeLargeBit = 8;

}  // namespace

// The block's read data, its one-hot register select and the command nibble of a write to 0x00C0.
void Vsim_top::nvm_seq_bus_regs() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::nvm_seq);
  const unsigned a = s.addr() & 0xFu;
  uint8_t data = 0;
  switch (a) {
    case kRegCmd: data = nvm_seq_stop_on_err; break;
    case kRegOrder: data = nvm_seq_order; break;
    case kRegPattern: data = nvm_seq_pattern; break;
    case kRegMode: data = nvm_seq_mode; break;
    case kRegCountLo: data = static_cast<uint8_t>(nvm_seq_err_count); break;
    case kRegCountHi: data = static_cast<uint8_t>(nvm_seq_err_count >> 8); break;
    case kRegEndLo: data = static_cast<uint8_t>(nvm_seq_end_addr); break;
    case kRegEndHi: data = static_cast<uint8_t>(nvm_seq_end_addr >> 8); break;
    default: break;  // 0x00C8-0x00CF: no register
  }
  dbg_regs_rd_sel = a < kRegCount ? static_cast<uint16_t>((blk41_wr_qual & 1u) << a) : 0;
  dbg_regs_resp = static_cast<uint16_t>(data << 1);
  dbg_nvm_phase = (dbg_regs_rd_sel & 1u) ? (s.data() & 7u) : 0;
}

// Next state of the walk and its strobes, from the state, this cycle's command and the flags of the
// word being compared.
void Vsim_top::nvm_seq_mode_decode() {
  const uint8_t m = nvm_seq_mode & 0xFu, p = dbg_nvm_phase;
  const bool f = nvmctrl_prog_hit, err = nvmctrl_data_nonzero;
  const bool x = err && (nvm_seq_stop_on_err & kStopBit);
  uint8_t next = 0, ld = 0, req = 0, go = 0, dflt = 0;
  auto load = [&](uint8_t v) { next = v, ld = 1; };
  auto rest = [&](uint8_t on_resume) {
    next = p == kSeqCmdStart ? uint8_t{kSeqStart} : (p == kSeqCmdResume && on_resume) ? on_resume : m;
  };
  switch (m) {
    case kSeqRest: rest(0); break;
    case kSeqAborted: rest(kSeqResume); break;
    case kSeqDoneErr: rest(0); break;
    case kSeqStopLast: rest(kSeqResumeLast); break;
    case kSeqStopped: rest(kSeqResume); break;
    case kSeqDoneOk: rest(0); break;
    case kSeqStart: req = go = 1, next = kSeqStart2; break;
    case kSeqStart2: req = go = dflt = 1, next = kSeqWalk; break;
    case kSeqResume:
    case kSeqResumeLast:
      go = dflt = 1;
      if (f) next = m == kSeqResume ? uint8_t{kSeqLast} : uint8_t{kSeqFinal};
      else req = 1, next = kSeqWalk;
      break;
    case kSeqWalk:
      if (p == kSeqCmdAbort) load(kSeqAborted);
      else if (x) load(kSeqStopped);
      else if (f) go = dflt = 1, load(kSeqLast);
      else req = go = dflt = 1, load(kSeqWalk);
      break;
    case kSeqLast:
      if (x) load(kSeqStopLast);
      else go = dflt = 1, load(kSeqFinal);
      break;
    case kSeqFinal: load(nvm_seq_err_count != 0 || err ? uint8_t{kSeqDoneErr} : uint8_t{kSeqDoneOk}); break;
    default: break;  // 2, 3, 13: nothing
  }
  dbg_nvm_state_next = next, dbg_nvm_state_ld = ld;
  dbg_nvm_req_a = req, nvmctrl_rd_go_force = go, nvmctrl_flash_ld_dflt = dflt;
}

// First register bank (first clock of the block: written registers only).
void Vsim_top::nvm_seq_regs_a() {
  if ((rst_status >> 7) & 1u) {
    nvm_seq_pattern = nvm_seq_stop_on_err = nvm_seq_order = 0;
    nvm_seq_end_addr = ((sys_cfg_size_code >> kSizeCodeLargeBit) & 1u) ? kConfig.dbg_flash_end_reset_large
                                                                        : kConfig.dbg_flash_end_reset;
    return;
  }
  const uint8_t d = periph_slot(bus_periph_word, blk::nvm_seq).data();
  const uint16_t sel = dbg_regs_rd_sel;
  if (sel & (1u << kRegPattern)) nvm_seq_pattern = d & kPatternMask;
  else if (sel & (1u << kRegCmd)) nvm_seq_stop_on_err = d & kStopBit;
  else if (sel & (1u << kRegOrder)) nvm_seq_order = d & kOrderMask;
  else if (sel & (1u << kRegEndLo)) nvm_seq_end_addr = static_cast<uint16_t>((nvm_seq_end_addr & 0xFF00u) | d);
  else if (sel & (1u << kRegEndHi))
    nvm_seq_end_addr = static_cast<uint16_t>((nvm_seq_end_addr & 0x00FFu) |
                                             (d & kConfig.dbg_flash_end_hi_write_mask) << 8);
}

// Second register bank (second clock: also runs while a walk is active): state, error count,
// expected-data bits and the top-of-array flags, from the values before the edge.
void Vsim_top::nvm_seq_regs_b() {
  if ((rst_status >> 7) & 1u) {
    nvm_seq_err_count = 0;
    nvm_seq_expect = nvm_seq_expect_d = nvm_seq_mode = nvm_seq_top = nvm_seq_top_d = 0;
    return;
  }
  const uint8_t d = periph_slot(bus_periph_word, blk::nvm_seq).data();
  const uint16_t sel = dbg_regs_rd_sel;
  const uint8_t mode = static_cast<uint8_t>((nvm_seq_mode & 0xF0u) | (dbg_nvm_state_next & 0xFu));
  if (dbg_nvm_phase == kSeqCmdStart) {
    nvm_seq_mode = mode;
    nvm_seq_err_count = 0;
    nvm_seq_expect = nvm_seq_expect_d = nvm_seq_top = nvm_seq_top_d = 0;
    return;
  }
  uint16_t count = nvm_seq_err_count;
  if (sel & (1u << kRegCountLo))
    count = static_cast<uint16_t>((count & 0x700u) | d);
  else if (sel & (1u << kRegCountHi))
    count = static_cast<uint16_t>((count & 0xFFu) | (d & 7u) << 8);
  else if (dbg_nvm_state_ld && !nvm_seq_top_d)
    count = (nvmctrl_data_sum & kCountSatBit) ? kCountMask : (nvmctrl_data_sum & kCountMask);
  uint8_t expect = nvm_seq_expect, expect_d = nvm_seq_expect_d;
  if (nvmctrl_rd_go_force) {
    const uint8_t parity = (nvmctrl_addr_page ^ nvmctrl_addr_word) & 1u;
    const uint8_t p0 = nvm_seq_pattern & 1u;
    expect_d = expect;
    expect = (nvm_seq_pattern & 2u) ? static_cast<uint8_t>((parity ^ 1u) | p0) : static_cast<uint8_t>(p0 & parity);
  }
  nvm_seq_mode = mode;
  nvm_seq_err_count = count;
  nvm_seq_expect = expect, nvm_seq_expect_d = expect_d;
  nvm_seq_top_d = nvm_seq_top;
  nvm_seq_top = nvmctrl_prog_addr_mask > kSeqTopAddr;
}

void Vsim_top::_sequent__TOP__368(Syms*) { nvm_seq_regs_a(); }
void Vsim_top::_sequent__TOP__367(Syms*) { nvm_seq_regs_b(); }

}  // namespace kelto_a
