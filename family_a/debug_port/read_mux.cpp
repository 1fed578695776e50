// Debug port: the register read multiplexer that forms the byte a register-read instruction
// returns, from the interface's status bits and the NVM controller's check-protected register.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
// Value of the NVM controller's check-protected register that reads as "unchanged".
constexpr uint8_t kNvmRegAKey = 0xA;
constexpr unsigned kRegFieldLsb = 20;
}  // namespace

void Vsim_top::dbg_port_read_mux() {
  auto b = [](uint8_t v, unsigned pos) { return static_cast<uint8_t>((v & 1u) << pos); };
  uint8_t v = 0;
  switch ((dbg_port_cmd_word >> kRegFieldLsb) & 0xFu) {
    case 4: v = b(dbg_port_r4_b7 ^ 1u, 7) | b(dbg_port_r4_b1, 1) | b(dbg_port_r4_b0, 0); break;
    case 5:
      v = b(dbg_port_r5_b4 & (dbg_port_r5_b4_mask ^ 1u), 4) | b(dbg_port_r5_b0 & (dbg_port_r4_b1 ^ 1u), 0);
      break;
    case 7: v = dbg_port_r7_val & 0x3Eu; break;
    case 8: v = b(dbg_port_r8_b0, 0); break;
    case 9:  // register 9: its four high bits and its two low bits
      v = static_cast<uint8_t>((dbg_reg9_hi & 0xFu) << 4 | (dbg_port_r9_lo & 3u));
      break;
    case 10: v = b(dbg_port_r10_b1, 1) | b(dbg_port_r10_b0, 0); break;
    case 11:
      v = b(dbg_port_r11_b6 | dbg_port_r11_b1, 7) | b(dbg_port_r11_b6, 6) | b(dbg_port_r11_b5, 5) |
          b(dbg_port_r11_b4, 4) | b(dbg_port_r11_b3, 3) | b(dbg_port_r11_b2, 2) | b(dbg_port_r11_b1, 1) |
          b((nvmctrl_reg_a & 0xFu) != kNvmRegAKey, 0);
      break;
    case 12: v = dbg_port_r12_val & 7u; break;
    case 13: v = static_cast<uint8_t>(~dbg_port_r13_val); break;
    case 14: v = dbg_port_const3 & 7u; break;
    default: break;  // 0-3, 6, 15
  }
  dbg_port_rdata = v;
}

}  // namespace kelto_a
