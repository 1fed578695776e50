// The pass's calls of the two-wire interface. A disabled interface (host, client and clock off, no
// bus attached) leaves each group of calls out while the group's bit of twi0_idle_mark stands: its
// last run found the interface disabled, changed nothing of it, and nothing of the interface has
// moved since (logic.cpp says who clears the marker). The reset bits the calls read and the reset
// hold are tested at every call, the interface's bus slot by the calls that read it, and the sleep
// term the ADC reads by the selects' call.
#pragma once

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

inline bool Vsim_top::twi_idle_skips(uint8_t bit) const {
  return m_activity.on && (twi0_idle_mark & bit) && !(rst_status & kTwiIdleResetBits) && !(sys_reset_hold & 1u);
}
inline bool Vsim_top::twi_slot_idle() const {
  return !slot_addressed(periph_slot(bus_periph_word, blk::twi), blk::twi);
}

inline void Vsim_top::twi_selects_and_terms() {
  // The sleep term (the ADC reads it) follows the sleep controller: a change runs the group, which
  // clears the marker as any change does.
  if (twi_idle_skips(kTwiIdleSelects) && twi_slot_idle() &&
      twi0_sleep == (((sleepctrl_out_b >> 1) | (sleepctrl_out_b >> 2)) & 1u))
    return;
  const bool watch = twi_mark_begin();
  twi_selects_and_terms_run();
  if (watch) twi_mark_end(kTwiIdleSelects, true);
}
inline void Vsim_top::twi_bus_attach() {
  if (twi_idle_skips(kTwiIdleAttach) && m_twiBus == nullptr) return;
  const bool watch = twi_mark_begin();
  twi_bus_attach_run();
  if (watch) twi_mark_end(kTwiIdleAttach, false);
}
inline void Vsim_top::twi_bus_terms() {
  if (twi_idle_skips(kTwiIdleTerms) && twi_slot_idle()) return;
  const bool watch = twi_mark_begin();
  twi_bus_terms_run();
  if (watch) twi_mark_end(kTwiIdleTerms, true);
}
inline void Vsim_top::twi_read_and_client_if_due() {
  if (twi_idle_skips(kTwiIdleRead) && twi_slot_idle()) return;
  const bool watch = twi_mark_begin();
  twi_read_and_client_memo();
  if (watch) twi_mark_end(kTwiIdleRead, true);
}
inline void Vsim_top::twi_host_fsm_and_nets_if_due() {
  if (twi_idle_skips(kTwiIdleHost)) return;
  const bool watch = twi_mark_begin();
  twi_host_fsm_and_nets_memo();
  if (watch) twi_mark_end(kTwiIdleHost, false);
}
inline void Vsim_top::twi_client_event_nets() {
  if (twi_idle_skips(kTwiIdleEventNets)) return;
  const bool watch = twi_mark_begin();
  twi_client_event_nets_run();
  if (watch) twi_mark_end(kTwiIdleEventNets, false);
}
inline void Vsim_top::twi_pin_routing() {
  if (twi_idle_skips(kTwiIdlePins)) return;
  const bool watch = twi_mark_begin();
  twi_pin_routing_run();
  if (watch) twi_mark_end(kTwiIdlePins, false);
}
inline void Vsim_top::pass_twi() {
  if (twi_idle_skips(kTwiIdleFlops)) return;
  pass_twi_run();
}
inline void Vsim_top::twi_outputs() {
  if (twi_idle_skips(kTwiIdleFlops)) return;
  twi_outputs_run();
}

}  // namespace kelto_a
