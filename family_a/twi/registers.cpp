// The two-wire interface's main-clock logic: the register map 0x08A0-0x08AF, the host's clock-line
// generator, shift register, counters and flags, the bus state, the inactive-bus timeout and the
// bus-error condition, the line synchronisers and edge registers, the client's registers and flags,
// and the two interrupt requests. Every register takes its next value from the values before the
// edge; the blocks of the clk_twi_main edge are computed together from one copy of them.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

inline unsigned b(unsigned v, unsigned n) { return (v >> n) & 1u; }

constexpr unsigned kIrqClient = 13, kIrqHost = 14;
constexpr unsigned kEvtAddr = 0, kEvtRx = 1;

// Host states in which the clock-line generator waits in phase 0 (line low) for software.
inline bool clock_held_in(unsigned state) {
  return state == 7 || state == 9 || state == 12 || state == 18 || state == 20;
}

// The registers of the main edge to their power-up values; the host's data output and the
// client's not-acknowledge bit reset to 1.
void reset_registers(TwiSignals& n) {
  n.twi0_ctrl_b0 = n.twi0_fast_plus = n.twi0_sda_hold = n.twi0_sda_setup = 0;
  n.twi0_dual_en = n.twi0_dual_fast_plus = n.twi0_dual_sda_hold = 0;
  n.twi0_run_in_debug = 0;
  n.twi0_host_read_ie = n.twi0_host_write_ie = n.twi0_host_quick = n.twi0_host_timeout = 0;
  n.twi0_host_smart = n.twi0_host_en = n.twi0_host_ctrl = 0;
  n.twi0_host_flush = n.twi0_host_ack_act = n.twi0_host_command = n.twi0_host_cmd = 0;
  n.twi0_host_read_flag = n.twi0_host_write_flag = n.twi0_host_clk_hold = n.twi0_host_rx_ack = 0;
  n.twi0_host_arb_lost = n.twi0_host_bus_err = n.twi0_bus_state = n.twi0_host_status = 0;
  n.twi0_host_baud = n.twi0_host_addr = n.twi0_host_data = 0;
  n.twi0_client_data_ie = n.twi0_client_addr_ie = n.twi0_client_stop_ie = n.twi0_client_promisc = 0;
  n.twi0_client_smart = n.twi0_client_en = n.twi0_client_ctrl = 0;
  n.twi0_client_ack_act = 0;
  n.twi0_client_nack = 1;
  n.twi0_client_data_flag = n.twi0_client_addr_flag = n.twi0_client_clk_hold = n.twi0_client_rx_ack = 0;
  n.twi0_client_collision = n.twi0_client_bus_err = n.twi0_client_dir = n.twi0_client_ap = 0;
  n.twi0_client_status = 0;
  n.twi0_client_addr = n.twi0_client_data = n.twi0_client_addr_mask = n.twi0_reg_f = 0;
  n.twi0_host_state = n.twi0_scl_phase = n.twi0_scl_cnt = n.twi0_host_bitcnt = n.twi0_host_tick_cnt = 0;
  n.twi0_idle_cnt = n.twi0_host_edge_cnt = n.twi0_host_bus_err_cond = 0;
  n.twi0_client_edge_cnt = n.twi0_client_bus_err_cond = 0;
  n.twi0_wake_delay = n.twi0_client_wake_delay = 0;
  n.twi0_start_req = n.twi0_host_data_read = n.twi0_host_rw = n.twi0_host_sda_d = 0;
  n.twi0_host_sda_out = 1;
  n.twi0_client_addr_hold = 0;
  n.twi0_scl_release = 1;
  n.twi0_scl_tick = n.twi0_scl_high_end = n.twi0_idle_timeout = 0;
  n.twi0_active_prev = n.twi0_release_prev = 0;
  n.twi0_bus_err_prev = n.twi0_client_bus_err_prev = 0;
  n.twi0_rst_term_a_q = n.twi0_rst_term_c = 0;
  n.twi0_rst_term_b_q = 1;
  n.twi0_client_clk_term = 1;
  n.twi0_client_scl_release = 1;
  n.twi0_client_sda_out = 1;
  n.twi0_sda_hold_eff = n.twi0_sda_setup_eff = n.twi0_dual_sda_hold_eff = 0;
  n.twi0_bit_clk = 1;
}

// The edge detectors' outputs from the registers as the edge left them.
void derive_edges(TwiSignals& n) {
  n.twi0_scl_fall = n.twi0_scl_prev & (n.twi0_scl_in ^ 1u);
  n.twi0_scl_rise = (n.twi0_scl_prev ^ 1u) & n.twi0_scl_in;
  n.twi0_start_det = b(n.twi0_bus_busy_in ^ n.twi0_busy_prev, 1);
  n.twi0_stop_det = b(n.twi0_busy_prev, 0) & (b(n.twi0_bus_busy_in, 0) ^ 1u);
  n.twi0_dual_start_det = b(n.twi0_client_busy_in ^ n.twi0_client_busy_prev, 1);
  n.twi0_dual_stop_det = b(n.twi0_client_busy_prev, 0) & (b(n.twi0_client_busy_in, 0) ^ 1u);
}

void compose(TwiSignals& n) {
  n.twi0_host_ctrl = static_cast<uint8_t>(n.twi0_host_read_ie << 7 | n.twi0_host_write_ie << 6 | n.twi0_host_quick << 4 |
                                          n.twi0_host_timeout << 2 | n.twi0_host_smart << 1 | n.twi0_host_en);
  n.twi0_host_cmd = static_cast<uint8_t>(n.twi0_host_flush << 3 | n.twi0_host_ack_act << 2 | n.twi0_host_command);
  n.twi0_host_status =
      static_cast<uint8_t>(n.twi0_host_read_flag << 7 | n.twi0_host_write_flag << 6 | n.twi0_host_clk_hold << 5 |
                           n.twi0_host_rx_ack << 4 | n.twi0_host_arb_lost << 3 | n.twi0_host_bus_err << 2 |
                           n.twi0_bus_state);
  n.twi0_client_ctrl =
      static_cast<uint8_t>(n.twi0_client_data_ie << 7 | n.twi0_client_addr_ie << 6 | n.twi0_client_stop_ie << 5 |
                           n.twi0_client_promisc << 2 | n.twi0_client_smart << 1 | n.twi0_client_en);
  n.twi0_client_status =
      static_cast<uint8_t>(n.twi0_client_data_flag << 7 | n.twi0_client_addr_flag << 6 | n.twi0_client_clk_hold << 5 |
                           n.twi0_client_rx_ack << 4 | n.twi0_client_collision << 3 | n.twi0_client_bus_err << 2 |
                           n.twi0_client_dir << 1 | n.twi0_client_ap);
  n.twi0_client_word_b = n.twi0_client_status;
  n.twi0_client_aux = n.twi0_client_nack;
}

// Idle-timeout periods by the host's timeout field (0: never).
constexpr uint8_t kTimeoutPeriods[4] = {0, 5, 10, 20};

}  // namespace

void Vsim_top::twi_sync_clear() {
  twi0_scl_meta = twi0_sda_meta = twi0_busy_meta = 0;
  twi0_scl_in = twi0_sda_in = twi0_bus_busy_in = 0;
  twi0_scl_prev = twi0_busy_prev = 0;
  twi0_client_evt_meta = twi0_client_evt_sync = twi0_client_evt_prev = 0;
  twi0_wake_delayed = 0;
  twi0_scl_fall = twi0_scl_rise = twi0_start_det = twi0_stop_det = 0;
  twi0_client_scl_meta = twi0_client_scl_in = twi0_client_scl_prev = 0;
  twi0_client_busy_meta = twi0_client_busy_in = twi0_client_busy_prev = 0;
  twi0_dual_start_det = twi0_dual_stop_det = 0;
  twi0_idle_mark = 0;
}

void Vsim_top::twi_main_edge() {
  TwiSignals& n = *this;
  twi0_idle_mark = 0;  // the registers move: every call runs again
  if (b(rst_status, 7)) {
    reset_registers(n);
    twi_sync_clear();
    compose(n);
    irq_req_vec &= ~(uint64_t{1} << kIrqClient | uint64_t{1} << kIrqHost);
    return;
  }
  const TwiSignals o = n;  // the values before the edge
  const PeriphSlot s = periph_slot(bus_periph_word, blk::twi);
  const bool wr = s.write(), kind2 = s.code() == 2;
  const unsigned off = s.addr() & 0xFu, d = s.data();
  const auto w = [&](unsigned a) { return wr && off == a; };
  const bool frozen = (ocd_cpu_halted & 1u) && (!o.twi0_run_in_debug || o.twi0_reg_f);
  const bool plain_read = s.read() && !kind2;

  // Control registers.
  if (w(0x0)) {
    n.twi0_sda_setup = b(d, 4), n.twi0_sda_hold = (d >> 2) & 3u, n.twi0_fast_plus = b(d, 1);
    n.twi0_ctrl_b0 = 0;
  }
  // In test mode the hold field shows the host pins' lines. The clock synchroniser's second stage
  // reads 0 in test mode, so the field takes the clock line from its first stage.
  if (o.twi0_reg_f) n.twi0_sda_hold = static_cast<uint8_t>(o.twi0_sda_in << 1 | o.twi0_scl_meta);
  if (w(0x1)) {
    n.twi0_dual_sda_hold = (d >> 2) & 3u, n.twi0_dual_fast_plus = b(d, 1), n.twi0_dual_en = b(d, 0);
  }
  if (o.twi0_reg_f) n.twi0_dual_sda_hold = static_cast<uint8_t>(o.twi0_client_sda << 1 | o.twi0_client_scl);
  if (w(0x2)) n.twi0_run_in_debug = b(d, 0);
  if (w(0x3)) {
    n.twi0_host_read_ie = b(d, 7), n.twi0_host_write_ie = b(d, 6), n.twi0_host_quick = b(d, 4);
    n.twi0_host_timeout = (d >> 2) & 3u, n.twi0_host_smart = b(d, 1), n.twi0_host_en = b(d, 0);
  }
  // One-clock commands; the acknowledge action is stored.
  if (w(0x4)) {
    n.twi0_host_flush = b(d, 3), n.twi0_host_ack_act = b(d, 2), n.twi0_host_command = d & 3u;
  } else {
    n.twi0_host_flush = 0, n.twi0_host_command = 0;
  }
  if (w(0x6)) n.twi0_host_baud = static_cast<uint8_t>(d);
  if (w(0x7)) n.twi0_host_addr = static_cast<uint8_t>(d);
  if (w(0x9)) {
    n.twi0_client_data_ie = b(d, 7), n.twi0_client_addr_ie = b(d, 6), n.twi0_client_stop_ie = b(d, 5);
    n.twi0_client_promisc = b(d, 2), n.twi0_client_smart = b(d, 1), n.twi0_client_en = b(d, 0);
  }
  if (w(0xA)) n.twi0_client_ack_act = b(d, 2), n.twi0_client_nack = b(d, 2) ^ 1u;
  if (w(0xC)) n.twi0_client_addr = static_cast<uint8_t>(d);
  if (w(0xE)) n.twi0_client_addr_mask = static_cast<uint8_t>(d);
  if (w(0xF) && s.q6()) n.twi0_reg_f = b(d, 0);

  // A flag of 0x08A5 or 0x08AB written: the data bit XOR the request kind clears it.
  const auto cleared = [&](unsigned a, unsigned bit) { return w(a) && (b(d, bit) ^ (kind2 ? 1u : 0u)); };

  // Host: enable, flush and the one clock after the host stops.
  const bool active = o.twi0_host_active, disable = o.twi0_host_disable;
  const unsigned state = o.twi0_host_state;
  n.twi0_active_prev = o.twi0_host_active;

  // SDA hold: while bit 0 of the host pins' delay line is set (from the clock's fall until its
  // stage 5 or 9 clears it) the host's data output keeps its value and the low phase cannot end.
  // SDA setup: with the setup select set, a data change in the low phase keeps the clock low for
  // 8 more clocks; with it clear the clock generator alone times the low phase.
  const bool sda_held = o.twi0_vec_a & 1u;
  const bool sda_change = active && !disable && !sda_held && o.twi0_host_sda_next != o.twi0_host_sda_out;
  const uint8_t setup_floor = o.twi0_sda_setup_eff ? 7 : 0;

  // Clock-line generator.
  uint8_t phase = o.twi0_scl_phase, cnt = o.twi0_scl_cnt;
  uint8_t high_end = 0, hold_set = 0;
  if (disable) {
    phase = 0;
  } else if (active) {
    switch (o.twi0_scl_phase) {
      case 0:
        cnt = static_cast<uint8_t>(o.twi0_host_baud >= 253 ? o.twi0_host_baud : o.twi0_host_baud + 3u);
        if (clock_held_in(state)) hold_set = 1;
        else phase = 1;
        break;
      case 1:
        // The clock rises neither while the data is held nor at the edge the data changes.
        if (o.twi0_scl_cnt == 0 && !sda_held && !sda_change) phase = state == 9 ? 0 : 2;
        if (o.twi0_scl_cnt != 0) cnt = static_cast<uint8_t>(o.twi0_scl_cnt - 1u);
        else if (!sda_held && !sda_change) cnt = 0xFF;
        break;
      case 2:
        cnt = o.twi0_host_baud;
        if (o.twi0_scl_in) phase = 3;
        break;
      default:
        cnt = static_cast<uint8_t>(o.twi0_scl_cnt - 1u);
        if (!(o.twi0_scl_in && o.twi0_scl_cnt != 0)) phase = 0, high_end = 1;
        break;
    }
  }
  if (sda_change && phase == 1 && cnt < setup_floor) cnt = setup_floor;
  n.twi0_scl_phase = phase, n.twi0_scl_cnt = cnt, n.twi0_scl_high_end = high_end;
  n.twi0_scl_release = active && !disable ? (phase >= 2 ? 1 : 0) : 1;
  n.twi0_release_prev = o.twi0_scl_release;
  n.twi0_scl_tick = n.twi0_scl_release & (o.twi0_scl_release ^ 1u);
  // The bit clock follows the release: its falling edge, the host pulling the clock line low,
  // starts the host pins' SDA hold line.
  n.twi0_bit_clk = n.twi0_scl_release;

  // Host state.
  const bool arb_lost = o.twi0_arb_lost_now;
  if (disable) n.twi0_host_state = 0;
  else if (active) n.twi0_host_state = arb_lost ? 0 : o.twi0_host_state_next;

  // Host shift register, bit counter, direction, start request, data-read latch, data output.
  const bool shifting = o.twi0_hfsm_out_c || o.twi0_hfsm_out_i;
  if (w(0x8) && !shifting) n.twi0_host_data = static_cast<uint8_t>(d);
  else if (o.twi0_hfsm_out_a) n.twi0_host_data = o.twi0_host_addr;
  else if (o.twi0_hfsm_out_c && o.twi0_scl_rise) n.twi0_host_data = static_cast<uint8_t>(o.twi0_host_data << 1 | o.twi0_sda_in);
  else if (o.twi0_hfsm_out_i && (o.twi0_fast_plus ? o.twi0_scl_rise : o.twi0_scl_fall))
    n.twi0_host_data = static_cast<uint8_t>(o.twi0_host_data << 1);
  if (disable || (active && state == 0)) n.twi0_host_bitcnt = 0;
  else if (active && o.twi0_scl_rise && (state == 3 || state == 6 || state == 10))
    n.twi0_host_bitcnt = (o.twi0_host_bitcnt + 1u) & 7u;
  if (active && state == 4) n.twi0_host_rw = o.twi0_host_addr & 1u;
  if (!active || o.twi0_hfsm_out_p) n.twi0_start_req = 0;
  else if (w(0x7)) n.twi0_start_req = 1;
  const bool host_data_rd = plain_read && off == 0x8 && !frozen && active;
  if (host_data_rd) n.twi0_host_data_read = 1;
  else if (!active || o.twi0_hfsm_out_q) n.twi0_host_data_read = 0;
  if (disable) n.twi0_host_sda_out = 1, n.twi0_host_sda_d = 1;
  else if (active) {
    if (!sda_held) n.twi0_host_sda_out = o.twi0_host_sda_next;
    n.twi0_host_sda_d = o.twi0_sda_in;
  }
  // The client's output on its own pins keeps its value while the client pins' hold line runs
  // (from the fall of their clock line until its selected stage clears it).
  if (!(o.twi0_vec_b & 1u)) n.twi0_client_sda_out = o.twi0_client_out_a & 1u;
  // The delay lines' stages follow bit 0 (written by its own clock) one main clock apart.
  n.twi0_vec_a = static_cast<uint16_t>((o.twi0_vec_a & 1u) | ((o.twi0_vec_a << 1) & 0x3FEu));
  n.twi0_vec_b = static_cast<uint16_t>((o.twi0_vec_b & 1u) | ((o.twi0_vec_b << 1) & 0x3FEu));
  // Start and stop tick counter.
  if (!active) {
    n.twi0_host_tick_cnt = 0;
  } else if ((state == 1 && !o.twi0_scl_in) || ((state == 16 || state == 17) && b(o.twi0_host_tick_cnt, 1)) ||
             o.twi0_start_tick_done) {
    n.twi0_host_tick_cnt = 0;
  } else if (o.twi0_scl_tick && (state == 16 || state == 17 || o.twi0_hfsm_out_b)) {
    n.twi0_host_tick_cnt = (o.twi0_host_tick_cnt + 1u) & 3u;
  }

  // Host flags.
  if (cleared(0x5, 7) || o.twi0_hfsm_out_l) n.twi0_host_read_flag = 0;
  else if (o.twi0_hfsm_out_m) n.twi0_host_read_flag = 1;
  if (arb_lost) n.twi0_host_write_flag = 1;
  else if (cleared(0x5, 6) || o.twi0_hfsm_out_n) n.twi0_host_write_flag = 0;
  else if (o.twi0_hfsm_out_o) n.twi0_host_write_flag = 1;
  if (arb_lost || cleared(0x5, 5) || o.twi0_hfsm_out_h) n.twi0_host_clk_hold = 0;
  else if (hold_set) n.twi0_host_clk_hold = 1;
  if (arb_lost) n.twi0_host_arb_lost = 1;
  else if (cleared(0x5, 3) || o.twi0_hfsm_out_d) n.twi0_host_arb_lost = 0;
  else if (o.twi0_hfsm_out_e) n.twi0_host_arb_lost = 1;
  const uint8_t err_rise = o.twi0_host_bus_err_cond & (o.twi0_bus_err_prev ^ 1u);
  const uint8_t err_fall = o.twi0_bus_err_prev & (o.twi0_host_bus_err_cond ^ 1u);
  if (cleared(0x5, 2) || o.twi0_hfsm_out_f || err_fall) n.twi0_host_bus_err = 0;
  else if (o.twi0_hfsm_out_g || err_rise) n.twi0_host_bus_err = 1;
  if (o.twi0_hfsm_out_j) n.twi0_host_rx_ack = 0;
  else if (o.twi0_hfsm_out_k) n.twi0_host_rx_ack = 1;
  n.twi0_bus_err_prev = o.twi0_host_bus_err_cond;

  // Bus state.
  if (w(0x5) && (d & 3u) == 1) n.twi0_bus_state = 1;
  else if (disable) n.twi0_bus_state = 0;
  else if (active) n.twi0_bus_state = o.twi0_bus_state_next;

  // Inactive-bus timeout.
  if (disable || o.twi0_idle_timeout || !active || !(o.twi0_scl_in && o.twi0_sda_in) || o.twi0_start_det)
    n.twi0_idle_cnt = 0;
  else if (o.twi0_scl_tick)
    n.twi0_idle_cnt = (o.twi0_idle_cnt + 1u) & 31u;
  n.twi0_idle_timeout = n.twi0_host_timeout != 0 && n.twi0_idle_cnt == kTimeoutPeriods[n.twi0_host_timeout];

  // Bus-error condition of the host pins: falling clock edges since the last start, and a stop
  // where no byte and acknowledge ended.
  if (disable) {
    n.twi0_host_edge_cnt = 0, n.twi0_host_bus_err_cond = 0;
  } else if (active) {
    if (o.twi0_wake_delay == 0 && !o.twi0_start_det) {
      if (o.twi0_scl_fall)
        n.twi0_host_edge_cnt = o.twi0_host_edge_cnt == 10 ? 2 : (o.twi0_host_edge_cnt + 1u) & 15u;
      else if (o.twi0_stop_det && o.twi0_host_edge_cnt != 10)
        n.twi0_host_bus_err_cond = 1;
    } else {
      n.twi0_host_edge_cnt = 0, n.twi0_host_bus_err_cond = 0;
    }
  }
  // Bus-error condition of the client pins, as the host pins' while the client is on: a stop
  // where no byte and acknowledge ended. A disabled client clears both.
  const uint8_t client_scl_fall = o.twi0_client_scl_prev & (o.twi0_client_scl_in ^ 1u);
  if (!o.twi0_client_en || o.twi0_client_wake_delay != 0 || o.twi0_dual_start_det) {
    n.twi0_client_edge_cnt = 0, n.twi0_client_bus_err_cond = 0;
  } else if (client_scl_fall) {
    n.twi0_client_edge_cnt = o.twi0_client_edge_cnt == 10 ? 2 : (o.twi0_client_edge_cnt + 1u) & 15u;
  } else if (o.twi0_dual_stop_det && o.twi0_client_edge_cnt != 10) {
    n.twi0_client_bus_err_cond = 1;
  }
  const uint8_t client_err_rise = o.twi0_client_bus_err_cond & (o.twi0_client_bus_err_prev ^ 1u);
  const uint8_t client_err_fall = o.twi0_client_bus_err_prev & (o.twi0_client_bus_err_cond ^ 1u);
  n.twi0_client_bus_err_prev = o.twi0_client_bus_err_cond;
  // Wake delays.
  if (o.twi0_sleep) {
    n.twi0_wake_delay = 3, n.twi0_client_wake_delay = 3;
  } else {
    if (o.twi0_wake_delay) n.twi0_wake_delay = o.twi0_wake_delay - 1u;
    if (o.twi0_client_wake_delay) n.twi0_client_wake_delay = o.twi0_client_wake_delay - 1u;
  }

  // Synchronisers and edge registers.
  n.twi0_scl_meta = o.twi0_line_a & 1u;
  n.twi0_scl_in = o.twi0_reg_f ? 0 : o.twi0_scl_meta;
  n.twi0_sda_meta = o.twi0_line_b & 1u;
  n.twi0_sda_in = o.twi0_sda_meta;
  n.twi0_busy_meta = o.twi0_reg_f ? (o.twi0_line_b & 1u) : (o.twi0_bus_busy & 3u);
  n.twi0_bus_busy_in = o.twi0_reg_f ? 0 : o.twi0_busy_meta;
  n.twi0_scl_prev = o.twi0_scl_in;
  n.twi0_busy_prev = o.twi0_bus_busy_in;
  n.twi0_wake_delayed = o.twi0_wake_delay != 0;
  n.twi0_client_evt_meta = o.twi0_client_evt;
  n.twi0_client_evt_sync = o.twi0_client_evt_meta;
  n.twi0_client_evt_prev = o.twi0_client_evt_sync;
  // The client pins' clock line and bus-busy latch (dual mode).
  n.twi0_client_scl_meta = o.twi0_client_scl & 1u;
  n.twi0_client_scl_in = o.twi0_reg_f ? 0 : o.twi0_client_scl_meta;
  n.twi0_client_scl_prev = o.twi0_client_scl_in;
  n.twi0_client_busy_meta = o.twi0_client_busy & 3u;
  n.twi0_client_busy_in = o.twi0_reg_f ? 0 : o.twi0_client_busy_meta;
  n.twi0_client_busy_prev = o.twi0_client_busy_in;
  derive_edges(n);

  // Client data register and flags.
  const uint8_t events = o.twi0_client_evt_sync ^ o.twi0_client_evt_prev;
  const bool ev_addr = b(events, kEvtAddr), ev_rx = b(events, kEvtRx);
  const bool client_data_rd = plain_read && off == 0xD;
  if (o.twi0_sel_client_data && wr) n.twi0_client_data = static_cast<uint8_t>(d);
  else if ((ev_rx && !o.twi0_client_dir) || (ev_addr && !o.twi0_client_addr_flag)) n.twi0_client_data = o.twi0_client_shift;
  const unsigned set = o.twi0_flags_b, clr = o.twi0_flags_a;
  if (b(set, 7)) n.twi0_client_data_flag = 1;
  else if (cleared(0xB, 7) || (o.twi0_client_smart && (client_data_rd || o.twi0_client_data_write)) ||
           (o.twi0_client_cmd_b1 && o.twi0_client_data_flag))
    n.twi0_client_data_flag = 0;
  if (b(set, 6)) n.twi0_client_addr_flag = 1;
  else if (cleared(0xB, 6) || (o.twi0_client_cmd_b1 && o.twi0_client_addr_flag)) n.twi0_client_addr_flag = 0;
  if (o.twi0_client_release || b(clr, 5)) n.twi0_client_clk_hold = 0;
  else if (b(set, 5)) n.twi0_client_clk_hold = 1;
  const auto set_clear = [&](uint8_t& f, unsigned bit) {
    if (b(clr, bit)) f = 0;
    else if (b(set, bit)) f = 1;
  };
  set_clear(n.twi0_client_rx_ack, 4);
  set_clear(n.twi0_client_dir, 1);
  set_clear(n.twi0_client_ap, 0);
  if (cleared(0xB, 3) || b(clr, 3)) n.twi0_client_collision = 0;
  else if (b(set, 3)) n.twi0_client_collision = 1;
  // The client's bus error follows the client pins' condition in dual mode, the host pins' otherwise.
  const bool dual = o.twi0_dual_en;
  if (cleared(0xB, 2) || (dual ? client_err_fall : err_fall)) n.twi0_client_bus_err = 0;
  else if (dual ? client_err_rise : err_rise) n.twi0_client_bus_err = 1;
  if (ev_addr && o.twi0_client_addr_flag) n.twi0_client_addr_hold = 1;
  else if (!o.twi0_client_addr_flag) n.twi0_client_addr_hold = 0;

  // Reset terms of the client's bus-clocked flops: the address event taken clears its flop for
  // one clock; a disabled client keeps its start flop set and its clock and load cleared.
  n.twi0_rst_term_a_q = ev_addr;
  n.twi0_rst_term_b_q = o.twi0_client_en ^ 1u;
  n.twi0_rst_term_c = o.twi0_client_en ^ 1u;
  n.twi0_client_clk_term = n.twi0_client_en ^ 1u;

  // Effective hold and setup selections.
  n.twi0_sda_hold_eff = n.twi0_reg_f ? 0 : n.twi0_sda_hold;
  n.twi0_sda_setup_eff = n.twi0_reg_f ? 0 : n.twi0_sda_setup;
  n.twi0_dual_sda_hold_eff = n.twi0_reg_f ? 0 : n.twi0_dual_sda_hold;

  compose(n);
  n.twi0_client_scl_release = (n.twi0_client_en & n.twi0_client_clk_hold) ^ 1u;

  // Interrupt requests: vector 14 the client, vector 15 the host, from the flags before the edge.
  const uint64_t client_irq = (o.twi0_client_addr_ie & o.twi0_client_addr_flag) | (o.twi0_client_data_ie & o.twi0_client_data_flag);
  const uint64_t host_irq = (o.twi0_host_write_ie & o.twi0_host_write_flag) | (o.twi0_host_read_ie & o.twi0_host_read_flag);
  irq_req_vec = (irq_req_vec & ~(uint64_t{1} << kIrqClient | uint64_t{1} << kIrqHost)) | client_irq << kIrqClient |
                host_irq << kIrqHost;
}

// Synchronisers and edge registers: cleared while the module's asynchronous reset net is high.
void Vsim_top::_sequent__TOP__51(Syms*) {
  if (clk_twi_sys & 1u) twi_sync_clear();
}
// Registers, host and client control: the whole main edge, from one copy of the values before it.
void Vsim_top::_sequent__TOP__52(Syms*) { twi_main_edge(); }
// The other blocks of the clk_twi_main edge are computed with _sequent__TOP__52 from the same
// copy (their registers read one another's values from before the edge).
void Vsim_top::_sequent__TOP__155(Syms*) {}
void Vsim_top::_sequent__TOP__270(Syms*) {}
void Vsim_top::_sequent__TOP__318(Syms*) {}
void Vsim_top::_sequent__TOP__330(Syms*) {}

}  // namespace kelto_a
