// Register-file write port and SRAM bank ports. The register file is written on the rising SRAM
// clock from the core's write-back byte (and, for a pair write, word); the banks are read and
// written on the falling clock, so a read byte is valid from the falling edge to the next rising
// edge, which clears it.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::regfile_write_port() {
  sram_bank0_rdata = 0;
  sram_bank1_rdata = 0;
  sram_bank2_rdata = 0;
  sram_bank3_rdata = 0;
  if (!core_reg_we) return;
  const unsigned pair = (core_raddr >> 1) & 0xF;
  if (core_raddr & 1)
    core_regs[pair] = static_cast<uint16_t>((core_wb_data << 8) | (core_rpair & 0xFF));
  else
    core_regs[pair] =
        static_cast<uint16_t>(((core_wb_pair ? core_wb_word : core_rpair) & 0xFF00) | core_wb_data);
}

namespace {
// One bank: a write stores the byte (and shows it on the read data when the bank is also read); a
// read alone shows the addressed byte.
template <size_t N>
void bank_port(std::array<uint8_t, N>& bank, uint8_t we, uint8_t re_n, uint16_t addr, uint8_t wdata,
               uint8_t& rdata) {
  if constexpr (N == 0) {
    (void)bank, (void)we, (void)re_n, (void)addr, (void)wdata, (void)rdata;
  } else {
    const unsigned a = addr % N;
    if (we) {
      bank[a] = wdata;
      if (!re_n) rdata = wdata;
    } else if (!re_n) {
      rdata = bank[a];
    }
  }
}
}  // namespace

void Vsim_top::sram_bank_ports() {
  bank_port(sram_bank1, sram_bank1_we, sram_bank1_re_n, sram_addr, sram_wdata, sram_bank1_rdata);
  bank_port(sram_bank0, sram_bank0_we, sram_bank0_re_n, sram_addr, sram_wdata, sram_bank0_rdata);
  bank_port(sram_bank3, sram_bank3_we, sram_bank3_re_n, sram_addr, sram_wdata, sram_bank3_rdata);
  bank_port(sram_bank2, sram_bank2_we, sram_bank2_re_n, sram_addr, sram_wdata, sram_bank2_rdata);
}

}  // namespace kelto_b
