// Custom logic, register side: the registers at 0x01C0-0x01D7 with their write rules, the selects,
// write strobes and read word from the block's bus slot, the decodes of the registers that other
// modules read, and the interrupt flags with their requests.
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

inline unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }

// Register offsets (address bits 5:0) of the block.
enum : unsigned {
  kCtrl = 0,
  kSeqCtrl0 = 1,
  kSeqCtrl3 = 4,
  kIrqModeLo = 5,
  kIrqModeHi = 6,
  kIrqFlags = 7,
  kLutCfg = 8,  // table k, byte j at 8 + 4k + j
  kLutCfgEnd = 24,
};
constexpr unsigned kOffsetBits = 0x3F;
constexpr uint8_t kCtrlEnable = 0x01, kCtrlRunStdby = 0x40, kSeqModeMask = 0x0F;
// Bit of ccl_idle_mark: the selects' idle outputs stand.
constexpr uint8_t kIdleSelects = 1;
constexpr uint8_t kAccessDirect = 2;  // access code of a write that stores flag values as they are
// Fields of a table's configuration word.
constexpr uint32_t kCfgEnable = 1u << 0, kCfgOutputEnable = 1u << 6, kCfgEdge = 1u << 7;
constexpr unsigned kCfgFilterShift = 4, kCfgInSelShift = 8;
constexpr uint32_t kCfgByte2Mask = 0x0Fu;  // only input 2's select of byte 2 is stored
// The serial ports' transmit lines as an input select code.
constexpr unsigned kCodeUsartTx = 8;

}  // namespace

// The selects of the module's registers from its slot (every pass, with the clock gating): the
// table bytes, the sequential-unit registers (offsets 1-4), the interrupt mode (offset 5) and the
// flags (offset 7); then the register decodes other modules read, formed from the registers here so
// that a debugger's write of a register acts at once.
void Vsim_top::ccl_side_selects() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::ccl);
  if (!slot_addressed(s, blk::ccl)) {
    // No address of the block: every select 0, the decodes of the registers alone.
    for (uint8_t& t : ccl_lut_sel) t = 0;
    ccl_any_sel = ccl_reg_sel1 = ccl_reg_sel5 = ccl_reg_sel7 = 0;
    ccl_register_derived();
    ccl_idle_mark |= kIdleSelects;
    return;
  }
  ccl_idle_mark &= static_cast<uint8_t>(~kIdleSelects);
  const unsigned a = s.addr() & kOffsetBits, sel = s.sel();
  uint8_t any = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const unsigned first = kLutCfg + 4 * k;
    ccl_lut_sel[k] = static_cast<uint8_t>(sel && a >= first && a < first + 4 ? 1u << (a - first) : 0u);
    any |= ccl_lut_sel[k];
  }
  ccl_any_sel = any != 0;
  ccl_reg_sel1 = static_cast<uint8_t>(sel && a >= kSeqCtrl0 && a <= kSeqCtrl3 ? 1u << (a - kSeqCtrl0) : 0u);
  ccl_reg_sel5 = static_cast<uint8_t>(sel && a == kIrqModeLo ? 1u : sel && a == kIrqModeHi ? 2u : 0u);
  ccl_reg_sel7 = static_cast<uint8_t>(sel && a == kIrqFlags);
  ccl_register_derived();
}

// The decodes of the registers: each table's output enable (alone, and with the module enable: the
// port multiplexer and the pins read both), which tables need their clock, and the serial ports'
// transmit lines some table selects.
void Vsim_top::ccl_register_derived() {
  if (!((ccl_lut_cfg[0] | ccl_lut_cfg[1] | ccl_lut_cfg[2] | ccl_lut_cfg[3]) & 0x000FFFC1u)) {
    // No table enabled and no input code set: nothing to decode.
    ccl_lut_oe = ccl_lut_oe_on = ccl_lut_clk_use = 0;
    ccl_insel8_in0 = ccl_insel8_in1 = ccl_insel8_in2 = 0;
    return;
  }
  const unsigned on = ccl_ctrl & kCtrlEnable;
  uint8_t oe = 0, clk_use = 0, tx = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const uint32_t cfg = ccl_lut_cfg[k];
    const unsigned enabled = cfg & kCfgEnable;
    oe |= static_cast<uint8_t>(((cfg & kCfgOutputEnable) ? enabled : 0u) << k);
    unsigned seq_clocked = 0;
    if (k == 0 || k == 2) {
      const unsigned mode = (k == 0 ? ccl_seq_ctrl0 : ccl_seq_ctrl1) & kSeqModeMask;
      seq_clocked = mode == 1 || mode == 2;
    }
    const unsigned needs = ((cfg >> kCfgFilterShift) & 3u) != 0 || (cfg & kCfgEdge) != 0 || seq_clocked;
    clk_use |= static_cast<uint8_t>((enabled & needs) << k);
    for (unsigned i = 0; i < 3; ++i)
      if (((cfg >> (kCfgInSelShift + 4 * i)) & 0xFu) == kCodeUsartTx) tx |= static_cast<uint8_t>(1u << i);
  }
  ccl_lut_oe = oe;
  ccl_lut_oe_on = static_cast<uint8_t>(on ? oe : 0);
  ccl_lut_clk_use = clk_use;
  ccl_insel8_in0 = static_cast<uint8_t>(on & bit(tx, 0));
  ccl_insel8_in1 = static_cast<uint8_t>(on & bit(tx, 1));
  ccl_insel8_in2 = static_cast<uint8_t>(on & bit(tx, 2));
}

// Idle call site of the selects: the marker set by their last run (the register block and host
// writes clear it) and the block still not addressed.
void Vsim_top::ccl_side_selects_if_due() {
  if (m_activity.on && (ccl_idle_mark & kIdleSelects) && !slot_addressed(periph_slot(bus_periph_word, blk::ccl), blk::ccl))
    return;
  ccl_side_selects();
}

// The module-level select of offset 0 and the write strobes: a sequential unit's mode only while
// the module and the unit's even table are disabled, the interrupt mode's two bytes, the table
// bytes.
void Vsim_top::ccl_write_strobes() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::ccl);
  const unsigned a = s.addr() & kOffsetBits;
  ccl_reg_sel0 = static_cast<uint8_t>(s.sel() && a == kCtrl);
  const unsigned we = s.we(), off = (ccl_ctrl & kCtrlEnable) ^ 1u;
  const unsigned seq0 = we & bit(ccl_reg_sel1, 0) & off & ((ccl_lut_cfg[0] & kCfgEnable) ^ 1u);
  const unsigned seq1 = we & bit(ccl_reg_sel1, 1) & off & ((ccl_lut_cfg[2] & kCfgEnable) ^ 1u);
  ccl_seq_wr = static_cast<uint8_t>((ccl_seq_wr & 0xCu) | seq0 | seq1 << 1);
  ccl_irq_mode_wr = static_cast<uint8_t>(we ? ccl_reg_sel5 & 3u : 0u);
  for (unsigned k = 0; k < 4; ++k) ccl_lut_wr_sel[k] = static_cast<uint8_t>(we ? ccl_lut_sel[k] : 0u);
}

// Rising edge of the module clock, or the peripheral reset: every register 0 under the reset;
// otherwise the writes by the rules, each tested on the values stored before the edge.
void Vsim_top::ccl_registers() {
  ccl_idle_mark = 0;  // the registers move: the register-side functions run again
  if (!(rst_n_periph & 1u)) {
    ccl_ctrl = 0;
    ccl_irq_mode = 0;
    ccl_seq_ctrl0 = ccl_seq_ctrl1 = 0;
    for (uint32_t& cfg : ccl_lut_cfg) cfg = 0;
    ccl_register_derived();
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::ccl);
  const uint8_t d = s.data();
  const unsigned was_on = ccl_ctrl & kCtrlEnable;
  if (ccl_irq_mode_wr & 1u) ccl_irq_mode = static_cast<uint16_t>((ccl_irq_mode & 0xFF00u) | d);
  if (ccl_irq_mode_wr & 2u) ccl_irq_mode &= 0x00FFu;
  if (ccl_reg_sel0 && s.we())
    ccl_ctrl = static_cast<uint8_t>((d & kCtrlEnable) | (was_on ? ccl_ctrl & kCtrlRunStdby : d & kCtrlRunStdby));
  for (unsigned k = 0; k < 4; ++k) {
    const unsigned w = ccl_lut_wr_sel[k];
    if (!w) continue;
    uint32_t cfg = ccl_lut_cfg[k];
    const auto put_byte = [&cfg](unsigned j, uint32_t v) { cfg = (cfg & ~(0xFFu << (8 * j))) | v << (8 * j); };
    if ((cfg & kCfgEnable) || was_on) {
      // An enabled table, or any table of an enabled module: only its enable bit.
      if (w & 1u) cfg = (cfg & ~kCfgEnable) | (d & kCfgEnable);
    } else {
      if (w & 1u) put_byte(0, d);
      if (w & 2u) put_byte(1, d);
      if (w & 4u) put_byte(2, d & kCfgByte2Mask);
      if (w & 8u) put_byte(3, d);
    }
    ccl_lut_cfg[k] = cfg;
  }
  if (ccl_seq_wr & 1u) ccl_seq_ctrl0 = d & kSeqModeMask;
  if (ccl_seq_wr & 2u) ccl_seq_ctrl1 = d & kSeqModeMask;
  ccl_register_derived();
}

// The read word (every pass): 0 unless the block is read; the register of the one select group that
// is active (0 when several are): the control register, the sequential units' registers (the
// highest offset of several), the interrupt mode's bytes, the flags, a table byte. Also the flag
// write words of the four tables: data bit k, a direct-store access, a write of offset 7 (all 0
// while the block is not addressed).
void Vsim_top::ccl_register_reads() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::ccl);
  if (!slot_addressed(s, blk::ccl)) {
    // No address of the block: no flag write (the flags read a word's data and access bits only
    // beside its write bit, so the words are 0 rather than the bus data's bits), no read.
    ccl_lut_wr0 = ccl_lut_wr1 = ccl_lut_wr2 = ccl_lut_wr3 = 0;
    ccl_rdata &= 1u;
    return;
  }
  const unsigned direct = s.code() == kAccessDirect;
  const uint8_t d = s.data();
  const unsigned flag_wr = ccl_reg_sel7 & s.we() & 1u;
  ccl_lut_wr0 = static_cast<uint8_t>(bit(d, 0) | direct << 1 | flag_wr << 2);
  ccl_lut_wr1 = static_cast<uint8_t>(bit(d, 1) | direct << 1 | flag_wr << 2);
  ccl_lut_wr2 = static_cast<uint8_t>(bit(d, 2) | direct << 1 | flag_wr << 2);
  ccl_lut_wr3 = static_cast<uint8_t>(bit(d, 3) | direct << 1 | flag_wr << 2);

  uint8_t rd = 0;
  if (s.read()) {
    const unsigned groups = (ccl_reg_sel0 & 1u) + ((ccl_reg_sel1 & 0xFu) != 0) + bit(ccl_reg_sel5, 0) +
                            bit(ccl_reg_sel5, 1) + (ccl_reg_sel7 & 1u) + (ccl_any_sel & 1u);
    if (groups == 1) {
      if (ccl_reg_sel0) {
        rd = ccl_ctrl & (kCtrlEnable | kCtrlRunStdby);
      } else if (ccl_reg_sel1 & 0xFu) {
        const uint8_t seq[4] = {static_cast<uint8_t>(ccl_seq_ctrl0 & kSeqModeMask),
                                static_cast<uint8_t>(ccl_seq_ctrl1 & kSeqModeMask), ccl_seq_ctrl2, ccl_seq_ctrl3};
        for (unsigned j = 0; j < 4; ++j)
          if (bit(ccl_reg_sel1, j)) rd = seq[j];
      } else if (ccl_reg_sel5 & 1u) {
        rd = static_cast<uint8_t>(ccl_irq_mode);
      } else if (ccl_reg_sel5 & 2u) {
        rd = static_cast<uint8_t>(ccl_irq_mode >> 8);
      } else if (ccl_reg_sel7) {
        rd = ccl_irq_flags & 0xFu;
      } else {
        for (unsigned k = 0; k < 4; ++k)
          for (unsigned j = 0; j < 4; ++j)
            if (bit(ccl_lut_sel[k], j)) rd = static_cast<uint8_t>(ccl_lut_cfg[k] >> (8 * j));
      }
    }
  }
  ccl_rdata = static_cast<uint16_t>((ccl_rdata & 1u) | rd << 1);
}

// Rising edge of the core clock, or the peripheral reset: the flags. A direct-store write of 0x01C7
// stores data bit k; else a write with data bit k set clears flag k; else the synchronised edge of
// table k sets it; else it holds.
void Vsim_top::ccl_irq_flag_regs() {
  if (!(rst_n_periph & 1u)) {
    ccl_irq_flags = 0;
    return;
  }
  const uint8_t wr[4] = {ccl_lut_wr0, ccl_lut_wr1, ccl_lut_wr2, ccl_lut_wr3};
  const uint8_t seen[4] = {ccl_edge_seen0, ccl_edge_seen1, ccl_edge_seen2, ccl_edge_seen3};
  uint8_t flags = ccl_irq_flags;
  for (unsigned k = 0; k < 4; ++k) {
    unsigned f = bit(flags, k);
    if ((wr[k] & 6u) == 6u)
      f = wr[k] & 1u;
    else if ((wr[k] & 5u) == 5u)
      f = 0;
    else if (seen[k] & 1u)
      f = 1;
    flags = static_cast<uint8_t>((flags & ~(1u << k)) | f << k);
  }
  ccl_irq_flags = flags;
}

// The interrupt requests: table k's flag while its interrupt mode is not 0; vector 5 while any.
void Vsim_top::ccl_irq_requests() {
  uint8_t req = 0;
  for (unsigned k = 0; k < 4; ++k)
    if ((ccl_irq_mode >> (2 * k)) & 3u) req |= static_cast<uint8_t>(ccl_irq_flags & (1u << k));
  ccl_irq_req = req;
  constexpr unsigned kReqBit = 4;
  irq_req_vec = (irq_req_vec & ~(uint64_t{1} << kReqBit)) | uint64_t{req != 0} << kReqBit;
}

// Rising edge of the core clock: each table's caught edge through two stages; cleared while the
// synchronisers' reset (shared with the ADC) is high.
void Vsim_top::ccl_edge_syncs() {
  uint8_t* const sync[4] = {&ccl_edge_sync0, &ccl_edge_sync1, &ccl_edge_sync2, &ccl_edge_sync3};
  uint8_t* const seen[4] = {&ccl_edge_seen0, &ccl_edge_seen1, &ccl_edge_seen2, &ccl_edge_seen3};
  const bool clear = clk_adc[3] & 1u;
  for (unsigned k = 0; k < 4; ++k) {
    *seen[k] = clear ? 0 : *sync[k];
    *sync[k] = clear ? 0 : ccl_lut[k].edge & 1u;
  }
}

void Vsim_top::_sequent__TOP__103(Syms*) { ccl_registers(); }
void Vsim_top::_sequent__TOP__304(Syms*) { ccl_edge_syncs(); }
void Vsim_top::_sequent__TOP__251(Syms*) { ccl_irq_flag_regs(); }
void Vsim_top::_multiclk__TOP__305(Syms*) { ccl_irq_requests(); }

}  // namespace kelto_a
