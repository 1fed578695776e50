// The I/O register map of the debug-access port as one constant table, built for the deliverable's
// configuration: which modules and instances exist and how wide their registers are come from it.
#include "family_b/access/io_map.h"

#include "chip_common/wide_bits.h"
#include "family_b/access/io_registers.h"
#include "family_b/model/config.h"

namespace kelto_b::io_map {
namespace {

// Shorthand for the signal behind a store field.
#define SIG(name) sig<&SignalStore::name>

// `width` bits at the same position in the data byte and in the signal.
constexpr Field bits(unsigned lsb, unsigned width, const SignalRef* s, uint8_t access = kBoth) {
  return Field{static_cast<uint8_t>(lsb), static_cast<uint8_t>(width), static_cast<uint8_t>(lsb), access, s};
}
// A register of one field at bits width-1..0.
constexpr Field whole(unsigned width, const SignalRef* s) { return bits(0, width, s); }
// `width` data bits from `data_lsb` to signal bits from `signal_lsb`.
constexpr Field moved(unsigned data_lsb, unsigned width, unsigned signal_lsb, const SignalRef* s,
                      uint8_t access = kBoth) {
  return Field{static_cast<uint8_t>(data_lsb), static_cast<uint8_t>(width), static_cast<uint8_t>(signal_lsb),
               access, s};
}

// Timer 2's update-busy bits as read (0xB6 bits 4..0): each update machine's busy output while the
// asynchronous mode is on; a synchronous timer shows none. The core reads the same composition.
uint32_t tim2_busy_read(const SignalStore& s) {
  if (!s.tim2_async) return 0;
  return static_cast<uint32_t>(s.io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy << 4 |
                               s.io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy << 3 |
                               s.io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy << 2 |
                               s.io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy << 1 |
                               s.io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy);
}
void no_write(SignalStore&, uint32_t) {}
constexpr SignalRef kTim2BusyRead{&tim2_busy_read, &no_write};

struct Map {
  std::array<Register, 224> regs{};
  unsigned count = 0;
  std::array<int16_t, 256> index{};

  constexpr void add(unsigned address, std::initializer_list<Field> fields, bool read_only = false) {
    Register r{};
    r.address = static_cast<uint8_t>(address);
    r.read_only = read_only;
    for (const Field& f : fields) r.fields[r.count++] = f;
    index[address] = static_cast<int16_t>(count);
    regs[count++] = r;
  }
  constexpr void add_read_only(unsigned address, std::initializer_list<Field> fields) { add(address, fields, true); }
};

// The registers of the 16-bit timer at tim16[K]: its register block K strides above timer 1's, and
// its flag and enable registers.
template <unsigned K>
constexpr void add_timer16(Map& m, unsigned flags_at, unsigned mask_at) {
  // Timer 1's register `r` of this instance.
  constexpr auto at = [](unsigned r) { return r + K * io_reg::kTim16Stride; };
  constexpr const SignalRef* out_mode_a = unit_sig<&SignalStore::tim16, K, &Timer16::out_mode_a>;
  constexpr const SignalRef* out_mode_b = unit_sig<&SignalStore::tim16, K, &Timer16::out_mode_b>;
  constexpr const SignalRef* wave_lo = unit_sig<&SignalStore::tim16, K, &Timer16::wave_lo>;
  constexpr const SignalRef* filter_en = unit_sig<&SignalStore::tim16, K, &Timer16::filter_en>;
  constexpr const SignalRef* capt_rising = unit_sig<&SignalStore::tim16, K, &Timer16::capt_rising>;
  constexpr const SignalRef* wave_hi = unit_sig<&SignalStore::tim16, K, &Timer16::wave_hi>;
  constexpr const SignalRef* clk_sel = unit_sig<&SignalStore::tim16, K, &Timer16::clk_sel>;
  constexpr const SignalRef* foc_a = unit_sig<&SignalStore::tim16, K, &Timer16::foc_a>;
  constexpr const SignalRef* foc_b = unit_sig<&SignalStore::tim16, K, &Timer16::foc_b>;
  constexpr const SignalRef* count = unit_sig<&SignalStore::tim16, K, &Timer16::count>;
  constexpr const SignalRef* capture = unit_sig<&SignalStore::tim16, K, &Timer16::capture>;
  constexpr const SignalRef* ocra = unit_sig<&SignalStore::tim16, K, &Timer16::ocra>;
  constexpr const SignalRef* ocrb = unit_sig<&SignalStore::tim16, K, &Timer16::ocrb>;
  constexpr const SignalRef* ovf_flag = unit_sig<&SignalStore::tim16, K, &Timer16::ovf_flag>;
  constexpr const SignalRef* cmp_flags = unit_sig<&SignalStore::tim16, K, &Timer16::cmp_flags>;
  constexpr const SignalRef* capt_flag = unit_sig<&SignalStore::tim16, K, &Timer16::capt_flag>;
  constexpr const SignalRef* ovf_ie = unit_sig<&SignalStore::tim16, K, &Timer16::ovf_ie>;
  constexpr const SignalRef* cmp_ie = unit_sig<&SignalStore::tim16, K, &Timer16::cmp_ie>;
  constexpr const SignalRef* capt_ie = unit_sig<&SignalStore::tim16, K, &Timer16::capt_ie>;
  m.add(flags_at, {moved(5, 1, 0, capt_flag), moved(1, 2, 0, cmp_flags), bits(0, 1, ovf_flag)});
  m.add(mask_at, {moved(5, 1, 0, capt_ie), moved(1, 2, 0, cmp_ie), bits(0, 1, ovf_ie)});
  m.add(at(io_reg::tim1_tccra), {moved(6, 2, 0, out_mode_a), moved(4, 2, 0, out_mode_b), bits(0, 2, wave_lo)});
  m.add(at(io_reg::tim1_tccrb), {moved(7, 1, 0, filter_en), moved(6, 1, 0, capt_rising), moved(3, 2, 0, wave_hi),
                                 bits(0, 3, clk_sel)});
  // kelto_b3's debug port does not reach the force-compare bits.
  if (kConfig.build != 3) m.add_read_only(at(io_reg::tim1_tccrc), {moved(7, 1, 0, foc_a), moved(6, 1, 0, foc_b)});
  m.add(at(io_reg::tim1_tcnt), {whole(8, count)});
  m.add(at(io_reg::tim1_tcnt) + 1, {moved(0, 8, 8, count)});
  m.add(at(io_reg::tim1_capture), {whole(8, capture)});
  m.add(at(io_reg::tim1_capture) + 1, {moved(0, 8, 8, capture)});
  m.add(at(io_reg::tim1_ocra), {whole(8, ocra)});
  m.add(at(io_reg::tim1_ocra) + 1, {moved(0, 8, 8, ocra)});
  m.add(at(io_reg::tim1_ocrb), {whole(8, ocrb)});
  m.add(at(io_reg::tim1_ocrb) + 1, {moved(0, 8, 8, ocrb)});
}

// The registers of serial port K.
template <unsigned K>
constexpr void add_usart(Map& m, unsigned base) {
  constexpr const SignalRef* status = unit_sig<&SignalStore::usart, K, &Usart::status>;
  constexpr const SignalRef* ctrl_b = unit_sig<&SignalStore::usart, K, &Usart::ctrl_b>;
  constexpr const SignalRef* ctrl_c = unit_sig<&SignalStore::usart, K, &Usart::ctrl_c>;
  constexpr const SignalRef* start_detect = unit_sig<&SignalStore::usart, K, &Usart::start_detect>;
  constexpr const SignalRef* start_detect_en = unit_sig<&SignalStore::usart, K, &Usart::start_detect_en>;
  constexpr const SignalRef* baud = unit_sig<&SignalStore::usart, K, &Usart::baud>;
  constexpr const SignalRef* rx_word = unit_sig<&SignalStore::usart, K, &Usart::data>;
  constexpr const SignalRef* tx_word = unit_sig<&SignalStore::usart, K, &Usart::tx_data>;
  constexpr const SignalRef* dre = unit_sig<&SignalStore::usart, K, &Usart::dre>;
  // Flags b7, b6 and the mode bits b1, b0 both ways; b5 and b2 only read; b4 and b3 are the frame
  // error (inverted) and overrun bits of the received word.
  m.add(base + 0, {bits(6, 2, status), bits(0, 2, status), moved(5, 1, 0, dre, kPeek), bits(2, 1, status, kPeek),
                   moved(4, 1, 10, rx_word, kPeek | kInvert), moved(3, 1, 11, rx_word, kPeek)});
  m.add(base + 1, {bits(2, 6, ctrl_b), moved(1, 1, 8, rx_word, kPeek), moved(0, 1, 8, tx_word)});
  m.add(base + 2, {whole(8, ctrl_c)});
  m.add(base + 3, {bits(6, 2, start_detect), moved(5, 1, 0, start_detect_en)});
  m.add(base + 4, {whole(8, baud)});
  m.add(base + 5, {moved(0, 4, 8, baud)});
  m.add(base + 6, {moved(0, 8, 0, rx_word, kPeek), moved(0, 8, 0, tx_word, kPoke)});
}

// The registers of two-wire interface K.
template <unsigned K>
constexpr void add_twi(Map& m, unsigned base) {
  constexpr const SignalRef* bit_rate = unit_sig<&SignalStore::i2c, K, &I2c::bit_rate>;
  constexpr const SignalRef* status_code = unit_sig<&SignalStore::i2c, K, &I2c::status_code>;
  constexpr const SignalRef* prescaler = unit_sig<&SignalStore::i2c, K, &I2c::prescaler>;
  constexpr const SignalRef* addr = unit_sig<&SignalStore::i2c, K, &I2c::addr>;
  constexpr const SignalRef* data = unit_sig<&SignalStore::i2c, K, &I2c::data>;
  constexpr const SignalRef* ctrl = unit_sig<&SignalStore::i2c, K, &I2c::ctrl>;
  constexpr const SignalRef* ctrl_b7_inv = unit_sig<&SignalStore::i2c, K, &I2c::ctrl_b7_inv>;
  constexpr const SignalRef* addr_mask = unit_sig<&SignalStore::i2c, K, &I2c::addr_mask>;
  m.add(base + 0, {whole(8, bit_rate)});
  m.add(base + 1, {moved(3, 5, 0, status_code), bits(0, 2, prescaler)});
  m.add(base + 2, {whole(8, addr)});
  m.add(base + 3, {whole(8, data)});
  // The interrupt flag is held inverted: a read inverts it. kelto_b2 and kelto_b3 store a written
  // data bit 7 as it is (a written 1 clears the flag); kelto_b1 stores its inverse, so the flag takes
  // the written value.
  constexpr uint8_t flag_write = kConfig.build == 1 ? kInvertPoke : 0;
  m.add(base + 4, {bits(2, 5, ctrl), bits(0, 1, ctrl), moved(7, 1, 0, ctrl_b7_inv, kBoth | kInvert | flag_write)});
  m.add(base + 5, {moved(1, 7, 0, addr_mask)});
}

// The registers of SPI interface K.
template <unsigned K>
constexpr void add_spi(Map& m, unsigned base) {
  constexpr const SignalRef* ctrl = unit_sig<&SignalStore::spi, K, &Spi::ctrl>;
  constexpr const SignalRef* status = unit_sig<&SignalStore::spi, K, &Spi::status>;
  constexpr const SignalRef* rx_buffer = unit_sig<&SignalStore::spi, K, &Spi::rx_buffer>;
  constexpr const SignalRef* data = unit_sig<&SignalStore::spi, K, &Spi::data>;
  m.add(base + 0, {whole(8, ctrl)});
  m.add(base + 1, {bits(6, 2, status), bits(0, 1, status)});
  m.add(base + 2, {moved(0, 8, 0, rx_buffer, kPeek), moved(0, 8, 0, data, kPoke)});
}

// Port K's three registers, `bits` wide.
template <unsigned K>
constexpr void add_port(Map& m, unsigned bits) {
  constexpr uint8_t base = static_cast<uint8_t>(0x20 + 3 * K);
  m.add(base, {whole(bits, unit_sig<&SignalStore::port, K, &Port::pins>)});
  m.add(base + 1, {whole(bits, unit_sig<&SignalStore::port, K, &Port::dir>)});
  m.add(base + 2, {whole(bits, unit_sig<&SignalStore::port, K, &Port::out>)});
}

constexpr Map build() {
  constexpr const Config& c = kConfig;
  Map m{};
  for (int16_t& i : m.index) i = -1;

  // Ports: pins, direction and output registers, three addresses a port from 0x20 on.
  if (c.has_port_a) add_port<kPortA>(m, 8);
  add_port<kPortB>(m, 8);
  // kelto_b1's debug port reaches bits 6..0 of its 8-bit port C; bit 7 reads 0 and is kept.
  add_port<kPortC>(m, c.port_c_bits > 7 ? 7 : c.port_c_bits);
  add_port<kPortD>(m, 8);
  add_port<kPortE>(m, c.port_e_bits);

  // Touch-controller auxiliary registers (the store keeps two bits of each).
  if (c.has_touch) {
    m.add(0x34, {whole(2, SIG(ptc_aux_reg))});
    m.add(0x74, {whole(2, SIG(ptc_aux_ctrl))});
  }

  // Timer 0.
  m.add(io_reg::tim0_int_flags,
        {moved(2, 1, 0, SIG(tim0_cmp_b_flag)), moved(1, 1, 0, SIG(tim0_cmp_a_flag)), whole(1, SIG(tim0_ovf_flag))});
  m.add(io_reg::tim0_int_mask,
        {moved(2, 1, 0, SIG(tim0_cmp_b_ie)), moved(1, 1, 0, SIG(tim0_cmp_a_ie)), whole(1, SIG(tim0_ovf_ie))});
  m.add(io_reg::tim0_tccra,
        {moved(6, 2, 0, SIG(tim0_out_mode_a)), moved(4, 2, 0, SIG(tim0_out_mode_b)), bits(0, 2, SIG(tim0_wave))});
  m.add(io_reg::tim0_tccrb, {moved(3, 1, 2, SIG(tim0_wave)), bits(0, 3, SIG(tim0_clk_sel))});
  m.add(io_reg::tim0_tcnt, {whole(8, SIG(tim0_count))});
  m.add(io_reg::tim0_ocra, {whole(8, SIG(tim0_ocra))});
  m.add(io_reg::tim0_ocrb, {whole(8, SIG(tim0_ocrb))});

  // Timers 1, 3 and 4.
  add_timer16<kTimer1>(m, io_reg::tim1_int_flags, io_reg::tim1_int_mask);
  if (c.has_timer3) add_timer16<kTimer3>(m, io_reg::tim3_int_flags, io_reg::tim3_int_mask);
  if (c.has_timer4) add_timer16<kTimer4>(m, io_reg::tim4_int_flags, io_reg::tim4_int_mask);

  // Timer 2 and its asynchronous status: bit 5 reads the applied mode and writes the request; bits
  // 4..0 read the update-busy outputs and write the busy states of the five update machines.
  m.add(io_reg::tim2_int_flags,
        {moved(2, 1, 0, SIG(tim2_cmp_b_flag)), moved(1, 1, 0, SIG(tim2_cmp_a_flag)), whole(1, SIG(tim2_ovf_flag))});
  m.add(io_reg::tim2_int_mask,
        {moved(2, 1, 0, SIG(tim2_cmp_b_ie)), moved(1, 1, 0, SIG(tim2_cmp_a_ie)), whole(1, SIG(tim2_ovf_ie))});
  m.add(io_reg::tim2_tccra,
        {moved(6, 2, 0, SIG(tim2_out_mode_a)), moved(4, 2, 0, SIG(tim2_out_mode_b)), bits(0, 2, SIG(tim2_wave))});
  m.add(io_reg::tim2_tccrb, {moved(3, 1, 2, SIG(tim2_wave)), bits(0, 3, SIG(tim2_clk_sel))});
  m.add(io_reg::tim2_tcnt, {whole(8, SIG(tim2_count))});
  m.add(io_reg::tim2_ocra, {whole(8, SIG(tim2_ocra))});
  m.add(io_reg::tim2_ocrb, {whole(8, SIG(tim2_ocrb))});
  // Bits 4..0 read the machines' busy outputs gated by the asynchronous mode; a poke loads the busy
  // outputs for one evaluation.
  m.add(io_reg::tim2_async_status,
        {moved(6, 1, 0, SIG(tim2_ext_clk)), moved(5, 1, 0, SIG(tim2_async), kPeek),
         moved(5, 1, 0, SIG(tim2_async_wr), kPoke), moved(0, 5, 0, &kTim2BusyRead, kPeek),
         moved(4, 1, 0, SIG(io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy), kPoke),
         moved(3, 1, 0, SIG(io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy), kPoke),
         moved(2, 1, 0, SIG(io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy), kPoke),
         moved(1, 1, 0, SIG(io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy), kPoke),
         moved(0, 1, 0, SIG(io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy), kPoke)});
  m.add(io_reg::tim_prescale_ctrl, {moved(7, 1, 0, SIG(tim_prescale_hold)), whole(2, SIG(tim_prescale_rst))});

  // External and pin-change interrupts.
  m.add(0x3B, {whole(c.pc_groups, SIG(ext_irq_pc_flags))});
  m.add_read_only(0x3C, {whole(c.ext_irq_inputs, SIG(ext_irq_flags))});
  m.add(0x3D, {whole(c.ext_irq_inputs, SIG(ext_irq_mask))});
  // kelto_b1's debug port reaches the enables of groups 0 to 2 only.
  m.add(0x68, {whole(c.pc_groups > 3 && c.build == 1 ? 3 : c.pc_groups, SIG(ext_irq_pc_enable))});
  m.add(0x69, {whole(2 * c.ext_irq_inputs, SIG(ext_irq_sense))});
  m.add(0x6B, {whole(c.pc_mask_bits[0], SIG(ext_irq_pc_mask0))});
  m.add(0x6C, {whole(c.pc_mask_bits[1], SIG(ext_irq_pc_mask1))});
  m.add(0x6D, {whole(c.pc_mask_bits[2], SIG(ext_irq_pc_mask2))});
  if (c.pc_mask_bits[3]) m.add(0x73, {whole(c.pc_mask_bits[3], SIG(ext_irq_pc_mask3))});
  if (c.pc_mask_bits[4]) m.add(0x75, {whole(c.pc_mask_bits[4], SIG(ext_irq_pc_mask4))});

  // General-purpose registers and the single bit at 0x4F.
  m.add(0x3E, {whole(8, SIG(gpio_reg0))});
  m.add(0x4A, {whole(8, SIG(gpio_reg1))});
  m.add(0x4B, {whole(8, SIG(gpio_reg2))});
  m.add(0x4F, {whole(1, SIG(misc_bit_4f))});

  // EEPROM interface: control, data and the address split over two registers.
  m.add(0x3F, {moved(4, 2, 0, SIG(eeprom_ctrl_b45)), moved(3, 1, 0, SIG(eeprom_ctrl_b3)),
               moved(2, 1, 0, SIG(eeprom_ctrl_b2)), whole(2, SIG(eeprom_ctrl_b01))});
  m.add(0x40, {whole(8, SIG(eeprom_data))});
  m.add(0x41, {whole(8, SIG(eeprom_addr))});
  m.add(0x42, {moved(0, c.eeprom_addr_bits - 8, 8, SIG(eeprom_addr))});

  // SPI interfaces.
  add_spi<0>(m, 0x4C);
  if (c.spi_ports > 1) add_spi<1>(m, 0xAC);

  // Analog comparator.
  m.add(0x50, {whole(2, SIG(analog_cmp_mode)), moved(2, 1, 0, SIG(analog_cmp_capt_en)),
                moved(3, 2, 0, SIG(analog_cmp_flag_ie)), moved(5, 1, 0, SIG(analog_cmp_out)),
                moved(6, 1, 0, SIG(analog_cmp_b6)), moved(7, 1, 0, SIG(analog_cmp_b7))});
  m.add(0x7F, {whole(2, SIG(analog_cmp_digin_off))});

  // Sleep, reset flags, MCU control, self-programming control.
  m.add(0x53, {moved(1, 3, 0, SIG(sleep_mode_sm)), whole(1, SIG(sleep_mode_se))});
  m.add(0x54, {moved(3, 1, 0, SIG(reset_flag_b3)), moved(2, 1, 0, SIG(reset_flag_b2)),
               moved(1, 1, 0, SIG(reset_flag_b1)), whole(1, SIG(reset_flag_b0))});
  m.add(0x55, {moved(6, 1, 0, SIG(mcu_ctrl_b6)), moved(5, 1, 0, SIG(mcu_ctrl_b5)), moved(4, 1, 0, SIG(mcu_ctrl_b4)),
               moved(1, 1, 0, SIG(mcu_ctrl_b1)), whole(1, SIG(mcu_ctrl_b0))});
  m.add(0x57, {moved(7, 1, 0, SIG(spm_ctrl_b7)), moved(6, 1, 0, SIG(spm_ctrl_b6)), moved(5, 1, 0, SIG(spm_ctrl_b5)),
               moved(4, 1, 0, SIG(spm_ctrl_b4)), moved(3, 1, 0, SIG(spm_ctrl_b3)), moved(2, 1, 0, SIG(spm_ctrl_b2)),
               moved(1, 1, 0, SIG(spm_ctrl_b1)), whole(1, SIG(spm_ctrl_b0))});

  // CPU: stack pointer split over two registers, status register.
  m.add(0x5D, {whole(8, SIG(core_sp))});
  m.add(0x5E, {moved(0, c.sp_bits - 8, 8, SIG(core_sp))});
  m.add(0x5F, {whole(8, SIG(core_sreg))});

  // Watchdog: interrupt flag and enable, change enable and watchdog enable (wdt_ctrl bits 4 and 3),
  // and the 4-bit period whose bit 3 sits at data bit 5.
  m.add(0x60, {moved(7, 1, 0, SIG(wdt_int_flag)), moved(6, 1, 0, SIG(wdt_int_en)), bits(3, 2, SIG(wdt_ctrl)),
               whole(3, SIG(wdt_presc_sel)),
               moved(5, 1, 3, SIG(wdt_presc_sel))});

  // Clock control: prescaler (read the applied select, write the requested one), crystal monitor,
  // power reduction, oscillator calibration.
  m.add(0x61, {moved(7, 1, 0, SIG(clk_prescale_ce)), moved(0, 4, 0, SIG(clk_prescale_ps), kPeek),
               moved(0, 4, 0, SIG(clk_prescale_ps_wr), kPoke)});
  if (c.has_xosc_monitor) m.add(0x62, {moved(1, 1, 0, SIG(xosc_fail_status)), whole(1, SIG(xosc_ctrl_b0))});
  if (c.has_power_reduce2) m.add(0x63, {whole(8, SIG(power_reduce2))});
  m.add(0x64, {whole(8, SIG(power_reduce0))});
  if (c.has_power_reduce1) m.add(0x65, {whole(c.power_reduce1_bits, SIG(power_reduce1))});
  m.add(0x66, {moved(7, 1, 0, SIG(osc_calib_b7)), whole(7, SIG(osc_calib_val))});
  m.add(0x76, {whole(3, SIG(misc_reg_76))});
  m.add(0x77, {whole(6, SIG(misc_reg_77))});

  // ADC interface: bit 6 of 0x7A reads the stored start request OR the conversion-start output and
  // writes only the request; the 4-bit 0x7B field has its bit 3 at data bit 6.
  m.add(0x78, {whole(8, SIG(adc_data_lo))});
  m.add(0x79, {whole(2, SIG(adc_data_hi))});
  m.add(0x7A, {bits(7, 1, SIG(adc_ctrl_a)), bits(0, 6, SIG(adc_ctrl_a)), moved(6, 1, 0, SIG(adc_start)),
               moved(6, 1, 0, SIG(io__DOT__iadcif__DOT__adsc), kPeek)});
  // kelto_b1 holds 0x7B in the processor's layout (bits 7, 6 and 2..0); its debug port reaches bits
  // 6 and 2..0 at their own positions.
  if (c.adc_ctrl_b_bits == 8)
    m.add(0x7B, {whole(3, SIG(adc_ctrl_b)), bits(6, 1, SIG(adc_ctrl_b))});
  else
    m.add(0x7B, {whole(3, SIG(adc_ctrl_b)), moved(6, 1, 3, SIG(adc_ctrl_b))});
  m.add(0x7C, {bits(6, 2, SIG(adc_mux)), bits(5, 1, SIG(adc_mux)), bits(0, 4, SIG(adc_mux))});
  m.add(0x7E, {whole(8, SIG(adc_digin_off))});

  // Two-wire interfaces.
  add_twi<0>(m, 0xB8);
  if (c.twi_ports > 1) add_twi<1>(m, 0xD8);

  // Serial ports: the receive word is the read side of the data register, the transmit word its
  // write side.
  add_usart<0>(m, 0xC0);
  if (c.usart_ports > 1) add_usart<1>(m, 0xC8);
  if (c.usart_ports > 2) add_usart<2>(m, 0xD0);

  // Touch controller.
  if (c.has_touch) {
    m.add(0xE0, {whole(8, SIG(ptc_reg_e0))});
    m.add(0xE1, {whole(8, SIG(ptc_reg_e1))});
    m.add(0xE2, {whole(4, SIG(ptc_reg_e2))});
    m.add(0xE3, {whole(8, SIG(ptc_reg_e3))});
    m.add(0xE4, {whole(8, SIG(ptc_reg_e4))});
    m.add(0xE5, {whole(8, SIG(ptc_reg_e5))});
    m.add(0xE6, {whole(7, SIG(ptc_reg_e6))});
    m.add(0xE7, {whole(7, SIG(ptc_reg_e7))});
    m.add(0xE8, {whole(8, SIG(ptc_reg_e8))});
    m.add(0xE9, {whole(8, SIG(ptc_reg_e9))});
    m.add(0xEC, {whole(8, SIG(ptc_reg_ec))});
    m.add(0xED, {whole(8, SIG(ptc_reg_ed))});
    m.add(0xEE, {whole(8, SIG(ptc_reg_ee))});
    m.add(0xEF, {whole(8, SIG(ptc_reg_ef))});
    m.add(0xF0, {whole(8, SIG(ptc_reg_f0))});
    m.add(0xF1, {whole(8, SIG(ptc_reg_f1))});
    m.add(0xF2, {whole(8, SIG(ptc_reg_f2))});
    m.add(0xF3, {whole(8, SIG(ptc_reg_f3))});
    m.add(0xF4, {whole(8, SIG(ptc_reg_f4))});
    m.add(0xF5, {whole(8, SIG(ptc_reg_f5))});
    m.add(0xF6, {whole(8, SIG(ptc_reg_f6))});
    m.add(0xF8, {whole(8, SIG(ptc_reg_f8))});
    m.add(0xF9, {whole(8, SIG(ptc_reg_f9))});
    m.add(0xFA, {whole(8, SIG(ptc_reg_fa))});
    m.add(0xFC, {whole(8, SIG(ptc_reg_fc))});
    m.add(0xFD, {whole(8, SIG(ptc_reg_fd))});
    m.add(0xFE, {whole(8, SIG(ptc_reg_fe))});
    m.add(0xFF, {whole(8, SIG(ptc_reg_ff))});
  } else if (c.has_misc_io_regs) {
    m.add(0xF0, {whole(8, SIG(misc_io_reg_f0))});
    m.add(0xF1, {whole(8, SIG(misc_io_reg_f1))});
    m.add(0xF2, {whole(8, SIG(misc_io_reg_f2))});
    m.add(0xF3, {whole(8, SIG(misc_io_reg_f3))});
    m.add(0xF4, {whole(8, SIG(misc_io_reg_f4))});
    m.add(0xF5, {whole(8, SIG(misc_io_reg_f5))});
    m.add(0xF6, {whole(8, SIG(misc_io_reg_f6))});
    m.add(0xF7, {whole(8, SIG(misc_io_reg_f7))});
    m.add(0xF8, {whole(8, SIG(misc_io_reg_f8))});
  }
  return m;
}

#undef SIG

constexpr Map kMap = build();

}  // namespace

const Register* find(uint32_t address) {
  if (address > 0xFF) return nullptr;
  const int16_t i = kMap.index[address];
  return i < 0 ? nullptr : &kMap.regs[static_cast<size_t>(i)];
}

uint32_t peek(const Register& reg, const SignalStore& s) {
  uint32_t data = 0;
  for (unsigned i = 0; i < reg.count; ++i) {
    const Field& f = reg.fields[i];
    if (!(f.access & kPeek)) continue;
    const uint32_t m = chip::mask32(f.width);
    uint32_t v = (f.signal->get(s) >> f.signal_lsb) & m;
    if (f.access & kInvert) v ^= m;
    data |= v << f.data_lsb;
  }
  return data;
}

void poke(const Register& reg, SignalStore& s, uint32_t data) {
  for (unsigned i = 0; i < reg.count; ++i) {
    const Field& f = reg.fields[i];
    if (!(f.access & kPoke)) continue;
    const uint32_t m = chip::mask32(f.width) << f.signal_lsb;
    const uint32_t d = f.access & kInvertPoke ? ~data : data;
    const uint32_t v = ((d >> f.data_lsb) << f.signal_lsb) & m;
    f.signal->set(s, (f.signal->get(s) & ~m) | v);
  }
}

}  // namespace kelto_b::io_map
