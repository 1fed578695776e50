// Rising I/O clock: the pin samples of the ports that the CPU reads and the change detection
// compares with, the general-purpose registers of the I/O space and the one-bit register at data
// 0x4F that the pin logic also reads. The write strobes fire in reset with data 0.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr uint8_t kMiscBitBusAddr = 0x2F;  // data 0x4F
}  // namespace

// The second stage of the pin synchroniser: each port's sample takes its pin latch (port E, which
// has no latch, its pin inputs).
void Vsim_top::port_input_sync() {
  if constexpr (kConfig.has_port_a) port[kPortA].pin_prev = port[kPortA].pin_latch;
  port[kPortB].pin_prev = port[kPortB].pin_latch;
  port[kPortC].pin_prev = static_cast<uint8_t>(port[kPortC].pin_latch & ((1u << kConfig.port_c_bits) - 1u));
  port[kPortD].pin_prev = port[kPortD].pin_latch;
  port[kPortE].pin_prev = port_e_pin_in;
}

void Vsim_top::gpio_regs() {
  const uint8_t w = io_wr_data;
  if (io_wsel_3e) gpio_reg0 = w;
  if (io_wsel_4a) gpio_reg1 = w;
  if (io_wsel_4b) gpio_reg2 = w;
  bool restricted = false;  // kelto_b1's restricted module set drops the core's writes of the bit
  if constexpr (kConfig.has_nv_config) restricted = ((fuse_opt_b >> kNvConfigRestrict) & 1u) != 0;
  if (watch_io_k1 && (sys_reset || (io_addr == kMiscBitBusAddr && !restricted))) {
    if (misc_bit_4f != (w & 1u)) advance(kMarkPads);  // port E's pads read the bit
    misc_bit_4f = w & 1u;
  }
}

}  // namespace kelto_b
