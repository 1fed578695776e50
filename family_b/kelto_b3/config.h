// kelto_b3 build of the family B chip model (KeltoB-04 .. KeltoB-09): half the flash, EEPROM and SRAM,
// narrower program counter, stack pointer and EEPROM address, one instance each of the serial port,
// two-wire and SPI interfaces, no timers 3 and 4, touch controller or crystal monitor, three pin-change
// groups, a second device-select input and the nine registers at 0xF0..0xF8.
// Included by family_b/config.h; include that header rather than this one.
#pragma once
#include "family_b/model/config.h"

namespace kelto_b {

namespace detail {

// Identification word by (dev_sel_b, dev_sel); dev_sel 3 repeats dev_sel 0.
constexpr uint16_t kelto_b3_signature(unsigned dev_sel_b, unsigned dev_sel) {
  constexpr uint16_t with_b[3] = {0xB304, 0xB306, 0xB308};  // KeltoB-04, -06, -08
  constexpr uint16_t without_b[3] = {0xB305, 0xB307, 0xB309};  // KeltoB-05, -07, -09
  const unsigned s = dev_sel == 3 ? 0 : dev_sel;
  return dev_sel_b ? with_b[s] : without_b[s];
}

constexpr std::array<DevCfgRow, 16> kelto_b3_devcfg() {
  std::array<DevCfgRow, 16> t{};
  for (unsigned i = 0; i < 16; ++i) {
    const unsigned dev_sel = i & 3, dev_sel_b = (i >> 2) & 1, idx2 = (i >> 3) & 1;
    // By dev_sel the rows are those of kelto_b2, whatever dev_sel_b is.
    DevCfgRow r = kB2DevCfg[(idx2 << 2) | dev_sel];
    r.moncom_signature = kelto_b3_signature(dev_sel_b, dev_sel);
    t[i] = r;
  }
  return t;
}

}  // namespace detail

constexpr Config make_kelto_b3() {
  Config c = make_kelto_b2();
  c.name = "kelto_b3";
  c.build = 3;

  c.flash_words = 8192;
  c.eeprom_bytes = 512;
  c.nvm_row_bytes = 16;
  c.sram_banks = 2;
  c.sram_bank_bytes = {512, 512, 0, 0};

  c.pc_bits = 13;
  c.sp_bits = 11;
  c.eeprom_addr_bits = 9;

  c.has_dev_sel_b = true;
  c.devcfg_index = DevCfgIndex::kIdx2DevSelBDevSel;
  c.devcfg_rows = 16;
  c.devcfg = detail::kelto_b3_devcfg();

  c.usart_ports = 1;
  c.twi_ports = 1;
  c.spi_ports = 1;
  c.has_timer3 = false;
  c.has_timer4 = false;
  c.has_touch = false;
  c.has_xosc_monitor = false;
  c.has_misc_io_regs = true;
  c.has_power_reduce1 = false;
  constexpr PowerReductionBit none{PowerReductionBit::kNone, 0};
  c.power_reduction.usart1 = none;  // power_reduce0 bit 4 gates nothing here
  c.power_reduction.spi1 = none;
  c.power_reduction.tim3 = none;
  c.power_reduction.tim4 = none;
  c.power_reduction.twi1 = none;
  c.power_reduction.touch = none;

  c.pc_groups = 3;
  c.pc_mask_bits = {8, 7, 8, 0, 0};  // ports B, C, D
  c.irq_vectors = 26;

  c.has_fuse_decode = false;
  c.fuse_ext_full_cell = false;
  c.test_mode_outputs = 0;
  c.has_sertest_cload_h = false;

  c.boot_reset_vector = {{{0x1F80, 0x1F00, 0x1E00, 0x1C00}, {0x1FC0, 0x1F80, 0x1F00, 0x1E00}}};

  c.nvm_tmo_long_after = 299;
  c.erase_end_addr = 0x1FFF;
  c.erase_end_addr_sel02 = 0x1FFF;
  c.erase_last_addr = 0x1FFF;
  c.erase_small_pages = true;
  c.erase_last_page = 127;
  c.erase_last_page_quarter = 63;
  // Five of the eight entries differ from kelto_b2.

  c.nvm_rows_preset[8] = 0xC2;   // low fuse cell
  c.nvm_rows_preset[11] = 0xFC;
  return c;
}

inline constexpr Config kKeltoB3 = make_kelto_b3();

}  // namespace kelto_b
