// The core's I/O bus: the bus address of the cycle, the read ports of the modules with their
// enables, the merged read data, and the write side: strobe, write data, register write selects
// and the strobes of registers whose access has an effect.
#include <cstring>

#include "family_b/model/Vsim_top.h"
#include "family_b/io_bus/io_read_ports.h"
#include "family_b/access/io_map.h"

namespace kelto_b {

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }
// Data address of a bus address: bus 0x00..0x3F are data 0x20..0x5F.
constexpr unsigned data_address(unsigned bus) { return bus < 0x40 ? bus + 0x20 : bus; }
}  // namespace

void Vsim_top::io_address_decode() {
  const uint32_t a = core_op_attr, k = core_op_class;
  const uint16_t w = core_instr_dec;
  const uint8_t low = core_daddr & 0xFF;
  if (bit(a, 13) || bit(a, 14))
    io_addr = static_cast<uint8_t>(((w >> 5) & 0x30) | (w & 0x0F));
  else if (bit(k, 9) || bit(k, 24))
    io_addr = (w >> 3) & 0x1F;
  else if (core_bitop2)
    io_addr = core_bitop_addr;
  else if ((core_io_wr || core_io_rd) && low >= 0x20 && low < 0x60)
    io_addr = low < 0x40 ? (low & 0x1F) : ((low & 0x1F) | 0x20);
  else
    io_addr = low;
}

// The read value of a data address as the core sees it. Rows where the core reads other signals
// than the debugger does are handled here; every other row is the debugger's composition.
uint8_t Vsim_top::io_read_value(unsigned data) const {
  switch (data) {
    case 0x20:
      if constexpr (kConfig.has_port_a) return port[kPortA].pin_prev;
      break;
    case 0x23: case 0x26: case 0x29: case 0x2C:
      return port[kPortB + (data - 0x23) / 3].pin_prev;  // the pin samples of the I/O clock
    case 0x54:
      return static_cast<uint8_t>(reset_flag_b0 | (reset_flag_b1 << 1) | (reset_flag_b2 << 2) | (reset_flag_b3 << 3) |
                                  (reset_flag_b4 << 4));
    case 0x78:  // the ADC's result as the adjustment bit of 0x7C places it
      return static_cast<uint8_t>(adc_result_word & 0xFFu);
    case 0x79:
      return static_cast<uint8_t>(adc_result_word >> 8);
    case 0x82: case 0x92: case 0xA2:
      return 0;  // force-compare strobes read 0
    case 0x43:  // hold and stored requests; without the hold bit 1 shows timer 2's prescaler transfer
      return static_cast<uint8_t>(tim_prescale_hold << 7 | tim_prescale_rst |
                                  (!tim_prescale_hold && tim2_async &&
                                   io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy) << 1);
    case 0xB0: return tim2_tccra_hold;  // timer 2: the holding registers
    case 0xB1: return static_cast<uint8_t>(tim2_tccrb_hold & 0x0Fu);
    case 0xB2: return tim2_async ? tim2_tcnt_copy : tim2_count;
    case 0xB3: return tim2_ocra_hold;
    case 0xB4: return tim2_ocrb_hold;
    case 0xBC:
      return i2c[0].ctrl_rd;  // the control byte with the interrupt flag the core sees
    case 0xDC:
      if constexpr (kConfig.twi_ports > 1) return i2c[1].ctrl_rd;
      break;
    case 0x4E:
      return spi_read_data(0);
    case 0xAE:
      if constexpr (kConfig.spi_ports > 1) return spi_read_data(1);
      break;
    case 0x47:
      return tim0_ocra_buf;  // the core reads the buffers, the debugger the active values
    case 0x48:
      return tim0_ocrb_buf;
    // Where the debug port reaches fewer bits than the register has (kelto_b1), the core reads all.
    case 0x27:
      return port[kPortC].dir;
    case 0x28:
      return port[kPortC].out;
    case 0x68:
      return ext_irq_pc_enable;
    case 0x7B:
      if constexpr (kConfig.adc_ctrl_b_bits == 8) return static_cast<uint8_t>(adc_ctrl_b & 0xC7);
      break;
    case 0x7C:
      if constexpr (kConfig.adc_mux_sel_bits > 4)
        return static_cast<uint8_t>(adc_mux & (0xE0u | ((1u << kConfig.adc_mux_sel_bits) - 1u)));
      break;
    case 0xF0: case 0xF1: case 0xF2: case 0xF3: case 0xF4: case 0xF5: case 0xF6: case 0xF7: case 0xF8:
      // kelto_b3's start-up-loaded registers answer the core only on a device with the second select.
      if constexpr (kConfig.has_misc_io_regs) {
        if (!dev_sel_b) return 0;
      }
      break;
    default:
      break;
  }
  // A 16-bit timer's block: its high bytes and compare registers at offsets 5 and 7 to 11 (0xAC to 0xAE,
  // past timer 4's last register, are SPI 1's).
  const unsigned offset = data & 0xFu;
  if (data >= 0x80 && data < 0xB0 && (offset == 5 || (offset >= 7 && offset <= 11))) {
    switch ((data - 0x80) >> 4) {
      case 0: return timer16_read(tim16[kTimer1], offset);
      case 1:
        if constexpr (kConfig.has_timer3) return timer16_read(tim16[kTimer3], offset);
        break;
      default:
        if constexpr (kConfig.has_timer4) return timer16_read(tim16[kTimer4], offset);
        break;
    }
  }
  const io_map::Register* reg = io_map::find(data);
  return reg ? static_cast<uint8_t>(io_map::peek(*reg, *this)) : 0;
}

// The core's reads of a 16-bit timer's high bytes and compare registers: while the timers run the
// high bytes come from the latch and, in the buffered modes, the compare registers from the buffers.
uint8_t Vsim_top::timer16_read(const Timer16& t, unsigned offset) const {
  const bool run = tim_run_en;
  switch (offset) {
    case 5: return run ? t.temp : static_cast<uint8_t>(t.count >> 8);
    case 7: return run ? t.temp : static_cast<uint8_t>(t.capture >> 8);
    default: {
      const bool buffered = run && t.pwm;
      const unsigned v = offset < 10 ? (buffered ? t.ocra_buf : t.ocra) : (buffered ? t.ocrb_buf : t.ocrb);
      return static_cast<uint8_t>((offset & 1u) ? v >> 8 : v);
    }
  }
}

// One read port: its enable and data while the core reads one of its addresses.
void Vsim_top::io_read_port(unsigned first, unsigned last) {
  const unsigned data = data_address(io_addr);
  const uint8_t port = io_read_ports::kPortOf[data];
  if (!watch_io_k2 || port < first || port > last) return;
  uint8_t v = io_read_value(data);
  if (core_bitio_rmw) v &= static_cast<uint8_t>(~io_read_ports::kRmwZero[data]);
  io_port_en[port] = 1;
  io_port_data[port] = v;
}

// Every port off, then the ones the core reads (none while no read is in flight: each port's enable
// needs it).
void Vsim_top::io_read_ports_early() {
  for (unsigned i = 0; i < io_read_ports::kPorts; ++i) {
    io_port_en[i] = 0;
    io_port_data[i] = 0;
  }
  if (!watch_io_k2) return;
  io_read_port(0, 16);
  io_read_port(24, 29);
}

// The merge: the OR of every read port's data, taken as overlapping words (a byte counted twice
// changes no OR), then folded to a byte. While no read is in flight the early ports of this pass
// were all cleared and no port is on: the merge is 0.
void Vsim_top::io_read_ports_late() {
  if (!watch_io_k2) {
    io_rd_data = 0;
    return;
  }
  io_read_port(17, 23);
  constexpr size_t kBytes = sizeof io_port_data;
  static_assert(kBytes == io_read_ports::kPorts && kBytes >= 8);
  const auto* data = reinterpret_cast<const uint8_t*>(io_port_data);
  uint64_t v = 0;
  for (size_t at = 0;; at += 8) {
    uint64_t w;
    std::memcpy(&w, data + (at + 8 <= kBytes ? at : kBytes - 8), sizeof w);
    v |= w;
    if (at + 8 >= kBytes) break;
  }
  v |= v >> 32;
  v |= v >> 16;
  v |= v >> 8;
  io_rd_data = static_cast<uint8_t>(v);
}

void Vsim_top::io_write_side() {
  const bool reset = sys_reset;
  const bool wr2 = core_io_wr_req2;
  const bool was_writing = watch_io_k1;
  watch_io_k1 = ((core_io_wr || wr2) && !watch_io_k2) || reset;
  io_wr_src_reg = reset || core_rr_sel || (watch_io_k1 && !(wr2 && !bit(core_op_attr, 14)));
  const bool bitio = core_bitio_wr;
  io_wr_data = (io_wr_src_reg && !bitio) ? core_wdata : (!io_wr_src_reg && bitio) ? core_bitop_wdata : 0;

  const bool k1 = watch_io_k1;
  // Every select needs the strobe: without it in this pass and the last, they are all still 0.
  if (k1 || was_writing) {
    advance(kMarkIoWriteSelects);
    const auto select = [&](const io_read_ports::WriteSelect& s) {
      const bool at = io_addr == s.bus;
      bool v;
      switch (s.kind) {
        case io_read_ports::kWithReset: v = k1 && (at || reset); break;
        case io_read_ports::kNoReset: v = k1 && at; break;
        case io_read_ports::kNotInReset: v = k1 && !reset && at; break;
        case io_read_ports::kEepromAddress: v = k1 && !reset && !bit(eeprom_ctrl_b01, 1) && at; break;
        case io_read_ports::kMonitorData: v = k1 && moncom_data_en && at; break;
        default: v = false; break;
      }
      this->*s.field = v;
    };
    for (const io_read_ports::WriteSelect& s : io_read_ports::kBuildWriteSelects) select(s);
    // The clock prescale register's strobes: a write with bit 7 clear closes the change window,
    // and its prescaler bits are taken only while the window a write of 0x80 opened is still open.
    clk_prescale_wr_nce = k1 && io_addr == 0x61 && !bit(io_wr_data, 7);
    clk_prescale_load = clk_prescale_wr_nce && clk_prescale_ce;
  }
  // Accesses and read selects: each needs the strobe or a read in flight.
  const bool k2 = watch_io_k2;
  if (!(k1 || k2)) {
    io_acc_4e = io_acc_ae = io_rsel_c6 = io_rsel_ce = io_rsel_ed = io_rsel_51 = 0;
    return;
  }
  io_acc_4e = io_addr == 0x2E;
  io_acc_ae = io_addr == 0xAE;
  io_rsel_c6 = k2 && io_addr == 0xC6;
  io_rsel_ce = k2 && io_addr == 0xCE;
  io_rsel_ed = k2 && (io_addr & 0xFD) == 0xED;
  io_rsel_51 = moncom_data_en && k2 && io_addr == 0x31;
}

}  // namespace kelto_b
