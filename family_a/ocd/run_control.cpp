// On-chip debug run control: the debugger's register writes and status flags, the run state with
// its sticky break causes and the halted flag, the debug window's CPU write word, read response and
// program-counter breakpoints, the stop request, and the run-control machine's next state with the
// CPU hold terms. Until the chip's debug port drives its inputs they stay 0: the machine stays in
// state 0, the CPU is never held and no break cause is set.
#include "family_a/model/Vsim_top.h"
#include "chip_common/wide_bits.h"

namespace kelto_a {

namespace {

inline unsigned bit(uint64_t v, unsigned b) { return static_cast<unsigned>((v >> b) & 1u); }

constexpr unsigned kR5 = 5, kR7 = 7;
constexpr unsigned kHalted = 4, kRelease = 7;
constexpr uint16_t kBreakEnReset = 0x040;  // break on the break instruction
constexpr uint64_t kBusAllOnes = (uint64_t{1} << 43) - 1;

// The two break registers' stored bits: the program word-address fields of the build.
constexpr uint64_t break_field(unsigned lsb) {
  return ((uint64_t{1} << kConfig.break_word_bits) - 1) << lsb;
}
constexpr uint64_t kBreakMask = break_field(kConfig.break_word_lsb_a) | break_field(kConfig.break_word_lsb_b);
constexpr unsigned kBreakBLsb = 17;  // register B: bits 33:17, register A: bits 16:0

// The fields of the debug window's slave word (slave 1).
constexpr unsigned kS1Mid = 0, kS1WrLo = 8, kS1WrHi = 9, kS1Wdata = 11, kS1Addr = 27;
constexpr unsigned kDebugMaster = 2;

}  // namespace

// Debugger register writes and flags, on the rising run-control clock. The register-access word is
// the debug window's slave word: word 0 = bits 63:32 of the packed slave words, word 1 = bits 95:64.
void Vsim_top::ocd_register_writes() {
  const bool r5 = bit(rst_status, kR5), r7 = bit(rst_status, kR7);
  const unsigned state = ocd_run_state & 7u;
  if (r5) {
    ocd_run_flag = ocd_event_flag = ocd_bus_all_ones = 0;
  } else {
    if (ocd_enabled & 1u) ocd_run_flag = ocd_trig_e & 1u;
    ocd_bus_all_ones = (dbg_bus_req_word & kBusAllOnes) == kBusAllOnes;  // the debug master's request word
    if ((dbg_run_cmd & 1u) && state == kHalted)
      ocd_event_flag = 0;
    else if (ocd_trig_d & 1u)
      ocd_event_flag = 1;
  }
  if (r7) {
    ocd_reg_addr = 0;
    ocd_break_addr = 0;
    ocd_break_en_next = kBreakEnReset;
    return;
  }
  uint16_t en = ocd_break_en;
  const uint32_t w0 = dbusif_slave_words[1], w1 = dbusif_slave_words[2];
  const bool write = ((w0 >> 11) & 3u) == kDebugMaster;
  const unsigned n = (w1 >> 6) & 0x3Fu;
  const unsigned d = (w1 & 0x3Fu) << 10 | (w0 >> 22);
  const bool lo = bit(w0, 19), hi = bit(w0, 20);
  const bool accepted = write && state == kHalted;
  if ((ocd_enabled & 1u) && bit(w0, 21) && write) ocd_reg_addr = static_cast<uint8_t>(n);
  if (accepted && (n <= 1 || n == 4 || n == 5)) {
    const unsigned lsb = n <= 1 ? 0 : kBreakBLsb;
    uint64_t reg = ocd_break_addr;
    if (lo) reg = (reg & ~(uint64_t{0xFF} << lsb)) | uint64_t{d & 0xFFu} << lsb;
    if (hi) reg = (reg & ~(uint64_t{0xFF00} << lsb)) | uint64_t{d & 0xFF00u} << lsb;
    ocd_break_addr = reg & kBreakMask;
  }
  if (accepted && (n == 8 || n == 9)) {
    if (lo) en = static_cast<uint16_t>((en & ~7u) | (d & 7u));
    if (hi)
      en = static_cast<uint16_t>((en & 7u) | bit(d, 8) << 3 | bit(d, 9) << 4 | bit(d, 12) << 5 | 1u << 6 |
                                 bit(d, 14) << 7 | bit(d, 15) << 8);
  }
  ocd_break_en_next = en;
}

// Run state, break causes, halted flag, break enables and the return event, on the rising
// run-control clock after the register writes.
void Vsim_top::ocd_run_state_regs() {
  const bool r5 = bit(rst_status, kR5), r7 = bit(rst_status, kR7);
  const bool stall = cpu_stall & 1u;
  const unsigned a = ocd_state & 7u;
  const uint16_t c = ocd_break_en;
  uint16_t run = ocd_run_state;
  if (r7) {
    run = 0;
  } else {
    if ((dbg_run_cmd & 1u) && a == kHalted) {
      run &= 7u;
    } else if (ocd_enabled & 1u) {
      const bool refill = cpu_fetch_refill & 1u, free = ocd_state_free & 1u;
      unsigned causes = 0;
      causes |= (dbg_halt_cmd & 1u) << 3;
      causes |= ((dbg_ocd_cfg_n_q2 & dbg_cpu_resume & 1u) && !stall && !r5) << 4;
      causes |= ((bit(c, 3) && !stall && bit(ocd_stop_ext, 0) && free && refill) || (a == kRelease && bit(c, 2))) << 5;
      causes |= (bit(c, 4) && !stall && bit(ocd_stop_ext, 1) && free && refill) << 6;
      causes |= (bit(c, 5) && (ocd_trig_b & 1u)) << 7;
      causes |= (bit(c, 6) && a == 0 && bit(cpu_special_strobe, 2)) << 8;
      causes |= (bit(c, 7) && (ocd_ret_event & 1u)) << 9;
      causes |= (bit(c, 8) && (dbg_cpu_stall & 1u)) << 10;
      run = static_cast<uint16_t>(run | causes);
    }
    const unsigned next = ocd_next_state & 7u;
    if (next != a) run = static_cast<uint16_t>((run & ~7u) | next);
  }
  ocd_run_state = run & 0x7FFu;
  ocd_cpu_halted = !((ocd_cpu_free & 1u) || r5);
  ocd_break_en = ocd_break_en_next & 0x1FFu;
  if (r5)
    ocd_ret_event = 0;
  else if (!stall)
    ocd_ret_event = (cpu_flow_events >> 1 & 7u) != 0;
  ocd_state = run & 7u;
  ocd_state_free = ocd_state == 0 || ocd_state == 6;
}

// The debugger is attached (locked out while the CPU runs the boot routine); the debug window's
// CPU write word with the stop injection; the breakpoints; the stop request and pointer load.
void Vsim_top::ocd_window_write() {
  const bool boot = isynt_req_type0_ok & 1u;
  ocd_enabled = ((dbg_halted_b | dbg_key4_b2) & 1u) && !boot;
  dbg_halt_req = ((dbg_stop_req_a | dbg_stop_req_b) & 1u) && !boot;

  const uint64_t s1 = dbusif_slave1_word;
  const unsigned addr = (s1 >> kS1Addr) & 0x3Fu;
  const uint64_t st = (s1 >> kS1WrLo) & 3u;
  uint64_t w = ((s1 >> kS1Wdata) & 0xFFFFu) << 12 | uint64_t{addr & 0x1Fu} << 7 |
               uint64_t{ocd_reg_addr & 0x1Fu} << 2;
  if ((ocd_run_state & 7u) == kHalted && ((s1 >> kS1Mid) & 3u) == kDebugMaster) {
    switch (addr & 0x3Eu) {
      case 0x10: w |= st << 36; break;
      case 0x12: w |= st << 34; break;
      case 0x14: w |= st << 32; break;
      case 0x18: w |= st << 30; break;
      case 0x1C: w |= uint64_t{bit(s1, kS1WrLo)} << 28; break;
      default:
        if (addr & 0x20u) w |= st;
        break;
    }
  }
  if (dbg_halt_req && (ocd_stop_now & 1u)) w = (w & ~(uint64_t{0xFFFF} << 12)) | uint64_t{3} << 36;
  ocd_cpu_write = w;

  const uint64_t brk = ocd_break_addr;
  const unsigned pc = cpu_pc;
  const unsigned en = ocd_break_en;
  ocd_stop_ext = static_cast<uint8_t>(
      (bit(en, 1) && bit(en, 3) && pc == ((brk >> 1) & 0xFFFFu)) |
      (bit(en, 1) && bit(en, 4) && pc == ((brk >> 18) & 0xFFFFu)) << 1);

  dbg_addr_load = ((dbg_ptr_tog_a ^ dbg_ptr_tog_b) & 1u) && bit(dbg_ptr_word, 1);
  dbg_addr_word_b = (dbg_addr_word_b & ~uint32_t{6}) | uint32_t{dbg_addr_b1_src & 1u} << 1 |
                    uint32_t{dbg_addr_load & 1u} << 2;
}

// The debug window's read response (one cycle after the grant, at the address registered then).
void Vsim_top::ocd_window_read() {
  const unsigned a = ocd_reg_addr & 0x3Fu;
  const uint64_t brk = ocd_break_addr;
  const unsigned run = ocd_run_state, en = ocd_break_en;
  unsigned v = 0;
  switch (a & 0x3Eu) {
    case 0x00: v = brk & 0xFFFFu; break;
    case 0x02: v = bit(brk, 16); break;
    case 0x04: v = (brk >> 17) & 0xFFFFu; break;
    case 0x06: v = bit(brk, 33); break;
    case 0x08: v = (en & 7u) | (en >> 3 & 3u) << 8 | (en >> 5 & 0xFu) << 12; break;
    case 0x0C: {
      const unsigned s = run & 7u;
      v = (s != 0 ? s : ((run >> 3) & 0xFFu) != 0 ? 1u : 0u) | (run >> 3 & 0xFu) << 6 | (run >> 7 & 0xFu) << 12;
      break;
    }
    case 0x14: v = cpu_pc; break;
    case 0x18: v = cpu_sp; break;
    case 0x1C: v = cpu_sreg; break;
    default:
      if (a & 0x20u) v = cpu_opnd_r;
      break;
  }
  v &= 0xFFFFu;
  if (a & 1u) v = (v >> 8) * 0x101u;
  dbusif_slave1_resp = v << 2;
}

// The run-control machine's next state, stop condition and CPU hold terms.
void Vsim_top::ocd_next_state_wires() {
  const unsigned run = ocd_run_state, en = ocd_break_en;
  const bool stop_cond = (run & 0x6E0u) != 0 || ocd_stop_ext != 0 || bit(en, 2) ||
                         (bit(en, 7) && (ocd_ret_event & 1u)) || (bit(en, 8) && (dbg_cpu_stall & 1u)) ||
                         (bit(en, 5) && (ocd_trig_b & 1u));
  const bool seq = cpu_seq_next & 1u, stall = cpu_stall & 1u;
  const bool cond_c = ocd_run_cond_c & 1u;
  unsigned next = 0;
  bool stop_now = false, idle_c = false, hold = false, wait = false;
  switch (run & 7u) {
    case 0:
      idle_c = bit(nvmctrl_ext_ctl, 0) && cond_c;
      if (bit(cpu_special_strobe, 2)) {
        next = 2;
        hold = wait = true;
      } else {
        stop_now = seq && (stop_cond || cond_c);
        next = stop_now && !stall ? 1 : 0;
      }
      break;
    case 1: next = (ocd_wait_flag & 1u) ? 1 : 2; hold = wait = true; break;
    case 2: next = (ocd_run_cond_a & 1u) ? 3 : 2; hold = wait = true; break;
    case 3: next = 4; hold = wait = true; break;
    case 4: next = (ocd_wait_flag & 1u) ? 7 : 4; hold = wait = true; break;
    case 5:
    case 6: next = 4; hold = wait = true; break;
    default:
      if (!(bit(en, 0) && bit(en, 2))) {
        next = stall ? 7 : 0;
        hold = wait = true;
      } else if (seq) {
        next = stall ? 7 : 2;
        wait = stop_now = true;
      } else {
        next = 7;
        wait = true;
      }
      break;
  }
  if (!dbg_halt_req) next = 0;
  ocd_stop_cond = stop_cond;
  ocd_next_state = static_cast<uint8_t>(next);
  ocd_stop_now = stop_now;
  ocd_idle_cond_c = idle_c;
  ocd_cpu_hold = hold;
  cpu_wait_cond = wait;
  ocd_cpu_free = !(dbg_halt_req && hold);
}

// CPU/debug bookkeeping registers.
void Vsim_top::_sequent__TOP__366(Syms*) { ocd_register_writes(); }
// CPU/debug run-state word.
void Vsim_top::_sequent__TOP__462(Syms*) { ocd_run_state_regs(); }

}  // namespace kelto_a

namespace kelto_a {

// Freeze vector: most modules freeze with the halted CPU; the others take their own freeze
// sources (bits 5:0 and 20 from source b, bits 18:8 from source c, bits 41 and 42 from source a,
// in reverse order).
void Vsim_top::ocd_freeze_vector() {
  const uint64_t h = ocd_cpu_halted & 1u;
  const uint64_t b = ocd_freeze_src_b, c = ocd_freeze_src_c & 0x7FFu, a = ocd_freeze_src_a;
  constexpr uint64_t kHaltedBits = (uint64_t{3} << 6) | (uint64_t{1} << 19) | (((uint64_t{1} << 20) - 1) << 21);
  ocd_freeze_vec = (b & 0x3Fu) | (c << 8) | (((b >> 6) & 1u) << 20) | (((a >> 1) & 1u) << 41) |
                   ((a & 1u) << 42) | (h ? kHaltedBits : 0);
}

}  // namespace kelto_a
