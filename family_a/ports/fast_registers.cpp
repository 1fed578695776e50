// The port registers, reached through the fast windows at I/O 0x0000-0x0017 (direction, output,
// input and interrupt flags of ports A to F) and through the register blocks at 0x0400-0x04BF
// (direction and output with set, clear and toggle, input, flags, pin control), with the flags'
// requests, and the four general-purpose registers at 0x001C-0x001F: their writes on the main
// clock, the packed direction and output copies, the per-pin words the pin logic reads, and the
// read responses of the fast windows.
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/ports/pin_layout.h"
#include "family_a/ports/pin_tables.h"

namespace kelto_a {

namespace {

using pins::kPorts;
using pins::kPortWidth;

constexpr unsigned kSlotBits = 31;
constexpr unsigned kRespBits = 9;
constexpr unsigned kGpRegs = 4;

// Register of a fast window by the two low address bits.
enum FastReg : unsigned { kDir = 0, kOut = 1, kIn = 2, kFlags = 3 };

constexpr uint8_t valid_mask(unsigned p) { return static_cast<uint8_t>((1u << kPortWidth[p]) - 1u); }

// Interrupt-request bits of ports A to E in irq_req_vec (port F's goes through the summary).
constexpr unsigned kPortIrqBits[5] = {5, 33, 23, 19, 34};

// Pins whose sense code enables the request: 1, 2, 3 or 5.
uint8_t request_enables(const Port& x, unsigned p) {
  uint8_t e = 0;
  for (unsigned n = 0; n < kPortWidth[p]; ++n) {
    const unsigned code = x.pin_sense >> 3 * n & 7u;
    e |= static_cast<uint8_t>((code == 1 || code == 2 || code == 3 || code == 5) << n);
  }
  return e;
}

PeriphSlot sio_slot(const uint32_t* slots, unsigned k) {
  return PeriphSlot{static_cast<uint32_t>(chip::get_field(slots, kSlotBits * k, kSlotBits))};
}

// The fast windows and the general-purpose registers take the I/O addresses below this one (both
// paths).
constexpr unsigned kFastEnd = Vsim_top::kPortsFastEnd;
static_assert(io_decode::kSlotRanges[blk::gpio_regs].base + io_decode::kSlotRanges[blk::gpio_regs].size == kFastEnd,
              "the general-purpose registers close the fast range");


}  // namespace

uint8_t* Vsim_top::gp_reg_at(unsigned k) {
  uint8_t* const regs[kGpRegs] = {&gp_reg0, &gp_reg1, &gp_reg2, &gp_reg3};
  return regs[k & 3u];
}

// A fast window's read value: direction, output, the synchronised pin levels, or the flags.
uint8_t Vsim_top::port_fast_value(unsigned p, unsigned reg) const {
  const Port& x = port[p];
  switch (reg & 3u) {
    case kDir: return x.dir_bits;
    case kOut: return x.out_bits;
    case kIn: return x.sync_bits;
    default: return x.flag_bits;
  }
}

// The serial ports' pin strobes on the port registers, after the bus writes: where the clock-pin
// or direction-pin strobe a is set the output bit takes strobe c's value (the next clock level; the
// direction pin's level at the lead-in and at the end of the burst), and where strobe b is set the
// pin becomes an output. The transmit pin's strobes change nothing here: the drive's serial rows
// carry that pin.
void Vsim_top::ports_serial_strobes(Port& x, unsigned p) const {
  if ((usart_pin_strobe_a | usart_pin_strobe_b) == 0) return;
  const unsigned first = pins::kLayout.port_first_bit[p];
  const auto at = [&](uint64_t v) { return static_cast<uint8_t>((v >> first) & valid_mask(p)); };
  const uint8_t load = at(usart_pin_strobe_a), value = at(usart_pin_strobe_c);
  x.out_bits = static_cast<uint8_t>((x.out_bits & ~load) | (value & load));
  x.dir_bits = static_cast<uint8_t>(x.dir_bits | at(usart_pin_strobe_b));
}

// Rising main clock: the registers of every port (fast windows and register blocks), the flags
// with their requests, and the general-purpose registers. Every write takes the register value from
// before the edge, in the order register block, I/O-bus fast window, single-cycle fast window: a
// later write to the same register replaces an earlier one. The input addresses toggle output
// bits and the flag addresses clear the flags written with 1 on all three paths; a single-cycle
// bit set writes only its own mask there and a single-cycle bit clear writes nothing (its
// read-modify-write value would toggle every high output or clear every pending flag). Flags are
// set by the pin events first and cleared by the writes last. The common peripheral reset clears
// everything and takes no write.
void Vsim_top::ports_registers() {
  if (ports_registers_quiet()) return;
  ports_log_registers();
  ports_rest_forget();
  // Whether this step finds nothing to do: no reset, no write on any path, no strobe (a change of
  // the registers, the flags or the levels shows below).
  bool quiet = !(rst_status >> 7 & 1u) && (usart_pin_strobe_a | usart_pin_strobe_b) == 0;
  if (rst_status >> 7 & 1u) {
    for (unsigned p = 0; p < kPorts; ++p) {
      Port& x = port[p];
      x.dir_bits = x.out_bits = x.flag_bits = x.req_bits = 0;
      x.invert = x.pullup = 0;
      x.pin_sense = 0;
    }
    for (unsigned k = 0; k < kGpRegs; ++k) *gp_reg_at(k) = 0;
    ports_irq_summary = 0;
    for (unsigned b : kPortIrqBits) irq_req_vec &= ~(uint64_t{1} << b);
  } else {
    const PeriphSlot gb = periph_slot(bus_periph_word, blk::gpio_regs), gs = sio_slot(cpu_sio_slots, blk::gpio_regs);
    if (gb.write()) *gp_reg_at(gb.addr()) = gb.data();
    if (gs.write()) *gp_reg_at(gs.addr()) = gs.data();
    quiet &= !gb.write() && !gs.write();
    // The single-cycle path's own data for the input and flag addresses.
    const uint8_t done = cpu_instr_done_wire & 3u;
    const bool sio_own = (done & 2u) == 0;
    const uint8_t sio_own_data = (done & 1u) ? static_cast<uint8_t>(cpu_sio_word >> 11) : 0;
    uint8_t summary = 0;
    for (unsigned p = 0; p < kPorts; ++p) {
      Port& x = port[p];
      const uint8_t dir = x.dir_bits, out = x.out_bits;
      uint8_t flags = static_cast<uint8_t>(x.flag_bits | x.event_bits), clear = 0;
      // Register block (0x0400 + 0x20p).
      const PeriphSlot k{ports_blk_word[p]};
      quiet &= !k.write();
      if (k.write()) {
        const uint8_t d = k.data();
        const unsigned a = k.addr() & 0x1Fu;
        switch (a) {
          case 0x00: x.dir_bits = d; break;
          case 0x01: x.dir_bits = dir | d; break;
          case 0x02: x.dir_bits = dir & ~d; break;
          case 0x03: x.dir_bits = dir ^ d; break;
          case 0x04: x.out_bits = d; break;
          case 0x05: x.out_bits = out | d; break;
          case 0x06: x.out_bits = out & ~d; break;
          case 0x07:
          case 0x08: x.out_bits = out ^ d; break;
          case 0x09: clear |= d; break;
          default:
            if (a >= 0x10) ports_pin_control_write(x, p, a & 7u, d);
            break;
        }
      }
      // Fast window through the I/O bus.
      const PeriphSlot b = periph_slot(bus_periph_word, blk::port_fast0 + p);
      quiet &= !b.write();
      if (b.write()) {
        const uint8_t d = b.data();
        switch (b.addr() & 3u) {
          case kDir: x.dir_bits = d; break;
          case kOut: x.out_bits = d; break;
          case kIn: x.out_bits = static_cast<uint8_t>(out ^ d); break;
          default: clear |= d; break;
        }
      }
      // Fast window through the single-cycle path.
      const PeriphSlot s = sio_slot(cpu_sio_slots, blk::port_fast0 + p);
      quiet &= !s.write();
      if (s.write()) {
        switch (s.addr() & 3u) {
          case kDir: x.dir_bits = s.data(); break;
          case kOut: x.out_bits = s.data(); break;
          case kIn:
            if (sio_own) x.out_bits = static_cast<uint8_t>(out ^ (done & 1u ? sio_own_data : s.data()));
            break;
          default:
            if (sio_own) clear |= (done & 1u) ? sio_own_data : s.data();
            break;
        }
      }
      ports_serial_strobes(x, p);
      const uint8_t m = valid_mask(p);
      x.dir_bits &= m;
      x.out_bits &= m;
      x.flag_bits = static_cast<uint8_t>(flags & ~clear & m);
      x.req_bits = static_cast<uint8_t>(x.flag_bits & request_enables(x, p));
      summary |= static_cast<uint8_t>((x.req_bits != 0) << p);
    }
    ports_irq_summary = summary;
    for (unsigned p = 0; p < 5; ++p) {
      const unsigned b = kPortIrqBits[p];
      irq_req_vec = (irq_req_vec & ~(uint64_t{1} << b)) | uint64_t{summary >> p & 1u} << b;
    }
  }
  uint64_t dir_vec = 0, out_vec = 0;
  for (unsigned p = 0; p < kPorts; ++p) {
    dir_vec |= uint64_t{port[p].dir_bits} << pins::kLayout.port_first_bit[p];
    out_vec |= uint64_t{port[p].out_bits} << pins::kLayout.port_first_bit[p];
  }
  ports_dir_vec = dir_vec;
  ports_out_vec = out_vec;
  // Mark the pin logic that reads what changed (here or through a host write since the last edge).
  bool cfg = false, flags = false;
  for (unsigned p = 0; p < kPorts; ++p) {
    const Port& x = port[p];
    const uint64_t seen = ports_regs_seen[p];
    const uint64_t now = uint64_t{x.pin_sense} | uint64_t{x.invert} << 32 | uint64_t{x.dir_bits} << 40 |
                         uint64_t{x.out_bits} << 48 | uint64_t{x.flag_bits} << 56;
    ports_regs_seen[p] = now;
    cfg |= (now ^ seen) << 8 != 0;  // all but the flags
    flags |= (now ^ seen) >> 56 != 0;
  }
  const bool levels = sim_wide_41 != ports_levels_seen;
  ports_levels_seen = sim_wide_41;
  if (cfg) ports_register_tail();
  if (cfg | flags | levels) ports_touch();
  quiet &= !(cfg | flags | levels);
  ports_idle_mark = static_cast<uint8_t>((ports_idle_mark & ~kPortsIdleRegs) | (quiet ? kPortsIdleRegs : 0u));
  // A step that moved anything may have moved a register the block responses read.
  if (!quiet) ports_resp_forget();
}

// The registers' step may be left out: its last run found nothing to do (the marker; the host's
// writes clear it), and this one would find nothing either: no peripheral reset, no access of the
// I/O bus addressing the ports' registers, no single-cycle write in the fast range, no pin event
// that is not already a flag, no strobe of the serial ports, the levels as that run saw them. Then
// every register, flag, request and packed copy would be written with what it holds. Only while the
// activity gates are on; the full evaluation runs the step, which sets the same marker. Every slot
// of the I/O bus word carries the same address, and so does every slot of the single-cycle path.
// The events' walk, where it finds them flagged, sets the ports' events bit, which spares the next
// calls the walk until a clear.
bool Vsim_top::ports_registers_quiet() {
  if (!m_activity.on || !(ports_idle_mark & kPortsIdleRegs) || (rst_status >> 7 & 1u) ||
      (usart_pin_strobe_a | usart_pin_strobe_b) != 0)
    return false;
  if (m_memoKeyDrop != kDropPortsLevels && sim_wide_41 != ports_levels_seen) return false;
  if (periph_slot(bus_periph_word, blk::port_fast0).addr() < kFastEnd) return false;
  const PeriphSlot s = sio_slot(cpu_sio_slots, blk::port_fast0);  // every slot carries the same word
  if (s.we() && s.addr() < kFastEnd) return false;
  // A block's word writes where it carries both its select (bit 8) and the write strobe (bit 9): the
  // six words two a load, each pair's test at bits 8 and 40.
  static_assert(sizeof ports_blk_word == 3 * sizeof(uint64_t), "six block words, two a load");
  uint64_t w[3];
  std::memcpy(w, ports_blk_word, sizeof w);
  const uint64_t blk_writes = (w[0] & w[0] >> 1) | (w[1] & w[1] >> 1) | (w[2] & w[2] >> 1);
  if (blk_writes & (uint64_t{1} << 8 | uint64_t{1} << 40)) return false;
  // The events against the flags, unless the last walk found them flagged and no clear came since
  // (kPortsRestEvents: every writer of either clears it).
  if (m_portsRest & kPortsRestEvents) return true;
  if (!ports_events_flagged() && static_cast<uint8_t>(m_memoKeyDrop) != kPortsEventsBitUnwalkedSeam) return false;
  m_portsRest |= kPortsRestEvents;
  return true;
}

bool Vsim_top::ports_events_flagged() const {
  uint8_t fresh = 0;
  for (unsigned p = 0; p < kPorts; ++p) fresh |= static_cast<uint8_t>(port[p].event_bits & ~port[p].flag_bits);
  return fresh == 0;
}

// Marks every share of the pin logic for recomputation (after a change they cannot see: the
// registers' or the host's).
void Vsim_top::ports_touch() {
  ports_rest_forget();
  ports_cfg_dirty = ports_pin_dirty[0] = ports_pin_dirty[1] = 0x3F;
  ports_drive_dirty = 7;
  ports_clear_dirty = 1;
}

// A pin-control write to port p (x): invert from d7, pull-up from d3 and the sense code from d2..0,
// together. Port E's control registers of its missing pins 4 to 7 write the invert and pull-up bits
// of pins 0 to 3 and no sense code. The port comes by number, not from the element's address, so
// that the step writes the members it names rather than the whole array.
void Vsim_top::ports_pin_control_write(Port& x, unsigned p, unsigned n, uint8_t d) {
  const unsigned w = kPortWidth[p];
  const unsigned bit = n < w ? n : (p == 4 ? n - 4 : 8);
  if (bit >= 8) return;
  x.invert = static_cast<uint8_t>((x.invert & ~(1u << bit)) | (d >> 7 & 1u) << bit);
  x.pullup = static_cast<uint8_t>((x.pullup & ~(1u << bit)) | (d >> 3 & 1u) << bit);
  if (n < w) x.pin_sense = (x.pin_sense & ~(7u << 3 * n)) | uint32_t{d & 7u} << 3 * n;
}

// The combinational tail of the register block, also called by the settle evaluation: per pin the
// sense decodes, the registered invert word, the input-configuration word and (ports B to E) the
// output-enable candidate word (port F: from its tie-off fields); the pin logic learns that these
// words may have changed.
void Vsim_top::ports_register_tail() {
  ports_touch();
  portf_oe_candidates();
  for (unsigned k = 0; k < pins::kPins; ++k) {
    const pins::Pin& q = pins::kLayout.pin[k];
    const Port& x = port[q.port];
    const unsigned code = x.pin_sense >> 3 * q.pin & 7u;
    port_pin_sense_low[k] = code == 5;
    port_pin_sense_chg[k] = q.async_slot == pins::kNoAsync && code == 1;
    if (q.async_slot != pins::kNoAsync) {
      port_pin_sense_nrise[q.async_slot] = code != 2;
      port_pin_sense_nfall[q.async_slot] = code != 3;
      port_pin_sense_nchg[q.async_slot] = code != 1;
    }
    port_pin_invert_q[k] = static_cast<uint8_t>((x.invert >> q.pin & 1u) << pins::invert_q_bit(q.port, q.pin));
    const pins::InCfg c = pins::kInCfg[q.port][q.pin];
    port_pin_in_cfg[k] = static_cast<uint8_t>(c.ones | uint32_t{code != 4} << c.enable_bit);
    if (q.port >= 1 && q.port <= 4)
      port[q.port].oe_cand[q.pin] = static_cast<uint8_t>(
          pins::kOeConst[q.port][q.pin] | (x.dir_bits >> q.pin & 1u) << pins::kOeWidths.w[q.port][q.pin]);
  }
}

// Read responses of the single-cycle path (value in bits 8:1, no wait). Every slot carries the
// access word's address unchanged, so the responses are formed from that address before the slots
// are: the slots' write data of a bit set or clear depends on the response.
// The pass calls this for a single-cycle access in the fast range (the test stands inline in
// ports_fast_sio_responses).
void Vsim_top::ports_fast_sio_take() {
  const unsigned a = cpu_sio_word >> 19 & 3u;
  uint64_t vec = 0;
  for (unsigned p = 0; p < kPorts; ++p) {
    const uint16_t resp = static_cast<uint16_t>(port_fast_value(p, a) << 1);
    if (p != 3) port[p].fast_sio_resp = resp;
    vec |= uint64_t{resp} << (kRespBits * p);
  }
  cpu_sio_resp_ports = vec;
  gp_rdata2 = static_cast<uint16_t>(*gp_reg_at(a) << 1);
}

// Read responses of the I/O bus's fast-window and general-purpose slots, by each slot's address.
void Vsim_top::ports_fast_bus_responses() {
  // Taken only by an access in the fast range: otherwise they keep their last values.
  if (periph_slot(bus_periph_word, blk::port_fast0).addr() >= kFastEnd) return;
  uint64_t vec = 0;
  for (unsigned p = 0; p < kPorts; ++p) {
    const uint16_t resp =
        static_cast<uint16_t>(port_fast_value(p, periph_slot(bus_periph_word, blk::port_fast0 + p).addr()) << 1);
    if (p != 3) port[p].fast_resp = resp;
    vec |= uint64_t{resp} << (kRespBits * p);
  }
  port_fast_resp_vec = vec;
  gp_rdata1 = static_cast<uint16_t>(*gp_reg_at(periph_slot(bus_periph_word, blk::gpio_regs).addr()) << 1);
}

// The per-port copies of the register blocks' bus word (slot 20): each the slot's word, with the
// select only in the copy of the port that address bits 7..5 name (6 and 7 name none).
void Vsim_top::ports_block_words() {
  const uint32_t w = static_cast<uint32_t>(chip::get_field(bus_periph_word, kSlotBits * blk::ports, kSlotBits));
  const unsigned target = w >> 24 & 7u;
  // Every copy takes the word without its select, then the named port's copy takes it whole.
  const uint32_t unselected = w & ~(1u << 8);
  for (unsigned p = 0; p < kPorts; ++p) ports_blk_word[p] = unselected;
  if (target < kPorts) ports_blk_word[target] = w;
}

// A register block's read value by its offset (0x00-0x1F).
uint8_t Vsim_top::port_block_value(unsigned p, unsigned a) const {
  const Port& x = port[p];
  const unsigned w = kPortWidth[p];
  if (a <= 0x07) return a < 4 ? x.dir_bits : x.out_bits;
  switch (a) {
    case 0x08: return x.sync_bits;
    case 0x09: return x.flag_bits;
    case 0x0A: return x.port_ctrl & 1u;
    default: break;
  }
  if (a < 0x10 || a - 0x10 >= w) return 0;
  const unsigned n = a - 0x10;
  return static_cast<uint8_t>((x.invert >> n & 1u) << 7 | (x.pullup >> n & 1u) << 3 | (x.pin_sense >> 3 * n & 7u));
}

// Read responses of the six register blocks, each from its copy's address whatever the select; the
// response of slot 20 is the one of the port the address names (0 for addresses 0x04C0-0x04FF).
// Port F's response at 0x04AA is 0 on the bus although the register holds its bit. The address they
// took is kept with their mark (ports_resp_addr; the pass leaves them out while it stands and the
// address holds); at the input registers' offset they read the synchronised levels, which move with
// no register step, and leave the mark clear.
void Vsim_top::ports_block_responses() {
  const uint32_t addr = ports_blk_word[0] & kPortsRespAddrBits;
  // Taken only by an access addressing the blocks: otherwise they keep their last values.
  if (!slot_addressed(PeriphSlot{ports_blk_word[0]}, blk::ports)) {
    ports_resp_addr = addr | kPortsRespHeld;
    return;
  }
  ports_resp_addr = (addr >> 19 & 0x1Fu) == 0x08 ? addr : addr | kPortsRespHeld;
  uint64_t vec = 0;
  for (unsigned p = 0; p < kPorts; ++p) {
    const unsigned a = ports_blk_word[p] >> 19 & 0x1Fu;
    const uint8_t v = (p == 5 && a == 0x0A) ? 0 : port_block_value(p, a);
    const uint16_t resp = static_cast<uint16_t>(v << 1);
    port[p].reg_resp = resp;
    vec |= uint64_t{resp} << (kRespBits * p);
  }
  port_reg_resp_vec = vec;
  const unsigned target = ports_blk_word[0] >> 24 & 7u;
  port_reg_resp = target < kPorts ? port[target].reg_resp : 0;
}

}  // namespace kelto_a
