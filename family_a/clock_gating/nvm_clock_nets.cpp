// Clock and reset nets of the NVM controller's page buffer and command machine: the memory-port
// clock pulses in every command-machine clock cycle in which the controller asks for the memory
// port; the timer's clock follows the controller's timer request, itself a gated command clock; the
// debug port's reset hold stops them.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
}  // namespace

// The request is recomputed while the command clock is high (the bus side settles after the clock's
// edge), so it passes through the gate cell: its latch takes the request only while the clock is
// low, and a request that rises mid-cycle waits for the next cycle instead of cutting a pulse.
void Vsim_top::nvm_pagebuf_memory_clock() {
  const bool enable = nvmctrl_pb_wr_req && !bit(rst_status, 7);
  const uint8_t gated = gate_clock(clk_nvm[net::clk_nvm_cmd], clk_nvm_mem_en, enable, 0);
  clk_nvm_pagebuf[net::clk_nvm_pagebuf_a] = gated & (sys_reset_hold ^ 1u) & 1u;
}

void Vsim_top::nvm_pagebuf_write_clock() {
  clk_nvm_pagebuf[net::clk_nvm_pagebuf_wr] =
      sys_reset_hold ? 0 : nvmctrl_pagebuf_wr_req & (bit(rst_status, 7) ^ 1u) & 1u;
}

// The command domain's reset-release synchroniser is held with the reset of oscillator 1's domain
// (status bit 2): the controller reads busy and asks for oscillator 1 while it starts, the
// oscillator's edges release that domain, and the controller then reads idle, so the oscillator
// stops. Nothing sets the two page-buffer flags, so a reset taken from them would hold the domain,
// and the oscillator, for good.
void Vsim_top::nvm_command_reset_net() {
  clk_nvm[net::rst_nvm_cmd] = sys_reset_hold ? 0 : (rst_status >> 2) & 1u;
}

void Vsim_top::nvm_pagebuf_reset_and_select() {
  const uint8_t run = (sys_reset_hold ^ 1u) & 1u, rst7 = bit(rst_status, 7);
  clk_nvm_pagebuf[net::clk_nvm_pagebuf_c] =
      run & (nvmctrl_reg_f_b4 ? nvmctrl_reg_f_b1 & 1u : rst7);
  nvmctrl_pb_sel = run & (rst7 ^ 1u) & (nvmctrl_reg_f_b4 ? nvmctrl_reg_e_b5 : nvmctrl_pb_req) & 1u;
}

}  // namespace kelto_a
