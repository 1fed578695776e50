// The two-wire interface's combinational logic: register selects and command strobes, the clock
// request, the read word, the client's address match and bit machine, the host state machine,
// the bus-state next value, the reset and line nets of its flop groups, the pin routing, and the
// test knob that attaches a bus in-process.
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/twi/idle.h"

namespace kelto_a {

namespace {

inline unsigned b(unsigned v, unsigned n) { return (v >> n) & 1u; }

constexpr unsigned kClkReqBit = 2;
constexpr unsigned kEvtAddr = 0, kEvtRx = 1, kEvtTx = 2, kEvtColl = 3, kEvtNack = 5;

// Host state-machine strobes a to q, bit k for letter 'a' + k.
enum Strobe : unsigned { sA, sB, sC, sD, sE, sF, sG, sH, sI, sJ, sK, sL, sM, sN, sO, sP, sQ };
constexpr uint32_t st(Strobe s) { return 1u << s; }
// Store: clock hold, read flag and write flag cleared.
constexpr uint32_t kStore = st(sH) | st(sL) | st(sN);

// The host state machine's strobes a to q from the bits of `o`.
inline void twi_set_strobes_of(TwiSignals& t, uint32_t o) {
  t.twi0_hfsm_out_a = b(o, sA), t.twi0_hfsm_out_b = b(o, sB), t.twi0_hfsm_out_c = b(o, sC);
  t.twi0_hfsm_out_d = b(o, sD), t.twi0_hfsm_out_e = b(o, sE), t.twi0_hfsm_out_f = b(o, sF);
  t.twi0_hfsm_out_g = b(o, sG), t.twi0_hfsm_out_h = b(o, sH), t.twi0_hfsm_out_i = b(o, sI);
  t.twi0_hfsm_out_j = b(o, sJ), t.twi0_hfsm_out_k = b(o, sK), t.twi0_hfsm_out_l = b(o, sL);
  t.twi0_hfsm_out_m = b(o, sM), t.twi0_hfsm_out_n = b(o, sN), t.twi0_hfsm_out_o = b(o, sO);
  t.twi0_hfsm_out_p = b(o, sP), t.twi0_hfsm_out_q = b(o, sQ);
}

}  // namespace

// Selects of slot 22, the client's command and release strobes, the host's enable terms, the sleep
// and start-tick terms, the pins in use, the clock request and its gate latch, the client's clocks.
void Vsim_top::twi_selects_and_terms_run() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::twi);
  const unsigned off = s.addr() & 0xFu, d = s.data();
  const bool wr = s.write(), kind2 = s.code() == 2;
  const auto at = [&](unsigned a) -> uint8_t { return wr && off == a; };
  twi0_sel_ctrl = at(0x0), twi0_sel_host_status = at(0x5), twi0_sel_host_addr = at(0x7);
  twi0_sel_host_data = at(0x8), twi0_sel_client_cmd = at(0xA), twi0_sel_client_status = at(0xB);
  twi0_client_cmd_b1 = twi0_sel_client_cmd & b(d, 1);
  twi0_client_cmd_b0 = twi0_sel_client_cmd && (d & 3u) == 2;
  twi0_client_release = twi0_sel_client_status & (b(d, 5) ^ (kind2 ? 1u : 0u)) & twi0_client_clk_hold;
  twi0_sleep = b(sleepctrl_out_b, 1) | b(sleepctrl_out_b, 2);
  twi0_start_tick_done = twi0_host_tick_cnt == 3 && twi0_hfsm_out_b;
  twi0_host_active = twi0_host_en & (twi0_host_flush ^ 1u);
  twi0_host_disable = twi0_active_prev & (twi0_host_active ^ 1u);
  twi0_bus_en = twi0_host_en | twi0_client_en;
  const unsigned rst = b(rst_status, 7);
  ports_minor_store(twi0_pins_used, (twi0_host_active | (twi0_client_en & (twi0_dual_en ^ 1u))) & (rst ^ 1u));
  twi0_dual_pins_used = twi0_dual_en & twi0_client_en & (rst ^ 1u);
  twi0_accessed = s.sel() & (rst ^ 1u);
  // A client on its own pins in dual mode asks for the clock as a client on the host pins does:
  // else, with the host off, its events would never reach the flags.
  const unsigned pins = (twi0_pins_used | twi0_dual_pins_used) & (rst ^ 1u);
  twi0_clk_req = (((s.sel() | pins | twi0_accessed) & (twi0_sleep ^ 1u)) | rst) & 1u;
  clk_req_vec = (clk_req_vec & ~(1u << kClkReqBit)) | uint32_t{twi0_clk_req} << kClkReqBit;
  if (clock_nets_driven) return;
  // The gate cell's latch is open while the main clock is low.
  if (!(clk_main & 1u)) twi0_clk_en = (twi0_clk_req | sys_reset_hold) & 1u;
  // The client's bit clock and shift clock: the clock line of the pins it listens on; a disabled
  // client's shift clock stays high.
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t pin_a = twi0_client_scl & 1u, pin_b = twi0_line_a & 1u;
  clk_twi[net::clk_twi_client_a] = hold ? pin_b : (twi0_dual_en ? pin_a : pin_b);
  clk_twi[net::clk_twi_client_b] = hold ? pin_b : (clk_twi[net::clk_twi_client_a] | (twi0_client_clk_term & 1u));
}

// Read word of slot 22, the client's address match, bit machine, reset select and flag bytes.
void Vsim_top::twi_read_and_client() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::twi);
  // The read word follows the offset while the bus addresses the interface; else no access can
  // take it and it keeps its last value.
  if (slot_addressed(s, blk::twi)) switch (s.addr() & 0xFu) {
    case 0x0: twi0_rdata = static_cast<uint8_t>(twi0_ctrl_b0 | twi0_fast_plus << 1 | twi0_sda_hold << 2 | twi0_sda_setup << 4); break;
    case 0x1: twi0_rdata = static_cast<uint8_t>(twi0_dual_en | twi0_dual_fast_plus << 1 | twi0_dual_sda_hold << 2); break;
    case 0x2: twi0_rdata = twi0_run_in_debug & 1u; break;
    case 0x3: twi0_rdata = twi0_host_ctrl; break;
    case 0x4: twi0_rdata = twi0_host_cmd; break;
    case 0x5: twi0_rdata = twi0_host_status; break;
    case 0x6: twi0_rdata = twi0_host_baud; break;
    case 0x7: twi0_rdata = twi0_host_addr; break;
    case 0x8: twi0_rdata = twi0_host_data; break;
    case 0x9: twi0_rdata = twi0_client_ctrl; break;
    case 0xA: twi0_rdata = static_cast<uint8_t>((twi0_client_ack_act & 1u) << 2); break;
    case 0xB: twi0_rdata = twi0_client_status; break;
    case 0xC: twi0_rdata = twi0_client_addr; break;
    case 0xD: twi0_rdata = twi0_client_data; break;
    case 0xE: twi0_rdata = twi0_client_addr_mask; break;
    default: twi0_rdata = twi0_reg_f & 1u; break;
  }

  // Address match of the received byte (its first seven bits, the direction still to come).
  twi0_client_rx_addr = twi0_client_shift;
  twi0_client_line = twi0_client_sda & 1u;
  const unsigned r = twi0_client_rx_addr & 0x7Fu, A = twi0_client_addr, M = twi0_client_addr_mask;
  const bool general = r == 0 && b(A, 0) && !twi0_client_line;
  const bool masked = !b(M, 0) && ((r ^ (A >> 1)) & ~(M >> 1) & 0x7Fu) == 0;
  const bool own = (A >> 1) == r, promisc = b(twi0_client_ctrl, 2), second = b(M, 0) && (M >> 1) == r;
  twi0_client_addr_match = general || masked || own || promisc || second;

  // Reset requests of the client side (the rest are 0): a disabled client keeps its state at the
  // start; a start seen on the client's pins restarts the bit machine at its next clock (d: the
  // client pins' start flop in dual mode, e: the host pins' otherwise).
  twi0_rst_req_a = twi0_client_en ^ 1u;
  twi0_rst_req_b = twi0_rst_req_c = twi0_rst_req_f = twi0_rst_req_g = 0;
  twi0_rst_req_d = twi0_dual_start_ff & 1u;
  twi0_rst_req_e = twi0_client_ff_a & 1u;
  twi0_host_mode_r = 0;
  twi0_rst_sel = twi0_dual_en ? twi0_rst_req_d : twi0_rst_req_e;

  // Client bit machine.
  const unsigned S = twi0_client_state, n = twi0_client_bitcnt, g1 = b(twi0_client_status, 1), c = twi0_client_line;
  twi0_client_cond_a = twi0_client_aux ^ 1u;  // the client answers not-acknowledge
  twi0_client_cond_c = twi0_client_en ^ 1u;
  const unsigned ca = twi0_client_cond_a, cc = twi0_client_cond_c;
  unsigned next = 0, cnt = n, stb_a = twi0_client_stb_a_src, stb_d = twi0_client_stb_d_src, hit = 0, stb_c = 0;
  if (twi0_rst_sel) {
    next = 2, cnt = 7, stb_d = 0;
  } else if (b(S, 0)) {
    next = 1;
  } else if (b(S, 1)) {
    if (n != 0) next = 2, cnt = n - 1;
    else if (twi0_client_addr_match) next = 4, hit = 1;
    else next = 1, cnt = 7;
  } else if (b(S, 2)) {
    cnt = 7;
    if (cc || ca) next = 1;
    else next = 8, stb_c = g1;
    if (ca && !c) stb_d = 1;
  } else if (b(S, 3)) {
    if (n != 0) next = 8, cnt = n - 1;
    else next = 16, stb_c = g1 ^ 1u;
    if (ca && g1 && !c) stb_d = 1;
  } else if (b(S, 4)) {
    cnt = 7;
    if (c && g1) next = 32, stb_c = 1;
    else if (cc) next = 1;
    else next = 8, stb_c = g1;
    if (g1) stb_a = c;
    else if (ca && !c) stb_d = 1;
  } else {
    next = 1;
  }
  twi0_client_state_next = static_cast<uint8_t>(next);
  twi0_client_bitcnt_next = cnt & 7u;
  twi0_client_stb_a = stb_a & 1u, twi0_client_stb_c = stb_c & 1u, twi0_client_stb_d = stb_d & 1u;
  twi0_client_addr_hit = static_cast<uint8_t>(hit);

  // The client's bus-clocked flops: the shift register takes the data line; it loads the data
  // register at the clock that leaves an acknowledge slot of a read (entered with the direction bit
  // 1 on the line after an address, or after a byte sent); the address event holds until taken.
  const unsigned en = twi0_client_en & 1u;
  twi0_client_shift_in = twi0_client_line;
  twi0_client_load_next = static_cast<uint8_t>((b(next, 2) && c) || (b(next, 4) && g1));
  twi0_client_ff_b_next = (twi0_client_ff_b | (hit & en)) & 1u;
  twi0_client_ff_c_next = hit ? 1 : (twi0_rst_sel ? 0 : twi0_client_ff_c & 1u);
  twi0_client_ff_d_next = twi0_client_stb_d;
  const unsigned byte_end = b(S, 3) && !b(S, 2) && !b(S, 1) && !b(S, 0) && !twi0_rst_sel && n == 0;
  const unsigned nack = b(S, 4) && !(S & 15u) && !twi0_rst_sel && c && g1;
  // A collision: sending, the client released the data line for a 1 and found it low.
  const unsigned coll = b(S, 3) && !(S & 7u) && !twi0_rst_sel && g1 && b(twi0_client_shift, 7) && !c;
  twi0_client_evt_next = static_cast<uint8_t>(en * (hit << kEvtAddr | (byte_end & (g1 ^ 1u)) << kEvtRx |
                                                    (byte_end & g1) << kEvtTx | coll << kEvtColl | nack << kEvtNack));

  // Flag bytes of the client status: a the clear bits, b the set bits.
  const unsigned ev = twi0_client_evt_sync ^ twi0_client_evt_prev;
  const unsigned ev_addr = b(ev, kEvtAddr), ev_data = b(ev, kEvtRx) | b(ev, kEvtTx), ev_nack = b(ev, kEvtNack);
  const unsigned stop = twi0_client_stop_det & 1u, rx0 = twi0_client_rx_addr & 1u;
  // Smart mode: while the data flag is set, the data register's read or write answers as the
  // response command does (the acknowledge action, the clock released).
  const unsigned smart_answer = (twi0_client_smart & twi0_client_data_flag & 1u) && s.sel() &&
                                (s.addr() & 0xFu) == 0xD && s.code() != 2 && (s.re() || s.we());
  const unsigned ta = stop, tb = ev_nack, tc = (twi0_client_cmd_b1 & 1u) | smart_answer, td = stop, te = ev_data,
                 tf = ev_addr;
  const unsigned tg = b(ev, kEvtColl), th = twi0_client_ff_c & 1u, ti = ev_addr, tj = ev_addr, tk = ev_addr;
  twi0_flags_a = static_cast<uint8_t>(ta | (tf & (rx0 ^ 1u)) << 1 | (tk & (tg ^ 1u)) << 3 | (tj & (tb ^ 1u)) << 4 |
                                      (tc | td) << 5);
  twi0_flags_b = static_cast<uint8_t>(tf | (tf & rx0) << 1 | (tg & (tk ^ 1u)) << 3 | (tb & (tj ^ 1u)) << 4 |
                                      (te | ti) << 5 | (tf | (b(twi0_client_ctrl, 5) & ta & th)) << 6 | te << 7);
}

// Pins the interface takes by route (port_mux_twi_spi_route bits 5:4).
void Vsim_top::twi_pin_routing_run() {
  const unsigned R = (port_mux_twi_spi_route >> 4) & 3u, rst = b(rst_status, 7);
  twi0_pins_en = (twi0_bus_en & 1u) && !(sys_reset_hold & 1u) && !rst &&
                 !(R == 3 || (R != 0 && (sys_cfg_pin_cfg & 3u) == 1));
  twi0_pins_default = twi0_pins_en && R == 0;
  twi0_pins_alt = twi0_pins_en && R != 0;
  ports_source_store(pin_oe_ovr_c23_a, twi0_pins_default && !rst ? 3 : 0);
  ports_source_store(pin_oe_ovr_f23, twi0_pins_alt && !rst ? 3 : 0);
}

// Host state machine: next state, data and clock outputs, strobes a to q. Its inputs, by the
// letters of its conditions: a the clock line high, b/c its fall and rise, d the data line high,
// e a stop, f a pending start request, g the data register written, h the direction, i the start
// ticks done, j a clock tick, k/l the tick count, m the address written, n the data register
// read, o the data line.
void Vsim_top::twi_host_fsm() {
  twi0_hfsm_in_o = twi0_line_b & 1u;
  // Arbitration: the host released the data line for a 1 and found it low at the end of the
  // clock's high phase.
  const unsigned S = twi0_host_state;
  const bool exempt = S == 0 || S == 1 || S == 4 || S == 5 || S == 6 || S == 12 || S == 17 || S == 18 || S == 20;
  twi0_arb_lost_now = twi0_host_sda_out && twi0_scl_high_end && !twi0_host_sda_d && !exempt && !b(rst_status, 7);
  if (!twi0_host_flush && !twi0_host_active) {
    // A stopped host: next state 0, both lines released, no strobe.
    twi0_host_state_next = 0, twi0_host_sda_next = 1, twi0_host_scl_out = 1;
    twi_set_strobes_of(*this, 0);
    return;
  }
  twi0_hfsm_in_a = twi0_scl_in, twi0_hfsm_in_b = twi0_scl_fall, twi0_hfsm_in_c = twi0_scl_rise;
  twi0_hfsm_in_d = twi0_sda_in, twi0_hfsm_in_e = twi0_stop_det, twi0_hfsm_in_f = twi0_start_req;
  twi0_hfsm_in_g = twi0_sel_host_data, twi0_hfsm_in_h = twi0_host_rw, twi0_hfsm_in_i = twi0_start_tick_done;
  twi0_hfsm_in_j = twi0_scl_tick, twi0_hfsm_in_l = b(twi0_host_tick_cnt, 1), twi0_hfsm_in_m = twi0_sel_host_addr;
  twi0_hfsm_in_n = twi0_host_data_read;
  const bool a = twi0_hfsm_in_a, fall = twi0_hfsm_in_b, rise = twi0_hfsm_in_c, dh = twi0_hfsm_in_d;
  const bool written = twi0_hfsm_in_g, addr_written = twi0_hfsm_in_m, data_read = twi0_hfsm_in_n;
  const unsigned A = twi0_host_cmd & 3u, K = b(twi0_host_cmd, 2), M4 = b(twi0_host_ctrl, 4), M1 = b(twi0_host_ctrl, 1);
  const unsigned d7 = b(twi0_host_data, 7);
  const bool B = twi0_host_bitcnt == 7 && rise;
  unsigned next = 0, sda = 1, scl = 1;
  uint32_t o = 0;
  const auto shift = [&] { o |= st(sI), sda = d7, scl = twi0_bit_clk; };
  if (twi0_host_flush) {
    o = st(sE) | st(sH) | st(sO);
  } else if (twi0_host_active) {
    switch (twi0_host_state) {
      case 0: {
        o |= st(sQ);
        const bool R = addr_written || twi0_hfsm_in_f;
        const unsigned T = twi0_host_status & 3u;
        if (twi0_hfsm_in_e) next = 17;
        else if (R && a && T == 1) next = 1, o |= kStore | st(sF) | st(sP) | st(sD) | st(sB);
        else if (R && T == 0) o |= st(sG) | st(sO) | st(sP);
        else if (R && T == 3) o |= st(sN) | st(sD);
        break;
      }
      case 1: o |= st(sB) | st(sP) | st(sA), sda = 0, next = a && !twi0_hfsm_in_i ? 1 : 4; break;
      case 2: o |= st(sB), next = twi0_hfsm_in_i ? 1 : 2; break;
      case 3: shift(), next = B ? 11 : 3; break;
      case 4:
        if (a) sda = 0, next = 4;
        else sda = d7, next = 3;
        break;
      case 5:
        if (!rise) next = 5;
        else if (dh) o |= st(sK), next = 12;
        else o |= st(sJ), next = twi0_hfsm_in_h ? (M4 ? 20 : 6) : 12;
        break;
      case 6: o |= st(sC), next = B ? 18 : 6; break;
      case 7:
        if (written) o |= kStore, next = 10;
        else if (A == 3) o |= kStore, next = 8;
        else if (A == 1 || addr_written) o |= kStore | st(sP), next = 21;
        else next = 7;
        break;
      case 8: sda = 0, next = twi0_hfsm_in_j ? 16 : 8; break;
      case 9:
        if (A == 3) o |= kStore | st(sQ), next = M4 ? 8 : 14;
        else if (A == 2) o |= kStore | st(sQ), next = 15;
        else if (A == 1 || addr_written) o |= kStore | st(sP), next = M4 ? 21 : 13;
        else if (!data_read) next = 9, o |= written ? st(sN) | st(sL) : 0;
        else o |= kStore | st(sQ), next = M1 && !K ? 15 : 9;
        break;
      case 10: shift(), next = B ? 19 : 10; break;
      case 11:
        o |= st(sI), scl = 0;
        if (fall) sda = 1, next = 5;
        else sda = d7, next = 11;
        break;
      case 12:
        if (fall) o |= st(sO), next = 7;
        else next = 12;
        break;
      case 13: sda = K, next = fall ? 21 : 13; break;
      case 14: sda = K, next = fall ? 8 : 14; break;
      case 15:
        sda = K;
        if (fall && !K) sda = 1, next = 6;
        else next = fall ? 9 : 15;
        break;
      case 16: sda = 0, next = b(twi0_host_tick_cnt, 1) ? 17 : 16; break;
      case 17: o |= st(sQ), next = twi0_hfsm_in_l ? 0 : 17; break;
      case 18:
      case 20:
        if (fall) o |= st(sM), next = 9;
        else next = twi0_host_state;
        break;
      case 19: shift(), next = fall ? 5 : 19; break;
      case 21: next = a ? 2 : 21; break;
      default: break;
    }
  }
  twi0_host_state_next = static_cast<uint8_t>(next);
  twi0_host_sda_next = static_cast<uint8_t>(sda & 1u);
  twi0_host_scl_out = static_cast<uint8_t>(scl & 1u);
  twi_set_strobes_of(*this, o);
}

// Reset nets of the interface's flop groups in the pass, with their bypass under the reset hold.
void Vsim_top::twi_reset_nets() {
  const unsigned H = sys_reset_hold & 1u, R7 = b(rst_status, 7), R8 = b(rst_status, 8);
  twi0_rst_term_a = (R7 | twi0_rst_req_a) & 1u;
  twi0_rst_term_b = (R7 | twi0_rst_req_b | twi0_rst_req_c) & 1u;
  if (twi0_rst_req_d) twi0_rst_latch_a = 1;
  else if (twi0_rst_term_a) twi0_rst_latch_a = 0;
  if (twi0_rst_req_e) twi0_rst_latch_b = 1;
  else if (twi0_rst_term_b) twi0_rst_latch_b = 0;
  if (H || twi0_host_scl_out || !twi0_fast_plus) twi0_sda_in_q = twi0_hfsm_in_o;
  if (clock_nets_driven) return;
  const uint8_t Q = b(sim_reset_req, 2);
  const auto net = [&](unsigned k, unsigned v) { clk_twi[k] = H ? Q : static_cast<uint8_t>(v & 1u); };
  net(4, twi0_rst_req_a | twi0_rst_req_f | R7);
  net(9, twi0_rst_term_a);
  net(10, (twi0_rst_latch_a ^ 1u) & twi0_rst_term_a);
  net(11, twi0_rst_req_b | twi0_rst_req_g | R7);
  net(13, twi0_rst_term_b);
  net(14, (twi0_rst_latch_b ^ 1u) & twi0_rst_term_b);
  net(net::clk_twi_g, (b(twi0_client_ctrl, 0) ^ 1u) | twi0_host_mode_r | R8 | (twi0_dual_en ? twi0_rst_req_a : twi0_rst_req_b));
}

// Clear of the client's address-event flop and set of its start flop.
void Vsim_top::twi_client_event_nets_run() {
  if (clock_nets_driven) return;
  const unsigned H = sys_reset_hold & 1u, R8 = b(rst_status, 8);
  const uint8_t Q = b(sim_reset_req, 2);
  clk_twi[6] = H ? Q : static_cast<uint8_t>((R8 | twi0_rst_term_a_q) & 1u);
  clk_twi[8] = H ? Q : static_cast<uint8_t>((R8 | twi0_rst_term_b_q) & 1u);
}

// Bus-state next value, the client data-register terms, the line select, the SDA hold lines'
// clears and the client load's clear.
void Vsim_top::twi_bus_terms_run() {
  const unsigned w = twi0_wake_delay;
  switch (twi0_bus_state & 3u) {
    case 0: twi0_bus_state_next = twi0_stop_det || twi0_idle_timeout ? 1 : 0; break;
    case 1: twi0_bus_state_next = w ? 3 : twi0_hfsm_out_b ? 2 : twi0_start_det ? 3 : 1; break;
    case 2: twi0_bus_state_next = w ? 3 : twi0_stop_det ? 1 : twi0_arb_lost_now ? 3 : 2; break;
    default:
      twi0_bus_state_next =
          w == 0 && ((twi0_idle_timeout && !twi0_start_det) || (twi0_wake_delayed && !(twi0_bus_busy_in & 1u)) ||
                     twi0_stop_det)
              ? 1
              : 3;
      break;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::twi);
  twi0_sel_client_data = s.sel() && (s.addr() & 0xFu) == 0xD;
  twi0_client_data_write = twi0_sel_client_data && s.we() && s.code() != 2;
  twi0_line_sel = twi0_dual_en ? twi0_line_a : twi0_line_b;
  twi0_client_stop_det = twi0_dual_en ? twi0_dual_stop_det : twi0_stop_det;
  if (clock_nets_driven) return;
  const unsigned H = sys_reset_hold & 1u, R8 = b(rst_status, 8);
  const uint8_t Q = b(sim_reset_req, 2);
  const auto hold_clr = [&](unsigned eff, unsigned vec) -> uint8_t {
    return ((b(eff, 1) ^ 1u) | R8 | b(vec, b(eff, 0) ? 9 : 5)) & 1u;
  };
  clk_twi[0] = H ? Q : hold_clr(twi0_sda_hold_eff, twi0_vec_a);
  clk_twi[1] = H ? Q : hold_clr(twi0_dual_sda_hold_eff, twi0_vec_b);
  clk_twi[5] = H ? Q : static_cast<uint8_t>((R8 | twi0_rst_term_c) & 1u);
}

// The chip's releases of the lines: the host's clock generator drives the clock line low in its
// low phases, except while idle, starting and stopping; the client holds it low while its clock
// hold is set. The data line: the host's registered output and the client's output; on the
// client's own pins in dual mode, the client's registered output, which the SDA hold keeps.
uint8_t Vsim_top::twi_scl_out() const {
  const unsigned S = twi0_host_state;
  const bool host_free = !twi0_host_active || twi0_scl_release || S == 0 || S == 1 || S == 2 || S == 16 || S == 17;
  const bool client_free = twi0_dual_en || twi0_client_scl_release;
  return host_free && client_free;
}
uint8_t Vsim_top::twi_sda_out() const {
  const bool client_free = !twi0_client_en || twi0_dual_en || twi0_client_out_a;
  return (twi0_host_sda_out & 1u) && client_free;
}
uint8_t Vsim_top::twi_dual_scl_out() const { return !twi0_dual_en || twi0_client_scl_release; }
uint8_t Vsim_top::twi_dual_sda_out() const { return !twi0_dual_en || !twi0_client_en || twi0_client_sda_out; }

// The bus attached by a test (when set), then the routed lines, the client pins' start and stop
// conditions and the line nets. The pass calls it right after the pin inputs, ahead of the bus-line
// flops that test the line nets' edges.
void Vsim_top::twi_bus_attach_run() {
  if (m_twiBus != nullptr) {
    const TwiBus& bus = *m_twiBus;
    twi0_bus_in_a = bus.scl & twi_scl_out();
    twi0_bus_in_b = bus.sda & twi_sda_out();
    twi0_dual_in_a = bus.dual_scl & twi_dual_scl_out();
    twi0_dual_in_b = bus.dual_sda & twi_dual_sda_out();
  }
  twi0_line_a = twi0_bus_in_a & 1u, twi0_line_b = twi0_bus_in_b & 1u;
  twi0_client_scl = twi0_dual_en ? twi0_dual_in_a & 1u : twi0_line_a;
  twi0_client_sda = twi0_dual_en ? twi0_dual_in_b & 1u : twi0_line_b;
  // The client pins' bus-busy latch and the start flop's set term: the data line falling while the
  // clock line is high is a start, rising while it is high a stop (as on the host pins, whose line
  // nets clock the same logic in the flops). The flop itself is stored by the flops' block
  // (pass_twi_run), which runs after this in every pass that runs this.
  const unsigned dual_scl = twi0_dual_in_a & 1u, dual_sda = twi0_dual_in_b & 1u;
  uint8_t start = 0;
  if (dual_scl && dual_sda != b(twi0_dual_lines_prev, 1)) {
    if (!dual_sda) {
      twi0_client_busy = static_cast<uint8_t>(((twi0_client_busy | 1u) ^ 2u) & 3u);
      start = 1;
    } else {
      twi0_client_busy &= 2u;
    }
  }
  twi0_dual_start_set = start;
  twi0_dual_lines_prev = static_cast<uint8_t>(dual_scl | dual_sda << 1);
  // The dual SDA hold line's clock: its fall, the clock line of the client's pins pulled low,
  // starts the client pins' hold as the host's clock-low edge starts the host pins'.
  isynt_clk_src_a = twi0_client_scl;
  if (clock_nets_driven) return;
  const uint8_t v7 = b(clkctrl_clk_vec, 7);
  clk_twi[net::clk_twi_line_a] = (sys_reset_hold & 1u) ? v7 : twi0_line_a;
  clk_twi[net::clk_twi_line_b] = (sys_reset_hold & 1u) ? v7 : twi0_line_b;
}

// The pass's calls, each behind its fixpoint memo.
Vsim_top::TwiNetsKey Vsim_top::twi_nets_key(const uint8_t* nets, unsigned count) const {
  TwiNetsKey k{};
  k.slot = periph_slot(bus_periph_word, blk::twi).word;
  k.rst = static_cast<uint16_t>(rst_status);
  k.hold = sys_reset_hold, k.req = sim_reset_req, k.driven = clock_nets_driven ? 1 : 0;
  for (unsigned i = 0; i < count; ++i) k.nets[i] = clk_twi[nets[i]];
  return k;
}

void Vsim_top::twi_read_and_client_memo() {
  run_unless_fixed(
      m_twiRead, [this] { return TwiSlotKey{periph_slot(bus_periph_word, blk::twi).word}; },
      [this] { twi_read_and_client(); });
}

void Vsim_top::twi_host_fsm_and_nets_memo() {
  static constexpr uint8_t kNets[] = {4, 9, 10, 11, 13, 14, 15};
  run_unless_fixed(
      m_twiHost, [this] { return twi_nets_key(kNets, sizeof kNets); },
      [this] {
        twi_host_fsm();
        twi_reset_nets();
      });
}

// The idle marker (idle.h). Besides these runs, every clocked block of the interface, a rise of
// the port multiplexer's clock (the routed lines) and every host write (periph_idle_forget) clear
// it.
bool Vsim_top::twi_disabled() const {
  return !((twi0_host_en | twi0_client_en | twi0_host_flush | twi0_clk_en | twi0_clk_req) & 1u) &&
         m_twiBus == nullptr && !clock_nets_driven;
}

// At rest (the rest gate, rest_gate.cpp): every group of the interface's calls stands by its idle
// marker (the interface disabled, each group's last run changed nothing, and nothing of the
// interface moved since), and no bus is attached. Its flop blocks then find no edge: their main
// clock is gated by its own latch, shut while disabled, and the other nets are tested below.
bool Vsim_top::twi_at_rest() const { return twi0_idle_mark == 0xFFu && m_twiBus == nullptr; }

// What can wake the interface within one pass, from outside it: an edge pending on a net its flops
// test (its clk_twi nets, the two synchroniser clocks, the client reset, the system clock of its bit
// logic, the port multiplexer's clock, on whose edge it takes the bus-line inputs); the port
// multiplexer's clock latch open (a write of that block reaches the bus-line inputs); an access of
// its slot; reset bits 7 and 8; the reset hold; the sleep state moved from the one its sleep term
// took. Each of these is formed in the pass after the interface's calls that read it.
bool Vsim_top::twi_rest_inputs_hold() const {
  const uint8_t* const a = clk_net_prev;
  const uint8_t* const p = clk_net_prev2;
  constexpr unsigned kTwi = net_base::clk_twi, kTwiNets = sizeof(ClockNetSignals::clk_twi);
  static_assert(kTwiNets == 17, "the interface's nets: two words and a byte");
  constexpr unsigned kSync = net_base::clk_isynt_misc + 1;
  constexpr unsigned kClientRst = net_base::clk_clkctrl + net::rst_periph_b8;
  uint64_t x0, x1, y0, y1;
  std::memcpy(&x0, a + kTwi, 8), std::memcpy(&y0, p + kTwi, 8);
  std::memcpy(&x1, a + kTwi + 8, 8), std::memcpy(&y1, p + kTwi + 8, 8);
  const unsigned bytes = (a[kTwi + 16] ^ p[kTwi + 16]) | (a[kSync] ^ p[kSync]) | (a[kSync + 1] ^ p[kSync + 1]) |
                         (a[kClientRst] ^ p[kClientRst]) | (a[net_base::clk_twi_sys] ^ p[net_base::clk_twi_sys]) |
                         (a[net_base::clk_port_mux] ^ p[net_base::clk_port_mux]) | (clk_port_mux_en & 1u);
  if (((x0 ^ y0) | (x1 ^ y1) | bytes) != 0) return false;
  const unsigned asleep = ((sleepctrl_out_b >> 1) | (sleepctrl_out_b >> 2)) & 1u;
  const bool twi_addressed = m_restWakeDrop != kRestDropTwiAddressed && !twi_slot_idle();
  return !twi_addressed && !(rst_status & kTwiIdleResetBits) && !(sys_reset_hold & 1u) && twi0_sleep == asleep;
}

bool Vsim_top::twi_mark_begin() {
  if (!twi_disabled()) {
    twi0_idle_mark = 0;
    return false;
  }
  const TwiSignals& part = *this;
  std::memcpy(m_twiMarkBefore, &part, sizeof(TwiSignals));
  std::memcpy(m_twiMarkBefore + sizeof(TwiSignals), clk_twi, sizeof clk_twi);
  m_twiMarkBefore[sizeof m_twiMarkBefore - 1] = isynt_clk_src_a;
  return true;
}

void Vsim_top::twi_mark_end(uint8_t bit, bool reads_slot) {
  const TwiSignals& part = *this;
  if (std::memcmp(m_twiMarkBefore, &part, sizeof(TwiSignals)) != 0 ||
      std::memcmp(m_twiMarkBefore + sizeof(TwiSignals), clk_twi, sizeof clk_twi) != 0 ||
      m_twiMarkBefore[sizeof m_twiMarkBefore - 1] != isynt_clk_src_a) {
    twi0_idle_mark = 0;
    return;
  }
  const bool quiet = twi_disabled() && !(rst_status & kTwiIdleResetBits) && !(sys_reset_hold & 1u) &&
                     (!reads_slot || twi_slot_idle());
  twi0_idle_mark = static_cast<uint8_t>(quiet ? twi0_idle_mark | bit : twi0_idle_mark & ~bit);
}

}  // namespace kelto_a
