// Build configuration of the family B chip model: memory sizes, address widths, the module instances
// present, device-select inputs, per-build decode data, presets and NVM time-outs. Every family B
// source is compiled once per deliverable and sees exactly one configuration, kConfig, chosen by the
// compile definition KELTO_B_BUILD (2: kelto_b2, 1: kelto_b1, 3: kelto_b3).
#pragma once
#include <array>
#include <cstdint>

namespace kelto_b {

// One row of the device-configuration table: the sixteen one-bit outputs and the identification word.
struct DevCfgRow {
  uint8_t all_boot;
  uint8_t bigmem;
  uint8_t half_bootsize;
  uint8_t half_eeprom;
  uint8_t half_flash;
  uint8_t half_ram;
  uint8_t half_sp;
  uint8_t holdpc_fle2_qual;  // 1 only in rows with devcfg_idx2 set on a device that holds the PC
  uint8_t irq1wdadr;
  uint8_t pc3bytes;
  uint8_t quarter_eeprom;
  uint8_t quarter_flash;
  uint8_t quarter_ram;
  uint8_t quarter_sp;
  uint8_t smallio;
  uint8_t sp2bytes;
  uint16_t moncom_signature;
};

// How the device-configuration table is indexed.
enum class DevCfgIndex : uint8_t {
  kIdx2DevSel,         // (devcfg_idx2 << 2) | dev_sel, 8 rows
  kDevSelOdd,          // (dev_sel << 1) | 1, 4 rows (rows 1 and 3 in use)
  kIdx2DevSelBDevSel,  // (devcfg_idx2 << 3) | (dev_sel_b << 2) | dev_sel, 16 rows
};

// A power-reduction bit: register 0, 1 or 2 (power_reduce0..2) and bit; reg kNone = no bit gates it.
struct PowerReductionBit {
  static constexpr uint8_t kNone = 0xFF;
  uint8_t reg;
  uint8_t bit;
};

struct PowerReductionMap {
  PowerReductionBit adc, usart0, usart1, usart2, spi0, spi1, tim0, tim1, tim2, tim3, tim4, twi0, twi1, touch;
};

struct Config {
  const char* name;
  uint8_t build;  // the KELTO_B_BUILD value

  // Memories (elements).
  uint32_t flash_words;
  uint32_t page_words;  // flash page buffer
  uint32_t eeprom_bytes;
  uint32_t nvm_row_bytes;
  uint32_t sram_banks;
  std::array<uint32_t, 4> sram_bank_bytes;  // 0 for a bank the build does not have

  // Address widths (bits).
  unsigned pc_bits;
  unsigned sp_bits;
  unsigned eeprom_addr_bits;

  // Device select.
  unsigned dev_sel_bits;
  bool has_dev_sel_b;
  DevCfgIndex devcfg_index;
  uint32_t devcfg_rows;
  std::array<DevCfgRow, 16> devcfg;  // rows beyond devcfg_rows are unused
  uint8_t maker_id;                  // maker byte: signature byte 0 and bits 23..16 of the device signature

  // Module instances.
  unsigned usart_ports;
  // Port A pins of the third serial port (receive, transmit, clock) where the build has one.
  unsigned usart2_rx_pin, usart2_tx_pin, usart2_clock_pin;
  unsigned twi_ports;
  unsigned spi_ports;
  bool has_timer3;
  bool has_timer4;
  bool has_touch;
  bool has_xosc_monitor;
  bool has_port_a;
  bool has_jtag;    // JTAG test access port and on-chip debug
  bool has_moncom;  // single-wire debug-monitor link (clk_moncom exists)
  bool has_nv_config;
  bool has_misc_io_regs;  // the nine byte registers at data 0xF0..0xF8
  bool has_power_reduce1;
  bool has_power_reduce2;
  unsigned power_reduce1_bits;
  PowerReductionMap power_reduction;

  // Widths of the registers that differ between builds.
  unsigned port_c_bits;
  unsigned port_e_bits;
  unsigned ext_irq_inputs;
  unsigned ext_irq2_port_e_bit;  // the port E pin of the third external input, where there is one
  unsigned pc_groups;                    // pin-change groups
  std::array<unsigned, 5> pc_mask_bits;  // width of ext_irq_pc_mask0..4, 0 when absent
  unsigned adc_ctrl_b_bits;
  unsigned adc_mux_sel_bits;  // input-selection field of the ADC multiplexer register
  unsigned irq_vectors;       // width of the interrupt request vector

  // Decode tables that exist only in some builds.
  bool has_boot_lock_decode;  // blbit01, blbit02, blbit11, blbit12
  bool has_fuse_decode;       // cfd, ifusedc.bodl_fuse, ifusedc.spmen
  // The extended fuse cell keeps 8 bits (bits 7..3 held at 1 when the host writes it) or only its
  // three low bits.
  bool fuse_ext_full_cell;
  bool has_holdpc_fle2_qual;
  bool has_moncom_phy;        // monitor-link physical layer tables
  unsigned test_mode_outputs;  // outputs of the test-mode decode (0: no decode tables)
  bool has_sertest_cload_h;

  // Reset vectors: word address by half_bootsize and boot-size code (the odd entries of the reset
  // address table; even entries are 0).
  std::array<std::array<uint16_t, 4>, 2> boot_reset_vector;

  // NVM time-outs, in time units since nvm_time_start.
  uint64_t nvm_tmo_long_after;
  uint64_t nvm_tmo_mid_after;
  uint64_t nvm_tmo_short_after;

  // Erase verification.
  uint16_t erase_end_addr;          // end word address loaded by the verification
  uint16_t erase_end_addr_sel02;    // end word address for the size selections 0 and 2
  uint16_t erase_last_addr;         // last-address compare value
  bool erase_small_pages;           // pages of 32 words while half_flash or quarter_flash
  uint16_t erase_last_page;         // last-page compare with quarter_flash = 0
  uint16_t erase_last_page_quarter; // last-page compare with quarter_flash = 1

  // Power-up contents of the non-volatile cells and of the flash page buffer.
  std::array<uint8_t, 16> nvm_rows_preset;
  std::array<uint16_t, 12> pagebuf_preset;  // words 0..11; words 12 and up start at 0
};

// Program-counter load mask of a `bits`-bit program counter: the top bit is removed when `half`, the
// next one when `quarter`, each on its own.
constexpr uint32_t pc_load_mask(unsigned bits, bool half, bool quarter) {
  uint32_t m = (uint32_t{1} << bits) - 1;
  if (half) m &= ~(uint32_t{1} << (bits - 1));
  if (quarter) m &= ~(uint32_t{1} << (bits - 2));
  return m;
}

// Stack-pointer and EEPROM address masks of `bits` bits: the top bit is removed when `half` or
// `quarter`, the next one as well when `quarter`.
constexpr uint32_t size_mask(unsigned bits, bool half, bool quarter) {
  uint32_t m = (uint32_t{1} << bits) - 1;
  if (half || quarter) m &= ~(uint32_t{1} << (bits - 1));
  if (quarter) m &= ~(uint32_t{1} << (bits - 2));
  return m;
}

// Row of the device-configuration table for the given inputs.
constexpr uint32_t devcfg_row_index(const Config& c, unsigned devcfg_idx2, unsigned dev_sel,
                                    unsigned dev_sel_b) {
  switch (c.devcfg_index) {
    case DevCfgIndex::kIdx2DevSel:
      return ((devcfg_idx2 & 1u) << 2) | (dev_sel & 3u);
    case DevCfgIndex::kDevSelOdd:
      return ((dev_sel & 1u) << 1) | 1u;
    case DevCfgIndex::kIdx2DevSelBDevSel:
      return ((devcfg_idx2 & 1u) << 3) | ((dev_sel_b & 1u) << 2) | (dev_sel & 3u);
  }
  return 0;
}

namespace detail {

constexpr DevCfgRow devcfg_row(unsigned half_flash, unsigned quarter_flash, unsigned half_ram_eeprom_sp_boot,
                               unsigned irq1wdadr, unsigned holdpc, uint16_t signature) {
  DevCfgRow r{};
  r.bigmem = 1;
  r.sp2bytes = 1;
  r.half_flash = static_cast<uint8_t>(half_flash);
  r.quarter_flash = static_cast<uint8_t>(quarter_flash);
  r.all_boot = r.half_eeprom = r.half_ram = r.half_sp = static_cast<uint8_t>(half_ram_eeprom_sp_boot);
  r.irq1wdadr = static_cast<uint8_t>(irq1wdadr);
  r.holdpc_fle2_qual = static_cast<uint8_t>(holdpc);
  r.moncom_signature = signature;
  return r;
}

// kelto_b2: dev_sel 0 and 3 full size, 1 half flash, 2 quarter flash with halved data memory.
constexpr std::array<uint16_t, 3> kB2Signature = {0xB203, 0xB213, 0xB223};

constexpr std::array<DevCfgRow, 16> kB2DevCfg = {
    devcfg_row(0, 0, 0, 0, 0, kB2Signature[0]), devcfg_row(1, 0, 0, 1, 0, kB2Signature[1]),
    devcfg_row(1, 1, 1, 1, 0, kB2Signature[2]), devcfg_row(0, 0, 0, 0, 0, kB2Signature[0]),
    devcfg_row(0, 0, 0, 0, 0, kB2Signature[0]), devcfg_row(1, 0, 0, 1, 0, kB2Signature[1]),
    devcfg_row(1, 1, 1, 1, 1, kB2Signature[2]), devcfg_row(0, 0, 0, 0, 0, kB2Signature[0]),
};

}  // namespace detail

constexpr Config make_kelto_b2() {
  Config c{};
  c.name = "kelto_b2";
  c.build = 2;

  c.flash_words = 16384;
  c.page_words = 64;
  c.eeprom_bytes = 1024;
  c.nvm_row_bytes = 20;
  c.sram_banks = 4;
  c.sram_bank_bytes = {512, 512, 512, 512};

  c.pc_bits = 14;
  c.sp_bits = 12;
  c.eeprom_addr_bits = 10;

  c.dev_sel_bits = 2;
  c.has_dev_sel_b = false;
  c.devcfg_index = DevCfgIndex::kIdx2DevSel;
  c.devcfg_rows = 8;
  c.devcfg = detail::kB2DevCfg;
  c.maker_id = 0x4B;

  c.usart_ports = 2;
  c.usart2_rx_pin = 0;
  c.usart2_tx_pin = 1;
  c.usart2_clock_pin = 2;
  c.twi_ports = 2;
  c.spi_ports = 2;
  c.has_timer3 = true;
  c.has_timer4 = true;
  c.has_touch = true;
  c.has_xosc_monitor = true;
  c.has_port_a = false;
  c.has_jtag = false;
  c.has_moncom = true;
  c.has_nv_config = false;
  c.has_misc_io_regs = false;
  c.has_power_reduce1 = true;
  c.has_power_reduce2 = false;
  c.power_reduce1_bits = 8;
  constexpr PowerReductionBit none{PowerReductionBit::kNone, 0};
  c.power_reduction = {/*adc*/ {0, 0}, /*usart0*/ {0, 1}, /*usart1*/ {0, 4}, /*usart2*/ none,
                       /*spi0*/ {0, 2}, /*spi1*/ {1, 2}, /*tim0*/ {0, 5}, /*tim1*/ {0, 3},
                       /*tim2*/ {0, 6}, /*tim3*/ {1, 0}, /*tim4*/ {1, 3}, /*twi0*/ {0, 7},
                       /*twi1*/ {1, 5}, /*touch*/ {1, 4}};

  c.port_c_bits = 7;
  c.port_e_bits = 4;
  c.ext_irq_inputs = 2;
  c.pc_groups = 4;
  c.pc_mask_bits = {8, 7, 8, 4, 0};  // ports B, C, D, E
  c.adc_ctrl_b_bits = 4;
  c.adc_mux_sel_bits = 4;
  c.irq_vectors = 44;

  c.has_boot_lock_decode = true;
  c.has_fuse_decode = true;
  c.fuse_ext_full_cell = true;
  c.has_holdpc_fle2_qual = true;
  c.has_moncom_phy = true;
  c.test_mode_outputs = 13;
  c.has_sertest_cload_h = true;

  c.boot_reset_vector = {{{0x3F00, 0x3E00, 0x3C00, 0x3800}, {0x3F80, 0x3F00, 0x3E00, 0x3C00}}};

  c.nvm_tmo_long_after = 2999;
  c.nvm_tmo_mid_after = 294;
  c.nvm_tmo_short_after = 41;

  c.erase_end_addr = 0x1FFF;
  c.erase_end_addr_sel02 = 0x1FFF;
  c.erase_last_addr = 0x1FFF;
  c.erase_small_pages = false;
  c.erase_last_page = 0;
  c.erase_last_page_quarter = 0;
  // One value for half_flash without quarter_flash, one for all three index bits, one for the rest.

  // Bytes 12..14 hold the lock code 0xC (unprogrammed) in each of the three lock fields.
  c.nvm_rows_preset = {0x8D, 0xEF, 0xFD, 0x11, 0xFF, 0xFF, 0xB6, 0xFF,
                       0xE1, 0xF2, 0xFF, 0x9C, 0x0C, 0x0C, 0x0C, 0xFF};
  // Words 0..2: maker byte and the two device bytes (word 2 with bit 8 set); word 3: the 0xA5A5 marker
  // that lets the stored configuration bytes reach the option latches; words 7..11: factory words.
  c.pagebuf_preset = {0x004B, 0x00B2, 0x0103, 0xA5A5, 0x0000, 0x0000,
                      0x0000, 0x0123, 0x4567, 0x89AB, 0x0115, 0x0102};
  return c;
}

inline constexpr Config kKeltoB2 = make_kelto_b2();

}  // namespace kelto_b

#include "family_b/kelto_b1/config.h"
#include "family_b/kelto_b3/config.h"

namespace kelto_b {

#if !defined(KELTO_B_BUILD)
#error "KELTO_B_BUILD must be defined (2: kelto_b2, 1: kelto_b1, 3: kelto_b3)"
#elif KELTO_B_BUILD == 2
inline constexpr const Config& kConfig = kKeltoB2;
#elif KELTO_B_BUILD == 1
inline constexpr const Config& kConfig = kKeltoB1;
#elif KELTO_B_BUILD == 3
inline constexpr const Config& kConfig = kKeltoB3;
#else
#error "KELTO_B_BUILD must be 1, 2 or 3"
#endif

}  // namespace kelto_b
