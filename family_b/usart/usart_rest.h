// Whether a serial port's clocked block, run now, would change nothing. The block takes its idle
// branch on `usart_idle`; the schedule tests `usart_at_rest` at the call site, so that a port that is
// off and whose line stands costs an inline test per edge instead of a call.
#pragma once

#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/usart/usart_bus.h"

namespace kelto_b::usarts {

constexpr uint8_t kTxVector[3] = {irq_sources::vector_of(kTxSource[0]), irq_sources::vector_of(kTxSource[1]),
                                  irq_sources::vector_of(kTxSource[2])};
constexpr uint8_t kStartVector[3] = {irq_sources::vector_of(kStartSource[0]),
                                     irq_sources::vector_of(kStartSource[1]),
                                     irq_sources::vector_of(kStartSource[2])};

constexpr unsigned majority(unsigned a, unsigned b, unsigned c) { return ((a & b) | (a & c) | (b & c)) & 1u; }

// Idle: no bus access of this port, nothing enabled, running or waiting; only the line samplers
// and delay chains move. The port's own terms are ORed, not chained: all of them are tested on
// every edge of a port that is off.
inline bool usart_idle(const Vsim_top& m, const Usart& u, unsigned k) {
  const unsigned base = kBase[k], a = m.io_addr;
  const bool rst = m.sys_reset;
  const bool addr_write = m.watch_io_k1 && !rst && a >= base && a <= base + kLastRegister;
  const bool data_rd = m.watch_io_k2 && a == base + kLastRegister;
  const unsigned busy = (u.ctrl_b & (1u << kRxEn | 1u << kTxEn)) | (u.ctrl_c & 0x40u) | u.tx_busy | u.rx_en_prev |
                        u.tx_data_full | u.tx_buf_full | u.rx_pending | u.baud_reload | m.usart_resync |
                        u.resync_q[0] | u.resync_q[1] | u.resync_q[2] | u.resync_q[3] | u.resync_window |
                        u.sd_wake | u.wake_en;
  return !rst && !addr_write && !data_rd && busy == 0 &&
         !(m.irq_ack && (m.irq_ack_vector == kTxVector[k] || m.irq_ack_vector == kStartVector[k]));
}

// The line samplers' and delay chains' values after an idle edge.
inline uint8_t usart_idle_clkpin_hist(const Usart& u) {
  return static_cast<uint8_t>(((u.clkpin_hist << 1) | u.clkpin_sync) & 3u);
}
inline uint8_t usart_idle_rx_majority(const Usart& u) {
  return static_cast<uint8_t>(majority(u.rx_pin_in, u.rx_samples, u.rx_samples >> 1));
}

// Idle, and every value the idle branch writes already stands.
inline bool usart_at_rest(const Vsim_top& m, const Usart& u, unsigned k) {
  const unsigned moved = (u.clkpin_hist ^ usart_idle_clkpin_hist(u)) | (u.clkpin_sync ^ u.clkpin_in) |
                         (u.rx_pin_sync ^ u.rx_pin_in) | (u.rx_majority ^ usart_idle_rx_majority(u)) | u.rx_busy |
                         u.rx_busy_q | u.mode_write | (u.wake_prev ^ u.sd_stage2);
  return moved == 0 && usart_idle(m, u, k);
}

}  // namespace kelto_b::usarts
