// Reset sources, start-up delay, power sequencer, sleep and MCU control.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

// Carries the state shared by the reset controller, the wake-up logic and the CPU-clock system
// registers. The system registers' next values are formed by system_regs_next from the values
// before the clock edge and stored together by system_regs_commit, so no register sees another's
// new value too early. A CPU write to the reset flags travels through reset_flag_clr into
// reset_control, which derives the separate flag clears from it.
struct SystemSignals {
  chip::store_t<1> ext_reset_disable;
  chip::store_t<1> ext_reset_req;
  chip::store_t<1> init_toggle;
  chip::store_t<1> mcu_ctrl_b0;
  chip::store_t<1> mcu_ctrl_b1;
  chip::store_t<1> mcu_ctrl_b4;
  chip::store_t<1> mcu_ctrl_b5;
  chip::store_t<1> mcu_ctrl_b6;
  // Steps modulo 4 while bit 5 or bit 6 is set; at 3 both bits drop unless a CPU write sets them
  // on that edge.
  chip::store_t<2> mcu_ctrl_cnt_a;
  chip::store_t<2> mcu_ctrl_cnt_b;
  chip::store_t<1> misc_bit_4f;
  chip::store_t<8> misc_io_reg_f0;
  chip::store_t<8> misc_io_reg_f1;
  chip::store_t<8> misc_io_reg_f2;
  chip::store_t<8> misc_io_reg_f3;
  chip::store_t<8> misc_io_reg_f4;
  chip::store_t<8> misc_io_reg_f5;
  chip::store_t<8> misc_io_reg_f6;
  chip::store_t<8> misc_io_reg_f7;
  chip::store_t<8> misc_io_reg_f8;
  chip::store_t<3> misc_reg_76;
  chip::store_t<6> misc_reg_77;
  chip::store_t<5> power_state_step;
  chip::store_t<1> power_wake_done;
  chip::store_t<1> reset_delay_en;
  chip::store_t<1> reset_ext_or_por;
  chip::store_t<1> reset_flag4_clr;
  chip::store_t<1> reset_flag_b0;
  chip::store_t<1> reset_flag_b4;
  // Holds the inverted write data: writing 0x1D gives 0x02, which raises reset_flag_clr1 outside
  // reset.
  chip::store_t<5> reset_flag_clr;
  chip::store_t<1> reset_flag_clr1;
  chip::store_t<1> reset_flag_clr2;
  chip::store_t<1> reset_flag_clr3;
  chip::store_t<1> reset_flag_clr4;
  chip::store_t<5> reset_flag_vec;
  chip::store_t<1> reset_prog_clr;
  chip::store_t<1> reset_release;
  chip::store_t<1> rst_ctrl_flag;
  chip::store_t<3> rst_req;
  chip::store_t<1> seq_deep_sleep;
  chip::store_t<1> seq_pc_step;
  chip::store_t<1> seq_reached14;
  chip::store_t<1> seq_sleep;
  chip::store_t<1> seq_sleep_18_20;
  chip::store_t<1> sleep_bod_gate;
  chip::store_t<1> sleep_idle_wake;
  // Must equal sleep_mode_sm << 1 | sleep_mode_se (mode 2 enabled gives 5), or system_regs_quiet
  // never reports the registers at rest.
  chip::store_t<4> sleep_mode_copy;
  chip::store_t<1> sleep_mode_se;
  chip::store_t<3> sleep_mode_sm;
  chip::store_t<1> sleep_release;
  chip::store_t<1> sleep_req16;
  chip::store_t<1> sleep_req17;
  chip::store_t<1> sleep_req18;
  chip::store_t<1> sleep_req19;
  chip::store_t<1> sleep_req20;
  chip::store_t<1> sleep_req21;
  chip::store_t<1> sleep_req_any;
  chip::store_t<1> sleep_tim2_sync_run;
  chip::store_t<1> start_done_d;
  chip::store_t<1> start_tap;
  chip::store_t<5> startup_time_code;
  chip::store_t<1> sys_reset_n;
  chip::store_t<1> wake_hold_n;
  chip::store_t<1> wake_irq_any;
  chip::store_t<1> wake_req;
  chip::store_t<1> wake_req_light;
};

}  // namespace kelto_b
