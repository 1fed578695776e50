// Data-bus interface words formed ahead of the crossbar's readers: the four slave words packed in
// one vector, the debug port's and the CPU's views of their responses, the SRAM side's and the
// fetch port's responses.
#include "family_a/dbus/bus_word.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

void Vsim_top::dbusif_pack_words() {
  using namespace bus_word;
  chip::set_field(dbusif_slave_words, 0 * kBits, kBits, dbusif_slave0_word);
  chip::set_field(dbusif_slave_words, 1 * kBits, kBits, dbusif_slave1_word);
  chip::set_field(dbusif_slave_words, 2 * kBits, kBits, dbusif_slave2_word);
  chip::set_field(dbusif_slave_words, 3 * kBits, kBits, dbusif_slave3_word);
  const uint32_t r2 = static_cast<uint32_t>(dbusif_master_resp >> (2 * kRespBits)) & 0x3FFFFu;
  dbg_bus_resp = (r2 & ~3u) | (((r2 >> 1) | r2) & 1u) << 1;
  cpu_data_resp = static_cast<uint16_t>(dbusif_master_resp & 0x3FFu);
  const uint16_t sram = sys_reset_hold ? sram_hold_rdata
                                       : static_cast<uint16_t>(sram_rdata_bus >> (16 * (sram_rd_sel_q & 3u)));
  dbusif_slave0_resp = (dbusif_slave0_resp & 3u) | uint32_t{sram} << kRespDataLsb;
  const bool fetch_wait = ((nvm_seq_mode >> 3) & 1u) || nvmctrl_fetch_busy || nvmctrl_flash_busy;
  nvmctrl_rword_hold = (nvmctrl_rword_hold & ~3u) | uint32_t{fetch_wait} << kRespWait;
}

}  // namespace kelto_a
