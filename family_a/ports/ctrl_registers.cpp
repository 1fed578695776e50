// Port control registers of the six ports, on the main clock with asynchronous system reset.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
}  // namespace

// Port control registers (offset 0x0A of each port's block): one bit each.
void Vsim_top::ports_ctrl_registers() {
  uint8_t* const ctrl[6] = {&port[0].port_ctrl, &port[1].port_ctrl, &port[2].port_ctrl,
                            &port[3].port_ctrl, &port[4].port_ctrl, &port[5].port_ctrl};
  constexpr uint16_t kFirstCtrl = 0x040A, kPortStride = 0x20;
  const PeriphSlot s = periph_slot(bus_periph_word, blk::ports);
  // With no reset and no write every register keeps its value.
  if (!rst_sys && !s.write()) return;
  uint8_t moved = 0;
  for (unsigned p = 0; p < 6; ++p) {
    const uint8_t before = *ctrl[p];
    if (rst_sys)
      *ctrl[p] = 0;
    else if (s.write_to(static_cast<uint16_t>(kFirstCtrl + kPortStride * p)))
      *ctrl[p] = bit(s.data(), 0);
    moved |= static_cast<uint8_t>(*ctrl[p] ^ before);
  }
  // The block responses read these registers.
  if (moved) ports_resp_forget();
}

}  // namespace kelto_a
