// Sleep controller, combinational side: the sleep requests of a sleep instruction, the state
// machine's next state and the CPU wait (lookup table 7), the wake-sequence release, the decode of
// the next state into sleep level and mode, and the latch that keeps a wake event while asleep. The
// state register and the sleep words are registers of the evaluation pass.
#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

constexpr const auto& kNextState =
    __Vtable7_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state;
constexpr const auto& kCpuWait = __Vtable7_sim_top__DOT__ISYNT__DOT__slpbus_cpuwait;

// Brown-out active mode in which the wake sequence waits for the brown-out monitor.
constexpr uint8_t kBodModeWaitsForMonitor = 3;
// States of the sleep state machine that decode into a sleep level and mode.
constexpr uint8_t kStateSleep0 = 2, kStateSleep1 = 3, kStateSleep2 = 4;

}  // namespace

// A sleep instruction with sleep enabled requests the selected mode; mode 3 is not a sleep mode.
void Vsim_top::sleepctrl_requests() {
  const bool go = (sleepctrl_enable & 1u) && bit(cpu_special_strobe, 1);
  const uint8_t mode = sleepctrl_mode & 3u;
  sleepctrl_req_mode0 = go && mode == 0;
  sleepctrl_req_mode1 = go && mode == 1;
  sleepctrl_req_mode2 = go && mode == 2;
}

void Vsim_top::sleepctrl_next_state() {
  sleepctrl_ready = ((bod_active_mode & 3u) != kBodModeWaitsForMonitor) | (bod_reg3_b1 & 1u);
  const unsigned index = (sleepctrl_fsm_state & 7u) | (sleepctrl_ready & 1u) << 3 |
                         (sleepctrl_req_sync & 1u) << 4 | (sleepctrl_req_mode0 & 1u) << 5 |
                         (sleepctrl_req_mode2 & 1u) << 6 | (sleepctrl_req_mode1 & 1u) << 7;
  i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state = kNextState[index] & 7u;
  slpbus_cpuwait = kCpuWait[index] & 1u;
}

// Level (thermometer) and one-hot mode of the next state.
void Vsim_top::sleepctrl_level_decode() {
  switch (i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state & 7u) {
    case kStateSleep0: sleepctrl_level_next = 1; sleepctrl_mode_next = 1; break;
    case kStateSleep1: sleepctrl_level_next = 3; sleepctrl_mode_next = 2; break;
    case kStateSleep2: sleepctrl_level_next = 7; sleepctrl_mode_next = 4; break;
    default: sleepctrl_level_next = 0; sleepctrl_mode_next = 0; break;
  }
}

// A wake event while asleep is kept until the controller has left sleep, so a short event is not
// lost while the controller's clock is stopped.
void Vsim_top::sleepctrl_wake_latch() {
  if (sleepctrl_wake & 1u)
    sleepctrl_wake_hold = 1;
  else if (!bit(sleepctrl_out_a, 0))
    sleepctrl_wake_hold = 0;
}

// Wake request synchroniser: a wake event, or one the hold latch kept while the controller's clock
// was stopped, reaches the state machine two main-clock edges later.
void Vsim_top::sleepctrl_wake_sync() {
  if (rst_sys) {
    sleepctrl_req_meta = sleepctrl_req_sync = 0;
    return;
  }
  sleepctrl_req_sync = sleepctrl_req_meta;
  sleepctrl_req_meta = (sleepctrl_wake | sleepctrl_wake_hold) & 1u;
}

}  // namespace kelto_a
