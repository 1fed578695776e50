// The peripherals' read responses in the I/O bus's response vector; the SRAM side's response; the
// data-bus interface words packed once the crossbar and the responses have formed them: the four
// slave words in one vector, the debug port's and the CPU's views of their responses, the fetch
// port's wait.
#include "family_a/dbus/bus_word.h"
#include "family_a/model/Vsim_top.h"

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
void Vsim_top::dbusif_sram_response() {
  using namespace bus_word;
  const uint16_t sram = sys_reset_hold ? sram_hold_rdata
                                       : static_cast<uint16_t>(sram_rdata_bus >> (16 * (sram_rd_sel_q & 3u)));
  dbusif_slave0_resp = (dbusif_slave0_resp & 3u) | uint32_t{sram} << kRespDataLsb;
}

void Vsim_top::dbusif_pack_words() {
  using namespace bus_word;
  chip::set_field(dbusif_slave_words, 0 * kBits, kBits, dbusif_slave0_word);
  chip::set_field(dbusif_slave_words, 1 * kBits, kBits, dbusif_slave1_word);
  chip::set_field(dbusif_slave_words, 2 * kBits, kBits, dbusif_slave2_word);
  chip::set_field(dbusif_slave_words, 3 * kBits, kBits, dbusif_slave3_word);
  const uint32_t r2 = static_cast<uint32_t>(dbusif_master_resp >> (2 * kRespBits)) & 0x3FFFFu;
  dbg_bus_resp = (r2 & ~3u) | (((r2 >> 1) | r2) & 1u) << 1;
  cpu_data_resp = static_cast<uint16_t>(dbusif_master_resp & 0x3FFu);
  nvmctrl_rword_hold = static_cast<uint32_t>((nvmctrl_rword_hold & ~3u) | uint32_t{dbusif_fetch_wait()} << kRespWait);
}

}  // namespace kelto_a
