// Event system: the register block, the register selects and read response, the generator lines
// of the eight channels, the channel lines in their raw and synchronised forms and the users' lines.
#include <cstring>

#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/event_sys/generators.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Register offsets of the block (six address bits).
constexpr uint8_t kSwEventLo = 0x00, kSwEventHi = 0x01, kChanGen = 0x10, kUserChan = 0x20;
constexpr unsigned kChannels = 8, kUsers = 25;
// Bits of event_sys_idle_mark: the users' lines follow the channel outputs; the users' inputs stand at
// their idle values; the routing's outputs stand at their idle values.
constexpr uint8_t kUsersFollow = 1, kInputsIdle = 2, kRoutingIdle = 4;
// Users 15 to 19 take the synchronised form of the channel lines.
constexpr unsigned kFirstSyncUser = 15, kLastSyncUser = 19;
// The users' lines the ports' drive takes as their event outputs (9-14).
constexpr uint32_t kPortUserLines = 0x3Fu << 9;

bool chan_exists(unsigned c, uint8_t reg13_b3) { return c < 6 || (reg13_b3 & 1u); }

// Every byte of a part of the store is 0 (a short run: word loads the compiler unrolls).
template <class T>
bool bytes_zero(const T& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  uint64_t acc = 0;
  size_t i = 0;
  for (; i + 8 <= sizeof v; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    acc |= w;
  }
  for (; i < sizeof v; ++i) acc |= p[i];
  return acc == 0;
}

// Generator code 0 selects no line on every channel.
static_assert([] {
  for (const auto& r : event_gen::kSource)
    if (r[0] != event_gen::kNoLine) return false;
  return true;
}(), "code 0 is no generator");

}  // namespace

// The availability map of the generator codes per channel, a constant of the design.
void Vsim_top::event_sys_const_map_fill() {
  for (uint32_t& w : event_sys_const_map) w = 0;
  for (unsigned c = 0; c < kChannels; ++c)
    for (unsigned g = 0; g < event_gen::kLines; ++g)
      if (event_gen::in_const_map(c, g)) {
        const unsigned b = event_gen::kLines * c + g;
        event_sys_const_map[b / 32] |= 1u << (b % 32);
      }
}

// Whether the code selected on channel c takes the synchronised path: the code is below 170, its
// bit of the availability map is set and so is bit 255 - code of the channel's fixed mask.
uint8_t Vsim_top::event_sys_async_flag(unsigned c, uint8_t code) const {
  if (code >= event_gen::kLines) return 0;
  const unsigned b = event_gen::kLines * c + code;
  return static_cast<uint8_t>(bit(event_sys_const_map[b / 32], b % 32) & event_gen::mask_bit(c, 255u - code));
}

// Register block (clk_event_sys): the software strobe, the generator and channel registers and the
// channels' asynchronous-generator flags.
void Vsim_top::event_sys_registers() {
  event_sys_idle_mark = 0;  // the users' registers may move: their lines are formed again
  if (bit(rst_status, 7)) {
    event_sys_sw_event = 0;
    event_sys_busy = 0;
    for (EventChannel& c : event_sys_chan) c.gen = c.async = 0;
    for (EventUser& u : event_sys_user) u.chan = 0;
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::event_sys);
  const bool we = s.we();
  const uint8_t d = s.data();
  if ((event_sys_sw_sel & 1u) && we) {
    event_sys_sw_event = static_cast<uint16_t>((event_sys_sw_event & 0xFF00u) | d);
    event_sys_busy |= 1u;
  } else if ((event_sys_busy & 1u) && !(ocd_cpu_halted & 1u)) {
    event_sys_sw_event &= 0xFF00u;
    event_sys_busy &= static_cast<uint8_t>(~1u);
  }
  for (unsigned c = 0; c < kChannels; ++c) {
    EventChannel& ch = event_sys_chan[c];
    if (bit(event_sys_chan_sel, c) && we) ch.gen = d;
    ch.async = event_sys_async_flag(c, ch.gen);
  }
  for (unsigned n = 0; n < kUsers; ++n)
    if (((event_sys_user_sel >> n) & 1u) && we) event_sys_user[n].chan = d & 0xFu;
}

// Register selects and the read response of slot 27. Without an address of the block the selects
// are 0 and the response, which no access can take, keeps its last value.
void Vsim_top::event_sys_selects() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::event_sys);
  if (!slot_addressed(s, blk::event_sys)) {
    event_sys_sw_sel = event_sys_chan_sel = 0;
    event_sys_user_sel = 0;
    return;
  }
  const uint8_t a = s.addr() & 0x3Fu;
  const uint8_t sel = s.sel();
  uint8_t sw_sel = 0, chan_sel = 0, rd = 0;
  uint32_t user_sel = 0;
  if (a == kSwEventLo) {
    sw_sel = sel;
    rd = static_cast<uint8_t>(event_sys_sw_event);
  } else if (a == kSwEventHi) {
    sw_sel = static_cast<uint8_t>(sel << 1);
    rd = static_cast<uint8_t>(event_sys_sw_event >> 8);
  } else if (a >= kChanGen && a < kChanGen + kChannels) {
    const unsigned c = a - kChanGen;
    if (chan_exists(c, sys_cfg_reg13_b3)) {
      chan_sel = static_cast<uint8_t>(sel << c);
      rd = event_sys_chan[c].gen;
    }
  } else if (a >= kUserChan && a < kUserChan + kUsers) {
    const unsigned n = a - kUserChan;
    user_sel = uint32_t{sel} << n;
    rd = event_sys_user[n].chan & 0xFu;
  }
  event_sys_sw_sel = sw_sel;
  event_sys_chan_sel = chan_sel;
  event_sys_user_sel = user_sel;
  event_sys_resp = static_cast<uint16_t>(rd << 1);
  constexpr unsigned kRespBits = 9;
  chip::set_field(bus_periph_resp, kRespBits * blk::event_sys, kRespBits, event_sys_resp);
}

// The line of one generator source.
uint8_t Vsim_top::event_sys_source_line(uint8_t source) const {
  using namespace event_gen;
  if (source >= kPin0 && source < kPin0 + kPins) return static_cast<uint8_t>((port_pin_in_vec >> (source - kPin0)) & 1u);
  if (source >= kPit0 && source < kPit0 + 8) return bit(rtc_pit_evout, source - kPit0);
  if (source >= kLut0 && source < kLut0 + 4) return bit(aux_pair_word, source - kLut0);
  if (source >= kUsart0 && source < kUsart0 + 4) return bit(usart_xck_out_vec, source - kUsart0);
  if (source >= kWaveTimer0 && source < kWaveTimer0 + 5) return bit(wave_timer_ev_out, source - kWaveTimer0);
  if (source >= kTimcapt0 && source < kTimcapt0 + 4) return timcapt[source - kTimcapt0].ev_out & 1u;
  switch (source) {
    case kDebugLine: return dbg_sync_line_high & 1u;
    case kClockDivider: return clkctrl_div_out & 1u;
    case kRtcOverflow: return bit(rtc_evout, 0);
    case kRtcCompare: return bit(rtc_evout, 1);
    case kComparator: return analog_cmp_ev & 1u;
    case kAdcResult: return adc0_resrdy_ev & 1u;
    case kSpiClock: return spi0_sck_phase & spi0_enable & 1u;
    default: return 0;
  }
}

// Channel lines and users' lines: the selected generator's line of each channel, XOR the software
// strobe, raw or through the channel's synchroniser; channels 6 and 7 only while they exist.
void Vsim_top::event_sys_routing() {
  // Nothing set up since the routing last found so: its outputs stand (the register block and host
  // writes clear the marker).
  if (m_activity.on && (event_sys_idle_mark & kRoutingIdle)) return;
  if (event_sys_sw_strobe == 0 && bytes_zero(event_sys_chan)) {
    // No channel has a generator, an asynchronous flag or a line, and no strobe (the idle case, as
    // after a reset): every channel line 0, so every user's line 0; users that select no channel
    // (all bytes 0: lines already 0) leave the event vector empty.
    event_sys_chan_async_evt = event_sys_chan_sync_evt = 0;
    event_sys_chan_async_out = event_sys_chan_sync_out = 0;
    event_sys_idle_mark |= kUsersFollow;  // the users' lines below follow these outputs
    if (bytes_zero(event_sys_user)) {
      event_sys_user_events = 0;
      event_sys_idle_mark |= kRoutingIdle;
      return;
    }
    event_sys_idle_mark &= static_cast<uint8_t>(~kRoutingIdle);
    uint32_t events = 0;
    for (unsigned n = 0; n < kUsers; ++n) {
      EventUser& u = event_sys_user[n];
      const uint8_t sel = u.chan & 0xFu;
      u.evt = 0;
      events |= uint32_t{sel >= 1 && sel <= kChannels} << n;
    }
    event_sys_user_events = events;
    return;
  }
  event_sys_idle_mark &= static_cast<uint8_t>(~kRoutingIdle);
  uint8_t raw = 0, sync = 0;
  for (unsigned c = 0; c < kChannels; ++c) {
    EventChannel& ch = event_sys_chan[c];
    const uint8_t code = ch.gen;
    // Code 0 (no generator) and codes past the table give no line.
    const uint8_t r = code != 0 && code < event_gen::kLines ? event_sys_source_line(event_gen::kSource[c][code]) : 0;
    ch.hits = r;
    const uint8_t p = static_cast<uint8_t>((event_sys_sw_strobe >> c) & 1u);
    raw |= static_cast<uint8_t>((r ^ p) << c);
    sync |= static_cast<uint8_t>((((ch.async & 1u) ? (ch.async_sync2 & 1u) : r) ^ p) << c);
  }
  event_sys_chan_async_evt = raw;
  event_sys_chan_sync_evt = sync;
  const uint8_t m = (sys_cfg_reg13_b3 & 1u) ? 0xFF : 0x3F;
  const uint8_t async_out = raw & m, sync_out = sync & m;
  // The users' lines are functions of the two outputs and the users' registers: while neither moved
  // since they were formed, they stand.
  if (m_activity.on && (event_sys_idle_mark & kUsersFollow) && async_out == event_sys_chan_async_out &&
      sync_out == event_sys_chan_sync_out)
    return;
  event_sys_chan_async_out = async_out;
  event_sys_chan_sync_out = sync_out;
  event_sys_idle_mark |= kUsersFollow;
  uint32_t events = 0;
  for (unsigned n = 0; n < kUsers; ++n) {
    EventUser& u = event_sys_user[n];
    const uint8_t sel = u.chan & 0xFu;
    const uint8_t lines = (n >= kFirstSyncUser && n <= kLastSyncUser) ? event_sys_chan_sync_out : event_sys_chan_async_out;
    const bool connected = sel >= 1 && sel <= kChannels;
    u.evt = connected ? bit(lines, sel - 1u) : 0;
    events |= uint32_t{connected} << n;
  }
  event_sys_user_events = events;
}

// The software strobe as the channels see it, the users' input vector, and the channel clocks:
// the main clock gated by the channel's asynchronous-generator flag.
void Vsim_top::event_sys_user_inputs() {
  event_sys_sw_strobe = (ocd_cpu_halted & 1u) ? static_cast<uint16_t>(event_sys_sw_event & 0xFF00u) : event_sys_sw_event;
  uint32_t in = 0;
  for (unsigned n = 0; n < kUsers; ++n) in |= uint32_t{event_sys_user[n].evt & 1u} << n;
  ports_term_store(event_sys_user_in, in, kPortUserLines);
  if (!clock_nets_driven)
    for (unsigned c = 0; c < kChannels; ++c)
      clk_event_sys[1 + c] = gate_clock(clk_main, event_sys_chan[c].clk_en, event_sys_chan[c].async & 1u, sys_reset_hold);
}

void Vsim_top::event_sys_user_inputs_if_due() {
  // Nothing set up (as after a reset) and no reset hold: no strobe, no user line, every channel's
  // clock latch 0 and kept 0, so every channel clock still. Cheaper than the memo's compares.
  // Once formed, those idle values stand until the registers or the reset hold move (the register
  // block and host writes clear the marker).
  if (m_activity.on && (event_sys_idle_mark & kInputsIdle) && !(sys_reset_hold & 1u)) return;
  if (event_sys_sw_event == 0 && !(sys_reset_hold & 1u) && bytes_zero(event_sys_chan) && bytes_zero(event_sys_user)) {
    event_sys_sw_strobe = 0;
    ports_term_store(event_sys_user_in, 0, kPortUserLines);
    if (!clock_nets_driven) {
      for (unsigned c = 0; c < kChannels; ++c) clk_event_sys[1 + c] = 0;
      event_sys_idle_mark |= kInputsIdle;
    }
    return;
  }
  event_sys_idle_mark &= static_cast<uint8_t>(~kInputsIdle);
  run_unless_fixed(
      m_eventSysInputs,
      [this] {
        EventSysInputsKey k{};
        k.halted = ocd_cpu_halted, k.clk = clk_main, k.hold = sys_reset_hold, k.driven = clock_nets_driven;
        std::memcpy(k.nets, clk_event_sys + 1, sizeof k.nets);
        return k;
      },
      [this] { event_sys_user_inputs(); });
}

// At rest (the rest gate, rest_gate.cpp): the routing, the users' lines and the users' inputs at their
// idle values (nothing set up: no generator, strobe or user, every channel's clock latch and clock
// 0), the register selects 0 as formed without an access of the block, and no software event in
// flight (which asks for the block's clock). Then every function of
// the event system, run again, writes what it holds (a channel synchroniser's edge moves 0 into 0),
// as long as the block stays unaddressed and the reset hold stands (rest_inputs_hold tests those).
bool Vsim_top::event_sys_at_rest() const {
  constexpr uint8_t all = kUsersFollow | kInputsIdle | kRoutingIdle;
  return (event_sys_idle_mark & all) == all && (event_sys_sw_sel | event_sys_chan_sel | event_sys_busy) == 0 &&
         event_sys_user_sel == 0;
}

void Vsim_top::_sequent__TOP__78(Syms*) { event_sys_registers(); }

}  // namespace kelto_a
