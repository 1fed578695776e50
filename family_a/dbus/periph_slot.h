// One register block's slot of the peripheral bus word: the access of the data bus as that block
// sees it (31 bits per slot, slot k at bits 31k+30..31k).
#pragma once
#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_a {

struct PeriphSlot {
  uint32_t word;  // the slot's 31 bits

  uint8_t code() const { return word & 3u; }  // bus master: 0 the CPU, 2 the debug port
  bool q2() const { return (word >> 2) & 1u; }
  bool q6() const { return (word >> 6) & 1u; }
  bool q7() const { return (word >> 7) & 1u; }
  bool sel() const { return (word >> 8) & 1u; }
  bool we() const { return (word >> 9) & 1u; }
  bool re() const { return (word >> 10) & 1u; }
  // A read of the block: select and read strobe.
  bool read() const { return sel() && re(); }
  uint8_t data() const { return static_cast<uint8_t>(word >> 11); }
  uint16_t addr() const { return static_cast<uint16_t>((word >> 19) & 0xFFFu); }
  // A write to the block: select and write strobe.
  bool write() const { return sel() && we(); }
  // A write to the register at data-space address `a` of this block.
  bool write_to(uint16_t a) const { return write() && addr() == (a & 0xFFFu); }
};

// Register-block numbers of the data-bus decode used by the port, clock, reset and sleep logic.
namespace blk {
enum : uint8_t {
  port_fast0 = 0,    // 0x0000, the fast windows of ports B to F follow every four bytes
  gpio_regs = 6,     // 0x001C
  reset_ctrl = 8,    // 0x0040
  sleepctrl = 9,     // 0x0050
  clkctrl = 10,      // 0x0060
  reg006e = 11,      // 0x006E
  osc70 = 12,        // 0x0070
  osc74 = 13,        // 0x0074
  osc78 = 14,        // 0x0078
  osc7c = 15,        // 0x007C
  bod = 16,          // 0x0080
  bod_aux = 17,      // 0x0090
  vref = 18,         // 0x00A0
  irq_ctrl = 19,     // 0x0110
  ports = 20,        // 0x0400
  wdt = 21,          // 0x0100
  twi = 22,          // 0x08A0
  wave_timer = 23,   // 0x0A00
  rtc = 24,          // 0x0140
  crc = 25,          // 0x0120
  spi = 26,          // 0x08C0
  event_sys = 27,    // 0x0180
  timcapt0 = 28,     // 0x0A80, timers 1 to 3 follow
  adc = 32,          // 0x0600
  analog_cmp = 33,   // 0x0680
  usart0 = 34,       // 0x0800, ports 1 to 3 follow
  port_mux = 38,     // 0x05E0
  ccl = 39,          // 0x01C0
  sys_cfg = 40,      // 0x0F00
  nvm_seq = 41,      // 0x00C0
};
}  // namespace blk

// The words of the peripheral bus word that hold slots [block, block + count): a guard that compares
// them sees every access to those blocks.
constexpr unsigned slot_first_word(unsigned block) { return 31u * block / 32u; }
constexpr unsigned slot_word_count(unsigned block, unsigned count) {
  return (31u * (block + count) - 1u) / 32u - slot_first_word(block) + 1u;
}

inline PeriphSlot periph_slot(const uint32_t* bus_periph_word, unsigned block) {
  return PeriphSlot{static_cast<uint32_t>(chip::get_field(bus_periph_word, 31u * block, 31))};
}

}  // namespace kelto_a
