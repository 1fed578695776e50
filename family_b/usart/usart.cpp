// Serial ports: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::usart1_wake_flag() {}
void Vsim_top::usart0_wake_flag() {}
void Vsim_top::usart1_pin_dir() {}
void Vsim_top::usart1_start_stage() {}
void Vsim_top::usart1_start_enable() {}
void Vsim_top::usart1_ctrl_b_tx_stage() {}
void Vsim_top::usart0_pin_dir() {}
void Vsim_top::usart0_start_stage() {}
void Vsim_top::usart0_start_enable() {}
void Vsim_top::usart0_ctrl_b_tx_stage() {}
void Vsim_top::usart1_start_sync() {}
void Vsim_top::usart1_start_result() {}
void Vsim_top::usart1_clk_out_decode() {}
void Vsim_top::usart1_wake_request() {}
void Vsim_top::usart0_start_sync() {}
void Vsim_top::usart0_start_result() {}
void Vsim_top::usart0_clk_out_decode() {}
void Vsim_top::usart0_wake_request() {}
void Vsim_top::usart1_rx_request() {}
void Vsim_top::usart1_wake_enable() {}
void Vsim_top::usart0_rx_request() {}
void Vsim_top::usart0_wake_enable() {}
void Vsim_top::usart_busy_gate() {}
void Vsim_top::usart_request_or() {}
void Vsim_top::usart0_event_flag() {}
void Vsim_top::usart1_event_flag() {}
void Vsim_top::usart0_flag_reset_update() {}
void Vsim_top::usart1_flag_reset_update() {}

}  // namespace kelto_b
