// kelto_b1 build of the family B chip model (KeltoB-01, KeltoB-02): what differs from kelto_b2 —
// port A, a third serial port, a third external interrupt and fifth pin-change group, wider ADC
// registers, a third power-reduction register, JTAG in place of the single-wire monitor, the
// configuration byte nv_config, shorter NVM time-out and a larger erase-verification range.
// Included by family_b/config.h; include that header rather than this one.
#pragma once
#include "family_b/model/config.h"

namespace kelto_b {

namespace detail {

// Rows 1 (select 0, KeltoB-02) and 3 (select 1, KeltoB-01) are the ones the index reaches.
constexpr DevCfgRow kelto_b1_row(bool half, uint16_t signature) {
  DevCfgRow r{};
  r.bigmem = 1;
  r.sp2bytes = 1;
  r.half_flash = r.half_eeprom = r.half_ram = r.half_sp = r.half_bootsize = half ? 1 : 0;
  r.moncom_signature = signature;
  return r;
}

}  // namespace detail

constexpr Config make_kelto_b1() {
  Config c = make_kelto_b2();
  c.name = "kelto_b1";
  c.build = 1;

  c.nvm_row_bytes = 16;

  c.dev_sel_bits = 1;
  c.devcfg_index = DevCfgIndex::kDevSelOdd;
  c.devcfg_rows = 4;
  c.devcfg = {};
  c.devcfg[0] = c.devcfg[1] = detail::kelto_b1_row(true, 0xB102);
  c.devcfg[2] = c.devcfg[3] = detail::kelto_b1_row(false, 0xB101);

  c.usart_ports = 3;
  // No pin of the third serial port is given by the design's documents: A0 receives, A1 transmits,
  // A2 is the clock pin (port A has no other function).
  c.usart2_rx_pin = 0;
  c.usart2_tx_pin = 1;
  c.usart2_clock_pin = 2;
  c.has_port_a = true;
  c.has_jtag = true;
  c.has_moncom = false;
  c.has_nv_config = true;
  c.has_power_reduce2 = true;
  c.power_reduce1_bits = 2;
  c.power_reduction.tim3 = {1, 0};
  c.power_reduction.tim4 = {1, 1};
  c.power_reduction.twi1 = {2, 0};
  c.power_reduction.spi1 = {2, 1};
  c.power_reduction.usart2 = {2, 2};
  c.power_reduction.touch = {2, 3};  // register clock only; the acquisition clock has no bit

  c.port_c_bits = 8;
  c.port_e_bits = 7;
  c.ext_irq_inputs = 3;
  c.ext_irq2_port_e_bit = 6;  // E6: no other function of this build takes it
  c.pc_groups = 5;
  c.pc_mask_bits = {8, 8, 8, 8, 7};  // ports A, B, C, D, E
  c.adc_ctrl_b_bits = 8;
  c.adc_mux_sel_bits = 5;
  c.irq_vectors = 50;

  c.has_boot_lock_decode = false;
  c.has_fuse_decode = false;
  c.fuse_ext_full_cell = false;
  c.has_holdpc_fle2_qual = false;
  c.has_moncom_phy = false;
  c.test_mode_outputs = 15;

  c.nvm_tmo_long_after = 299;
  c.erase_end_addr = 0x3FFF;
  c.erase_end_addr_sel02 = 0x3BFF;
  c.erase_last_addr = 0x3BFF;

  c.nvm_rows_preset[8] = 0xC2;   // low fuse cell
  c.nvm_rows_preset[11] = 0xFC;  // cell behind nv_config: (NOT 0xFC) AND 0xE7 = 0x03
  c.pagebuf_preset[1] = 0x00B1;  // device bytes of KeltoB-01
  c.pagebuf_preset[2] = 0x0101;
  return c;
}

inline constexpr Config kKeltoB1 = make_kelto_b1();

}  // namespace kelto_b
