// The I/O register map of the debug-access port, checked against a table of its own: for every
// data address 0x20-0xFF, whether a debug read and write reach it, which bits they reach and which
// signals hold those bits; then the registers whose read and write differ, one by one.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "chip_common/wide_bits.h"
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

using Getter = uint32_t (*)(const Vsim_top&);

// A register whose write stores the data bits in `mask` and whose read returns them.
struct Plain {
  // Data address of the register, as the processor's data space numbers it. The fixture's peek and
  // poke pass it unchanged, with no I/O offset taken off.
  uint32_t address;
  // Whether this build has the register. An address may stand in two rows as long as their
  // conditions exclude each other, as 0xF0 does with has_touch and !has_touch. A row that is not
  // present is skipped by the store test and does not count as mapped.
  bool present;
  // Bits of the byte that exist for the debug port. A written bit outside it must vanish: neither
  // the signals nor a later read may show it.
  uint32_t mask;
  Getter value;  // the register composed from the store's fields
};

// A short alias, since the tables ask for the configuration in so many rows. The conditions and
// masks built from it follow the build under test, so one table serves each of them.
constexpr const Config& c = kConfig;
// Turns a field width into a mask of that many low bits, for example 3 into 0x07. Table rows are
// evaluated even when their register is absent, so a width of 0 can be passed here, as for a
// pc_mask_bits entry that the row's own condition tests against 0.
constexpr uint32_t mask(unsigned bits) { return chip::mask32(bits); }
// kelto_b1's debug port reaches bits 6..0 of port C and the enables of pin-change groups 0 to 2.
constexpr uint32_t kPortCDebugMask = c.port_c_bits > 7 ? 0x7F : mask(c.port_c_bits);
// In build 1 the model's enable field is wider than this mask: bits 4..3 exist but are out of the
// port's reach. The getters of such registers apply the same mask, so bits the port cannot touch
// never enter the comparison.
constexpr uint32_t kPcEnableDebugMask = c.build == 1 ? 0x07 : mask(c.pc_groups);

// Wraps an expression over the model `s` in a lambda. It must capture nothing, because only such a
// lambda converts to the plain function pointer Getter; namespace constants such as kTimer1 can
// still be used. The cast is needed because shifting and joining narrow fields yields a signed
// int.
#define V(expr) [](const Vsim_top& s) -> uint32_t { return static_cast<uint32_t>(expr); }

// Each getter rebuilds the register byte from separate signals, so its shifts state which bit each
// signal holds. Take 0x36 with mask 0x27: bit 5 is capt_flag, bits 2..1 are cmp_flags and bit 0 is
// ovf_flag. Writing 0xA5 must leave 0x25, which is 1, 2 and 1 in those fields. One signal may be
// spread over two registers: tim0_wave has its low two bits in 0x44 and the rest at bit 3 of 0x45.
// A new row needs a mask that covers exactly the bits its getter can return.
const Plain kPlain[] = {
    {0x20, c.has_port_a, 0xFF, V(s.port[0].pins)},
    {0x21, c.has_port_a, 0xFF, V(s.port[0].dir)},
    {0x22, c.has_port_a, 0xFF, V(s.port[0].out)},
    {0x23, true, 0xFF, V(s.port[1].pins)},
    {0x24, true, 0xFF, V(s.port[1].dir)},
    {0x25, true, 0xFF, V(s.port[1].out)},
    {0x26, true, kPortCDebugMask, V(s.port[2].pins & kPortCDebugMask)},
    {0x27, true, kPortCDebugMask, V(s.port[2].dir & kPortCDebugMask)},
    {0x28, true, kPortCDebugMask, V(s.port[2].out & kPortCDebugMask)},
    {0x29, true, 0xFF, V(s.port[3].pins)},
    {0x2A, true, 0xFF, V(s.port[3].dir)},
    {0x2B, true, 0xFF, V(s.port[3].out)},
    {0x2C, true, mask(c.port_e_bits), V(s.port[4].pins)},
    {0x2D, true, mask(c.port_e_bits), V(s.port[4].dir)},
    {0x2E, true, mask(c.port_e_bits), V(s.port[4].out)},
    {0x34, c.has_touch, 0x03, V(s.ptc_aux_reg)},
    {0x35, true, 0x07, V(s.tim0_cmp_b_flag << 2 | s.tim0_cmp_a_flag << 1 | s.tim0_ovf_flag)},
    {0x36, true, 0x27, V(s.tim16[kTimer1].capt_flag << 5 | s.tim16[kTimer1].cmp_flags << 1 | s.tim16[kTimer1].ovf_flag)},
    {0x37, true, 0x07, V(s.tim2_cmp_b_flag << 2 | s.tim2_cmp_a_flag << 1 | s.tim2_ovf_flag)},
    {0x38, c.has_timer3, 0x27, V(s.tim16[kTimer3].capt_flag << 5 | s.tim16[kTimer3].cmp_flags << 1 | s.tim16[kTimer3].ovf_flag)},
    {0x39, c.has_timer4, 0x27, V(s.tim16[kTimer4].capt_flag << 5 | s.tim16[kTimer4].cmp_flags << 1 | s.tim16[kTimer4].ovf_flag)},
    {0x3B, true, mask(c.pc_groups), V(s.ext_irq_pc_flags)},
    {0x3D, true, mask(c.ext_irq_inputs), V(s.ext_irq_mask)},
    {0x3E, true, 0xFF, V(s.gpio_reg0)},
    {0x3F, true, 0x3F, V(s.eeprom_ctrl_b45 << 4 | s.eeprom_ctrl_b3 << 3 | s.eeprom_ctrl_b2 << 2 | s.eeprom_ctrl_b01)},
    {0x40, true, 0xFF, V(s.eeprom_data)},
    {0x43, true, 0x83, V(s.tim_prescale_hold << 7 | s.tim_prescale_rst)},
    {0x44, true, 0xF3, V(s.tim0_out_mode_a << 6 | s.tim0_out_mode_b << 4 | (s.tim0_wave & 3))},
    {0x45, true, 0x0F, V((s.tim0_wave >> 2) << 3 | s.tim0_clk_sel)},
    {0x46, true, 0xFF, V(s.tim0_count)},
    {0x47, true, 0xFF, V(s.tim0_ocra)},
    {0x48, true, 0xFF, V(s.tim0_ocrb)},
    {0x4A, true, 0xFF, V(s.gpio_reg1)},
    {0x4B, true, 0xFF, V(s.gpio_reg2)},
    {0x4C, true, 0xFF, V(s.spi[0].ctrl)},
    {0x4D, true, 0xC1, V(s.spi[0].status)},
    {0x4F, true, 0x01, V(s.misc_bit_4f)},
    {0x50, true, 0xFF,
     V(s.analog_cmp_b7 << 7 | s.analog_cmp_b6 << 6 | s.analog_cmp_out << 5 | s.analog_cmp_flag_ie << 3 |
       s.analog_cmp_capt_en << 2 | s.analog_cmp_mode)},
    {0x53, true, 0x0F, V(s.sleep_mode_sm << 1 | s.sleep_mode_se)},
    {0x54, true, 0x0F, V(s.reset_flag_b3 << 3 | s.reset_flag_b2 << 2 | s.reset_flag_b1 << 1 | s.reset_flag_b0)},
    {0x55, true, 0x73,
     V(s.mcu_ctrl_b6 << 6 | s.mcu_ctrl_b5 << 5 | s.mcu_ctrl_b4 << 4 | s.mcu_ctrl_b1 << 1 | s.mcu_ctrl_b0)},
    {0x57, true, 0xFF,
     V(s.spm_ctrl_b7 << 7 | s.spm_ctrl_b6 << 6 | s.spm_ctrl_b5 << 5 | s.spm_ctrl_b4 << 4 | s.spm_ctrl_b3 << 3 |
       s.spm_ctrl_b2 << 2 | s.spm_ctrl_b1 << 1 | s.spm_ctrl_b0)},
    {0x5D, true, 0xFF, V(s.core_sp & 0xFF)},
    {0x5E, true, mask(c.sp_bits - 8), V(s.core_sp >> 8)},
    {0x5F, true, 0xFF, V(s.core_sreg)},
    {0x60, true, 0xFF,
     V(s.wdt_int_flag << 7 | s.wdt_int_en << 6 | (s.wdt_ctrl & 0x18) | (s.wdt_presc_sel & 7) |
       (s.wdt_presc_sel >> 3) << 5)},
    {0x62, c.has_xosc_monitor, 0x03, V(s.xosc_fail_status << 1 | s.xosc_ctrl_b0)},
    {0x63, c.has_power_reduce2, 0xFF, V(s.power_reduce2)},
    {0x64, true, 0xFF, V(s.power_reduce0)},
    {0x65, c.has_power_reduce1, mask(c.power_reduce1_bits), V(s.power_reduce1)},
    {0x66, true, 0xFF, V(s.osc_calib_b7 << 7 | s.osc_calib_val)},
    {0x68, true, kPcEnableDebugMask, V(s.ext_irq_pc_enable & kPcEnableDebugMask)},
    {0x69, true, mask(2 * c.ext_irq_inputs), V(s.ext_irq_sense)},
    {0x6B, true, mask(c.pc_mask_bits[0]), V(s.ext_irq_pc_mask0)},
    {0x6C, true, mask(c.pc_mask_bits[1]), V(s.ext_irq_pc_mask1)},
    {0x6D, true, mask(c.pc_mask_bits[2]), V(s.ext_irq_pc_mask2)},
    {0x6E, true, 0x07, V(s.tim0_cmp_b_ie << 2 | s.tim0_cmp_a_ie << 1 | s.tim0_ovf_ie)},
    {0x6F, true, 0x27, V(s.tim16[kTimer1].capt_ie << 5 | s.tim16[kTimer1].cmp_ie << 1 | s.tim16[kTimer1].ovf_ie)},
    {0x70, true, 0x07, V(s.tim2_cmp_b_ie << 2 | s.tim2_cmp_a_ie << 1 | s.tim2_ovf_ie)},
    {0x71, c.has_timer3, 0x27, V(s.tim16[kTimer3].capt_ie << 5 | s.tim16[kTimer3].cmp_ie << 1 | s.tim16[kTimer3].ovf_ie)},
    {0x72, c.has_timer4, 0x27, V(s.tim16[kTimer4].capt_ie << 5 | s.tim16[kTimer4].cmp_ie << 1 | s.tim16[kTimer4].ovf_ie)},
    {0x73, c.pc_mask_bits[3] != 0, mask(c.pc_mask_bits[3]), V(s.ext_irq_pc_mask3)},
    {0x74, c.has_touch, 0x03, V(s.ptc_aux_ctrl)},
    {0x75, c.pc_mask_bits[4] != 0, mask(c.pc_mask_bits[4]), V(s.ext_irq_pc_mask4)},
    {0x76, true, 0x07, V(s.misc_reg_76)},
    {0x77, true, 0x3F, V(s.misc_reg_77)},
    {0x78, true, 0xFF, V(s.adc_data_lo)},
    {0x79, true, 0x03, V(s.adc_data_hi)},
    {0x7B, true, 0x47,
     V(c.adc_ctrl_b_bits == 8 ? s.adc_ctrl_b & 0x47 : (s.adc_ctrl_b & 7) | ((s.adc_ctrl_b >> 3) & 1) << 6)},
    {0x7C, true, 0xEF, V(s.adc_mux)},
    {0x7E, true, 0xFF, V(s.adc_digin_off)},
    {0x7F, true, 0x03, V(s.analog_cmp_digin_off)},
    // Timers 1, 3 and 4 (the counter bytes are checked on their own below).
    {0x80, true, 0xF3, V(s.tim16[kTimer1].out_mode_a << 6 | s.tim16[kTimer1].out_mode_b << 4 | s.tim16[kTimer1].wave_lo)},
    {0x81, true, 0xDF, V(s.tim16[kTimer1].filter_en << 7 | s.tim16[kTimer1].capt_rising << 6 | s.tim16[kTimer1].wave_hi << 3 | s.tim16[kTimer1].clk_sel)},
    {0x86, true, 0xFF, V(s.tim16[kTimer1].capture & 0xFF)},
    {0x87, true, 0xFF, V(s.tim16[kTimer1].capture >> 8)},
    {0x88, true, 0xFF, V(s.tim16[kTimer1].ocra & 0xFF)},
    {0x89, true, 0xFF, V(s.tim16[kTimer1].ocra >> 8)},
    {0x8A, true, 0xFF, V(s.tim16[kTimer1].ocrb & 0xFF)},
    {0x8B, true, 0xFF, V(s.tim16[kTimer1].ocrb >> 8)},
    {0x90, c.has_timer3, 0xF3, V(s.tim16[kTimer3].out_mode_a << 6 | s.tim16[kTimer3].out_mode_b << 4 | s.tim16[kTimer3].wave_lo)},
    {0x91, c.has_timer3, 0xDF, V(s.tim16[kTimer3].filter_en << 7 | s.tim16[kTimer3].capt_rising << 6 | s.tim16[kTimer3].wave_hi << 3 | s.tim16[kTimer3].clk_sel)},
    {0x96, c.has_timer3, 0xFF, V(s.tim16[kTimer3].capture & 0xFF)},
    {0x97, c.has_timer3, 0xFF, V(s.tim16[kTimer3].capture >> 8)},
    {0x98, c.has_timer3, 0xFF, V(s.tim16[kTimer3].ocra & 0xFF)},
    {0x99, c.has_timer3, 0xFF, V(s.tim16[kTimer3].ocra >> 8)},
    {0x9A, c.has_timer3, 0xFF, V(s.tim16[kTimer3].ocrb & 0xFF)},
    {0x9B, c.has_timer3, 0xFF, V(s.tim16[kTimer3].ocrb >> 8)},
    {0xA0, c.has_timer4, 0xF3, V(s.tim16[kTimer4].out_mode_a << 6 | s.tim16[kTimer4].out_mode_b << 4 | s.tim16[kTimer4].wave_lo)},
    {0xA1, c.has_timer4, 0xDF, V(s.tim16[kTimer4].filter_en << 7 | s.tim16[kTimer4].capt_rising << 6 | s.tim16[kTimer4].wave_hi << 3 | s.tim16[kTimer4].clk_sel)},
    {0xA6, c.has_timer4, 0xFF, V(s.tim16[kTimer4].capture & 0xFF)},
    {0xA7, c.has_timer4, 0xFF, V(s.tim16[kTimer4].capture >> 8)},
    {0xA8, c.has_timer4, 0xFF, V(s.tim16[kTimer4].ocra & 0xFF)},
    {0xA9, c.has_timer4, 0xFF, V(s.tim16[kTimer4].ocra >> 8)},
    {0xAA, c.has_timer4, 0xFF, V(s.tim16[kTimer4].ocrb & 0xFF)},
    {0xAB, c.has_timer4, 0xFF, V(s.tim16[kTimer4].ocrb >> 8)},
    {0xAC, c.spi_ports > 1, 0xFF, V(s.spi[1].ctrl)},
    {0xAD, c.spi_ports > 1, 0xC1, V(s.spi[1].status)},
    {0xB0, true, 0xF3, V(s.tim2_out_mode_a << 6 | s.tim2_out_mode_b << 4 | (s.tim2_wave & 3))},
    {0xB1, true, 0x0F, V((s.tim2_wave >> 2) << 3 | s.tim2_clk_sel)},
    {0xB2, true, 0xFF, V(s.tim2_count)},
    {0xB3, true, 0xFF, V(s.tim2_ocra)},
    {0xB4, true, 0xFF, V(s.tim2_ocrb)},
    {0xB8, true, 0xFF, V(s.i2c[0].bit_rate)},
    {0xB9, true, 0xFB, V(s.i2c[0].status_code << 3 | s.i2c[0].prescaler)},
    {0xBA, true, 0xFF, V(s.i2c[0].addr)},
    {0xBB, true, 0xFF, V(s.i2c[0].data)},
    {0xBD, true, 0xFE, V(s.i2c[0].addr_mask << 1)},
    {0xC2, true, 0xFF, V(s.usart[0].ctrl_c)},
    {0xC3, true, 0xE0, V((s.usart[0].start_detect & 0xC0) | s.usart[0].start_detect_en << 5)},
    {0xC4, true, 0xFF, V(s.usart[0].baud & 0xFF)},
    {0xC5, true, 0x0F, V(s.usart[0].baud >> 8)},
    {0xD2, c.usart_ports > 2, 0xFF, V(s.usart[2].ctrl_c)},
    {0xD3, c.usart_ports > 2, 0xE0, V((s.usart[2].start_detect & 0xC0) | s.usart[2].start_detect_en << 5)},
    {0xD4, c.usart_ports > 2, 0xFF, V(s.usart[2].baud & 0xFF)},
    {0xD5, c.usart_ports > 2, 0x0F, V(s.usart[2].baud >> 8)},
    {0xCA, c.usart_ports > 1, 0xFF, V(s.usart[1].ctrl_c)},
    {0xCB, c.usart_ports > 1, 0xE0, V((s.usart[1].start_detect & 0xC0) | s.usart[1].start_detect_en << 5)},
    {0xCC, c.usart_ports > 1, 0xFF, V(s.usart[1].baud & 0xFF)},
    {0xCD, c.usart_ports > 1, 0x0F, V(s.usart[1].baud >> 8)},
    {0xD8, c.twi_ports > 1, 0xFF, V(s.i2c[1].bit_rate)},
    {0xD9, c.twi_ports > 1, 0xFB, V(s.i2c[1].status_code << 3 | s.i2c[1].prescaler)},
    {0xDA, c.twi_ports > 1, 0xFF, V(s.i2c[1].addr)},
    {0xDB, c.twi_ports > 1, 0xFF, V(s.i2c[1].data)},
    {0xDD, c.twi_ports > 1, 0xFE, V(s.i2c[1].addr_mask << 1)},
    {0xE0, c.has_touch, 0xFF, V(s.ptc_reg_e0)},
    {0xE1, c.has_touch, 0xFF, V(s.ptc_reg_e1)},
    {0xE2, c.has_touch, 0x0F, V(s.ptc_reg_e2)},
    {0xE3, c.has_touch, 0xFF, V(s.ptc_reg_e3)},
    {0xE4, c.has_touch, 0xFF, V(s.ptc_reg_e4)},
    {0xE5, c.has_touch, 0xFF, V(s.ptc_reg_e5)},
    {0xE6, c.has_touch, 0x7F, V(s.ptc_reg_e6)},
    {0xE7, c.has_touch, 0x7F, V(s.ptc_reg_e7)},
    {0xE8, c.has_touch, 0xFF, V(s.ptc_reg_e8)},
    {0xE9, c.has_touch, 0xFF, V(s.ptc_reg_e9)},
    {0xEC, c.has_touch, 0xFF, V(s.ptc_reg_ec)},
    {0xED, c.has_touch, 0xFF, V(s.ptc_reg_ed)},
    {0xEE, c.has_touch, 0xFF, V(s.ptc_reg_ee)},
    {0xEF, c.has_touch, 0xFF, V(s.ptc_reg_ef)},
    {0xF0, c.has_touch, 0xFF, V(s.ptc_reg_f0)},
    {0xF1, c.has_touch, 0xFF, V(s.ptc_reg_f1)},
    {0xF2, c.has_touch, 0xFF, V(s.ptc_reg_f2)},
    {0xF3, c.has_touch, 0xFF, V(s.ptc_reg_f3)},
    {0xF4, c.has_touch, 0xFF, V(s.ptc_reg_f4)},
    {0xF5, c.has_touch, 0xFF, V(s.ptc_reg_f5)},
    {0xF6, c.has_touch, 0xFF, V(s.ptc_reg_f6)},
    {0xF8, c.has_touch, 0xFF, V(s.ptc_reg_f8)},
    {0xF9, c.has_touch, 0xFF, V(s.ptc_reg_f9)},
    {0xFA, c.has_touch, 0xFF, V(s.ptc_reg_fa)},
    {0xFC, c.has_touch, 0xFF, V(s.ptc_reg_fc)},
    {0xFD, c.has_touch, 0xFF, V(s.ptc_reg_fd)},
    {0xFE, c.has_touch, 0xFF, V(s.ptc_reg_fe)},
    {0xFF, c.has_touch, 0xFF, V(s.ptc_reg_ff)},
    {0xF0, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f0)},
    {0xF1, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f1)},
    {0xF2, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f2)},
    {0xF3, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f3)},
    {0xF4, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f4)},
    {0xF5, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f5)},
    {0xF6, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f6)},
    {0xF7, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f7)},
    {0xF8, !c.has_touch && c.has_misc_io_regs, 0xFF, V(s.misc_io_reg_f8)},
};

// Registers checked one by one below: both ways but with asymmetric bits, or read only.
struct Special {
  // Data address, numbered as in Plain. An address present here should not also be present in
  // kPlain, whose test expects the same signals to serve reads and writes.
  uint32_t address;
  bool present;
  // True when a poke must be refused with a count of 0 while a peek still answers 1. Rows with
  // false are used only to mark the address as mapped; their bits are checked in tests of their
  // own.
  bool read_only;
};
// A register that matches neither a Plain row nor a row here is expected to be unmapped, so adding
// a register to the port means adding it to one of the two tables. Conditions matter as much as
// addresses: 0x82 is absent in build 3, where the sweep then expects it to be refused.
const Special kSpecial[] = {
    {0x3C, true, true},         {0x41, true, false},          {0x42, true, false},
    {0x4E, true, false},        {0x61, true, false},          {0x7A, true, false},
    {0x82, c.build != 3, true},         {0x84, true, false},          {0x85, true, false},
    {0x92, c.has_timer3, true}, {0x94, c.has_timer3, false},  {0x95, c.has_timer3, false},
    {0xA2, c.has_timer4, true}, {0xA4, c.has_timer4, false},  {0xA5, c.has_timer4, false},
    {0xAE, c.spi_ports > 1, false}, {0xB6, true, false},      {0xBC, true, false},
    {0xC0, true, false},        {0xC1, true, false},          {0xC6, true, false},
    {0xC8, c.usart_ports > 1, false}, {0xC9, c.usart_ports > 1, false}, {0xCE, c.usart_ports > 1, false},
    {0xD0, c.usart_ports > 2, false}, {0xD1, c.usart_ports > 2, false}, {0xD6, c.usart_ports > 2, false},
    {0xDC, c.twi_ports > 1, false},
};

#undef V

// Gives each test a model of its own and one-byte accesses to it through the port. Tests may set
// signals directly through s() and look at them after a poke, which separates a fault in writing
// from one in reading.
class IoMap : public ::testing::Test {
 protected:
  // A fresh model per test matters: several tests count on signals that are still 0, such as the
  // first read of 0xBC or the low byte of timer 3's counter. The scope has to be set before any
  // access, because the port's operations are served by the model whose scope is current.
  void SetUp() override {
    model = std::make_unique<Vsim_top>("TOP");
    Verilated::dpiScope(model->dpiScope());
  }
  // The scope is cleared while the model still exists; the unique_ptr releases it later, with the
  // fixture. Otherwise the current scope would outlive its model.
  void TearDown() override { Verilated::dpiScope(nullptr); }
  Vsim_top& s() { return *model; }
  // A one-byte access of the I/O registers (memory type 4): the count answered, `data` in and out.
  uint32_t peek(uint32_t address, uint32_t& data, uint32_t type = 4) {
    // In and out: the request goes in as one byte and the port overwrites it with the number it
    // moved. That makes 0 the sign of a refused address.
    uint32_t count = 1;
    // The last argument is the core number; the port serves core 0.
    model->dpiPeekMemory(&address, &count, &type, &data, 0);
    return count;
  }
  // Shorthand for registers that must answer. The check does not stop the test, so after a failure
  // the returned value is whatever the port left in `data`. For an address that may be refused,
  // use the overload that returns the count.
  uint32_t peek(uint32_t address) {
    uint32_t data = 0;
    EXPECT_EQ(peek(address, data), 1u) << std::hex << address;
    return data;
  }
  // `data` is a copy, so the port gets a pointer to a local and the caller can pass a literal.
  // Type 4 names the I/O registers directly; type 1, the data space, reaches them at the same
  // addresses.
  uint32_t poke(uint32_t address, uint32_t data, uint32_t type = 4) {
    uint32_t count = 1;
    model->dpiPokeMemory(&address, &count, &type, &data, 0);
    return count;
  }
  std::unique_ptr<Vsim_top> model;
};

// Works through kPlain in two steps per write: the signals are compared first, through the row's
// getter, and then the value the port reads back. Both are needed, since a bit written to and read
// from the same wrong signal would pass a read-back alone.
TEST_F(IoMap, PlainRegistersStoreAndReturnTheirBits) {
  for (const Plain& r : kPlain) {
    // The address may still be mapped through another row, so nothing is claimed about it here.
    if (!r.present) continue;
    SCOPED_TRACE(testing::Message() << "register 0x" << std::hex << r.address);
    // 0xFF finds bits missing from the mask or wrongly stored, 0xA5 and 0x5A are complements that
    // show swapped neighbours, and 0x00 proves that each bit can be cleared again. The zero comes
    // last, so the register is left with its reachable bits at 0 before the next row.
    for (uint32_t pattern : {0xFFu, 0xA5u, 0x5Au, 0x00u}) {
      for (uint32_t type : {1u, 4u}) {
        EXPECT_EQ(poke(r.address, pattern, type), 1u);
        // For 0x44 with mask 0xF3, pattern 0xA5 must give 0xA1: 2 in tim0_out_mode_a, 2 in
        // tim0_out_mode_b and 1 in the low bits of tim0_wave, with bits 3..2 dropped.
        EXPECT_EQ(r.value(s()), pattern & r.mask) << "signals after writing " << pattern;
        // Filled with ones so that the read has to replace the whole word: a port that stored just
        // the low byte would leave 0xFFFFFF in the upper three.
        uint32_t data = 0xFFFFFFFF;
        EXPECT_EQ(peek(r.address, data, type), 1u);
        EXPECT_EQ(data, pattern & r.mask) << "read after writing " << pattern;
      }
    }
  }
}

// The complement of the two tables: an address that no present row claims must move nothing in
// either direction. Together with the store test this makes the tables complete, because a
// register the port serves but no row lists fails here.
TEST_F(IoMap, EveryOtherAddressIsUnmapped) {
  std::set<uint32_t> mapped;
  // Absent rows are left out, so a register of another build is expected to be refused in this
  // one. The set also absorbs addresses that have two rows.
  for (const Plain& r : kPlain)
    if (r.present) mapped.insert(r.address);
  for (const Special& r : kSpecial)
    if (r.present) mapped.insert(r.address);
  std::set<uint32_t> unmapped;
  for (uint32_t a = 0x20; a <= 0xFF; ++a) {
    if (mapped.count(a)) continue;
    unmapped.insert(a);
    // A non-zero start shows that a refused read clears the word and does not merely leave it
    // alone.
    uint32_t data = 0x12345678;
    EXPECT_EQ(peek(a, data), 0u) << std::hex << a;
    EXPECT_EQ(data, 0u) << std::hex << a;
    EXPECT_EQ(poke(a, 0xFF), 0u) << std::hex << a;
    // The same address through the data space, which must not fall through to SRAM or to any other
    // store.
    EXPECT_EQ(poke(a, 0xFF, 1), 0u) << std::hex << a;
  }
  // The loop above takes its expectation from the tables, so a register missing from both the
  // tables and the port would go unnoticed. This written-out list closes that gap for one build.
  // It also pins the conditions: 0x20 to 0x22 are here because port A is absent, and 0xD0 to 0xD6
  // because there is no third serial port. Update it whenever a register is added to or removed
  // from build 2.
  if (c.build == 2) {
    const std::set<uint32_t> expected = {0x20, 0x21, 0x22, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x3A, 0x49, 0x51,
                                         0x52, 0x56, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x63, 0x67, 0x6A, 0x75,
                                         0x7D, 0x83, 0x8C, 0x8D, 0x8E, 0x8F, 0x93, 0x9C, 0x9D, 0x9E, 0x9F,
                                         0xA3, 0xAF, 0xB5, 0xB7, 0xBE, 0xBF, 0xC7, 0xCF, 0xD0, 0xD1, 0xD2,
                                         0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xDE, 0xDF, 0xEA, 0xEB, 0xF7, 0xFB};
    EXPECT_EQ(unmapped, expected);
  }
}

// Refusal is checked twice: by the count of 0, and by signals that a write of 0xFF would have
// changed had it got through.
TEST_F(IoMap, ReadOnlyRegistersRefuseWrites) {
  // Set to known values first, so that an unchanged signal can be told from one that was cleared
  // or filled by the write.
  s().ext_irq_flags = 1;
  s().tim16[kTimer1].foc_a = 1;
  for (const Special& r : kSpecial) {
    if (!r.present || !r.read_only) continue;
    uint32_t data = 0;
    // All ones is the most telling value: it would set each writable bit, and would also trigger a
    // flag that is cleared by writing 1.
    EXPECT_EQ(poke(r.address, 0xFF), 0u) << std::hex << r.address;
    EXPECT_EQ(peek(r.address, data), 1u) << std::hex << r.address;
  }
  // Still exactly 1: bit 0 was not cleared and no other bit was set by the 0xFF.
  EXPECT_EQ(s().ext_irq_flags, 1);
  EXPECT_EQ(peek(0x3C), 1u);
  // Build 3 has no register at 0x82, so a read there would answer 0 bytes and fail inside peek.
  if (c.build != 3) {
    // foc_a, set above, shows at bit 7. foc_b stayed 0, so nothing else does.
    EXPECT_EQ(peek(0x82), 0x80u);
  }
  EXPECT_EQ(s().tim16[kTimer1].foc_b, 0);
}

// Both pairs are wider than a byte, so each half is a read-modify-write of one signal. The tests
// preset the half that is not written and expect it back.
TEST_F(IoMap, EepromAddressAndStackPointerHalvesLeaveTheOtherHalf) {
  // Starts with every address bit set, so a poke of the low byte that cleared the high part would
  // show. With ten address bits, for example, 0x3FF becomes 0x312.
  s().eeprom_addr = static_cast<decltype(s().eeprom_addr)>(mask(c.eeprom_addr_bits));
  EXPECT_EQ(poke(0x41, 0x12), 1u);
  EXPECT_EQ(s().eeprom_addr, (mask(c.eeprom_addr_bits) & ~0xFFu) | 0x12);
  s().eeprom_addr = 0x34;
  // 0xFF offers more bits than the high half has; the surplus is dropped. With ten address bits
  // the result is 0x334, and the high register then reads 0x03.
  EXPECT_EQ(poke(0x42, 0xFF), 1u);
  EXPECT_EQ(s().eeprom_addr, (mask(c.eeprom_addr_bits) & ~0xFFu) | 0x34);
  EXPECT_EQ(peek(0x42), mask(c.eeprom_addr_bits - 8));
  EXPECT_EQ(peek(0x41), 0x34u);

  s().core_sp = 0x0AB;
  EXPECT_EQ(poke(0x5E, 0xFF), 1u);
  // The low byte 0xAB survives and the high part fills up to the build's width: 0x7AB for an
  // 11-bit stack pointer, 0xFAB for a 12-bit one. The constant ends at bit 11, so a wider stack
  // pointer would need a longer one.
  EXPECT_EQ(s().core_sp, mask(c.sp_bits) & 0xFAB);
}

// Registers where a read does not return what was written. The two signals are given different
// values, so that a mix-up of the two directions cannot pass.
TEST_F(IoMap, DataRegistersReadOneSignalAndWriteAnother) {
  // SPI data: the received byte is read, the byte to send is written.
  s().spi[0].rx_buffer = 0x33;
  // Must land in `data` and leave rx_buffer at 0x33, which is what the following read returns.
  EXPECT_EQ(poke(0x4E, 0x5A), 1u);
  EXPECT_EQ(s().spi[0].data, 0x5A);
  EXPECT_EQ(s().spi[0].rx_buffer, 0x33);
  EXPECT_EQ(peek(0x4E), 0x33u);

  // Serial data: the receive word is read, the transmit word's low byte written (bit 8 kept).
  s().usart[0].tx_data = 0x100;
  s().usart[0].data = 0x44;
  // The low byte is replaced and the preset bit 8 stays: 0x100 becomes 0x15A. That ninth bit is
  // written through another register, 0xC1, so losing it here would make the result depend on the
  // order of the two pokes.
  EXPECT_EQ(poke(0xC6, 0x5A), 1u);
  EXPECT_EQ(s().usart[0].tx_data, 0x15A);
  EXPECT_EQ(peek(0xC6), 0x44u);

  // Clock prescaler: the applied select is read, the requested one written.
  s().clk_prescale_ps = 0x3;
  // 0x8C splits into bit 7, which goes to clk_prescale_ce, and the low four bits, 0xC, which go to
  // the requested select.
  EXPECT_EQ(poke(0x61, 0x8C), 1u);
  EXPECT_EQ(s().clk_prescale_ps_wr, 0xC);
  EXPECT_EQ(s().clk_prescale_ce, 1);
  EXPECT_EQ(s().clk_prescale_ps, 0x3);
  // Bit 7 from clk_prescale_ce joined with the applied select 0x3, not with the 0xC just written.
  EXPECT_EQ(peek(0x61), 0x83u);
}

// Through the port each counter byte is written straight into its half of the count, so 0x34 at
// 0x84 and 0x12 at 0x85 give 0x1234.
TEST_F(IoMap, TimerCounterBytesAreTheCounterHalves) {
  EXPECT_EQ(poke(0x84, 0x34), 1u);
  EXPECT_EQ(poke(0x85, 0x12), 1u);
  EXPECT_EQ(s().tim16[kTimer1].count, 0x1234);
  EXPECT_EQ(peek(0x84), 0x34u);
  EXPECT_EQ(peek(0x85), 0x12u);
  if (c.has_timer3) {
    // Only the high byte is written; the low one is still 0 from the fresh model, hence 0xAB00.
    // The value also shows that timer 3 has a count apart from timer 1's 0x1234.
    EXPECT_EQ(poke(0x95, 0xAB), 1u);
    EXPECT_EQ(s().tim16[kTimer3].count, 0xAB00);
  }
}

// The flag is held inverted and read inverted. A written bit 7 is stored as it is in kelto_b2 and
// kelto_b3 (a written 1 clears the flag); kelto_b1 stores its inverse, so the flag takes the value.
TEST_F(IoMap, TwoWireInterruptFlagIsHeldInverted) {
  // Each expectation below depends on this: true when reading bit 7 returns the bit that was
  // written, false when it returns the opposite.
  const bool takesValue = c.build == 1;
  EXPECT_EQ(peek(0xBC), 0x80u);  // every signal 0
  EXPECT_EQ(poke(0xBC, 0x80), 1u);
  // Bit 7 written as 1: build 1 stores 0 and reads 1 again, the others store 1 and read 0.
  EXPECT_EQ(s().i2c[0].ctrl_b7_inv, takesValue ? 0 : 1);
  EXPECT_EQ(peek(0xBC), takesValue ? 0x80u : 0x00u);
  EXPECT_EQ(poke(0xBC, 0x7F), 1u);
  EXPECT_EQ(s().i2c[0].ctrl, 0x7D);  // bit 1 does not exist
  EXPECT_EQ(s().i2c[0].ctrl_b7_inv, takesValue ? 1 : 0);
  // Bit 7 written as 0 now: build 1 holds 1 and reads 0, giving 0x7D; the others hold 0 and read
  // 1, giving 0x80 on top of 0x7D, which is 0xFD.
  EXPECT_EQ(peek(0xBC), takesValue ? 0x7Du : 0xFDu);
  if (c.twi_ports > 1) {
    EXPECT_EQ(poke(0xDC, 0x00), 1u);
    EXPECT_EQ(s().i2c[1].ctrl_b7_inv, takesValue ? 1 : 0) << "the second interface's own flag";
    EXPECT_EQ(peek(0xDC) >> 7, takesValue ? 0u : 1u);
    // The first interface still shows the result of its own last write, 0x7F, whose bit 7 was 0.
    EXPECT_EQ(peek(0xBC) >> 7, takesValue ? 0u : 1u) << "the first interface's flag unchanged";
  }
}

// The bits the debug port leaves alone keep what the program gave them.
TEST_F(IoMap, BitsOutOfTheDebugPortsReachAreKept) {
  // The skip leaves the test at once, so the code below may assume build 1 and use its widths as
  // literals.
  if (c.build != 1) GTEST_SKIP() << "kelto_b1's port C bit 7 and pin-change enables 4..3";
  // Both presets lie wholly outside the reachable masks, 0x7F for port C and 0x07 for the enables,
  // so whatever remains of them after a poke was kept and not written.
  s().port[2].out = 0x80;
  s().ext_irq_pc_enable = 0x18;
  EXPECT_EQ(poke(0x28, 0xFF), 1u);
  EXPECT_EQ(peek(0x28), 0x7Fu);
  // The kept 0x80 joined with the written 0x7F. The read just above returned 0x7F, since the port
  // does not show the kept bit either.
  EXPECT_EQ(s().port[2].out, 0xFF);
  EXPECT_EQ(poke(0x28, 0x00), 1u);
  EXPECT_EQ(s().port[2].out, 0x80) << "bit 7 as the program left it";
  EXPECT_EQ(poke(0x68, 0x1F), 1u);
  // 0x18 was there before and 0x07 came from the poke; bits 4..3 of the written 0x1F had no
  // effect, as writing 0 next confirms by leaving 0x18.
  EXPECT_EQ(s().ext_irq_pc_enable, 0x1F);
  EXPECT_EQ(poke(0x68, 0x00), 1u);
  EXPECT_EQ(s().ext_irq_pc_enable, 0x18);
  EXPECT_EQ(peek(0x68), 0x00u);
  // Bit 7 is outside the 0x47 this register gives to the port, so the poke of 0 must keep it and
  // the read must hide it.
  s().adc_ctrl_b = 0x80;
  EXPECT_EQ(poke(0x7B, 0x00), 1u);
  EXPECT_EQ(s().adc_ctrl_b, 0x80) << "bit 7 only by the processor";
  EXPECT_EQ(peek(0x7B), 0x00u);
}

// Each of these two bytes is gathered from several places: stored bits, bits of the received word,
// and nets. Setting the stored signal to all ones and reading back shows which bits come from
// elsewhere.
TEST_F(IoMap, SerialStatusAndControlMixStoredAndReceivedBits) {
  EXPECT_EQ(peek(0xC0), 0x10u);  // frame-error bit reads inverted
  EXPECT_EQ(poke(0xC0, 0xFF), 1u);
  // 0xC3 is bits 7, 6, 1 and 0, the ones a poke can store.
  EXPECT_EQ(s().usart[0].status, 0xC3);  // b5, b4, b3, b2 are not written
  s().usart[0].status = 0xFF;
  // With status at 0xFF, bits 5 and 3 read 0 because their sources are still 0. Bit 4 reads 1 as
  // it did with status at 0, so it does not follow the stored byte.
  EXPECT_EQ(peek(0xC0), 0xD7u);  // b3 reads receive-word bit 11, b5 the data-register-empty net
  s().usart[0].dre = 1;
  // dre adds bit 5, 0x20, to the 0xD7 read before.
  EXPECT_EQ(peek(0xC0), 0xF7u);

  s().usart[0].tx_data = 0;
  // One poke reaches two signals: bits 7..2 are stored in ctrl_b as 0xFC, and bit 0 becomes bit 8
  // of tx_data. Bit 1 is dropped, as it belongs to the receive side.
  EXPECT_EQ(poke(0xC1, 0xFF), 1u);
  EXPECT_EQ(s().usart[0].ctrl_b, 0xFC);
  EXPECT_EQ(s().usart[0].tx_data, 0x100);
  s().usart[0].ctrl_b = 0xFF;
  EXPECT_EQ(peek(0xC1), 0xFDu);  // b1 reads receive-word bit 8
  // The ninth bit is written first and the low byte second, so 0x133 shows again that the data
  // poke keeps bit 8, this time in another port's word.
  if (c.usart_ports > 2) {
    EXPECT_EQ(poke(0xD1, 0x01), 1u);
    EXPECT_EQ(s().usart[2].tx_data, 0x100);
    EXPECT_EQ(poke(0xD6, 0x33), 1u);
    EXPECT_EQ(s().usart[2].tx_data, 0x133);
    EXPECT_EQ(s().usart[0].tx_data, 0x100) << "the third port's own word";
    EXPECT_EQ(peek(0xD0), 0x10u);
  }
  if (c.usart_ports > 1) {
    EXPECT_EQ(poke(0xC9, 0x01), 1u);
    EXPECT_EQ(s().usart[1].tx_data, 0x100);
    EXPECT_EQ(poke(0xCE, 0x22), 1u);
    EXPECT_EQ(s().usart[1].tx_data, 0x122);
    EXPECT_EQ(peek(0xC8), 0x10u);
  }
}

// Reads and writes of 0xB6 use partly different signals: bit 5 is written to tim2_async_wr but
// read from tim2_async, and the busy bits show only while tim2_async is 1.
TEST_F(IoMap, TimerTwoStatusPokeLoadsTheBusyOutputs) {
  EXPECT_EQ(poke(0xB6, 0x7F), 1u);
  EXPECT_EQ(s().tim2_ext_clk, 1);
  EXPECT_EQ(s().tim2_async_wr, 1);
  EXPECT_EQ(s().io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy, 1);
  EXPECT_EQ(s().io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy, 1);
  EXPECT_EQ(s().io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy, 1);
  EXPECT_EQ(s().io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy, 1);
  EXPECT_EQ(s().io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy, 1);
  // Bit 5 of the poke must not switch the mode itself, which is why the next read is still in
  // synchronous mode.
  EXPECT_EQ(s().tim2_async, 0);
  EXPECT_EQ(peek(0xB6), 0x40u) << "synchronous mode: no busy bits";
  s().tim2_async = 1;
  // Bit 6 from tim2_ext_clk, bit 5 from tim2_async and bits 4..0 from the five busy outputs loaded
  // above.
  EXPECT_EQ(peek(0xB6), 0x7Fu) << "asynchronous mode: every busy output";
  s().io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy = 0;
  // 0x7F without bit 3, which ties the ocra output to that position.
  EXPECT_EQ(peek(0xB6), 0x77u);
}

TEST_F(IoMap, AdcStartBitReadsRequestOrConversionStart) {
  EXPECT_EQ(poke(0x7A, 0xFF), 1u);
  // Bit 6 is taken out of the stored byte, 0xFF without 0x40, and kept in adc_start.
  EXPECT_EQ(s().adc_ctrl_a, 0xBF);
  EXPECT_EQ(s().adc_start, 1);
  EXPECT_EQ(peek(0x7A), 0xFFu);
  EXPECT_EQ(poke(0x7A, 0x00), 1u);
  EXPECT_EQ(peek(0x7A), 0x00u);
  // The request is 0 after the poke of 0x00, so the 0x40 read next can come only from this signal.
  // Bit 6 therefore reads 1 when either of the two is set.
  s().io__DOT__iadcif__DOT__adsc = 1;
  EXPECT_EQ(peek(0x7A), 0x40u);
  // Reading the bit through the other signal must not raise the request.
  EXPECT_EQ(s().adc_start, 0);
}

}  // namespace
}  // namespace kelto_b
