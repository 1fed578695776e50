// Activity gates: the sensitivity lists of the gated call sites of the pass, and the compare and
// copy around them (activity.md). A list names every byte its functions read or write; the
// checking mode (m_oscCheck) runs every evaluation again with all gates off and compares the stores,
// so a byte missing from a list shows as a difference once that byte changes.
#include <cstring>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Adds spans to the list of one gate, in gate order.
class ListBuilder {
 public:
  explicit ListBuilder(Vsim_top& m) : m_(m), a_(m.m_activity) {}
  void gate(Vsim_top::ActivityGate g) {
    a_.first[g] = static_cast<uint16_t>(n_);
    a_.first[g + 1] = static_cast<uint16_t>(n_);
  }
  // A field or part of the store (by address and size).
  template <class T>
  void field(const T& f) {
    bytes(&f, sizeof f);
  }
  // Clock nets [first, first + count) of the tested-net order, with their copies at the end of the
  // last two passes (the edge tests read all three).
  void nets(unsigned first, unsigned count) {
    bytes(m_.clock_net_bytes() + first, count);
    bytes(m_.clk_net_prev + first, count);
    bytes(m_.clk_net_prev2 + first, count);
  }
  void end(Vsim_top::ActivityGate g) { a_.first[g + 1] = static_cast<uint16_t>(n_); }

 private:
  void bytes(const void* p, size_t size) {
    const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(p) - m_.storeBytes());
    if (n_ == Vsim_top::ActivityState::kMaxSpans || copied_ + size > Vsim_top::ActivityState::kCopyCapacity ||
        at + size > Vsim_top::storeSize())
      VL_FATAL_MT(__FILE__, __LINE__, "", "activity lists exceed their capacity");
    a_.span[n_++] = {static_cast<uint32_t>(at), static_cast<uint32_t>(size), static_cast<uint32_t>(copied_)};
    copied_ += size;
  }
  Vsim_top& m_;
  Vsim_top::ActivityState& a_;
  unsigned n_ = 0;
  size_t copied_ = 0;
};

template <class Part>
const Part& part(const Vsim_top& m) {
  return static_cast<const Part&>(m);
}

}  // namespace

void Vsim_top::activity_lists() {
  ListBuilder b(*this);

  // twi_line_flops, twi_client_flops, twi_line_conditions: the interface's own part, its nets, the client reset of the
  // clock controller and the two synchroniser clocks.
  b.gate(kGateTwiFlops);
  b.field(part<TwiSignals>(*this));
  b.nets(net_base::clk_twi, sizeof clk_twi);
  b.nets(net_base::clk_clkctrl + net::rst_periph_b8, 1);
  b.nets(net_base::clk_isynt_misc + 1, 2);
  b.end(kGateTwiFlops);

  // ccl_edge_requests: the CCL's own part, its nets, the ADC net that clocks its synchronisers,
  // the peripheral reset, and the wake vector it updates.
  b.gate(kGateCclEdgeRequests);
  b.field(part<CclSignals>(*this));
  b.nets(net_base::clk_ccl, sizeof clk_ccl);
  b.nets(net_base::clk_adc + 3, 1);
  b.nets(net_base::rst_n_periph, 1);
  b.field(irq_wake_vec);
  b.end(kGateCclEdgeRequests);

  // usart_clear_nets: the ports' own part, the clear nets they write, the reset status and hold,
  // the sleep state.
  b.gate(kGateUsartClearNets);
  b.field(part<UsartSignals>(*this));
  b.nets(net_base::clk_usart, sizeof clk_usart);
  b.field(rst_status);
  b.field(sys_reset_hold);
  b.field(sleepctrl_out_b);
  b.end(kGateUsartClearNets);
}

namespace {
template <class T>
T load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// True when the n bytes at a and b differ: a long span through the library's compare, a short one as
// whole words with the tail as an overlapping word.
inline bool differ(const uint8_t* a, const uint8_t* b, uint32_t n) {
  if (n > 32) return std::memcmp(a, b, n) != 0;
  if (n >= 8) {
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8)
      if (load<uint64_t>(a + i) != load<uint64_t>(b + i)) return true;
    return i != n && load<uint64_t>(a + n - 8) != load<uint64_t>(b + n - 8);
  }
  if (n >= 4) return load<uint32_t>(a) != load<uint32_t>(b) || load<uint32_t>(a + n - 4) != load<uint32_t>(b + n - 4);
  if (n >= 2) return load<uint16_t>(a) != load<uint16_t>(b) || load<uint16_t>(a + n - 2) != load<uint16_t>(b + n - 2);
  return n == 1 && *a != *b;
}
}  // namespace

bool Vsim_top::activity_due(ActivityGate g) {
  ActivityState& a = m_activity;
  if (!a.on || !a.taken[g]) return true;
  const uint8_t* store = storeBytes();
  for (unsigned s = a.first[g]; s < a.first[g + 1]; ++s) {
    const ActivitySpan& p = a.span[s];
    if (differ(store + p.at, a.copy + p.copy, p.size)) {
      ++a.runs[g];
      return true;
    }
  }
  ++a.skips[g];
  return false;
}

void Vsim_top::activity_ran(ActivityGate g) {
  ActivityState& a = m_activity;
  const uint8_t* store = storeBytes();
  for (unsigned s = a.first[g]; s < a.first[g + 1]; ++s) {
    const ActivitySpan& p = a.span[s];
    std::memcpy(a.copy + p.copy, store + p.at, p.size);
  }
  a.taken[g] = true;
}

}  // namespace kelto_a
