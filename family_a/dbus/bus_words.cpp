// The peripherals' read responses in the I/O bus's response vector; the SRAM side's response; the
// data-bus interface words packed once the crossbar and the responses have formed them: the four
// slave words in one vector, the debug port's and the CPU's views of their responses; the response
// side's change key; the fetch port's wait.
#include "family_a/dbus/bus_word.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

// Peripheral read responses copied into their slots of the I/O bus's response vector: whole
// responses (bit 0 wait, bits 8:1 data) of the ports' fast windows, the general-purpose registers,
// the CPU's own registers, the comparator, the custom logic, the debug bus registers and the NVM
// registers; the data byte only of the other peripherals, whose wait bit keeps its value (the
// serial ports' in dbusif_copy_usart_responses).
void Vsim_top::dbusif_copy_responses() {
  constexpr unsigned kBits = 9;
  auto whole = [this](unsigned slot, uint16_t resp) {
    chip::set_field(bus_periph_resp, kBits * slot, kBits, resp & 0x1FFu);
  };
  auto data = [this](unsigned slot, uint8_t byte) { chip::set_field(bus_periph_resp, kBits * slot + 1, 8, byte); };
  for (unsigned k = 0; k < 6; ++k) whole(k, static_cast<uint16_t>(port_fast_resp_vec >> (kBits * k)));
  whole(6, gp_rdata1);
  whole(7, cpu_reg_resp);
  whole(20, port_reg_resp);
  whole(33, analog_cmp_resp);
  whole(39, ccl_rdata);
  whole(41, dbg_regs_resp);
  whole(42, nvm_regs_resp);
  data(22, twi0_rdata);
  data(23, wave_timer_rdata);
  data(26, spi0_rdata);
  for (unsigned k = 0; k < 4; ++k) data(28 + k, timcapt[k].rdata);
  data(32, adc0_read_data);
  data(38, port_mux_rdata);
}

// The serial ports' read words (data bytes of slots 34 to 37), copied where the ports' selects and
// read words are formed, after the I/O bus decode.
void Vsim_top::dbusif_copy_usart_responses() {
  constexpr unsigned kBits = 9;
  for (unsigned k = 0; k < 4; ++k) chip::set_field(bus_periph_resp, kBits * (34 + k) + 1, 8, usart[k].rdata);
}

// Slave 0's read data: the bank word the last access selected, or the word held while the chip is
// held in reset. Its inputs are registers, formed before the slave responses read it.
[[gnu::noinline]] void Vsim_top::dbusif_sram_response() {
  using namespace bus_word;
  const uint16_t sram = sys_reset_hold ? sram_hold_rdata
                                       : static_cast<uint16_t>(sram_rdata_bus >> (16 * (sram_rd_sel_q & 3u)));
  dbusif_slave0_resp = (dbusif_slave0_resp & 3u) | uint32_t{sram} << kRespDataLsb;
}

[[gnu::noinline]] void Vsim_top::dbusif_pack_words() {
  using namespace bus_word;
  chip::set_field(dbusif_slave_words, 0 * kBits, kBits, dbusif_slave0_word);
  chip::set_field(dbusif_slave_words, 1 * kBits, kBits, dbusif_slave1_word);
  chip::set_field(dbusif_slave_words, 2 * kBits, kBits, dbusif_slave2_word);
  chip::set_field(dbusif_slave_words, 3 * kBits, kBits, dbusif_slave3_word);
  const uint32_t r2 = static_cast<uint32_t>(dbusif_master_resp >> (2 * kRespBits)) & 0x3FFFFu;
  dbg_bus_resp = (r2 & ~3u) | (((r2 >> 1) | r2) & 1u) << 1;
  cpu_data_resp = static_cast<uint16_t>(dbusif_master_resp & 0x3FFu);
}

// The fetch port's wait, kept in the read-word hold for the readers outside the pass. The hold's
// clocked load writes the word too, so the bit is formed in every pass, outside the response side.
void Vsim_top::dbusif_fetch_wait_hold() {
  using namespace bus_word;
  nvmctrl_rword_hold = static_cast<uint32_t>((nvmctrl_rword_hold & ~3u) | uint32_t{dbusif_fetch_wait()} << kRespWait);
}

// What the response side reads: the four slave words, the fetch request, the SRAM banks' read bus,
// its select and the word held in reset, the boot ROM's word, the read-word hold's data (its wait
// bit, formed after the response side, it does not read), the NVM ports' response words (their
// wait bits formed just before), slave 1's response, the grants, the next grants and the wait
// matrix by master, the I/O port's response, the flash read's select, the configuration bit that
// picks the fetch data, and the fetch port's wait terms (the one-bit terms as the functions test
// them, bits 55:48 of the last word). Slave 0's response, the slave responses, the busy matrix and
// the master responses it reads it forms first (slave 0's response bits 1:0 it keeps, and nothing
// else writes them); nothing else writes what it writes.
Vsim_top::WideKey<10> Vsim_top::dbusif_responses_inputs() const {
  using namespace bus_word;
  const uint64_t sram = VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kResponseKeyWithoutSramData)
                            ? 0
                            : sram_rdata_bus;
  return {{dbusif_slave0_word, dbusif_slave1_word, dbusif_slave2_word, dbusif_slave3_word, dbusif_fetch_req, sram,
           uint64_t{boot_rom_rdata} | uint64_t{resp_data(nvmctrl_rword_hold)} << 32,
           uint64_t{dbusif_flash_port_resp} | uint64_t{dbusif_nvm_port_resp} << 32,
           uint64_t{dbusif_slave1_resp} | uint64_t{dbusif_grants} << 32 | uint64_t{dbusif_grant_next} << 48,
           uint64_t{dbusif_wait_by_master} | uint64_t{dbusif_io_resp} << 16 | uint64_t{sram_hold_rdata} << 32 |
               uint64_t{sram_rd_sel_q & 3u} << 48 | uint64_t{dbusif_flash_rd_sel != 0} << 50 |
               uint64_t{sys_reset_hold != 0} << 51 | uint64_t{sys_cfg_timer_cfg_bit != 0} << 52 |
               uint64_t{(nvm_seq_mode >> 3) & 1u} << 53 | uint64_t{nvmctrl_fetch_busy != 0} << 54 |
               uint64_t{nvmctrl_flash_busy != 0} << 55 | uint64_t{1} << 63}};
}

// The five functions stay out of line: a call whose inputs stand returns after the compare alone.
void Vsim_top::dbusif_responses() {
  if (!wires_due(dbusif_resp_key, dbusif_responses_inputs())) return;
  dbusif_sram_response();
  dbusif_slave_responses();
  dbusif_busy_matrix();
  dbusif_master_responses();
  dbusif_pack_words();
}

}  // namespace kelto_a
