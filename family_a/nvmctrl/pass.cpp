// NVM controller: memory-array port, register-bus and control registers, command-clock
// synchronisers and flags, programming timer, tick divider, and the address, permission, check and
// pointer wires.
#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"

namespace kelto_a {

namespace {

constexpr unsigned kClkNvmCmd = net_base::clk_nvm + net::clk_nvm_cmd;
constexpr unsigned kRstNvmCmd = net_base::clk_nvm + net::rst_nvm_cmd;
constexpr unsigned kClkNvmStat = net_base::clk_nvm + net::clk_nvm_stat;
constexpr unsigned kRstNvmStat = net_base::clk_nvm + net::rst_nvm_stat;
constexpr unsigned kPortSyncClr = net_base::clk_misc_1329 + net::port_sync_clr;
constexpr unsigned kRstNvmSync = net_base::clk_misc_1329 + net::rst_nvm_sync;
constexpr unsigned kClkNvmMem = net_base::clk_nvm_pagebuf + net::clk_nvm_pagebuf_a;
constexpr unsigned kClkNvmTick = net_base::clk_nvm_pagebuf + net::clk_nvm_pagebuf_wr;
constexpr unsigned kClkSysCfgA = net_base::clk_sys_cfg + net::clk_sys_cfg_a;
constexpr unsigned kClkSysCfgB = net_base::clk_sys_cfg + net::rst_req_a;
constexpr unsigned kClkDbgRegsA = net_base::clk_dbg_regs + net::clk_dbg_regs_a;
constexpr unsigned kClkDbgRegsB = net_base::clk_dbg_regs + net::clk_dbg_regs_b;

// Register offsets of the controller's register bus.
enum : uint8_t {
  kOffProtect = 1,
  kOffIrqEn = 3,
  kOffRegA = 10,
  kOffRegB = 11,
  kOffRegC = 12,
  kOffRegD = 13,
  kOffRegE = 14,
  kOffRegF = 15
};
// Reset value of the check-protected register; its copy holds the complement.
constexpr uint8_t kRegAReset = 5;
// Data-space windows the controller decodes: EEPROM and signature row.
constexpr uint16_t kEepromBase = 0x1400, kEepromSpan = 1024, kEepromOffsetMask = 0x3FF;
constexpr uint16_t kSigRowBase = 0x1100, kSigRowSpan = 256, kSigRowHalf = 0x80;
// Fuse-row addresses whose writes the row-write permission checks.
constexpr uint16_t kFuseAddr0 = 0x1200, kFuseAddr1 = 0x1201, kFuseAddr2 = 0x1202,
                   kFuseAddr3 = 0x1203;
// Access mode of the debug block's programming pointer that reads odd addresses complemented.
constexpr uint8_t kAccessModeOdd = 4;

// Byte memories are indexed with their low address bits: each size is a power of two, so an index
// of the wider bus wraps inside the smaller build's array.
template <std::size_t N>
constexpr uint32_t index_mask(const std::array<uint8_t, N>&) {
  static_assert((N & (N - 1)) == 0, "byte memory size must be a power of two");
  return N - 1;
}

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

// --- Memory-array port ---------------------------------------------------------------------------

void Vsim_top::nvmctrl_memory_port() {
  if (!rise<kClkNvmMem>()) return;
  // Byte memories: EEPROM for select 0, else info, fuse and user rows in turn; the last read wins.
  if (nvm_ee_run | nvmctrl_arr_nv_rd) {
    const uint8_t sel = (nvm_ee_run ? nvm_ee_row_sel : nvmctrl_arr_row_sel) & 7u;
    // Only a running page or erase sequence writes: its write flag stays set after an erase of
    // everything ends, and a later bus-side read of a row must not store the sequencer's byte.
    const bool write = nvm_ee_run && nvm_ee_wr;
    auto access = [&](auto& mem, uint32_t index) {
      index &= index_mask(mem);
      if (write) mem[index] = nvm_ee_byte;
      nvmctrl_mem_rdata = mem[index];
    };
    if (sel == 0) {
      access(eeprom_bytes, nvmctrl_ee_byte_idx);
    } else {
      if (sel & 1u) access(info_row, nvmctrl_row_byte_idx[0]);
      if (sel & 2u) access(fuse_bytes, nvmctrl_row_byte_idx[1]);
      if (sel & 4u) access(user_row, nvmctrl_row_byte_idx[2]);
    }
  }
  // Word memories: a command-side write (flash or signature row), else a bus-side read.
  if (nvm_fl_run | nvmctrl_arr_flash_rd) {
    const uint32_t word = nvmctrl_flash_word_idx;
    const uint32_t sig = nvmctrl_mem_sig_index & (kConfig.sig_row_entries - 1u);
    const bool to_sig = nvm_fl_run ? nvmctrl_mem_wsig != 0 : nvmctrl_arr_sig_sel != 0;
    if (nvm_fl_run) {
      if (to_sig)
        sig_row[sig] = nvm_fl_word;
      else if (word < kConfig.flash_words)
        flash_words[word] = nvm_fl_word;
    }
    nvmctrl_mem_rword = to_sig ? sig_row[sig] : word < kConfig.flash_words ? flash_words[word] : 0;
  }
}

void Vsim_top::nvmctrl_rword_hold_flop() {
  if (!(rise<kClkNvmMem>() | rise<kClkNvmCmd>())) return;
  const uint32_t held = nvmctrl_rword_clr ? 0u : static_cast<uint32_t>(nvmctrl_mem_rword) << 2;
  // Bits 17:2; bits 1:0 are the fetch port's wait, formed with the slave words (dbusif_pack_words).
  nvmctrl_rword_hold = static_cast<uint32_t>((nvmctrl_rword_hold & 3u) | held);
}

// --- Command-clock registers ---------------------------------------------------------------------

void Vsim_top::nvmctrl_cmd_registers() {
  // Every register below takes the command clock's edge or one of its resets' rising edges; a pass
  // without any of them writes none, and the port word and strobes are read only after this test.
  if (!(rise<kClkNvmCmd>() | rise<net_base::rst_sys>() | rise<net_base::rst_dbg_status>() |
        rise<kRstNvmCmd>() | rise<kPortSyncClr>() | rise<kRstNvmSync>() | rise<net_base::clk_twi_sys>()))
    return;
  const uint8_t cmd = rise<kClkNvmCmd>();
  const uint8_t rst = rst_sys;
  const uint64_t word = dbusif_nvm_port;
  const uint8_t offset = static_cast<uint8_t>((word >> 27) & 0x1Fu);
  const uint8_t type = static_cast<uint8_t>(word & 3u);
  const uint8_t d = nvmctrl_wbyte;
  const bool we = nvmctrl_reg_wr != 0;
  const bool type2_ok = type == 2 && isynt_req_type2_ok;
  const bool type0_ok = type == 0 && isynt_req_type0_ok;
  const bool qualified = we && (type2_ok || type0_ok);

  // Values before the edge that other registers of this clock read.
  const uint8_t reg_a_err = nvmctrl_reg_a_err, cmd_rst_sync = nvmctrl_cmd_rst_sync;

  // Register-bus registers and the control registers, rst_sys asynchronous.
  if (cmd | rise<net_base::rst_sys>()) {
    if (rst) {
      nvmctrl_app_write_protect = nvmctrl_boot_lock = nvmctrl_reg_b_bit = nvmctrl_irq_en = 0;
      nvmctrl_reg_a = kRegAReset;
      nvmctrl_reg_a_inv = ~kRegAReset & 0xFu;
      nvmctrl_reg_c_b0 = nvmctrl_reg_c_b1 = nvmctrl_reg_c_b2 = nvmctrl_reg_c_b53 = 0;
      nvmctrl_reg_c_b6 = nvmctrl_reg_c_b7 = 0;
      nvmctrl_reg_d_b0 = nvmctrl_reg_d_b1 = nvmctrl_reg_d_b2 = nvmctrl_reg_d_b3 = 0;
      nvmctrl_reg_d_b4 = nvmctrl_reg_d_b5 = nvmctrl_reg_d_b6 = nvmctrl_reg_d_b7 = 0;
      nvmctrl_reg_e_b0 = nvmctrl_reg_e_b1 = nvmctrl_reg_e_b2 = nvmctrl_reg_e_b3 = 0;
      nvmctrl_reg_e_b4 = nvmctrl_reg_e_b5 = nvmctrl_reg_e_b7 = 0;
      nvmctrl_reg_f_b0 = nvmctrl_reg_f_b1 = nvmctrl_reg_f_b2 = nvmctrl_reg_f_b3 = 0;
      nvmctrl_reg_f_b4 = 0;
      nvmctrl_cmd_enable = 0;
    } else {
      if (we && offset == kOffProtect && bit(word, 2)) {
        nvmctrl_app_write_protect |= bit(d, 0);
        if (bit(word, 4)) nvmctrl_boot_lock |= bit(d, 1);
      }
      if (we && offset == kOffIrqEn) nvmctrl_irq_en = bit(d, 0);
      if (we && offset == kOffRegA && type0_ok && (nvmctrl_check_ok | nvmctrl_check_match)) {
        nvmctrl_reg_a = d & 0xFu;
        nvmctrl_reg_a_inv = ~d & 0xFu;
      }
      if (we && offset == kOffRegB && (isynt_req_type2_ok || type0_ok))
        nvmctrl_reg_b_bit = bit(d, 0);
      nvmctrl_cmd_enable = nvmctrl_cmd_stop ? 0 : 1;
      if (qualified && offset == kOffRegC) {
        nvmctrl_reg_c_b0 = bit(d, 0);
        nvmctrl_reg_c_b1 = bit(d, 1);
        nvmctrl_reg_c_b2 = bit(d, 2);
        nvmctrl_reg_c_b53 = (d >> 3) & 7u;
        nvmctrl_reg_c_b6 = bit(d, 6);
        nvmctrl_reg_c_b7 = bit(d, 7);
      }
      uint8_t* const reg_d[8] = {&nvmctrl_reg_d_b0, &nvmctrl_reg_d_b1, &nvmctrl_reg_d_b2,
                                 &nvmctrl_reg_d_b3, &nvmctrl_reg_d_b4, &nvmctrl_reg_d_b5,
                                 &nvmctrl_reg_d_b6, &nvmctrl_reg_d_b7};
      if (qualified && offset == kOffRegD) {
        for (unsigned b = 0; b < 8; ++b) *reg_d[b] = bit(d, b);
      } else if (nvmctrl_reg_d_b1 | nvmctrl_reg_d_b2 | nvmctrl_reg_d_b3 | nvmctrl_reg_d_b4 |
                 nvmctrl_reg_d_b5 | nvmctrl_reg_d_b6 | nvmctrl_reg_d_b7) {
        // b1..b7 are one-clock strobes; their clearing takes b0 with them.
        for (unsigned b = 0; b < 8; ++b) *reg_d[b] = 0;
      }
      if (qualified && offset == kOffRegE) {
        nvmctrl_reg_e_b0 = bit(d, 0);
        nvmctrl_reg_e_b1 = bit(d, 1);
        nvmctrl_reg_e_b2 = bit(d, 2);
        nvmctrl_reg_e_b3 = bit(d, 3);
        nvmctrl_reg_e_b4 = bit(d, 4);
        nvmctrl_reg_e_b5 = bit(d, 5);
        nvmctrl_reg_e_b7 = bit(d, 7);
      }
      if (qualified && offset == kOffRegF) {
        nvmctrl_reg_f_b0 = bit(d, 0);
        nvmctrl_reg_f_b1 = bit(d, 1);
        nvmctrl_reg_f_b2 = bit(d, 2);
        nvmctrl_reg_f_b3 = bit(d, 3);
        if (we && type2_ok) nvmctrl_reg_f_b4 = bit(d, 4);
      }
    }
    // Every clock, from the values after the write (or the reset).
    nvmctrl_reg_a_err = nvmctrl_reg_a != (~nvmctrl_reg_a_inv & 0xFu);
    nvmctrl_reg_a_dec1 = bit(nvmctrl_reg_a, 3) & bit(nvmctrl_reg_a, 1);
    nvmctrl_reg_a_dec0 = bit(nvmctrl_reg_a, 0) | bit(nvmctrl_reg_a, 2);

    // Status synchronisers and flags.
    if (rst) {
      nvmctrl_status_src7_s1 = nvmctrl_status_src7 = 0;
      nvmctrl_status_src6_s1 = nvmctrl_status_src6 = 0;
      nvmctrl_reg_a_err_s1 = nvmctrl_reg_a_err_sync = 0;
      nvmctrl_idle_flag = 1;
      nvmctrl_ee_busy_req = 0;
    } else {
      nvmctrl_status_src7 = nvmctrl_status_src7_s1;
      nvmctrl_status_src7_s1 = nvmctrl_pb_ready_b;
      nvmctrl_status_src6 = nvmctrl_status_src6_s1;
      nvmctrl_status_src6_s1 = nvmctrl_pb_ready_a;
      nvmctrl_reg_a_err_sync = nvmctrl_reg_a_err_s1;
      nvmctrl_reg_a_err_s1 = reg_a_err;
      if (bit(rst_status, 7) | nvmctrl_idle_set)
        nvmctrl_idle_flag = 1;
      else if (nvmctrl_idle_clr)
        nvmctrl_idle_flag = 0;
      if (nvmctrl_ee_busy_set)
        nvmctrl_ee_busy_req = 1;
      else if (nvmctrl_ee_busy_clr)
        nvmctrl_ee_busy_req = 0;
    }
  }

  // Debug-status bit of 0x0E: survives rst_sys, cleared by rst_dbg_status.
  if (cmd | rise<net_base::rst_dbg_status>()) {
    if (rst_dbg_status)
      nvmctrl_reg_e_b6 = 0;
    else if (qualified && offset == kOffRegE)
      nvmctrl_reg_e_b6 = bit(d, 6);
  }

  // Reset-release synchroniser, then the busy synchroniser it feeds (its value before the edge).
  if (cmd | rise<kRstNvmCmd>()) {
    const uint8_t s1 = nvmctrl_cmd_rst_s1;
    const bool clr = clk_nvm[net::rst_nvm_cmd] != 0;
    nvmctrl_cmd_rst_s1 = clr ? 0 : 1;
    nvmctrl_cmd_rst_sync = clr ? 0 : s1;
  }
  if (cmd | rise<kPortSyncClr>()) {
    const uint8_t clr = clk_misc_1329[net::port_sync_clr];
    const uint8_t prev = nvmctrl_busy_sync;
    const uint8_t next = clr ? 0 : nvmctrl_busy_s1;
    nvmctrl_busy_s1 = clr ? 0 : cmd_rst_sync ^ 1u;
    nvmctrl_busy_sync = next;
    nvmctrl_busy_sync_d = prev & (clr ^ 1u);
    nvmctrl_busy_fall = prev & (next ^ 1u) & (clr ^ 1u);
  }
  if (cmd | rise<kRstNvmSync>()) {
    const bool clr = clk_misc_1329[net::rst_nvm_sync] != 0;
    nvmctrl_rst_sync_a = clr ? 0 : nvmctrl_rst_sync_a_s1;
    nvmctrl_rst_sync_b = clr ? 0 : nvmctrl_rst_sync_b_s1;
    nvmctrl_rst_sync_a_s1 = nvmctrl_rst_sync_b_s1 = clr ? 0 : 1;
  }
  // Page-buffer handshake and status chains, cleared by the level of clk_twi_sys.
  if (cmd | rise<net_base::clk_twi_sys>()) {
    const bool clr = clk_twi_sys != 0;
    nvmctrl_pb_ready = clr ? 0 : nvmctrl_pb_sync1;
    nvmctrl_pb_sync1 = clr ? 0 : 1;
    nvmctrl_pb_status_sync = clr ? 0 : nvmctrl_pb_status_s1;
    nvmctrl_pb_status_s1 = clr ? 0 : nvmctrl_pb_status;
  }
  // Check accepted since reset.
  if (cmd) {
    if (bit(rst_status, 7))
      nvmctrl_check_ok = 0;
    else if (isynt_req_type0_ok && nvmctrl_check_match)
      nvmctrl_check_ok = 1;
    else if (!(isynt_req_type0_ok && !sys_cfg_reg0_b7))
      nvmctrl_check_ok = 0;
  }
}

void Vsim_top::nvmctrl_done_flop() {
  if (!(fall<kClkNvmCmd>() | rise<net_base::rst_sys>())) return;
  if (rst_sys | nvmctrl_idle_set)
    nvmctrl_done_flag = 0;
  else if (!nvmctrl_idle_flag)
    nvmctrl_done_flag = 1;
}

void Vsim_top::nvmctrl_prog_timer() {
  if (!rise<kClkNvmTick>()) return;
  if (nvmctrl_timer_clear)
    nvmctrl_timer = 0;
  else if (nvmctrl_timer != 0)
    nvmctrl_timer = static_cast<uint16_t>(nvmctrl_timer - 1u);
}

void Vsim_top::nvmctrl_tick_divider() {
  if (!(rise<kClkNvmStat>() | rise<kRstNvmStat>())) return;
  if (clk_nvm[net::rst_nvm_stat]) {
    nvmctrl_tick_count = 0;
    nvmctrl_tick_toggle = 0;
  } else if (nvmctrl_tick_toggle | nvmctrl_tick_run) {
    if (nvmctrl_tick_count == 15) nvmctrl_tick_toggle ^= 1u;
    nvmctrl_tick_count = (nvmctrl_tick_count + 1u) & 0xFu;
  } else {
    nvmctrl_tick_count = 0;
  }
}

// --- Derived wires -------------------------------------------------------------------------------

void Vsim_top::nvmctrl_addr_wires() {
  const uint16_t addr = nvmctrl_addr;
  const unsigned hi = addr >> 8;
  nvmctrl_addr_sect7_ok =
      (hi < sys_cfg_sect_end7 || sys_cfg_sect_end7 == 0) && nvmctrl_flash_target;
  nvmctrl_addr_page = static_cast<uint16_t>((addr >> 7) & sys_cfg_size_code & 0x1FFu);
  nvmctrl_addr_word = static_cast<uint8_t>((addr >> 1) & sys_cfg_size_small & 0x3Fu);
  nvmctrl_addr_ee_ok = static_cast<uint16_t>(addr - kEepromBase) < kEepromSpan &&
                       !nvmctrl_flash_target &&
                       (addr & kEepromOffsetMask & ~sys_cfg_ee_addr_mask) == 0;
  nvmctrl_addr_flash_ok = nvmctrl_flash_target && (addr & ~sys_cfg_flash_addr_mask) == 0;
  nvmctrl_addr_sig = static_cast<uint16_t>(addr - kSigRowBase) < kSigRowSpan &&
                     isynt_req_type2_ok && !nvmctrl_flash_target && (addr & kSigRowHalf) == 0;
  nvmctrl_ctrl_field =
      static_cast<uint8_t>((((sys_cfg_reg0_b4 ^ 1u) & sys_cfg_code_match) | 6u) & nvmctrl_reg_c_b53);
}

void Vsim_top::nvmctrl_sect_block_wire() {
  const unsigned hi = nvmctrl_addr >> 8;
  const bool in8 = (hi < sys_cfg_sect_end8 || sys_cfg_sect_end8 == 0) && nvmctrl_flash_target;
  const bool in7 = nvmctrl_addr_sect7_ok && cpu_attr_in_a && !cpu_attr_in_b;
  nvmctrl_sect_block =
      nvmctrl_cmd_err_a || nvmctrl_cmd_err_b || (!nvmctrl_cmd_flag_b && (in8 || in7));
}

void Vsim_top::nvmctrl_status_wires() {
  const uint8_t ok = isynt_req_type2_ok;
  nvmctrl_status_b7 = ok & nvmctrl_status_src7;
  nvmctrl_status_b6 = ok & nvmctrl_status_src6;
  nvmctrl_cmd_ok_a = ok & nvmctrl_cmd_flag_b & nvmctrl_cmd_flag_c;
  nvmctrl_cmd_ok_b = ok & nvmctrl_cmd_flag_d;
}

void Vsim_top::nvmctrl_row_write_ok_wire() {
  const uint8_t d = static_cast<uint8_t>(nvmctrl_data);
  auto field = [d](unsigned lsb) { return (d >> lsb) & 3u; };
  bool allowed;
  switch (nvmctrl_addr) {
    case kFuseAddr0:
      allowed = field(2) <= fuse_lvl_a && field(4) <= fuse_lvl_b && field(0) <= fuse_lvl_c;
      break;
    case kFuseAddr1:
      allowed = field(2) <= fuse_lvl_d && field(0) <= fuse_lvl_e;
      break;
    case kFuseAddr2:
      allowed = !(bit(d, 2) && !fuse_lvl_f);
      break;
    case kFuseAddr3:
      allowed = (d & ~nvmctrl_row3_cur & 0xFFu) == 0;
      break;
    default:
      allowed = true;
  }
  nvmctrl_row_write_ok = allowed ? isynt_req_type2_ok : 0;
}

void Vsim_top::nvmctrl_check_value_wire() {
  const unsigned index =
      (sys_cfg_reg0_b4 & 1u) << 2 | (sys_cfg_code_match & 1u) << 1 | (sys_cfg_reg0_b0 & 1u);
  i_nvmctrl_chip__DOT__xor_check_val =
      __Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val[index];
}

void Vsim_top::nvmctrl_check_match_wire() {
  nvmctrl_check_match = i_nvmctrl_chip__DOT__xor_check_val == nvm_check;
}

void Vsim_top::nvmctrl_prog_pointer_wires() {
  const unsigned page = nvmctrl_addr_page, word = nvmctrl_addr_word;
  const unsigned code = sys_cfg_size_code, small = sys_cfg_size_small;
  const unsigned page_mode = nvm_seq_order & 3u, word_mode = (nvm_seq_order >> 2) & 3u;
  const unsigned access = (nvm_seq_order >> 4) & 7u;
  const bool page_full = (page & code) == code, word_full = (word & small) == small;
  auto step = [](unsigned v, unsigned mode, bool up, bool down) {
    if (mode == 2 || (mode == 1 && up)) return v + 1;
    if (mode == 3 || (mode == 1 && down)) return v - 1;
    return v;
  };
  const unsigned page_next =
      step(page, page_mode, word_mode == 2 && word_full, word_mode == 3 && word == 0) & 0x1FFu;
  const unsigned word_next =
      step(word, word_mode, page_mode == 2 && page_full, page_mode == 3 && page == 0) & 0x3Fu;
  nvmctrl_prog_page = static_cast<uint16_t>(page);
  nvmctrl_prog_word = static_cast<uint8_t>(word);
  nvmctrl_prog_page_next = static_cast<uint16_t>(page_next);
  nvmctrl_prog_word_next = static_cast<uint8_t>(word_next);
  nvmctrl_prog_hit = (page * 64 + word) == ((nvm_seq_end_addr >> 1) & (code * 64 + small));
  const bool odd_view = access == kAccessModeOdd && (nvmctrl_addr & 1u) == 0;
  nvmctrl_prog_addr = static_cast<uint16_t>(
      odd_view ? page * 128 + word * 2 + 1 : (code & page_next) * 128 + (small & word_next) * 2);
  nvmctrl_prog_addr_mask =
      static_cast<uint16_t>(((code * 128 + 1) | small * 2) & nvmctrl_prog_addr_alt);
}

void Vsim_top::nvmctrl_prog_addr_alt_wire() {
  const bool invert = ((nvm_seq_order >> 4) & 7u) == kAccessModeOdd && (nvmctrl_addr & 1u);
  nvmctrl_prog_addr_alt = invert ? static_cast<uint16_t>(~nvmctrl_addr) : nvmctrl_addr;
}

void Vsim_top::nvmctrl_data_check_wires() {
  const uint16_t data = nvmctrl_data;
  // The bits of the word just read that differ from the expected value of every bit: the ones
  // where zeros are expected, the zeros where ones are expected.
  nvmctrl_data_check = nvm_seq_expect_d ? static_cast<uint16_t>(~data) : data;
  nvmctrl_data_ones = static_cast<uint8_t>(__builtin_popcount(nvmctrl_data_check));
  nvmctrl_data_sum = static_cast<uint16_t>((nvmctrl_data_ones + nvm_seq_err_count) & 0xFFFu);
  nvmctrl_data_nonzero = !nvm_seq_top_d && nvmctrl_data_ones != 0;
}

void Vsim_top::nvmctrl_reg_b_wire() {
  nvmctrl_reg_b = nvmctrl_reg_b_bit & (sys_reset_hold ^ 1u) & (bit(rst_status, 7) ^ 1u);
}

// Recomputes each derived item whose trigger edges include one of `edges`.
void Vsim_top::nvmctrl_derived(uint8_t edges) {
  using E = NvmEdge;
  if (edges & (E::cfg | E::cmd)) nvmctrl_addr_wires();
  if (edges & (E::cfg | E::cmd | E::cpu)) nvmctrl_sect_block_wire();
  if (edges & (E::dbg | E::rst | E::cmd)) nvmctrl_status_wires();
  if (edges & (E::dbg | E::cfg | E::rst | E::cmd)) nvmctrl_row_write_ok_wire();
  if (edges & (E::cfg | E::cmd)) nvmctrl_check_value_wire();
  if (edges & (E::rst | E::cfg | E::cmd | E::main)) nvmctrl_check_match_wire();
  if (edges & (E::regs_a | E::cmd)) nvmctrl_prog_addr_alt_wire();
  if (edges & (E::cfg | E::regs_a | E::cmd)) nvmctrl_prog_pointer_wires();
  if (edges & (E::regs_b | E::cmd)) nvmctrl_data_check_wires();
}

// Derived items on the command, debug, CPU, main-clock and reset edges, after the command block and
// the command-clock registers. The items are wires of registers, recomputed where the registers they
// read may have moved: each of the three call sites tests its own edges first, so a pass without
// them writes none of the items (the pass-order script reads the test as the step's edge test).
void Vsim_top::nvmctrl_cmd_side_derived() {
  if (!(rise<kClkNvmCmd>() | rise<net_base::clk_dbg>() | rise<net_base::rst_sys>() | rise<net_base::clk_cpu>() |
        rise<net_base::clk_main>()))
    return;
  using E = NvmEdge;
  nvmctrl_derived(static_cast<uint8_t>(
      (rise<kClkNvmCmd>() ? E::cmd : 0) | (rise<net_base::clk_dbg>() ? E::dbg : 0) |
      (rise<net_base::rst_sys>() ? E::rst : 0) | (rise<net_base::clk_cpu>() ? E::cpu : 0) |
      (rise<net_base::clk_main>() ? E::main : 0)));
}

// Derived items on the debug register-block clocks, after both register blocks.
void Vsim_top::nvmctrl_dbg_regs_derived() {
  if (!(rise<kClkDbgRegsA>() | rise<kClkDbgRegsB>())) return;
  using E = NvmEdge;
  nvmctrl_derived(
      static_cast<uint8_t>((rise<kClkDbgRegsA>() ? E::regs_a : 0) | (rise<kClkDbgRegsB>() ? E::regs_b : 0)));
}

// Derived items on the configuration clocks, after the configuration registers.
void Vsim_top::nvmctrl_sys_cfg_derived() {
  if (rise<kClkSysCfgA>() | rise<kClkSysCfgB>()) nvmctrl_derived(NvmEdge::cfg);
}

}  // namespace kelto_a
