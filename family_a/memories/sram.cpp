// SRAM: the front end behind slave 0 of the data bus (bank lane, word address, byte-lane enables,
// write masks and data), the gated bank clocks, and the write port of each bank.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Offsets below one bank's size select lane 3 (bank 0), like the offsets of bank 0 itself.
constexpr unsigned kBankBytes = 2048;

// The word array of bank K (sized by the build's configuration; absent banks have none).
template <unsigned K>
auto& bank_words(MemorySignals& m) {
  if constexpr (K == 0)
    return m.sram_bank0_words;
  else if constexpr (K == 1)
    return m.sram_bank1_words;
  else
    return m.sram_bank2_words;
}

template <unsigned K>
void front_end_lane(MemorySignals& m, uint16_t word) {
  SramBank& b = m.sram_bank[K];
  constexpr unsigned l = 3 - K;
  b.addr = word;
  b.lane_mask = (m.sram_bank_rd_en >> l & 1u)
                        ? 0xFFFFu
                        : static_cast<uint16_t>(((m.sram_bank_wr_en >> (2 * l) & 1u) ? 0x00FFu : 0) |
                                                ((m.sram_bank_wr_en >> (2 * l + 1) & 1u) ? 0xFF00u : 0));
  b.wmask = b.lane_mask;
}

template <unsigned K>
void write_port(MemorySignals& m) {
  SramBank& b = m.sram_bank[K];
  constexpr unsigned l = 3 - K;
  if (m.sram_bank_en >> l & 1u) {
    uint16_t& cell = bank_words<K>(m)[b.addr];
    if (m.sram_bank_wr_en >> (2 * l) & 3u)
      cell = static_cast<uint16_t>((cell & ~b.wmask) | (b.wdata & b.wmask));
    else
      b.rdata = cell;
    b.odd = m.sram_addr & 1u;
  }
  const uint16_t r = b.rdata;
  b.rdata_q = r;
  const uint16_t out = b.odd ? static_cast<uint16_t>(r >> 8 | r << 8) : r;
  m.sram_rdata_bus = (m.sram_rdata_bus & ~(uint64_t{0xFFFF} << 16 * l)) | uint64_t{out} << 16 * l;
}

}  // namespace

// Front end of the current access, from the slave-0 request word: the bank lane, the enables
// (none while the chip is held in reset), the word address and the masks. It reads slave 0's word
// before the crossbar forms it in the pass: the banks' write ports, clocked a pass after the main
// clock, take the access the word carried before the edge.
void Vsim_top::sram_front_end() {
  const uint64_t w = dbusif_slave0_word;
  const bool hold = sys_reset_hold;
  const bool rd = w >> 10 & 1u, wr_hi = w >> 9 & 1u, wr_lo = w >> 8 & 1u;
  sram_addr = static_cast<uint16_t>(((w >> 27) | sys_cfg_ram_start_off) & kConfig.sram_region_offset_mask);
  const unsigned lane = sram_addr >= kBankBytes ? (sram_addr >> 11 & 3u) : 3u;
  sram_bank_sel = static_cast<uint8_t>(lane);
  sram_bank_acc = static_cast<uint8_t>((rd || wr_lo || wr_hi) << lane);
  sram_bank_rd = static_cast<uint8_t>(rd << lane);
  sram_bank_wr_lanes = static_cast<uint8_t>((wr_hi << 1 | wr_lo) << (2 * lane));
  sram_bank_en = static_cast<uint8_t>((sram_bank_en & 1u) | (hold ? 0 : sram_bank_acc & 0xEu));
  sram_bank_rd_en = static_cast<uint8_t>((sram_bank_rd_en & 1u) | (hold ? 0 : sram_bank_rd & 0xEu));
  sram_bank_wr_en = static_cast<uint8_t>((sram_bank_wr_en & 3u) | (hold ? 0 : sram_bank_wr_lanes & 0xFCu));
  const uint16_t word = sram_addr >> 1 & 0x3FFu;
  front_end_lane<0>(*this, word);
  if constexpr (kConfig.sram_banks > 1) front_end_lane<1>(*this, word);
  if constexpr (kConfig.sram_banks > 2) front_end_lane<2>(*this, word);
}

// Write data of the banks, from the slave-0 request word.
void Vsim_top::sram_write_data() {
  const uint16_t data = static_cast<uint16_t>(dbusif_slave0_word >> 11);
  for (unsigned k = 0; k < kConfig.sram_banks; ++k) sram_bank[k].wdata = data;
}

// Bank clocks: the main clock gated by each bank's select, registered on the main clock.
void Vsim_top::sram_bank_clocks() {
  const uint8_t c = clk_main & 1u;
  const uint8_t clk = static_cast<uint8_t>((sram_bank_clk & 1u) | (c & sram_bank[0].sel_q) << 3 |
                                           (c & sram_bank[1].sel_q) << 2 | (c & sram_bank[2].sel_q) << 1);
  sram_bank_clk = clk;
  clk_sram_bank0 = clk >> 3 & 1u;
  clk_sram_bank1 = clk >> 2 & 1u;
  clk_sram_bank2 = clk >> 1 & 1u;
}

// Write port of each bank on its clock: a selected access writes its masked bits or reads the
// word, and the read bus carries the word with the addressed byte low.
void Vsim_top::_sequent__TOP__20(Syms*) { write_port<0>(*this); }
void Vsim_top::_sequent__TOP__21(Syms*) {
  if constexpr (kConfig.sram_banks > 1) write_port<1>(*this);
}
void Vsim_top::_sequent__TOP__22(Syms*) {
  if constexpr (kConfig.sram_banks > 2) write_port<2>(*this);
}

}  // namespace kelto_a
