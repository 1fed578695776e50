// Enables of the debug monitor: whether the monitor may run and whether a received start may open a
// receive sequence. Both need the monitor fuse programmed, the lock mode free and the link not in use.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr unsigned kMonitorFuse = 6;          // high fuse latch bit that enables the monitor
constexpr unsigned kMonitorInstructionAttr = 26;  // instruction attribute of the monitor's break

}  // namespace

void Vsim_top::moncom_enables() {
  // Without the monitor (the fuse bit is the JTAG enable there) it stays off.
  const bool free = kConfig.has_moncom && (lock_prog_bits & 3u) == 0 && bit(fuse_high_latch, kMonitorFuse) &&
                    !moncom_active;
  const bool request = moncom_fuse_req || moncom_data_en || bit(core_op_attr, kMonitorInstructionAttr);
  moncom_off = static_cast<uint8_t>(!(request && free));
  moncom_rx_start_en = static_cast<uint8_t>(free && moncom_link_ok && !bit(moncom_ctl, 1));
}

}  // namespace kelto_b
