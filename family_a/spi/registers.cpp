// The serial peripheral interface's main-clock registers: control, the host clock and the clock-edge
// strobes, the shift register and transfer control, the transmit buffer of buffered mode, both receive
// paths, the flags of both modes and the interrupt request.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"

namespace kelto_a {

namespace {

inline unsigned b(unsigned v, unsigned n) { return (v >> n) & 1u; }

constexpr unsigned kIrqBit = 15;
// The SCK value's bit in each group of the pin-control word.
constexpr uint32_t kSckBits = 1u << 3 | 1u << 13 | 1u << 23;

// A flag's write of 0x08C3: the debug port's direct write sets it to the bit, an ordinary write
// with the bit 1 clears it.
inline uint8_t act_on(uint8_t flag, bool write, bool direct, unsigned bit) {
  if (!write) return flag;
  if (direct) return static_cast<uint8_t>(bit);
  return bit ? 0 : flag;
}

}  // namespace

void Vsim_top::spi_main_block() {
  SpiSignals& n = *this;
  if (b(rst_status, 7)) {
    n = SpiSignals{};
    spi0_tx_empty_flag = 0;
    spi0_rx_free = 1;
    i_spi__DOT__spimaster_sck = __Vtable12_sim_top__DOT__ISYNT__DOT__i_spi__DOT__spimaster_sck[0];
    ports_term_store(pin_func_vec, pin_func_vec & ~kSckBits);
    irq_req_vec &= ~(uint64_t{1} << kIrqBit);
    return;
  }
  const SpiSignals o = n;  // the values before the edge
  const PeriphSlot s = periph_slot(bus_periph_word, blk::spi);
  const bool direct = s.code() == 2, wr = s.write(), ordinary_rd = s.read() && !direct;
  const unsigned d = s.data();
  const bool halted = ocd_cpu_halted & 1u, run = !halted;
  const bool data_wr = wr && o.spi0_sel_data, data_access = (wr || ordinary_rd) && o.spi0_sel_data && !direct;
  const bool flags_wr = wr && o.spi0_sel_flags, buffered = o.spi0_buffered;
  const unsigned mode_b0 = o.spi0_mode & 1u;

  // Control registers; a host whose select input goes active drops to client mode.
  if (wr && o.spi0_sel_ctrl) {
    n.spi0_enable = b(d, 0), n.spi0_prescale = (d >> 1) & 3u, n.spi0_double_speed = b(d, 4);
    n.spi0_host = b(d, 5), n.spi0_lsb_first = b(d, 6);
  } else if (!o.spi0_cs_disable && !o.spi0_cs_idle && !halted) {
    n.spi0_host = 0;
  }
  if (wr && o.spi0_sel_mode) n.spi0_mode = d & 3u, n.spi0_cs_disable = b(d, 2), n.spi0_buf_wait = b(d, 6), n.spi0_buf_en = b(d, 7);
  if (wr && o.spi0_sel_irq) {
    n.spi0_ie = b(d, 0);
    if (buffered) n.spi0_rx_done_ie = b(d, 7), n.spi0_tx_done_ie = b(d, 6), n.spi0_tx_empty_ie = b(d, 5), n.spi0_cs_ie = b(d, 4);
  }

  // Host clock: prescaler, bit counter, the clock tick and the clock phase. A halted CPU freezes the
  // counters and every flag-setting event, a client's clock edges from the pin included.
  const bool byte_edge = mode_b0 ? o.spi0_sample_edge_q : o.spi0_shift_edge;
  const bool bit_edge = mode_b0 ? o.spi0_sample_edge : o.spi0_shift_edge;
  if (o.spi0_enable) {
    if (!o.spi0_active) {
      n.spi0_presc_cnt = 0, n.spi0_bit_cnt = 0;
    } else {
      if (run) n.spi0_presc_cnt = (o.spi0_presc_cnt + 1u) & 63u;
      if (run && byte_edge) n.spi0_bit_cnt = (o.spi0_bit_cnt + 1u) & 7u;
    }
  }
  n.i_spi__DOT__spimaster_sck = __Vtable12_sim_top__DOT__ISYNT__DOT__i_spi__DOT__spimaster_sck
      [(unsigned{n.spi0_presc_cnt} << 3 | unsigned{o.spi0_prescale} << 1 | o.spi0_double_speed) & 511u];
  if (!o.spi0_active || (o.spi0_double_speed && o.spi0_bit_cnt == 7 && bit_edge))
    n.spi0_sck_phase = 0;
  else if (o.i_spi__DOT__spimaster_sck && run)
    n.spi0_sck_phase = o.spi0_sck_phase ^ 1u;

  // Clock edges of the host clock or of the synchronised pin.
  n.spi0_sck_in_meta = spi0_clk_pin_in & 1u;
  n.spi0_sck_in_sync = o.spi0_sck_in_meta;
  n.spi0_sck_out = n.spi0_sck_phase ^ b(n.spi0_mode, 1);
  n.spi0_sck_cur = o.spi0_host ? n.spi0_sck_out : n.spi0_sck_in_sync;
  n.spi0_sck_prev = o.spi0_sck_cur;
  n.spi0_sck_rise = n.spi0_sck_cur && !n.spi0_sck_prev;
  n.spi0_sck_fall = n.spi0_sck_prev && !n.spi0_sck_cur;
  const bool rise_samples = o.spi0_mode == 0 || o.spi0_mode == 3;
  n.spi0_sample_edge = rise_samples ? n.spi0_sck_rise : n.spi0_sck_fall;
  n.spi0_shift_edge = rise_samples ? n.spi0_sck_fall : n.spi0_sck_rise;
  if (run) n.spi0_sample_edge_q = o.spi0_sample_edge;

  // Shift register.
  if (buffered && o.spi0_sr_load)
    n.spi0_shift = o.spi0_txbuf;
  else if (run && !buffered && data_wr && !direct && !o.spi0_active)
    n.spi0_shift = static_cast<uint8_t>(d);
  else if (run && o.spi0_shift_en)
    n.spi0_shift = o.spi0_sr_next;

  // Transfer control: the first clock edge of a client transfer (the shift edge in modes 1 and 3,
  // the sample edge in 0 and 2) starts it; the byte end or, in client mode, an idle select ends it.
  const bool first_edge = mode_b0 ? o.spi0_shift_edge : o.spi0_sample_edge;
  const bool client_idle = !o.spi0_host && o.spi0_cs_idle;
  if (!o.spi0_enable) {
    n.spi0_active = 0;
  } else if (run) {
    bool start = false;
    if (!buffered)
      start = !client_idle && ((o.spi0_host && data_wr && !direct) || (!o.spi0_host && first_edge));
    else
      start = (o.spi0_host && o.spi0_sr_load) || (o.spi0_txbuf_full && !o.spi0_byte_end && !o.spi0_cs_idle) ||
              (!o.spi0_host && first_edge && !client_idle);
    if (client_idle)
      n.spi0_active = 0;
    else if (start)
      n.spi0_active = 1;
    else if (o.spi0_byte_end)
      n.spi0_active = 0;
  }
  n.spi0_byte_end_q = o.spi0_byte_end && run;
  if (!o.spi0_enable)
    n.spi0_buf_xfer = 0;
  else if (o.spi0_sr_load && !o.spi0_buf_xfer)
    n.spi0_buf_xfer = 1;
  else if (o.spi0_byte_end)
    n.spi0_buf_xfer = 0;

  // Transmit buffer: a write is stored while the buffer is empty or empties in this clock.
  const bool stored = buffered && data_wr && (o.spi0_txbuf_write || (o.spi0_txbuf_full && o.spi0_sr_load));
  if (stored)
    n.spi0_txbuf = static_cast<uint8_t>(d), n.spi0_txbuf_full = 1;
  else if (!o.spi0_enable || o.spi0_sr_load)
    n.spi0_txbuf_full = 0;
  n.spi0_tx_empty_flag = !o.spi0_enable || !n.spi0_txbuf_full;

  // Receive, normal mode: the eighth sample takes the byte; the debug port's write stores it.
  if (!buffered && run && o.spi0_shift_en && o.spi0_bit_cnt == 7) n.spi0_rx_data = o.spi0_sr_next;
  if (data_wr && direct) n.spi0_rx_data = static_cast<uint8_t>(d);

  // Receive, buffered mode: a completed byte is taken from the shift register once no transfer runs,
  // reaches the data buffer one clock later, and waits while the buffer is full. A byte is taken
  // once: the clock that takes it starts its move, which blocks a second take (the pending request
  // holds one clock longer than the take, and a take in that clock would copy the shift register
  // again, by then perhaps the next byte to send, and hold the move back a clock).
  if (run && o.spi0_byte_end && o.spi0_bit_cnt == 7)
    n.spi0_rx_done_pend = 1;
  else if (o.spi0_rx_take)
    n.spi0_rx_done_pend = 0;
  if (run && ((o.spi0_active && o.spi0_byte_end) || o.spi0_rx_done_pend))
    n.spi0_rx_pending = 1;
  else if (o.spi0_rx_move)
    n.spi0_rx_pending = 0;
  if (o.spi0_rx_take) {
    n.spi0_rx_data = o.spi0_shift, n.spi0_rx_move = 1;
  } else if (o.spi0_rx_move && o.spi0_rx_load) {
    n.spi0_tx_data = o.spi0_rx_data, n.spi0_rx_full = 1, n.spi0_rx_move = 0;
  } else if (ordinary_rd && o.spi0_sel_data) {
    n.spi0_rx_full = 0;
  }
  n.spi0_rx_take = buffered && n.spi0_rx_pending && !n.spi0_rx_move && !n.spi0_active;

  // Normal-mode flags: set by the byte end and the write collision, cleared by a status read while
  // set followed by a data access, or by a flag write.
  if (!buffered) {
    if (run && o.spi0_byte_end)
      n.spi0_rx_done_flag = 1;
    else if (data_access && o.spi0_if_seen)
      n.spi0_rx_done_flag = 0;
    else
      n.spi0_rx_done_flag = act_on(o.spi0_rx_done_flag, flags_wr, direct, b(d, 7));
    if (data_wr && !direct && o.spi0_active)
      n.spi0_tx_done_flag = 1;
    else if (data_access && o.spi0_wrcol_seen)
      n.spi0_tx_done_flag = 0;
    else
      n.spi0_tx_done_flag = act_on(o.spi0_tx_done_flag, flags_wr, direct, b(d, 6));
    if (ordinary_rd && o.spi0_sel_flags) n.spi0_if_seen = o.spi0_rx_done_flag, n.spi0_wrcol_seen = o.spi0_tx_done_flag;
    if (data_access) n.spi0_if_seen = 0, n.spi0_wrcol_seen = 0;
  } else {
    // Buffered-mode flags.
    if (run && o.spi0_rx_load)
      n.spi0_flag7_wr = 1;
    else if (ordinary_rd && o.spi0_sel_data && o.spi0_rx_full)
      n.spi0_flag7_wr = 0;
    else
      n.spi0_flag7_wr = act_on(o.spi0_flag7_wr, flags_wr, direct, b(d, 7));
    if (run && o.spi0_byte_end && !o.spi0_txbuf_full)
      n.spi0_flag6_wr = 1;
    else
      n.spi0_flag6_wr = act_on(o.spi0_flag6_wr, flags_wr, direct, b(d, 6));
    if (run && o.spi0_host && !o.spi0_cs_disable && !o.spi0_cs_idle)
      n.spi0_cs_flag = 1;
    else
      n.spi0_cs_flag = act_on(o.spi0_cs_flag, flags_wr, direct, b(d, 4));
    if (run && o.spi0_sr_load && o.spi0_rx_pending && !o.spi0_rx_free)
      n.spi0_overflow_flag = 1;
    else if (ordinary_rd && o.spi0_sel_data && !o.spi0_rx_free)
      n.spi0_overflow_flag = 0;
    else
      n.spi0_overflow_flag = act_on(o.spi0_overflow_flag, flags_wr, direct, b(d, 0));
  }
  n.spi0_buffered = n.spi0_buf_en;

  // After the edge: the buffered receive path's terms, the SCK pin and the request.
  n.spi0_rx_load = n.spi0_rx_move && !n.spi0_rx_full;
  n.spi0_rx_free = !(n.spi0_rx_full && n.spi0_rx_move);
  n.spi0_sck_pin = n.spi0_sck_out && n.spi0_enable;
  ports_term_store(pin_func_vec, (pin_func_vec & ~kSckBits) | ((n.spi0_sck_pin && n.spi0_host) ? kSckBits : 0u));
  const bool req = n.spi0_buffered ? (n.spi0_rx_done_ie && n.spi0_flag7_wr) || (n.spi0_tx_done_ie && n.spi0_flag6_wr) ||
                                         (n.spi0_cs_ie && n.spi0_cs_flag) || (n.spi0_tx_empty_ie && n.spi0_tx_empty_flag)
                                   : n.spi0_ie && n.spi0_rx_done_flag;
  irq_req_vec = (irq_req_vec & ~(uint64_t{1} << kIrqBit)) | uint64_t{req} << kIrqBit;
}

}  // namespace kelto_a
