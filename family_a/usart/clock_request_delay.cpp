// Serial ports: the two-cycle delayed copy of each port's clock request on the main clock, kept
// while the receiver is enabled in a mode whose bit 0 is clear.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

void Vsim_top::usart_clock_request_delays() {
  struct Port {
    uint8_t &q, &d;
    uint8_t req, rx_en, mode;
  };
  Port ports[4] = {
      {usart0_clk_req_q, usart0_clk_req_d, usart0_clk_req, usart0_rx_en, usart0_comm_mode},
      {usart1_clk_req_q, usart1_clk_req_d, usart1_clk_req, usart1_rx_en, usart1_comm_mode},
      {usart2_clk_req_q, usart2_clk_req_d, usart2_clk_req, usart2_rx_en, usart2_comm_mode},
      {usart3_clk_req_q, usart3_clk_req_d, usart3_clk_req, usart3_rx_en, usart3_comm_mode},
  };
  const bool rst7 = (rst_status >> 7) & 1u;
  for (Port& p : ports) {
    const bool keep = !rst7 && (p.rx_en & 1u) && !(p.mode & 1u);
    const uint8_t q = p.q;
    p.q = keep ? p.req & 1u : 0;
    p.d = keep ? q & 1u : 0;
  }
}

}  // namespace kelto_a
