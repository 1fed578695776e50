// The port registers reached through the fast windows at I/O 0x0000-0x0017 (direction, output and
// interrupt flags of ports A to F) and the four general-purpose registers at 0x001C-0x001F: their
// writes on the main clock through the I/O bus and through the CPU's single-cycle path, the packed
// direction and output copies, and the read responses of both paths.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/ports/pin_layout.h"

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

PeriphSlot sio_slot(const uint32_t* slots, unsigned k) {
  return PeriphSlot{static_cast<uint32_t>(chip::get_field(slots, kSlotBits * k, kSlotBits))};
}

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

// Rising main clock. Every write takes the register value from before the edge; a write through
// the single-cycle path replaces one through the I/O bus to the same register. Through the I/O bus
// the input address toggles output bits and the flags address clears the flags written with 1;
// through the single-cycle path those two addresses store nothing. The common peripheral reset
// clears the registers and no write is taken.
void Vsim_top::ports_fast_registers() {
  if (rst_status >> 7 & 1u) {
    for (Port& x : port) x.dir_bits = x.out_bits = x.flag_bits = 0;
    for (unsigned k = 0; k < kGpRegs; ++k) *gp_reg_at(k) = 0;
  } else {
    const PeriphSlot gb = periph_slot(bus_periph_word, blk::gpio_regs), gs = sio_slot(cpu_sio_slots, blk::gpio_regs);
    if (gb.write()) *gp_reg_at(gb.addr()) = gb.data();
    if (gs.write()) *gp_reg_at(gs.addr()) = gs.data();
    for (unsigned p = 0; p < kPorts; ++p) {
      Port& x = port[p];
      const uint8_t out = x.out_bits, flags = x.flag_bits;
      const PeriphSlot b = periph_slot(bus_periph_word, blk::port_fast0 + p);
      if (b.write()) {
        const uint8_t d = b.data();
        switch (b.addr() & 3u) {
          case kDir: x.dir_bits = d; break;
          case kOut: x.out_bits = d; break;
          case kIn: x.out_bits = static_cast<uint8_t>(out ^ d); break;
          default: x.flag_bits = static_cast<uint8_t>(flags & ~d); break;
        }
      }
      const PeriphSlot s = sio_slot(cpu_sio_slots, blk::port_fast0 + p);
      if (s.write()) {
        if ((s.addr() & 3u) == kDir) x.dir_bits = s.data();
        if ((s.addr() & 3u) == kOut) x.out_bits = s.data();
      }
      x.dir_bits &= valid_mask(p);
      x.out_bits &= valid_mask(p);
      x.flag_bits &= valid_mask(p);
    }
  }
  uint64_t dir_vec = 0, out_vec = 0;
  for (unsigned p = 0; p < kPorts; ++p) {
    dir_vec |= uint64_t{port[p].dir_bits} << pins::kLayout.port_first_bit[p];
    out_vec |= uint64_t{port[p].out_bits} << pins::kLayout.port_first_bit[p];
  }
  ports_dir_vec = dir_vec;
  ports_out_vec = out_vec;
}

// Read responses of the single-cycle path (value in bits 8:1, no wait). Every slot carries the
// access word's address unchanged, so the responses are formed from that address before the slots
// are: the slots' write data of a bit set or clear depends on the response.
void Vsim_top::ports_fast_sio_responses() {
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

}  // namespace kelto_a
