// General-purpose registers of the I/O space and the one-bit register at data 0x4F that the pin
// logic also reads, on the rising I/O clock. Their write strobes fire in reset with data 0.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr uint8_t kMiscBitBusAddr = 0x2F;  // data 0x4F
}  // namespace

void Vsim_top::gpio_regs() {
  const uint8_t w = io_wr_data;
  if (io_wsel_3e) gpio_reg0 = w;
  if (io_wsel_4a) gpio_reg1 = w;
  if (io_wsel_4b) gpio_reg2 = w;
  if (watch_io_k1 && (sys_reset || io_addr == kMiscBitBusAddr)) misc_bit_4f = w & 1u;
}

}  // namespace kelto_b
