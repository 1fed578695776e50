// Main-clock bookkeeping for the host and the debug-access port: the cycle and lifetime counters,
// the main-clock copies of the program counter, the instruction-pending flag and the pending bus
// write, the sampled port pins, the debug-port clock enable and the SRAM bank selects.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

void Vsim_top::cpu_main_clock_counters() {
  if (rst_status >> 5 & 1u) {
    cycle_counter = 0;
  } else {
    ++cycle_counter;
    ++lifetime_counter;
  }
  sim_pc = cpu_pc;
  sim_instr_pending = cpu_hold;
  sim_bus_wr_valid = bus_io_write >> 8 & 1u;
  sim_wide_41 = uint64_t{port[0].in_bits} | uint64_t{port[1].in_bits} << 8 | uint64_t{port[2].in_bits} << 14 |
                uint64_t{port[3].in_bits} << 22 | uint64_t{port[4].in_bits} << 30 |
                uint64_t{port[5].in_bits} << 34;
  dbg_clk_en = !dbg_ocd_cfg_n_q2 || isynt_req_type2_ok || dbg_act_b || ocd_enabled ||
               (crc_status & 1u) || dbg_act_c || (ocd_run_state & 7u) == 4;
  sram_bank[0].sel_q = sram_bank_en >> 3 & 1u;
  if constexpr (kConfig.sram_banks > 1) sram_bank[1].sel_q = sram_bank_en >> 2 & 1u;
  if constexpr (kConfig.sram_banks > 2) sram_bank[2].sel_q = sram_bank_en >> 1 & 1u;
  sram_rd_sel_q = (rst_status >> 7 & 1u) ? 0 : sram_bank_sel;
}

}  // namespace kelto_a
