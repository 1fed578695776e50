// SPI interfaces: the clocked rows of each interface (clock side, register front end, select
// synchronisers, busy, clock-phase decode, bit counter, byte-complete and done events) and its nets
// (shift strobe, data output and input latches, the clock line, the shift register's next value and
// the byte the core reads). A function with an Spi& serves every interface; the serial programming
// rows of interface 0 are the programming front end's.
#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"
#include "family_b/spi/spi_bus.h"

namespace kelto_b {

namespace {

// Control byte.
constexpr unsigned kPhase = 2, kPolarity = 3, kHost = 4, kLsbFirst = 5, kEnable = 6;
// Status byte: the complete and collision flags, the double-speed bit.
constexpr unsigned kFlag = 7, kCollision = 6, kDoubleSpeed = 0;

constexpr unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }

using spis::kBus;
using spis::kLastRegister;
// The shift register moved by one place with `in` entering: at bit 7 LSB first, else at bit 0.
constexpr uint8_t shifted(unsigned data, unsigned in, unsigned lsb_first) {
  return static_cast<uint8_t>(lsb_first ? (data >> 1) | (in & 1u) << 7 : (data << 1) | (in & 1u));
}

constexpr uint8_t kAckVector[2] = {irq_sources::vector_of(spis::kSource[0]), irq_sources::vector_of(spis::kSource[1])};

}  // namespace

// The byte the core reads at the data address: the receive buffer, except in the clock of the last
// bit, where the shift register is already complete (with the bit being shifted in, if it shifts).
uint8_t Vsim_top::spi_read_data(unsigned k) const {
  const Spi& s = spi[k];
  if (!s.last_sample) return s.rx_buffer;
  return s.shift_now ? shifted(s.data, s.in_bit, bit(s.ctrl, kLsbFirst)) : s.data;
}

// An interface at rest: disabled with nothing under way, its clock input steady, no access to its
// registers on the bus and no reset. Every row of a clock edge would leave it as it is, so the
// clock side (the first row of each edge) notes it and the edge's other rows return at once.
bool Vsim_top::spi_at_rest(const Spi& s, unsigned k) const {
  const unsigned base = kBus[k];
  const bool access = (watch_io_k1 || watch_io_k2) && io_addr >= base && io_addr <= base + kLastRegister;
  const unsigned tap = k == 0 ? io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck : io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck;
  // Fields that are 0 at rest, and pairs that are equal.
  const unsigned moving = s.ctrl | s.status | s.busy | s.count_reset | s.sck_ff | s.sck_out | s.bit_count |
                          s.count_next | s.presc_count | tap | s.sample | s.sample_d | s.shift | s.sck_rise |
                          s.sck_fall | s.last_sample | s.done_evt | (s.ss_in ^ spi_ss_pin) |
                          (s.ss_sync ^ spi_ss_pin) | (s.sck_in ^ s.sck_in_d) | (s.sck_pin_d ^ s.sck_in) |
                          (s.sck_pin ^ s.sck_in) | (s.shift_next ^ s.data) | (~s.run & 1u) | (~s.run_d & 1u) |
                          (~s.ss_idle & 1u) | sys_reset | nvm_reset;
  return moving == 0 && !access;
}

// What wakes an interface at rest at its next clock edge. Nothing of the unit moved since it came to
// rest: only the bus, the resets, the clock pin (its nets move it into sck_pin) and a debugger's writes
// can wake it. The schedule asks it too, for a unit whose steps it leaves out.
bool Vsim_top::spi_rest_woken(const Spi& s, unsigned k) const {
  const unsigned base = kBus[k];
  const bool access = (watch_io_k1 || watch_io_k2) && io_addr >= base && io_addr <= base + kLastRegister;
  return access || sys_reset || nvm_reset || s.sck_pin != s.sck_in || s.ctrl || s.status || s.shift_next != s.data;
}

// Clock side: the registered copies, the host clock toggle (held at 0 while idle and, with double
// speed, from the last bit's strobe on).
void Vsim_top::spi_clock_side(Spi& s, unsigned k) {
  const uint8_t was_rest = s.rest;
  s.rest = s.rest ? !spi_rest_woken(s, k) : spi_at_rest(s, k);
  if (s.rest != was_rest) advance(kMarkSpiUnits);
  if (s.rest) return;
  advance(kMarkSpiUnits);
  const bool io_rst = nvm_reset;
  s.run_d = !io_rst && s.run;
  s.sck_in_d = !io_rst && s.sck_in;
  s.sck_pin_d = !io_rst && s.sck_pin;
  if (io_rst) {
    s.sck_ff = 0;
    s.run = 0;
    return;
  }
  s.run = 1;
  const bool stop = (s.bit_count & 7u) == 7 && bit(s.status, kDoubleSpeed);
  const bool last = bit(s.ctrl, kPhase) ? s.sample && stop : s.shift && stop;
  if (last || !s.busy)
    s.sck_ff = 0;
  else if (k == 0 ? io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck : io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck)
    s.sck_ff ^= 1u;
}

// The data input on the falling clock (kept for observation; nothing reads it).
void Vsim_top::spi_data_sample(Spi& s, unsigned k) {
  if (s.rest) return;
  advance(kMarkSpiUnits);
  const unsigned host_in = k == 0 ? bit(port_b_pin_net, 4) : bit(port[kPortC].pins, 0);
  s.miso_sample = static_cast<uint8_t>(host_in);
}

// Register front end: data and receive buffer, double-speed bit, control bits 7, 5, 3, 1..0, the
// complete flag, prescaler, collision flag, the prescaler tap and the status-read capture.
void Vsim_top::spi_front_end(Spi& s, unsigned k) {
  if (s.rest) return;
  advance(kMarkSpiUnits);
  const unsigned base = kBus[k];
  const bool rst = sys_reset, w = watch_io_k1, rd = watch_io_k2;
  const unsigned a = io_addr, d = io_wr_data;
  const bool data_access = k == 0 ? io_acc_4e : io_acc_ae;
  const unsigned flag = bit(s.status, kFlag), collision = bit(s.status, kCollision);

  s.data = s.shift_next;
  if (rst)
    s.rx_buffer = static_cast<uint8_t>(d);
  else if (s.last_sample)
    s.rx_buffer = s.shift_next;

  unsigned status = s.status;
  if (w && (rst || a == base + 1)) status = (status & ~1u) | bit(d, 0);
  const uint8_t was_ctrl = s.ctrl;
  if (rst)
    s.ctrl = static_cast<uint8_t>(s.ctrl & 0x54u);
  else if (w && a == base)
    s.ctrl = static_cast<uint8_t>((s.ctrl & 0x54u) | (d & 0xABu));
  if (s.ctrl != was_ctrl) advance(kMarkPads);  // the pads read the control byte

  unsigned next_flag = flag;
  if (rst)
    next_flag = 0;
  else if (s.done_evt)
    next_flag = 1;
  else if ((irq_ack && irq_ack_vector == kAckVector[k]) || (s.status_seen_c && data_access))
    next_flag = 0;

  if (s.busy && !rst)
    s.presc_count = static_cast<uint8_t>(bit(s.ctrl, kEnable) ? (s.presc_count + 1u) & 63u : s.presc_count);
  else
    s.presc_count = 0;

  unsigned next_collision = collision;
  if (rst)
    next_collision = 0;
  else if (w && a == base + 2 && s.busy)
    next_collision = 1;
  else if (s.status_seen_w && data_access)
    next_collision = 0;

  s.status = static_cast<uint8_t>((status & 1u) | next_flag << kFlag | next_collision << kCollision);
  const lut8<512>& taps = k == 0 ? __Vtable20_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck
                                  : __Vtable21_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck;
  const uint8_t tap = taps[(s.presc_count << 3) | (s.ctrl & 3u) << 1 | bit(s.status, kDoubleSpeed)];
  if (k == 0)
    io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck = tap;
  else
    io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck = tap;

  if (rst) {
    s.status_seen_c = 0;
    s.status_seen_w = 0;
  } else if (rd && a == base + 1) {
    s.status_seen_c = static_cast<uint8_t>(flag);
    s.status_seen_w = static_cast<uint8_t>(collision);
  } else if ((rd || w) && a == base + 2) {
    s.status_seen_c = 0;
    s.status_seen_w = 0;
  }
}

// The next bit count: 0 under the counter's reset or while neither selected nor busy; one more at
// each shift strobe (clock phase 0) or the strobe after each sample (clock phase 1).
uint8_t Vsim_top::spi_count_next(const Spi& s) const {
  if (s.count_reset || !(s.ss_sync || s.busy)) return 0;
  const bool phase = bit(s.ctrl, kPhase);
  if ((!phase && s.shift) || (phase && s.sample_d)) return static_cast<uint8_t>((s.bit_count + 1u) & 31u);
  return s.bit_count;
}

void Vsim_top::spi1_bit_counter() {
  if (!spi[1].rest) spi[1].bit_count = spi_count_next(spi[1]);
}
void Vsim_top::spi0_bit_counter_stage() {
  if (!spi[0].rest) spi[0].count_next = spi_count_next(spi[0]);
}
void Vsim_top::spi0_bit_counter_commit() { spi[0].bit_count = spi[0].count_next; }

// The programming rows of interface 0 and the instruction decode of interface 1 belong to the serial
// programming front end.
void Vsim_top::spi0_prog_enable() {}
void Vsim_top::spi1_instr_decode() {}
void Vsim_top::spi0_prog_hold() {}

// Clock output and the client-select synchronisers.
void Vsim_top::spi_sync(Spi& s, unsigned) {
  if (s.rest) return;
  advance(kMarkSpiUnits);
  const uint8_t sck_out = static_cast<uint8_t>(bit(s.ctrl, kPolarity) ? !s.sck_ff : s.sck_ff);
  if (sck_out != s.sck_out) advance(kMarkPads);  // the pads drive the clock pin with it
  s.sck_out = sck_out;
  s.count_reset = !s.run_d;
  if (nvm_reset) {
    s.ss_in = 0;
    s.ss_sync = 0;
  } else {
    s.ss_sync = s.ss_in;
    s.ss_in = spi_ss_pin;
  }
}

// Busy, the delayed sample strobe and control bits 6 and 2.
void Vsim_top::spi_status_ctrl(Spi& s, unsigned k) {
  if (s.rest) return;
  advance(kMarkSpiUnits);
  const unsigned base = kBus[k];
  const bool rst = sys_reset;
  const unsigned en = bit(s.ctrl, kEnable), host = bit(s.ctrl, kHost), phase = bit(s.ctrl, kPhase);
  s.sample_d = s.sample;
  if (en && !rst && !(s.ss_idle && !host)) {
    if (host && s.host_start)
      s.busy = 1;
    else if (phase && s.shift && !s.ss_idle)
      s.busy = 1;
    else if (s.sample && !(phase || s.ss_idle))
      s.busy = 1;
    else if (s.done_evt)
      s.busy = 0;
  } else {
    s.busy = 0;
  }
  const uint8_t was_ctrl = s.ctrl;
  if (rst)
    s.ctrl = static_cast<uint8_t>(s.ctrl & ~0x44u);
  else if (watch_io_k1 && io_addr == base)
    s.ctrl = static_cast<uint8_t>((s.ctrl & ~0x44u) | (io_wr_data & 0x44u));
  if (s.ctrl != was_ctrl) advance(kMarkPads);  // the pads read the enable
}

// Clock-phase decode: the host bit (a host selected by its own select pin falls back to client), the
// clock the unit runs on, its edges and the sample and shift strobes they make.
void Vsim_top::spi_phase_decode(Spi& s, unsigned k) {
  if (s.rest) return;
  advance(kMarkSpiUnits);
  const unsigned base = kBus[k];
  unsigned host = 0, clock = s.sck_pin_d;
  if (!nvm_reset && s.ss_idle && !sys_reset) {
    host = watch_io_k1 && io_addr == base ? bit(io_wr_data, 4) : bit(s.ctrl, kHost);
    clock = host ? s.sck_out : s.sck_pin_d;
  }
  const uint8_t ctrl = static_cast<uint8_t>((s.ctrl & ~(1u << kHost)) | host << kHost);
  if (ctrl != s.ctrl) advance(kMarkPads);  // the pads read the host bit
  s.ctrl = ctrl;
  const bool rise = !s.sck_in_d && clock, fall = s.sck_in_d && !clock;
  s.sck_in = static_cast<uint8_t>(clock);
  s.sck_rise = rise;
  s.sck_fall = fall;
  if (bit(s.ctrl, kPhase) == bit(s.ctrl, kPolarity)) {
    s.shift = fall;
    s.sample = rise;
  } else {
    s.shift = rise;
    s.sample = fall;
  }
}

// Client-select qualifier: idle while disabled, while the select pin reads 1, or while it is an
// output of a host.
void Vsim_top::spi_ss_qualifier(Spi& s, unsigned k) {
  if (s.rest) return;  // disabled: idle
  advance(kMarkSpiUnits);
  const Port& p = port[k == 0 ? kPortB : kPortE];
  s.ss_idle = static_cast<uint8_t>(!bit(s.ctrl, kEnable) || bit(p.pin_prev, 2) || (bit(p.dir, 2) && bit(s.ctrl, kHost)));
}

// The sample strobe of a byte's last bit.
void Vsim_top::spi_byte_complete(Spi& s, unsigned) {
  if (!s.rest) s.last_sample = (s.bit_count & 7u) == 7 && s.sample;
}

// The set event of the complete flag: a byte's last strobe, or a host selected by its select pin.
void Vsim_top::spi_wcol_window(Spi& s, unsigned) {
  if (s.rest) return;  // nothing under way, not host
  advance(kMarkSpiUnits);
  const bool last = (s.bit_count & 7u) == 7 && (bit(s.ctrl, kPhase) ? s.sample : s.shift);
  s.done_evt = (!s.ss_idle && bit(s.ctrl, kHost)) || last;
}

// The nets of an interface on every pass: its clock pin and clock line, the shift strobe, the output
// phase and gate, the start of a host transfer, the shift register's next value, and the two latches
// (data output, data input) after their readers.
// The nets of both interfaces behind their change marks. While each interface rests, outside reset
// and with no write strobe, they read nothing but the units, their clock pins and the core-test
// select; the clock pins move every pass the pads drive them, so the call compares them itself.
// The clock pins of the units, each at its own place in its port (B5, C1), so that no shift is needed.
uint8_t Vsim_top::spi_nets_pins() const {
  unsigned pins = port_b_pin_net & 0x20u;
  if constexpr (kConfig.spi_ports > 1) pins |= port[kPortC].pins & 0x02u;
  return static_cast<uint8_t>(pins);
}

// The data output and the line's hold of both units, which the pads drive the data pins with.
uint32_t Vsim_top::spi_pad_outputs() const {
  uint32_t v = spi[0].sdo | uint32_t{spi[0].mosi_hold} << 8;
  if constexpr (kConfig.spi_ports > 1) v |= uint32_t{spi[1].sdo} << 16 | uint32_t{spi[1].mosi_hold} << 24;
  return v;
}

// A pass that leaves the rest group out runs the nets only on a write strobe (they take this pass's)
// or a clock pin moved within it (the block asks this at the call); either wakes the group. The pins
// move only where a writer of theirs ran (the pads and the pin takeover, both earlier in the pass, or
// the reset's clear), which notes it: without a note or a strobe there is nothing to compare.
bool Vsim_top::spi_nets_stirred() {
  if (((watch_io_k1 | m_rest.spi_pins_noted) & 1u) == 0) return false;
  m_rest.spi_pins_noted = 0;
  if (((watch_io_k1 & 1u) | (spi_nets_pins() ^ m_marked.spi_nets.inputs)) == 0) return false;
  m_rest.stirred = true;
  return true;
}

void Vsim_top::spi_nets_marked() {
  const unsigned pins = spi_nets_pins();
  uint32_t was_outputs = 0;
  markedCall(
      m_marked.spi_nets, kSpiNetsMarks, [&] { return static_cast<uint8_t>(pins); },
      [&] {
        was_outputs = spi_pad_outputs();
        spi_nets(spi[0], 0);
        if constexpr (kConfig.spi_ports > 1) spi_nets(spi[1], 1);
      },
      [&] {
        if (spi_pad_outputs() != was_outputs) advance(kMarkPads);
        bool quiet = spi[0].rest && !sys_reset && !watch_io_k1;
        if constexpr (kConfig.spi_ports > 1) quiet = quiet && spi[1].rest;
        return quiet;
      });
}

void Vsim_top::spi_nets(Spi& s, unsigned k) {
  const bool write = watch_io_k1 && !sys_reset && io_addr == kBus[k] + 2;
  if (s.rest && !sys_reset && !write) {  // at rest only the clock pin and the output latch move
    const unsigned pin = k == 0 ? bit(port_b_pin_net, 5) : bit(port[kPortC].pins, 1);
    s.sck_pin = static_cast<uint8_t>(coretest_act ? s.test_sck : pin);
    s.sck_line = s.sck_pin;
    s.out_phase = !s.sck_pin;
    if (s.out_phase) s.sdo = static_cast<uint8_t>(bit(s.data, 7));
    return;
  }
  const unsigned ctrl = s.ctrl;
  const unsigned en = bit(ctrl, kEnable), host = bit(ctrl, kHost);
  unsigned clock_pin, host_in, client_in;
  if (k == 0) {
    clock_pin = bit(port_b_pin_net, 5), host_in = bit(port_b_pin_net, 4), client_in = bit(port_b_pin_net, 3);
  } else {
    clock_pin = bit(port[kPortC].pins, 1), host_in = bit(port[kPortC].pins, 0), client_in = bit(port[kPortE].pins, 3);
  }
  s.sck_pin = static_cast<uint8_t>(coretest_act ? s.test_sck : clock_pin);
  s.sck_line = host ? s.sck_out : s.sck_pin;
  s.shift_now = s.sample && (sys_reset || (en && (!s.ss_idle || host)));
  s.out_phase = static_cast<uint8_t>(bit(ctrl, kPolarity) != bit(ctrl, kPhase) ? s.sck_line : !s.sck_line);
  s.out_gate = (sys_reset || en) && s.out_phase;
  s.host_start = write && host && !s.busy;
  if (write && !s.busy)
    s.shift_next = io_wr_data;
  else
    s.shift_next = s.shift_now ? shifted(s.data, s.in_bit, bit(ctrl, kLsbFirst)) : s.data;
  if (s.out_phase) s.sdo = static_cast<uint8_t>(bit(ctrl, kLsbFirst) ? bit(s.data, 0) : bit(s.data, 7));
  if (s.out_gate) s.in_bit = static_cast<uint8_t>(host ? host_in : client_in);
  s.mosi_hold = !s.busy;
}

}  // namespace kelto_b
