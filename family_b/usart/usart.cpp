// Serial ports: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::usart_wake_flag(Usart&) {}
void Vsim_top::usart_pin_dir(Usart&) {}
void Vsim_top::usart_start_stage(Usart&) {}
void Vsim_top::usart_start_enable(Usart&) {}
void Vsim_top::usart_ctrl_b_tx_stage(Usart&) {}
void Vsim_top::usart_start_sync(Usart&) {}
void Vsim_top::usart_start_result(Usart&) {}
void Vsim_top::usart_clk_out_decode(Usart&) {}
void Vsim_top::usart_wake_request(Usart&) {}
void Vsim_top::usart_rx_request(Usart&) {}
void Vsim_top::usart_wake_enable(Usart&) {}
void Vsim_top::usart_busy_gate() {}
void Vsim_top::usart_request_or() {}
void Vsim_top::usart_event_flag(Usart&) {}
void Vsim_top::usart_flag_reset_update(Usart&) {}

}  // namespace kelto_b
