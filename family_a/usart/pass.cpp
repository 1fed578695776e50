// Serial ports: start-of-frame detectors clocked by the receive line, wake synchronisers into the
// port's main clock domain, pin-request flops, and the clear nets that the pass computes for them.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Each port owns five nets of clk_usart: frame-format clock, main clock, start-of-frame clock,
// start-of-frame clear, wake reset.
constexpr unsigned kUsartNets = 5;
constexpr unsigned kMainClk = 1, kSofClk = 2, kSofClr = 3, kWakeRst = 4;
static_assert(net::usart1_main_clk == kUsartNets + kMainClk && net::usart3_wake_rst == 3 * kUsartNets + kWakeRst,
              "serial-port nets out of place");

// Bits of rst_status and sleepctrl_out_b that the clear nets read.
constexpr unsigned kRstHoldClearBit = 7, kRstClearBit = 8, kSleepStateBit = 2;

}  // namespace

template <unsigned K>
void Vsim_top::usart_pass_flops() {
  Usart& u = usart[K];
  constexpr unsigned first = net_base::clk_usart + K * kUsartNets;
  const uint8_t sof_clr = clk_usart[K * kUsartNets + kSofClr];
  const uint8_t wake_rst = clk_usart[K * kUsartNets + kWakeRst];
  const uint8_t main_edge = rise<first + kMainClk>();

  // Start-of-frame detector: a start edge sets it, the clear net holds it at 0.
  if (rise<first + kSofClk>() | rise<first + kSofClr>()) u.sof_seen = sof_clr ^ 1u;

  // Wake synchroniser: shifts 1 in on the main clock, held at 0 by the wake reset.
  if (main_edge | rise<first + kWakeRst>()) {
    if (VL_LIKELY(m_memoKeyDrop != kDropUsartTermsClear)) usart_terms_mark = 0;
    const uint8_t s1 = u.wake_sync1;
    u.wake_sync2 = wake_rst ? 0 : s1;
    u.wake_sync1 = wake_rst ? 0 : 1;
  }

  // Infrared-mode and infrared-input flops sampled by the main clock, cleared by clk_twi_sys.
  if (main_edge | rise<net_base::clk_twi_sys>()) {
    const uint8_t keep = clk_twi_sys ^ 1u;
    u.pin_req_a_sync = u.ir_active & keep;
    u.pin_req_b_sync = u.ir_in & keep;
  }
}

template <unsigned K>
void Vsim_top::usart_clear_nets() {
  const Usart& u = usart[K];
  const uint8_t rst_clear = (rst_status >> kRstClearBit) & 1u;
  uint8_t sof_clr, wake_rst;
  if (sys_reset_hold) {
    sof_clr = (rst_status >> kRstHoldClearBit) & 1u;
    wake_rst = 0;
  } else {
    const uint8_t rx1 = u.rx_sync1;
    const uint8_t rx_fell = u.rx_sync2 & (rx1 ^ 1u);
    sof_clr = static_cast<uint8_t>((u.start_detect_en ^ 1u) | rx1 |
                                   ((sleepctrl_out_b >> kSleepStateBit) & 1u) | rst_clear);
    wake_rst = static_cast<uint8_t>((u.sof_seen & (rx_fell ^ 1u)) | rst_clear);
  }
  clk_usart[K * kUsartNets + kSofClr] = sof_clr;
  clk_usart[K * kUsartNets + kWakeRst] = wake_rst;
}

template void Vsim_top::usart_pass_flops<0>();
template void Vsim_top::usart_pass_flops<1>();
template void Vsim_top::usart_pass_flops<2>();
template void Vsim_top::usart_pass_flops<3>();
template void Vsim_top::usart_clear_nets<0>();
template void Vsim_top::usart_clear_nets<1>();
template void Vsim_top::usart_clear_nets<2>();
template void Vsim_top::usart_clear_nets<3>();

// The pass handles the ports in the order 3, 2, 1, 0, each just before its main logic: the
// receive-start clock, then the flops it and the main clock drive.
void Vsim_top::pass_usart_1() {
  usart_rxd_fall_net(3);
  usart_pass_flops<3>();
}
void Vsim_top::pass_usart_2() {
  usart_rxd_fall_net(2);
  usart_pass_flops<2>();
}
void Vsim_top::pass_usart_3() {
  usart_rxd_fall_net(1);
  usart_pass_flops<1>();
}
void Vsim_top::pass_usart_4() {
  usart_rxd_fall_net(0);
  usart_pass_flops<0>();
}

// Last row of the pass: the clear nets, sampled at the end of the pass, act in the next one.
void Vsim_top::pass_usart_5() {
  usart_clear_nets<3>();
  usart_clear_nets<2>();
  usart_clear_nets<1>();
  usart_clear_nets<0>();
}

}  // namespace kelto_a
