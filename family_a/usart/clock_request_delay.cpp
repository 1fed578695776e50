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
      {usart[0].clk_req_q, usart[0].clk_req_d, usart[0].clk_req, usart[0].rx_en, usart[0].comm_mode},
      {usart[1].clk_req_q, usart[1].clk_req_d, usart[1].clk_req, usart[1].rx_en, usart[1].comm_mode},
      {usart[2].clk_req_q, usart[2].clk_req_d, usart[2].clk_req, usart[2].rx_en, usart[2].comm_mode},
      {usart[3].clk_req_q, usart[3].clk_req_d, usart[3].clk_req, usart[3].rx_en, usart[3].comm_mode},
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
