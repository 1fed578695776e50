// Runs of store fields that lie side by side, so that a list that gathers them (the repeat test's start
// list, the clock and reset inputs of the change test) takes each run by one copy instead of a copy a
// field. (The runs of LateInputs are checked in late_inputs.h.) Each run is checked here when the model is compiled: a field added or moved between two of its
// fields stops the build, and the run must then be split where it no longer holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "family_b/model/Vsim_top.h"

namespace kelto_b {

// `b` starts where `a` ends, within the module's part of the store `S`.
#define KELTO_B_NEXT_TO(S, a, b) (offsetof(S, b) == offsetof(S, a) + sizeof(S::a))

static_assert(KELTO_B_NEXT_TO(Port, ovr2_dir, ovr2_en) && KELTO_B_NEXT_TO(Port, ovr2_en, ovr2_val) &&
              KELTO_B_NEXT_TO(Port, ovr2_val, ovr2_val_en));
static_assert(KELTO_B_NEXT_TO(Timer16, foc_a, foc_b));
static_assert(KELTO_B_NEXT_TO(Timer2Signals, io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy, io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy) &&
              KELTO_B_NEXT_TO(Timer2Signals, io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy, io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy) &&
              KELTO_B_NEXT_TO(Timer2Signals, io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy, io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy) &&
              KELTO_B_NEXT_TO(Timer2Signals, io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy, io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy) &&
              KELTO_B_NEXT_TO(Timer2Signals, io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy, io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy) &&
              KELTO_B_NEXT_TO(Timer2Signals, io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy, tim2_async) &&
              KELTO_B_NEXT_TO(Timer2Signals, tim2_async, tim2_async_permit) &&
              KELTO_B_NEXT_TO(Timer2Signals, tim2_async_permit, tim2_irq_a) &&
              KELTO_B_NEXT_TO(Timer2Signals, tim2_irq_a, tim2_irq_b) &&
              KELTO_B_NEXT_TO(Timer2Signals, tim2_irq_b, tim2_irq_ovf) &&
              KELTO_B_NEXT_TO(Timer2Signals, tim2_irq_ovf, tim2_sync_run));
static_assert(KELTO_B_NEXT_TO(WatchdogSignals, wdt_presc_count, wdt_clk_stopped) &&
              KELTO_B_NEXT_TO(WatchdogSignals, wdt_clk_stopped, wdt_ctrl) &&
              KELTO_B_NEXT_TO(WatchdogSignals, wdt_ctrl, wdt_irq_req));
static_assert(KELTO_B_NEXT_TO(XoscMonitorSignals, xosc_fail_flag, xosc_switch_delay) &&
              KELTO_B_NEXT_TO(XoscMonitorSignals, xosc_switch_delay, xosc_mon_active));
static_assert(KELTO_B_NEXT_TO(NvmSignals, nvm_busy_alt, nvm_busy_chip_erase) &&
              KELTO_B_NEXT_TO(NvmSignals, nvm_busy_eeprom, nvm_busy_erase) &&
              KELTO_B_NEXT_TO(NvmSignals, nvm_busy_erase, nvm_busy_fuse) &&
              KELTO_B_NEXT_TO(NvmSignals, nvm_busy_fuse, nvm_busy_page));
static_assert(KELTO_B_NEXT_TO(Usart, clkpin_in, pin_ff) && KELTO_B_NEXT_TO(Usart, pin_ff, rx_pin_in) &&
              KELTO_B_NEXT_TO(Usart, rx_pin_in, rx_sample) && KELTO_B_NEXT_TO(Usart, rx_sample, rx_shift) &&
              KELTO_B_NEXT_TO(Usart, rx_shift, rxc_irq) && KELTO_B_NEXT_TO(Usart, rxc_irq, start_detect_en) &&
              KELTO_B_NEXT_TO(Usart, start_detect_en, tx_busy) && KELTO_B_NEXT_TO(Usart, tx_busy, txd_bit));
static_assert(KELTO_B_NEXT_TO(Spi, in_bit, mosi_hold) && KELTO_B_NEXT_TO(Spi, mosi_hold, out_gate) &&
              KELTO_B_NEXT_TO(Spi, out_gate, out_phase) && KELTO_B_NEXT_TO(Spi, out_phase, sck_line) &&
              KELTO_B_NEXT_TO(Spi, sck_line, sck_pin) && KELTO_B_NEXT_TO(Spi, sck_pin, sdo) &&
              KELTO_B_NEXT_TO(Spi, sdo, shift_now));
static_assert(KELTO_B_NEXT_TO(I2c, irq, pd_int_now) && KELTO_B_NEXT_TO(I2c, pd_int_now, rst) &&
              KELTO_B_NEXT_TO(I2c, rst, scl_s) && KELTO_B_NEXT_TO(I2c, scl_s, sda_s));

// The units' watched nets (edge_history.h): the held ones, then the direct ones.
static_assert(KELTO_B_NEXT_TO(I2c, pd_ctrl_reset, pd_gclk_a) && KELTO_B_NEXT_TO(I2c, pd_gclk_a, pd_gclk_b) &&
              KELTO_B_NEXT_TO(I2c, pd_gclk_b, pd_reset) && KELTO_B_NEXT_TO(I2c, pd_reset, i2int_set_pd) &&
              KELTO_B_NEXT_TO(I2c, i2int_set_pd, int_set) && KELTO_B_NEXT_TO(I2c, sda_rst, scl_pin));
static_assert(KELTO_B_NEXT_TO(Spi, count_reset, prog_reset));
static_assert(KELTO_B_NEXT_TO(Timer2Signals, tim2_irq_req, tim2_sync_clr));
static_assert(KELTO_B_NEXT_TO(Usart, pin_ff_clr, flag_reset));

#undef KELTO_B_NEXT_TO

namespace store_runs {

// The bytes of a run from its first field on: the run's fields, checked above (one copy from the
// first field's address, which the compiler folds into the copy's loads).
template <class A, class... R>
inline void copy_run(uint8_t* out, const A& first, const R&...) {
  constexpr size_t n = (sizeof(A) + ... + sizeof(R));
  const uint8_t* from = reinterpret_cast<const uint8_t*>(&first);
  std::memcpy(out, from, n);
}

// The differing bits of the `N` bytes at `a` and `b` (0 when they are equal), by overlapping words in
// line: the last word may overlap the one before it, and fewer than eight bytes are taken as two
// overlapping halves. No byte outside the `N` is read.
template <size_t N>
inline uint64_t diff_bytes(const uint8_t* a, const uint8_t* b) {
  const auto word = [a, b](size_t at, auto w) {
    decltype(w) x, y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    return static_cast<uint64_t>(x ^ y);
  };
  if constexpr (N >= 8) {
    uint64_t d = word(N - 8, uint64_t{});
    for (size_t k = 0; k + 8 < N; k += 8) d |= word(k, uint64_t{});
    return d;
  } else if constexpr (N >= 4) {
    return word(0, uint32_t{}) | word(N - 4, uint32_t{});
  } else if constexpr (N >= 2) {
    return word(0, uint16_t{}) | word(N - 2, uint16_t{});
  } else {
    return a[0] ^ b[0];
  }
}

// Whether the `N` bytes at `a` and `b` differ, in line: from 16 bytes on by 16-byte chunks (the last
// chunk may overlap the one before it), below that by `diff_bytes`. No byte outside the `N` is read.
// For the compares of a fixed length that run once a pass, where a call of libc's memcmp costs more
// than the compare itself.
template <size_t N>
inline bool bytes_differ(const uint8_t* a, const uint8_t* b) {
  if constexpr (N >= 16) {
    using Chunk = uint64_t __attribute__((vector_size(16)));
    const auto chunk = [a, b](size_t at) {
      Chunk x, y;
      std::memcpy(&x, a + at, sizeof x);
      std::memcpy(&y, b + at, sizeof y);
      return x ^ y;
    };
    Chunk d = chunk(N - 16);
    for (size_t k = 0; k + 16 < N; k += 16) d |= chunk(k);
    return (d[0] | d[1]) != 0;
  } else {
    return diff_bytes<N>(a, b) != 0;
  }
}

// Copies the `N` bytes at `from` to `to` (N of at least 16) and answers whether any differed, by
// 16-byte chunks in line: each chunk is loaded once, compared with the bytes it replaces and stored.
// The last chunk may overlap the one before it: its overlap then compares the new bytes with
// themselves, and the chunk before has compared them. No byte outside the `N` is read or written.
template <size_t N>
inline bool copy_bytes_differ(uint8_t* to, const uint8_t* from) {
  static_assert(N >= 16, "a run of at least one chunk");
  using Chunk = uint64_t __attribute__((vector_size(16)));
  Chunk d{};
  const auto chunk = [to, from, &d](size_t at) {
    Chunk now, was;
    std::memcpy(&now, from + at, sizeof now);
    std::memcpy(&was, to + at, sizeof was);
    d |= now ^ was;
    std::memcpy(to + at, &now, sizeof now);
  };
  for (size_t k = 0; k + 16 < N; k += 16) chunk(k);
  chunk(N - 16);
  return (d[0] | d[1]) != 0;
}

template <class A, class... R>
constexpr size_t run_size() {
  return (sizeof(A) + ... + sizeof(R));
}

// The bytes [From, To) of the store's part `P` of `s`, by one copy.
template <size_t From, size_t To, class P>
inline void copy_part(uint8_t* out, const P& s) {
  const uint8_t* from = reinterpret_cast<const uint8_t*>(&s) + From;
  asm("" : "+r"(from));
  std::memcpy(out, from, To - From);
}

}  // namespace store_runs
}  // namespace kelto_b
