// End-of-pass bookkeeping of the evaluation schedule: the copies of the watched nets that the next
// pass's edge tests compare against, and the change test that decides whether another pass must
// run.
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "family_b/model/Vsim_top.h"
#include "family_b/model/store_runs.h"

namespace kelto_b {
namespace {

// Gathers a unit's run of watched nets (fields side by side in the unit, checked in store_runs.h)
// into its slots of a local history part, from `slot` on, by one copy.
template <class A, class... R>
inline void gather_run(uint8_t& slot, const A& first, const R&... rest) {
  store_runs::copy_run(&slot, first, rest...);
}

// Copies the history part `P` (the held nets' run, or the units' part of a history struct) from
// `gathered` when it differs and answers 1 then: compared in line by overlapping words (no call; on
// these short parts a call of libc's memcmp costs more than the compare).
template <class P>
uint8_t renew_in_line(P& slots, const P& gathered) {
  static_assert(alignof(P) == 1 && std::is_trivially_copyable_v<P>, "a run of single bytes");
  auto* to = reinterpret_cast<uint8_t*>(&slots);
  const auto* from = reinterpret_cast<const uint8_t*>(&gathered);
  if (store_runs::diff_bytes<sizeof(P)>(to, from) == 0) return 0;
  std::memcpy(to, from, sizeof(P));
  return 1;
}

// Copies a run of single-byte nets `nets` into `slots` and answers 1 when any byte differed: one pass
// in line by 16-byte chunks that compares each chunk as it copies it (the direct nets differ in
// nearly every pass, where a compare and then a copy would load each chunk twice).
template <class T>
uint8_t renew(T& slots, const T& nets) {
  static_assert(alignof(T) == 1 && std::is_trivially_copyable_v<T>, "a run of single bytes");
  return store_runs::copy_bytes_differ<sizeof(T)>(reinterpret_cast<uint8_t*>(&slots), reinterpret_cast<const uint8_t*>(&nets));
}

// Whether an array of the change set differs from its copy, compared in line.
template <class A>
inline bool arrayMoved(const A& now, const A& copy) {
  static_assert(std::is_trivially_copyable_v<A>, "an array of plain words");
  return store_runs::bytes_differ<sizeof(A)>(reinterpret_cast<const uint8_t*>(&now), reinterpret_cast<const uint8_t*>(&copy));
}

}  // namespace

// Previous value := net for every direct net; for a held net the previous value of its held copy :=
// the held copy (taken before the copies themselves are renewed), where the last pass's end moved a
// held copy (otherwise both are equal already). The store's run of direct nets is compared and copied
// whole; the units' nets are gathered run by run into a local struct and compared with their previous
// values as one more run.
uint8_t Vsim_top::recordPreviousValues() {
  if (m_heldCopiesMoved != 0) static_cast<HeldNetCopies&>(prev) = held;
  DirectNetHistory& kept = prev;
  DirectUnitNetHistory slot;
  uint8_t diff = renew(static_cast<DirectNets&>(kept), static_cast<const DirectNets&>(*this));
  gather_run(slot.twi0_sda_rst, i2c[0].sda_rst, i2c[0].scl_pin);
  gather_run(slot.twi1_sda_rst, i2c[1].sda_rst, i2c[1].scl_pin);
  gather_run(slot.spi1_reset, spi[1].reset);
  gather_run(slot.usart0_pin_clk, usart[0].pin_clk);
  gather_run(slot.usart1_pin_clk, usart[1].pin_clk);
  gather_run(slot.usart2_pin_clk, usart[2].pin_clk);
  return diff | renew_in_line(static_cast<DirectUnitNetHistory&>(kept), slot);
}

// Held copy := net, for every held net: the store's run of held nets whole, then the units' nets,
// gathered run by run into a local struct and compared with their copies as one more run.
uint8_t Vsim_top::recordHeldCopies() {
  HeldNetCopies& kept = held;
  HeldUnitNetCopies slot;
  uint8_t diff = renew_in_line(static_cast<HeldNets&>(kept), static_cast<const HeldNets&>(*this));
  gather_run(slot.i2c0_pd_ctrl_reset, i2c[0].pd_ctrl_reset, i2c[0].pd_gclk_a, i2c[0].pd_gclk_b, i2c[0].pd_reset,
             i2c[0].i2int_set_pd, i2c[0].int_set);
  gather_run(slot.i2c1_pd_ctrl_reset, i2c[1].pd_ctrl_reset, i2c[1].pd_gclk_a, i2c[1].pd_gclk_b, i2c[1].pd_reset,
             i2c[1].i2int_set_pd, i2c[1].int_set);
  gather_run(slot.spi0_count_reset, spi[0].count_reset, spi[0].prog_reset);
  gather_run(slot.spi1_count_reset, spi[1].count_reset);
  gather_run(slot.tim2_irq_req, tim2_irq_req, tim2_sync_clr);
  gather_run(slot.usart0_pin_ff_clr, usart[0].pin_ff_clr, usart[0].flag_reset);
  gather_run(slot.usart1_pin_ff_clr, usart[1].pin_ff_clr, usart[1].flag_reset);
  gather_run(slot.usart2_pin_ff_clr, usart[2].pin_ff_clr, usart[2].flag_reset);
  return diff | renew_in_line(static_cast<HeldUnitNetCopies&>(kept), slot);
}

// The change set: every watched net (a direct net against its previous value, a held net against
// its held copy, both gathered at the end of each pass), the initial block's toggle, and the second
// page buffer (compared where its writers wrote it since the last test) and the row latches of the
// NVM array operations. A change of any of them may move an
// edge or a combinational value of the next pass, so another pass follows.
//
// The pass it asks for is left out when the repeat test (schedule_repeat.cpp) shows that it would
// change nothing: no held copy, initial toggle, second page buffer or row latch changed, and every
// signal read before a later step writes it ended the pass as its readers saw it. That pass would
// have answered no change, so the loop ends as it would have ended one pass later.
uint64_t Vsim_top::_change_request(Syms*) {
  uint64_t changed = m_passChanged;
  bool repeat_may_differ = m_heldChanged != 0 || !m_repeat.complete || m_repeat.after_settle;
  m_passChanged = 0;
  m_heldChanged = 0;
  m_repeat.after_settle = false;
  // A pass that left the rest group's steps out and ended with the group awake: one full pass more.
  if (m_rest.woke) {
    m_rest.woke = false;
    changed = 1;
    repeat_may_differ = true;
  }
  if (m_chgInitToggle != init_toggle) {
    m_chgInitToggle = init_toggle;
    changed = 1;
    repeat_may_differ = true;
  }
  if (m_pagebuf2Written != 0 || VL_UNLIKELY(m_repeatCheck != nullptr)) {
    if (flash_pagebuf2 != m_chgPagebuf2) {
      if (VL_UNLIKELY(m_pagebuf2Written == 0)) pagebuf2WriteUnseen();
      m_chgPagebuf2 = flash_pagebuf2;
      changed = 1;
      repeat_may_differ = true;
    }
    m_pagebuf2Written = 0;
  }
  if (arrayMoved(nvm_row_latch, m_chgRowLatch)) {
    m_chgRowLatch = nvm_row_latch;
    changed = 1;
    repeat_may_differ = true;
  }
  if (combinational()) changed |= clock_reset_inputs_changed();
  if (changed == 0) {
    if (VL_UNLIKELY(m_repeatCheck != nullptr)) checkRepeat(changed, false);
    return 0;
  }
  const bool skippable = !repeat_may_differ && repeat_inputs_unchanged();
  if (VL_UNLIKELY(m_repeatCheck != nullptr)) {
    checkRepeat(changed, skippable);
    return changed;
  }
  return skippable ? 0 : changed;
}

// Checking mode: the second page buffer differed from its copy where no writer had said it wrote it.
void Vsim_top::pagebuf2WriteUnseen() {
  ++m_repeatCheck->wrong;
  if (m_repeatCheck->on_wrong != nullptr) m_repeatCheck->on_wrong("the second page buffer moved where no writer said so");
}

// Test seam: a pass the repeat test would have left out ran; the store it left must equal the store
// before it.
void Vsim_top::checkRepeat(uint64_t changed, bool skippable) {
  RepeatCheck& check = *m_repeatCheck;
  // The next pass takes held edges from the flag the last pass's end left: a held copy that differs
  // from its previous value where the flag says none would go unseen.
  if (heldCopiesMoved() && m_heldCopiesMoved == 0) {
    ++check.edges_wrong;
    if (check.on_wrong != nullptr) check.on_wrong("a held copy moved where the end of the pass kept none");
    m_heldCopiesMoved = 1;
  }
  const uint8_t* const store = storeBytes();
  const size_t size = storeSize();
  if (check.pending) {
    check.pending = false;
    if (std::memcmp(store, check.before.data(), size) != 0 || changed != 0) {
      ++check.wrong;
      if (check.on_wrong != nullptr) check.on_wrong("a pass the repeat test left out changed the store");
    }
  }
  if (skippable) {
    ++check.predicted;
    check.pending = true;
    check.before.assign(store, store + size);
  }
}

// The clock controller and the reset, NVM start-up and sequencer blocks read registers and nets that
// steps later in the same pass write (stop registers, run requests, selects, the prescaler's stages,
// the sequencer's next state, the reset request). Their bytes are laid side by side and compared with
// their copy from the previous change test. They matter only where the blocks run.
uint8_t Vsim_top::clock_reset_inputs_changed() {
  // The list's length is fixed by the build (the gather below is checked against it): it is compared
  // and copied in line.
  constexpr size_t kSize = LateInputRuns::kChangeTo - LateInputRuns::kChangeFrom + sizeof ext_irq_req +
                           sizeof wdt_presc_count + sizeof wdt_clk_stopped + sizeof xosc_fail_flag +
                           sizeof xosc_switch_delay +
                           3 * (sizeof port[0].ovr2_dir + sizeof port[0].ovr2_en + sizeof port[0].ovr2_val +
                                sizeof port[0].ovr2_val_en);
  static_assert(kSize <= sizeof m_chgClockReset, "the clock and reset inputs fit their copy");
  uint8_t now[sizeof m_chgClockReset];
  uint8_t* out = now;
  // A run of fields side by side in the store (store_runs.h), by one copy.
  const auto run = [&out](const auto& first, const auto&... rest) {
    store_runs::copy_run(out, first, rest...);
    out += (sizeof first + ... + sizeof rest);
  };
  // The store's run of them (late_inputs.h), then the monitors' runs and the ports' second override
  // levels.
  store_runs::copy_part<LateInputRuns::kChangeFrom, LateInputRuns::kChangeTo>(out, static_cast<const LateInputs&>(*this));
  out += LateInputRuns::kChangeTo - LateInputRuns::kChangeFrom;
  run(ext_irq_req);
  run(wdt_presc_count, wdt_clk_stopped), run(xosc_fail_flag, xosc_switch_delay);
  for (const unsigned k : {kPortB, kPortC, kPortD})
    run(port[k].ovr2_dir, port[k].ovr2_en, port[k].ovr2_val, port[k].ovr2_val_en);
  if (VL_UNLIKELY(static_cast<size_t>(out - now) != kSize)) std::abort();
  if (!store_runs::bytes_differ<kSize>(now, m_chgClockReset)) return 0;
  std::memcpy(m_chgClockReset, now, kSize);
  return 1;
}

// Test seam: the step log and hook of an attached probe.
void Vsim_top::probeStep(PassStep s) {
  PassProbe& probe = *m_passProbe;
  if (probe.count < PassProbe::kCapacity)
    probe.steps[probe.count++] = s;
  else
    probe.overflowed = true;
  if (probe.hook != nullptr) probe.hook(*this, s, probe.context);
}

}  // namespace kelto_b
