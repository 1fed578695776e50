// The serial peripheral interface between its registers and the pins: the routed pin group's inputs
// (group A: port A pins 4-7, C: port C pins 0-3, E: port E pins 0-3; in each, pin 0 carries host to
// client data, pin 1 client to host data, pin 2 the clock, pin 3 the client select), the select
// decode, the data latches, the next shift value and the strobes the main-clock block acts on, the
// pin-control bits of the port drive; and the register selects with the read word.
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/spi/idle.h"

namespace kelto_a {

namespace {

inline unsigned b(uint64_t v, unsigned n) { return static_cast<unsigned>((v >> n) & 1u); }

// Chip pin of each group's pin 0 in the 41-pin layout.
constexpr unsigned kGroupPin[3] = {4, 14, 30};

}  // namespace

void Vsim_top::spi_pin_logic() {
  const unsigned route = port_mux_twi_spi_route & 3u, g = route == 0 ? 0 : route == 1 ? 1 : 2;
  const uint64_t in = port_pin_in_vec, fast = ports_sync_vec, dir = ports_dir_vec;
  uint32_t pins = 0;
  for (unsigned x = 0; x < 3; ++x) {
    const unsigned p = kGroupPin[x];
    pins |= (b(in, p) << 5 | b(in, p + 1) << 4 | b(in, p + 2) << 3 | b(in, p + 3) << 2 | b(fast, p + 3) << 1 |
             b(dir, p + 3))
            << (6 * x);
  }
  spi0_pin_in_vec = pins;
  const unsigned own = (pins >> (6 * g)) & 0x3Fu, host = spi0_host & 1u, en = spi0_enable & 1u;
  const uint8_t sel[3] = {static_cast<uint8_t>(!(b(pins, 2) | host)), static_cast<uint8_t>(!(b(pins, 8) | host)),
                          static_cast<uint8_t>(!(b(pins, 14) | host))};
  spi0_client_sel_a = sel[0], spi0_client_sel_c = sel[1], spi0_client_sel_e = sel[2];
  spi0_cs_inactive = !en || b(own, 1) || (host && b(own, 0));
  spi0_clk_pin_in = static_cast<uint8_t>(b(own, 3));
  spi0_cs_idle = (host && spi0_cs_disable) || spi0_cs_inactive;
  spi0_sck = host ? spi0_sck_out : spi0_clk_pin_in;
  const unsigned mode = spi0_mode & 3u, mode_b0 = mode & 1u;
  spi0_sample_phase = (mode == 1 || mode == 2) ? spi0_sck : spi0_sck ^ 1u;

  // The transmit buffer's load: without the wait bit after a host write or a byte end; with it, a
  // byte end while selected, or while the select is idle once no buffered transfer or buffer write
  // is under way. A running transfer or a halted CPU blocks it.
  const unsigned wait_block = spi0_buf_xfer | spi0_txbuf_write;
  const bool x = !spi0_buf_wait ? (host || spi0_byte_end_q) : !spi0_cs_idle ? spi0_byte_end_q != 0 : !wait_block;
  spi0_sr_load = !ocd_cpu_halted && !spi0_active && spi0_txbuf_full && x;
  spi0_shift_en = en && spi0_sample_edge && (host || !spi0_cs_idle);
  const unsigned byte_edge = mode_b0 ? spi0_sample_edge : spi0_shift_edge;
  spi0_byte_end = (host && !spi0_cs_idle) || (byte_edge && spi0_bit_cnt == 7);

  // Level latches, open during the phase that ends with the sample edge (and under the reset hold).
  const unsigned hold = sys_reset_hold & 1u;
  if ((spi0_sample_phase && en) || hold) spi0_din_latch = static_cast<uint8_t>(host ? b(own, 4) : b(own, 5));
  const unsigned lsb = spi0_lsb_first & 1u, sr = spi0_shift;
  if (spi0_sample_phase || hold) spi0_dout_latch = static_cast<uint8_t>(lsb ? sr & 1u : (sr >> 7) & 1u);
  spi0_in_bit = !hold && spi0_din_latch && spi0_shift_en;
  spi0_sr_next = static_cast<uint8_t>(lsb ? (sr >> 1) | unsigned{spi0_in_bit} << 7 : ((sr << 1) & 0xFFu) | spi0_in_bit);
  spi0_dout_gated = en && spi0_dout_latch;
  spi0_dout_line = en && (spi0_dout_latch || (host && !mode_b0 && (spi0_byte_end || !spi0_active)));
  spi0_evt = en && spi0_sck_out;

  // Pin-control bits of each group (the others belong to the main-clock block and the routes).
  const uint8_t group_en[3] = {port_mux_spi_pins0, port_mux_spi_pins1, port_mux_spi_pins2};
  uint32_t v = pin_func_vec;
  for (unsigned k = 0; k < 3; ++k) {
    const unsigned base = 10 * k, ge = group_en[k] & 1u, cs = sel[k];
    v &= ~(0x277u << base);  // bits 0, 1, 2, 4, 5, 6 and 9
    v |= ((cs ^ 1u) & ge) << (base + 4) | (cs & ge) << (base + 5) | (cs & spi0_dout_gated) << (base + 6) |
         (host & spi0_dout_line) << (base + 9);
    v |= ((v >> (base + 7)) & 1u) << base | ((v >> (base + 7)) & 1u) << (base + 1) | ((v >> (base + 8)) & 1u) << (base + 2);
  }
  ports_term_store(pin_func_vec, v);
}

void Vsim_top::spi_selects_and_read() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::spi);
  if (!slot_addressed(s, blk::spi)) {
    // Not addressed: every select and strobe is 0; the read word, which no access can take, keeps
    // its last value. Only a run after an addressed one (or a host write) can change them.
    if (!(spi0_idle_mark & kSpiIdleSelects)) spi0_idle_mark &= static_cast<uint8_t>(~kSpiIdlePins);
    spi0_sel_ctrl = spi0_sel_mode = spi0_sel_irq = spi0_sel_flags = spi0_sel_data = 0;
    spi0_data_access = spi0_data_write = spi0_txbuf_write = 0;
    spi0_idle_mark |= kSpiIdleSelects;
    return;
  }
  spi0_idle_mark &= static_cast<uint8_t>(~(kSpiIdleSelects | kSpiIdlePins));
  const unsigned a = s.addr() & 0x3Fu, sel = s.sel();
  const auto at = [&](unsigned off) -> uint8_t { return sel && a == off; };
  spi0_sel_ctrl = at(0), spi0_sel_mode = at(1), spi0_sel_irq = at(2), spi0_sel_flags = at(3), spi0_sel_data = at(4);
  spi0_data_access = spi0_sel_data && (s.we() || s.re());
  spi0_data_write = spi0_sel_data && s.we();
  spi0_txbuf_write = spi0_data_write && spi0_buffered && !spi0_txbuf_full;
  const unsigned buffered = spi0_buffered & 1u;
  uint8_t v = 0;
  switch (a) {
    case 0:
      v = static_cast<uint8_t>(spi0_enable | spi0_prescale << 1 | spi0_double_speed << 4 | spi0_host << 5 |
                               spi0_lsb_first << 6);
      break;
    case 1: v = static_cast<uint8_t>(spi0_mode | spi0_cs_disable << 2 | spi0_buf_wait << 6 | spi0_buf_en << 7); break;
    case 2:
      v = static_cast<uint8_t>(spi0_ie | (buffered ? spi0_cs_ie << 4 | spi0_tx_empty_ie << 5 | spi0_tx_done_ie << 6 |
                                                         spi0_rx_done_ie << 7
                                                   : 0));
      break;
    case 3:
      v = buffered ? static_cast<uint8_t>(spi0_flag7_wr << 7 | spi0_flag6_wr << 6 | spi0_tx_empty_flag << 5 |
                                          spi0_cs_flag << 4 | spi0_overflow_flag)
                   : static_cast<uint8_t>(spi0_rx_done_flag << 7 | spi0_tx_done_flag << 6);
      break;
    case 4: v = buffered ? spi0_tx_data : spi0_rx_data; break;
    default: break;
  }
  spi0_rdata = v;
}

// The pass's calls, skipped at a fixpoint (activity.md). The main-clock block runs on the main
// clock's edges only, where a skip stands for an edge that would store what the registers hold.
void Vsim_top::spi_main_block_memo() {
  run_unless_fixed(
      m_spiMain,
      [this] {
        SpiMainKey k{};
        k.slot = periph_slot(bus_periph_word, blk::spi).word;
        k.func = pin_func_vec;
        k.halted = ocd_cpu_halted, k.rst7 = (rst_status >> 7) & 1u, k.irq = (irq_req_vec >> 15) & 1u;
        return k;
      },
      [this] { spi_main_block(); });
  // The idle marker's main-clock bit: a run that changed nothing on the disabled, unaddressed
  // interface, with the reset bit and its request clear, sets it with the halt as it stands. A run
  // that changed anything also clears the pin side's bit.
  const bool quiet = m_spiMain.fixed && !(spi0_enable & 1u) && !(rst_status & 0x80u) && !((irq_req_vec >> 15) & 1u) &&
                     spi_slot_idle();
  const unsigned kept = m_spiMain.fixed ? ~(kSpiIdleMain | kSpiIdleHalted) : ~(kSpiIdleMain | kSpiIdleHalted | kSpiIdlePins);
  spi0_idle_mark = static_cast<uint8_t>((spi0_idle_mark & kept) |
                                        (quiet ? kSpiIdleMain | (ocd_cpu_halted & 1u) * kSpiIdleHalted : 0u));
}

// The pins the groups read: all four of each group in the pin vector, and the select pin's fast copy
// and direction, moved up by one and two bits (no group's pins lie there).
namespace {
constexpr uint64_t kGroupPins = uint64_t{0xF} << kGroupPin[0] | uint64_t{0xF} << kGroupPin[1] |
                                uint64_t{0xF} << kGroupPin[2];
constexpr uint64_t kSelectPins = uint64_t{1} << (kGroupPin[0] + 3) | uint64_t{1} << (kGroupPin[1] + 3) |
                                 uint64_t{1} << (kGroupPin[2] + 3);
static_assert((kGroupPins & (kSelectPins << 1 | kSelectPins << 2)) == 0 && ((kSelectPins << 1) & (kSelectPins << 2)) == 0,
              "the select pins' copies lie beside the groups' pins");
}  // namespace

Vsim_top::SpiPinKey Vsim_top::spi_pin_key() const {
  SpiPinKey k{};
  k.pins = (port_pin_in_vec & kGroupPins) | (ports_sync_vec & kSelectPins) << 1 | (ports_dir_vec & kSelectPins) << 2;
  k.func = pin_func_vec;
  k.route = port_mux_twi_spi_route;
  k.groups = static_cast<uint8_t>((port_mux_spi_pins0 & 1u) | (port_mux_spi_pins1 & 1u) << 1 |
                                  (port_mux_spi_pins2 & 1u) << 2);
  k.hold = sys_reset_hold, k.halted = ocd_cpu_halted;
  return k;
}

void Vsim_top::spi_pin_logic_if_due() {
  // While the pin side's bit stands the interface's part is as its last call left it, so only the key
  // is compared (the memo compares the part too).
  if (m_activity.on && (spi0_idle_mark & kSpiIdlePins)) {
    const SpiPinKey k = spi_pin_key();
    if (std::memcmp(&k, &m_spiPins.key, sizeof k) == 0) return;
  }
  run_unless_fixed(m_spiPins, [this] { return spi_pin_key(); }, [this] { spi_pin_logic(); });
  // What the pin side moved, the main-clock block reads. A call that changed nothing on the disabled
  // interface sets the pin side's bit.
  if (!m_spiPins.fixed)
    spi0_idle_mark &= static_cast<uint8_t>(~(kSpiIdleMain | kSpiIdleHalted | kSpiIdlePins));
  else if (!(spi0_enable & 1u))
    spi0_idle_mark |= kSpiIdlePins;
}

}  // namespace kelto_a
