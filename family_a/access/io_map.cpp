// The I/O register map of the debug-access port: one row per address with its fields, and the read
// and write that walk a row.
#include "family_a/access/io_map.h"

#include "family_a/access/io_registers.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace kelto_a::io_map {
namespace {

// Reads one signal of the store as a uint64_t, and first stores *write into it when write is not
// null. Signals have different types, so no single pointer-to-member could serve them all; making
// the member a template argument gives each signal its own function with one common signature, and
// a Field can hold any of them as an Access.
template <auto Member>
uint64_t access(SignalStore& store, const uint64_t* write) {
  auto& signal = store.*Member;
  // The cast cuts the value to the signal's storage type, not to the width of a field: a uint8_t
  // signal given 0x1FF holds 0xFF. Callers must therefore merge and mask the bits before they
  // store. Since signal is a reference, decltype yields a reference type, which has to be stripped
  // before it can be the target of this cast.
  if (write) signal = static_cast<std::remove_reference_t<decltype(signal)>>(*write);
  // Read after the store, so a write returns what the signal now holds, not what was passed in.
  return signal;
}

// The same accessor for one element of an array signal, with the index fixed at compile time. The
// table uses it for the ccl_lut_cfg words, each of which is spread over four byte registers.
template <auto Member, std::size_t Index>
uint64_t accessElement(SignalStore& store, const uint64_t* write) {
  auto& signal = (store.*Member)[Index];
  if (write) signal = static_cast<std::remove_reference_t<decltype(signal)>>(*write);
  return signal;
}

// The same accessor for a signal inside one instance of a repeated unit: Array picks the array in
// the store, Index the instance and Member the signal within it. A null write again means a plain
// read.
template <auto Array, std::size_t Index, auto Member>
uint64_t accessUnit(SignalStore& store, const uint64_t* write) {
  auto& signal = (store.*Array)[Index].*Member;
  if (write) signal = static_cast<std::remove_reference_t<decltype(signal)>>(*write);
  return signal;
}

// Yields the address of an accessor function, not of a signal. The store is passed in only at the
// call, so the constant table is tied to no model object and one copy serves every SignalStore.
#define SIG(name) (&access<&SignalStore::name>)
// The index becomes a template argument and must be a constant expression; a run-time loop
// variable cannot be used here.
#define SIGE(name, index) (&accessElement<&SignalStore::name, index>)
// Signal `name` of instance k of a repeated unit (array `arr` of `Type`).
#define UNIT_SIG(arr, Type, k, name) (&accessUnit<&SignalStore::arr, k, &Type::name>)
// These shorthands fix the array and its unit type, so a row names only the instance and the
// signal. As k ends up as a template argument, each instance used in the table has accessor
// functions of its own.
#define USIG(k, name) UNIT_SIG(usart, Usart, k, name)
#define PSIG(k, name) UNIT_SIG(port, Port, k, name)
#define TSIG(k, name) UNIT_SIG(timcapt, Timcapt, k, name)
// The channel and user rows are spelled out one by one in the table, channels 0 to 7 and users 0
// to 24, because their addresses are separate io_reg names and not a base plus a stride as for the
// ports, serial ports and capture timers.
#define CHAN_SIG(k, name) UNIT_SIG(event_sys_chan, EventChannel, k, name)
#define USER_SIG(k, name) UNIT_SIG(event_sys_user, EventUser, k, name)

// Maps `width` bits of the signal, from sig_lsb up, to register bits from reg_lsb up, in both
// directions. For example, rw(s, 3, 4) puts signal bits 3:0 in register bits 6:3. With sig_lsb
// left at 0 the field starts at the signal's lowest bit.
constexpr Field rw(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb = 0) {
  return Field{s, sig_lsb, reg_lsb, width, kRead | kWrite, nullptr, 0, 0};
}
// A field that write() passes over. In a row that is otherwise writable the write still succeeds
// and changes the other fields; only Rule::kReadOnly makes the whole address refuse a write.
constexpr Field ro(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb = 0) {
  return Field{s, sig_lsb, reg_lsb, width, kRead, nullptr, 0, 0};
}
// A field that read() passes over. It lets a write reach a signal other than the one shown:
// adc0_result_lo reads adc0_bus_result_lo, while a write goes to that signal and also to bits 7:0
// of adc0_result.
constexpr Field wo(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb = 0) {
  return Field{s, sig_lsb, reg_lsb, width, kWrite, nullptr, 0, 0};
}
// One bit that reads inverted and is not written.
constexpr Field roNot(Access s, uint8_t reg_lsb, uint8_t sig_lsb = 0) {
  // Used to show a "synced" or "done" signal as a busy bit: with rtc_periodic_synced at 1, bit 0
  // of rtc_periodic_busy reads 0. There is no kWrite flag, so a register that must also store the
  // bit needs a separate wo field beside this one, as the serial ports' rx_data_hi has.
  return Field{s, sig_lsb, reg_lsb, 1, kRead | kInvert, nullptr, 0, 0};
}
// Signal bits that a write clears and a read does not show.
constexpr Field wZero(Access s, uint8_t sig_lsb, uint8_t width) {
  // The register position is 0 only as a filler, since kWriteZero makes write() ignore the data
  // for this field. The bits are cleared by a write of any value to the address, even one that
  // leaves the register's other bits as they were.
  return Field{s, sig_lsb, 0, width, kWrite | kWriteZero, nullptr, 0, 0};
}
// A read-only field that shows only while bit `cond_bit` of `cond` equals `value`.
constexpr Field roIf(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb, Access cond,
                     uint8_t cond_bit, uint8_t value) {
  // Two such fields with the same condition bit and opposite values act as a selector.
  // spi0_data_reg shows spi0_tx_data while bit 0 of spi0_buffered is 1 and spi0_rx_data while it
  // is 0. The condition applies to reads alone; storing through the same register bits takes a wo
  // field, which has no condition.
  return Field{s, sig_lsb, reg_lsb, width, kRead | kCondition, cond, cond_bit, value};
}

// A whole-byte (or narrower, from bit 0) register of one signal.
#define REG(addr, name, width) SREG(addr, SIG(name), width)
// Register bits from `width` up have no field: they read 0 and a write to them is dropped.
// cpu_unlock_state has width 3, so writing 0xFF changes only its bits 2:0 and reading it gives at
// most 0x07.
#define SREG(addr, signal, width) Register{addr, Rule::kStore, {rw(signal, 0, width)}}
// The low or high byte of a 16-bit signal.
#define LO(addr, name) SLO(addr, SIG(name))
// The two byte rows of a 16-bit signal are independent. Each goes straight to its half of the
// signal, and the temp registers in the table take no part, so the bytes can be accessed in either
// order.
#define HI(addr, name) SHI(addr, SIG(name))
#define SLO(addr, signal) Register{addr, Rule::kStore, {rw(signal, 0, 8, 0)}}
// The last argument is the signal's lowest bit, so register bits 7:0 are signal bits 15:8. With
// the signal at 0x1234 this row reads 0x12 and the SLO row reads 0x34.
#define SHI(addr, signal) Register{addr, Rule::kStore, {rw(signal, 0, 8, 8)}}

// One port: fast-access group, register block and pin-control registers (pins the port lacks hold
// nothing). The addresses are port A's plus the port's stride.
#define PFAST(p, r) static_cast<uint16_t>(io_reg::r + io_reg::kPortFastStride * (p))
// The register block has a stride of its own, apart from the fast group's, so a block register
// must go through PBLK and a fast one through PFAST. For p = 0 both give the named address itself.
#define PBLK(p, r) static_cast<uint16_t>(io_reg::r + io_reg::kPortBlockStride * (p))
// Gathers the settings of pin n from three signals that hold all pins of the port. pin_sense has 3
// bits for each pin, while pullup and invert have one: for pin 2 the register's bits 2:0 are
// pin_sense bits 8:6, bit 3 is pullup bit 2 and bit 7 is invert bit 2. For a pin the port lacks
// the address still exists, with empty fields: it reads 0, and a write succeeds without changing
// anything.
#define PIN(p, n, pins)                                                                             \
  Register{static_cast<uint16_t>(PBLK(p, porta_pin0_ctrl) + (n)), Rule::kStore,                     \
           {(n) < (pins) ? rw(PSIG(p, pin_sense), 0, 3, 3 * (n)) : Field{},                         \
            (n) < (pins) ? rw(PSIG(p, pullup), 3, 1, n) : Field{},                                  \
            (n) < (pins) ? rw(PSIG(p, invert), 7, 1, n) : Field{}}}
// Expands to 23 rows: 4 in the fast group, 11 in the register block and 8 pin controls. Several
// rows share one signal, so a change through the fast address shows at once in the block and the
// other way round. The set and clear rows have readable fields and therefore read as the present
// dir_bits or out_bits. `pins` is also the field width: a 6-pin port stores only bits 5:0.
#define PORT(p, pins)                                                                               \
  SREG(PFAST(p, porta_fast_dir), PSIG(p, dir_bits), pins),                                          \
      SREG(PFAST(p, porta_fast_out), PSIG(p, out_bits), pins),                                      \
      SREG(PFAST(p, porta_fast_in), PSIG(p, in_bits), pins),                                        \
      SREG(PFAST(p, porta_fast_flags), PSIG(p, flag_bits), pins),                                   \
      SREG(PBLK(p, porta_dir), PSIG(p, dir_bits), pins),                                            \
      Register{PBLK(p, porta_dir_set), Rule::kSetBits, {rw(PSIG(p, dir_bits), 0, pins)}},           \
      Register{PBLK(p, porta_dir_clr), Rule::kClearBits, {rw(PSIG(p, dir_bits), 0, pins)}},         \
      SREG(PBLK(p, porta_dir_tgl), PSIG(p, dir_bits), pins),                                        \
      SREG(PBLK(p, porta_out), PSIG(p, out_bits), pins),                                            \
      Register{PBLK(p, porta_out_set), Rule::kSetBits, {rw(PSIG(p, out_bits), 0, pins)}},           \
      Register{PBLK(p, porta_out_clr), Rule::kClearBits, {rw(PSIG(p, out_bits), 0, pins)}},         \
      SREG(PBLK(p, porta_out_tgl), PSIG(p, out_bits), pins),                                        \
      SREG(PBLK(p, porta_in), PSIG(p, in_bits), pins),                                              \
      SREG(PBLK(p, porta_irq_flags), PSIG(p, flag_bits), pins),                                     \
      SREG(PBLK(p, porta_port_ctrl), PSIG(p, port_ctrl), 1),                                        \
      PIN(p, 0, pins), PIN(p, 1, pins), PIN(p, 2, pins), PIN(p, 3, pins), PIN(p, 4, pins),          \
      PIN(p, 5, pins), PIN(p, 6, pins), PIN(p, 7, pins)

// One serial port: serial port 0's addresses plus the port's stride.
#define UREG(u, r) static_cast<uint16_t>(io_reg::r + io_reg::kUsartStride * (u))
// Expands to 14 rows. In usart0_rx_data_hi, register bit 1 is always written to rx_word bit 9 but
// shown only while bit 1 of parity_mode is 1, and register bit 2 is written to rx_word bit 10 as
// given but read inverted. Writing 0x43 sets rx_word bits 8, 9 and 11 and clears bit 10 and
// rx_valid; a read then gives 0x47 with that parity_mode bit set and 0x45 without it.
#define USART(u)                                                                                    \
  Register{UREG(u, usart0_rx_data_lo), Rule::kStore, {rw(USIG(u, rx_word), 0, 8, 0)}},              \
      Register{UREG(u, usart0_rx_data_hi), Rule::kStore,                                            \
               {rw(USIG(u, rx_word), 0, 1, 8),                                                      \
                roIf(USIG(u, rx_word), 1, 1, 9, USIG(u, parity_mode), 1, 1),                        \
                wo(USIG(u, rx_word), 1, 1, 9), roNot(USIG(u, rx_word), 2, 10),                      \
                wo(USIG(u, rx_word), 2, 1, 10), rw(USIG(u, rx_word), 6, 1, 11),                     \
                rw(USIG(u, rx_valid), 7, 1)}},                                                      \
      Register{UREG(u, usart0_tx_data_lo), Rule::kStore, {rw(USIG(u, tx_data), 0, 8, 0)}},          \
      Register{UREG(u, usart0_tx_data_hi), Rule::kStore, {rw(USIG(u, tx_data), 0, 1, 8)}},          \
      Register{UREG(u, usart0_flags), Rule::kStore,                                                 \
               {rw(USIG(u, wait_break), 0, 1), rw(USIG(u, break_flag), 1, 1),                       \
                rw(USIG(u, sync_err_flag), 3, 1), rw(USIG(u, rx_start_flag), 4, 1),                 \
                rw(USIG(u, tx_empty_flag), 5, 1), rw(USIG(u, tx_done_flag), 6, 1),                  \
                rw(USIG(u, rx_done_flag), 7, 1)}},                                                  \
      Register{UREG(u, usart0_irq_ctrl), Rule::kStore,                                              \
               {rw(USIG(u, de_mode), 0, 2), rw(USIG(u, autobaud_err_ie), 2, 1),                     \
                rw(USIG(u, loopback), 3, 1), rw(USIG(u, rx_start_ie), 4, 1),                        \
                rw(USIG(u, tx_empty_ie), 5, 1), rw(USIG(u, tx_done_ie), 6, 1),                      \
                rw(USIG(u, rx_done_ie), 7, 1)}},                                                    \
      Register{UREG(u, usart0_rxtx_ctrl), Rule::kStore,                                             \
               {rw(USIG(u, multiproc), 0, 1), rw(USIG(u, rx_mode), 1, 2),                           \
                rw(USIG(u, open_drain), 3, 1), rw(USIG(u, start_detect_en), 4, 1),                  \
                rw(USIG(u, rxtx_ctrl_b5), 5, 1), rw(USIG(u, tx_en), 6, 1), rw(USIG(u, rx_en), 7, 1)}}, \
      Register{UREG(u, usart0_frame_fmt), Rule::kStore,                                             \
               {rw(USIG(u, char_size), 0, 3), rw(USIG(u, stop_bits), 3, 1),                         \
                rw(USIG(u, parity_mode), 4, 2), rw(USIG(u, comm_mode), 6, 2)}},                     \
      SREG(UREG(u, usart0_baud_div_lo), USIG(u, baud_div_lo), 8),                                   \
      SREG(UREG(u, usart0_baud_div_hi), USIG(u, baud_div_hi), 8),                                   \
      Register{UREG(u, usart0_debug_ctrl), Rule::kStore,                                            \
               {rw(USIG(u, run_in_debug), 0, 1), rw(USIG(u, debug_ctrl_b7), 7, 1)}},                \
      SREG(UREG(u, usart0_ir_event_in), USIG(u, ir_event_in), 1),                                   \
      SREG(UREG(u, usart0_tx_pulse_len), USIG(u, tx_pulse_len), 8),                                 \
      SREG(UREG(u, usart0_rx_pulse_len), USIG(u, rx_pulse_len), 8)

// One capture timer: capture timer 0's addresses plus the timer's stride.
#define TREG(t, r) static_cast<uint16_t>(io_reg::r + io_reg::kTimcaptStride * (t))
// Expands to 12 rows. In the mode register only bit 0 of `mode` is visible; any write to that
// address also clears mode bits 2:1 through the wZero field. With mode at 0b101, writing 0x01
// leaves 0b001. The count and capt_cmp rows store into the signals directly, one byte at a time.
#define TIMCAPT(t)                                                                                  \
  Register{TREG(t, timcapt0_ctrl), Rule::kStore,                                                    \
           {rw(TSIG(t, enable), 0, 1), rw(TSIG(t, sync_upd), 4, 1), rw(TSIG(t, run_stdby), 6, 1)}}, \
      Register{TREG(t, timcapt0_mode_ctrl), Rule::kStore,                                           \
               {rw(TSIG(t, mode), 0, 1, 0), wZero(TSIG(t, mode), 1, 2), rw(TSIG(t, out_en), 4, 1),  \
                rw(TSIG(t, out_init), 5, 1), rw(TSIG(t, async), 6, 1)}},                            \
      Register{TREG(t, timcapt0_ev_ctrl), Rule::kStore,                                             \
               {rw(TSIG(t, capt_ev_en), 0, 1), rw(TSIG(t, ev_edge), 4, 1), rw(TSIG(t, filter), 6, 1)}}, \
      SREG(TREG(t, timcapt0_irq_en), TSIG(t, irq_en), 1),                                           \
      SREG(TREG(t, timcapt0_irq_flag), TSIG(t, irq_flag), 1),                                       \
      SREG(TREG(t, timcapt0_running), TSIG(t, running), 1),                                         \
      SREG(TREG(t, timcapt0_run_in_debug), TSIG(t, run_in_debug), 1),                               \
      SREG(TREG(t, timcapt0_temp), TSIG(t, temp), 8),                                               \
      SLO(TREG(t, timcapt0_count_lo), TSIG(t, count)),                                              \
      SHI(TREG(t, timcapt0_count_hi), TSIG(t, count)),                                              \
      SLO(TREG(t, timcapt0_capt_cmp_lo), TSIG(t, capt_cmp)),                                        \
      SHI(TREG(t, timcapt0_capt_cmp_hi), TSIG(t, capt_cmp))

// Eight 1-bit signals named name_b0 .. name_b7 in bits 7:0.
#define BITS8(addr, n)                                                                              \
  Register{addr, Rule::kStore,                                                                      \
           {rw(SIG(n##_b0), 0, 1), rw(SIG(n##_b1), 1, 1), rw(SIG(n##_b2), 2, 1), rw(SIG(n##_b3), 3, 1), \
            rw(SIG(n##_b4), 4, 1), rw(SIG(n##_b5), 5, 1), rw(SIG(n##_b6), 6, 1), rw(SIG(n##_b7), 7, 1)}}

// Rows may stand in any order, since the lookup goes through kIndex; begin() and end() walk them
// in the order written here. Within a row, fields that share a register bit are ORed on a read,
// and on a write each stores its bits in turn. One signal may also be split over several
// addresses: osc_settings holds bits of clkctrl_osc75, 76, 79, 7a and 7d, and a write to one of
// these leaves the bits of the others alone.
constexpr Register kTable[] = {
    // Ports A to F.
    PORT(0, 8),
    PORT(1, 6),
    PORT(2, 8),
    PORT(3, 8),
    PORT(4, 4),
    PORT(5, 7),

    // General-purpose and CPU registers.
    REG(io_reg::gp_reg0, gp_reg0, 8), REG(io_reg::gp_reg1, gp_reg1, 8),
    REG(io_reg::gp_reg2, gp_reg2, 8), REG(io_reg::gp_reg3, gp_reg3, 8),
    REG(io_reg::cpu_unlock_state, cpu_unlock_state, 3),
    LO(io_reg::cpu_sp_lo, cpu_sp), HI(io_reg::cpu_sp_hi, cpu_sp),
    REG(io_reg::cpu_sreg, cpu_sreg, 8),

    // Reset, sleep and clock controllers.
    Register{io_reg::reset_ctrl_cause, Rule::kReadOnly, {ro(SIG(reset_ctrl_cause), 0, 6)}},
    REG(io_reg::reset_ctrl_swrst, reset_ctrl_swrst, 1),
    Register{io_reg::reset_ctrl_0042, Rule::kStore,
             {rw(SIG(reset_ctrl_0042), 0, 1), rw(SIG(reset_ctrl_0042_b1), 1, 1),
              rw(SIG(reset_ctrl_0042_b2), 2, 1)}},
    Register{io_reg::sleepctrl_ctrl, Rule::kStore,
             {rw(SIG(sleepctrl_enable), 0, 1), rw(SIG(sleepctrl_mode), 1, 2)}},
    Register{io_reg::clkctrl_main_ctrl, Rule::kStore,
             {rw(SIG(clkctrl_main_sel), 0, 2), rw(SIG(clkctrl_clkout_en), 7, 1)}},
    Register{io_reg::clkctrl_presc, Rule::kStore,
             {rw(SIG(clkctrl_presc_en), 0, 1), rw(SIG(clkctrl_presc_div), 1, 4)}},
    REG(io_reg::clkctrl_lock, clkctrl_lock, 1),
    Register{io_reg::clkctrl_status, Rule::kReadOnly,
             {ro(SIG(clkctrl_switch_busy), 0, 1), roNot(SIG(clkctrl_presc_done), 1),
              ro(SIG(clkctrl_status), 4, 4, 4)}},
    REG(io_reg::clkctrl_0064, clkctrl_0064, 1),
    Register{io_reg::clkctrl_osc70, Rule::kStore, {rw(SIG(clkctrl_osc70_b1), 1, 1)}},
    Register{io_reg::clkctrl_osc71, Rule::kStore,
             {rw(SIG(clkctrl_osc71_cal), 0, 7), rw(SIG(clkctrl_osc71_b7), 7, 1)}},
    Register{io_reg::clkctrl_osc72, Rule::kStore,
             {rw(SIG(clkctrl_osc72_f30), 0, 4), rw(SIG(clkctrl_osc72_lock), 7, 1)}},
    Register{io_reg::clkctrl_osc73, Rule::kStore,
             {rw(SIG(clkctrl_osc73_b0), 0, 1), rw(SIG(clkctrl_osc73_f21), 1, 2)}},
    Register{io_reg::clkctrl_osc74, Rule::kStore, {rw(SIG(clkctrl_osc74_b1), 1, 1)}},
    Register{io_reg::clkctrl_osc75, Rule::kStore,
             {rw(SIG(osc_settings), 0, 4, kOsc75Low), rw(SIG(osc_settings), 7, 1, kOsc75B7)}},
    Register{io_reg::clkctrl_osc76, Rule::kStore,
             {rw(SIG(clkctrl_osc76_b0), 0, 1), rw(SIG(osc_settings), 1, 1, kOsc76B1)}},
    Register{io_reg::clkctrl_osc78, Rule::kStore, {rw(SIG(clkctrl_osc78_b1), 1, 1)}},
    Register{io_reg::clkctrl_osc79, Rule::kStore, {rw(SIG(osc_settings), 0, 6, kOsc79Low)}},
    Register{io_reg::clkctrl_osc7a, Rule::kStore,
             {rw(SIG(clkctrl_osc7a_b0), 0, 1), rw(SIG(osc_settings), 1, 1, kOsc7aB1)}},
    Register{io_reg::clkctrl_osc7c, Rule::kStore,
             {rw(SIG(clkctrl_osc7c_b0), 0, 1), rw(SIG(clkctrl_osc7c_b1), 1, 1),
              rw(SIG(clkctrl_osc7c_b2), 2, 1), rw(SIG(clkctrl_osc7c_f54), 4, 2)}},
    Register{io_reg::clkctrl_osc7d, Rule::kStore,
             {rw(SIG(clkctrl_osc7d_b0), 0, 1), rw(SIG(osc_settings), 1, 1, kOsc7dB1),
              rw(SIG(clkctrl_osc7d_b2), 2, 1), rw(SIG(osc_settings), 7, 1, kOsc7dB7)}},

    // Brown-out detector and voltage reference.
    Register{io_reg::bod_ctrl, Rule::kStore,
             {rw(SIG(bod_sleep_mode), 0, 2), rw(SIG(bod_active_mode), 2, 2), rw(SIG(bod_sample_freq), 4, 1)}},
    REG(io_reg::bod_level, bod_level, 3), REG(io_reg::bod_reg2, bod_reg2, 3),
    Register{io_reg::bod_reg3, Rule::kStore,
             {rw(SIG(bod_reg3_b0), 0, 1), rw(SIG(bod_reg3_b1), 1, 1)}},
    Register{io_reg::bod_reg4, Rule::kStore,
             {rw(SIG(bod_reg4_b0), 0, 1), rw(SIG(bod_reg4_b1), 1, 1), rw(SIG(bod_reg4_b2), 2, 1),
              rw(SIG(bod_reg4_f54), 4, 2), rw(SIG(bod_reg4_b7), 7, 1)}},
    REG(io_reg::bod_monitor_level, bod_monitor_level, 2),
    Register{io_reg::bod_monitor_ctrl, Rule::kStore,
             {rw(SIG(bod_monitor_ie), 0, 1), rw(SIG(bod_monitor_cond), 1, 2)}},
    REG(io_reg::bod_monitor_flag, bod_monitor_flag, 1),
    REG(io_reg::bod_monitor_status, bod_monitor_status, 1),
    REG(io_reg::bod_aux0, bod_aux0, 1), REG(io_reg::bod_aux1, bod_aux1, 7),
    REG(io_reg::bod_aux2, bod_aux2, 5),
    Register{io_reg::vref_level_sel, Rule::kStore,
             {rw(SIG(vref_ac_level), 0, 3), rw(SIG(vref_adc_level), 4, 3)}},
    Register{io_reg::vref_force_on, Rule::kStore,
             {rw(SIG(vref_ac_force_on), 0, 1), rw(SIG(vref_adc_force_on), 1, 1), rw(SIG(vref_force_b2), 2, 1)}},

    // Watchdog, interrupt controller, CRC scan.
    REG(io_reg::wdt_period_ctrl, wdt_period_ctrl, 8),
    Register{io_reg::wdt_status, Rule::kStore,
             {roNot(SIG(wdt_sync_done), 0), rw(SIG(wdt_lock), 7, 1)}},
    Register{io_reg::irq_ctrl_cfg, Rule::kStore,
             {rw(SIG(irq_round_robin), 0, 1), rw(SIG(irq_compact_vec), 5, 1), rw(SIG(irq_vec_in_boot), 6, 1)}},
    Register{io_reg::irq_status, Rule::kStore,
             {rw(SIG(irq_level_active), 0, 2), rw(SIG(irq_nmi_active), 7, 1)}},
    REG(io_reg::irq_level0_priority_ptr, irq_level0_priority_ptr, 5),
    REG(io_reg::irq_level1_vector, irq_level1_vector, 5),
    LO(io_reg::crc_ctrl_lo, crc_ctrl_word), HI(io_reg::crc_ctrl_hi, crc_ctrl_word),
    REG(io_reg::crc_status, crc_status, 8),

    // Real-time counter and periodic interrupt timer.
    Register{io_reg::rtc_ctrl, Rule::kStore,
             {rw(SIG(rtc_enable), 0, 1), rw(SIG(rtc_prescale), 3, 4), rw(SIG(rtc_run_stdby), 7, 1)}},
    Register{io_reg::rtc_sync_busy, Rule::kReadOnly,
             {roNot(SIG(rtc_ctrl_synced), 0), roNot(SIG(rtc_count_synced), 1), ro(SIG(rtc_count_stale), 1, 1),
              roNot(SIG(rtc_period_synced), 2), roNot(SIG(rtc_cmp_synced), 3)}},
    Register{io_reg::rtc_irq_en, Rule::kStore,
             {rw(SIG(rtc_overflow_ie), 0, 1), rw(SIG(rtc_cmp_ie), 1, 1)}},
    Register{io_reg::rtc_irq_flags, Rule::kStore,
             {rw(SIG(rtc_overflow_flag), 0, 1), rw(SIG(rtc_cmp_flag), 1, 1)}},
    REG(io_reg::rtc_temp, rtc_temp, 8), REG(io_reg::rtc_run_in_debug, rtc_run_in_debug, 1),
    REG(io_reg::rtc_reg6, rtc_reg6, 8),
    REG(io_reg::rtc_clk_sel, rtc_clk_sel, 2),
    LO(io_reg::rtc_count_lo, rtc_count), HI(io_reg::rtc_count_hi, rtc_count),
    LO(io_reg::rtc_period_lo, rtc_period), HI(io_reg::rtc_period_hi, rtc_period),
    LO(io_reg::rtc_cmp_lo, rtc_cmp), HI(io_reg::rtc_cmp_hi, rtc_cmp),
    Register{io_reg::rtc_periodic_ctrl, Rule::kStore,
             {rw(SIG(rtc_periodic_enable), 0, 1), rw(SIG(rtc_periodic_period), 3, 4)}},
    Register{io_reg::rtc_periodic_busy, Rule::kReadOnly, {roNot(SIG(rtc_periodic_synced), 0)}},
    REG(io_reg::rtc_periodic_ie, rtc_periodic_ie, 1),
    REG(io_reg::rtc_periodic_flag, rtc_periodic_flag, 1),
    REG(io_reg::rtc_periodic_run_in_debug, rtc_periodic_run_in_debug, 1),

    // Event system, configurable logic, port multiplexer.
    LO(io_reg::event_sys_sw_event_lo, event_sys_sw_event),
    HI(io_reg::event_sys_sw_event_hi, event_sys_sw_event),
    SREG(io_reg::event_sys_chan0_gen, CHAN_SIG(0, gen), 8),
    SREG(io_reg::event_sys_chan1_gen, CHAN_SIG(1, gen), 8),
    SREG(io_reg::event_sys_chan2_gen, CHAN_SIG(2, gen), 8),
    SREG(io_reg::event_sys_chan3_gen, CHAN_SIG(3, gen), 8),
    SREG(io_reg::event_sys_chan4_gen, CHAN_SIG(4, gen), 8),
    SREG(io_reg::event_sys_chan5_gen, CHAN_SIG(5, gen), 8),
    SREG(io_reg::event_sys_chan6_gen, CHAN_SIG(6, gen), 8),
    SREG(io_reg::event_sys_chan7_gen, CHAN_SIG(7, gen), 8),
    SREG(io_reg::event_sys_user0_chan, USER_SIG(0, chan), 4),
    SREG(io_reg::event_sys_user1_chan, USER_SIG(1, chan), 4),
    SREG(io_reg::event_sys_user2_chan, USER_SIG(2, chan), 4),
    SREG(io_reg::event_sys_user3_chan, USER_SIG(3, chan), 4),
    SREG(io_reg::event_sys_user4_chan, USER_SIG(4, chan), 4),
    SREG(io_reg::event_sys_user5_chan, USER_SIG(5, chan), 4),
    SREG(io_reg::event_sys_user6_chan, USER_SIG(6, chan), 4),
    SREG(io_reg::event_sys_user7_chan, USER_SIG(7, chan), 4),
    SREG(io_reg::event_sys_user8_chan, USER_SIG(8, chan), 4),
    SREG(io_reg::event_sys_user9_chan, USER_SIG(9, chan), 4),
    SREG(io_reg::event_sys_user10_chan, USER_SIG(10, chan), 4),
    SREG(io_reg::event_sys_user11_chan, USER_SIG(11, chan), 4),
    SREG(io_reg::event_sys_user12_chan, USER_SIG(12, chan), 4),
    SREG(io_reg::event_sys_user13_chan, USER_SIG(13, chan), 4),
    SREG(io_reg::event_sys_user14_chan, USER_SIG(14, chan), 4),
    SREG(io_reg::event_sys_user15_chan, USER_SIG(15, chan), 4),
    SREG(io_reg::event_sys_user16_chan, USER_SIG(16, chan), 4),
    SREG(io_reg::event_sys_user17_chan, USER_SIG(17, chan), 4),
    SREG(io_reg::event_sys_user18_chan, USER_SIG(18, chan), 4),
    SREG(io_reg::event_sys_user19_chan, USER_SIG(19, chan), 4),
    SREG(io_reg::event_sys_user20_chan, USER_SIG(20, chan), 4),
    SREG(io_reg::event_sys_user21_chan, USER_SIG(21, chan), 4),
    SREG(io_reg::event_sys_user22_chan, USER_SIG(22, chan), 4),
    SREG(io_reg::event_sys_user23_chan, USER_SIG(23, chan), 4),
    SREG(io_reg::event_sys_user24_chan, USER_SIG(24, chan), 4),
    REG(io_reg::ccl_ctrl, ccl_ctrl, 8),
    // Sequencer controls 0 and 1 are 4-bit registers of the logic block; 2 and 3 are 8 bits.
    REG(io_reg::ccl_seq_ctrl0, ccl_seq_ctrl0, 4), REG(io_reg::ccl_seq_ctrl1, ccl_seq_ctrl1, 4),
    REG(io_reg::ccl_seq_ctrl2, ccl_seq_ctrl2, 8), REG(io_reg::ccl_seq_ctrl3, ccl_seq_ctrl3, 8),
    Register{io_reg::ccl_lut0_cfg_b0, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 0)}},
    Register{io_reg::ccl_lut0_cfg_b1, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 8)}},
    Register{io_reg::ccl_lut0_cfg_b2, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 16)}},
    Register{io_reg::ccl_lut0_cfg_b3, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 24)}},
    Register{io_reg::ccl_lut1_cfg_b0, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 0)}},
    Register{io_reg::ccl_lut1_cfg_b1, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 8)}},
    Register{io_reg::ccl_lut1_cfg_b2, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 16)}},
    Register{io_reg::ccl_lut1_cfg_b3, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 24)}},
    REG(io_reg::port_mux_event_out_route, port_mux_event_out_route, 8),
    REG(io_reg::port_mux_ccl_route, port_mux_ccl_route, 4),
    REG(io_reg::port_mux_usart_route, port_mux_usart_route, 8),
    REG(io_reg::port_mux_twi_spi_route, port_mux_twi_spi_route, 6),
    REG(io_reg::port_mux_wave_route, port_mux_wave_route, 3),
    REG(io_reg::port_mux_timcapt_route, port_mux_timcapt_route, 4),
    REG(io_reg::port_mux_reg6, port_mux_reg6, 1), REG(io_reg::port_mux_reg7, port_mux_reg7, 1),

    // ADC and analog comparator.
    REG(io_reg::adc0_ctrl, adc0_ctrl, 8), REG(io_reg::adc0_accum_ctrl, adc0_accum_ctrl, 8),
    REG(io_reg::adc0_clk_ref_ctrl, adc0_clk_ref_ctrl, 8),
    REG(io_reg::adc0_delay_ctrl, adc0_delay_ctrl, 8),
    REG(io_reg::adc0_window_mode, adc0_window_mode, 8),
    REG(io_reg::adc0_sample_len, adc0_sample_len, 8),
    REG(io_reg::adc0_input_sel, adc0_input_sel, 8), REG(io_reg::adc0_command, adc0_command, 8),
    REG(io_reg::adc0_ev_ctrl, adc0_ev_ctrl, 8),
    REG(io_reg::adc0_irq_en, adc0_irq_en, 8), REG(io_reg::adc0_irq_flags, adc0_irq_flags, 8),
    REG(io_reg::adc0_run_in_debug, adc0_run_in_debug, 8),
    REG(io_reg::adc0_temp, adc0_temp, 8),
    Register{io_reg::adc0_result_lo, Rule::kStore,
             {rw(SIG(adc0_bus_result_lo), 0, 8), wo(SIG(adc0_result), 0, 8, 0)}},
    Register{io_reg::adc0_result_hi, Rule::kStore,
             {rw(SIG(adc0_bus_result_hi), 0, 2), wo(SIG(adc0_result), 0, 2, 8)}},
    REG(io_reg::adc0_win_lo_lo, adc0_win_lo_lo, 8), REG(io_reg::adc0_win_lo_hi, adc0_win_lo_hi, 8),
    REG(io_reg::adc0_win_hi_lo, adc0_win_hi_lo, 8),
    REG(io_reg::adc0_win_hi_hi, adc0_win_hi_hi, 8), REG(io_reg::adc0_calib, adc0_calib, 8),
    REG(io_reg::adc0_reg17, adc0_reg17, 8),
    REG(io_reg::analog_cmp_config, analog_cmp_config, 8),
    REG(io_reg::analog_cmp_reg1, analog_cmp_reg1, 8),
    REG(io_reg::analog_cmp_input_sel, analog_cmp_input_sel, 8),
    REG(io_reg::analog_cmp_ref_level, analog_cmp_ref_level, 8),
    REG(io_reg::analog_cmp_reg5, analog_cmp_reg5, 8),
    REG(io_reg::analog_cmp_irq_en, analog_cmp_irq_en, 8),
    REG(io_reg::analog_cmp_status, analog_cmp_status, 8),

    // Serial ports.
    USART(0), USART(1), USART(2), USART(3),

    // Two-wire interface and serial-peripheral interface.
    Register{io_reg::twi0_ctrl, Rule::kStore,
             {rw(SIG(twi0_ctrl_b0), 0, 1), rw(SIG(twi0_fast_plus), 1, 1), rw(SIG(twi0_sda_hold), 2, 2),
              rw(SIG(twi0_sda_setup), 4, 1)}},
    Register{io_reg::twi0_dual_ctrl, Rule::kStore,
             {rw(SIG(twi0_dual_en), 0, 1), rw(SIG(twi0_dual_fast_plus), 1, 1), rw(SIG(twi0_dual_sda_hold), 2, 2)}},
    REG(io_reg::twi0_run_in_debug, twi0_run_in_debug, 1),
    Register{io_reg::twi0_host_ctrl, Rule::kStore,
             {rw(SIG(twi0_host_en), 0, 1), rw(SIG(twi0_host_smart), 1, 1), rw(SIG(twi0_host_timeout), 2, 2),
              rw(SIG(twi0_host_quick), 4, 1), rw(SIG(twi0_host_write_ie), 6, 1), rw(SIG(twi0_host_read_ie), 7, 1)}},
    Register{io_reg::twi0_host_cmd, Rule::kStore,
             {rw(SIG(twi0_host_command), 0, 2), rw(SIG(twi0_host_ack_act), 2, 1), rw(SIG(twi0_host_flush), 3, 1)}},
    Register{io_reg::twi0_host_status, Rule::kStore,
             {rw(SIG(twi0_bus_state), 0, 2), rw(SIG(twi0_host_bus_err), 2, 1), rw(SIG(twi0_host_arb_lost), 3, 1),
              rw(SIG(twi0_host_rx_ack), 4, 1), rw(SIG(twi0_host_clk_hold), 5, 1),
              rw(SIG(twi0_host_write_flag), 6, 1), rw(SIG(twi0_host_read_flag), 7, 1)}},
    REG(io_reg::twi0_host_baud, twi0_host_baud, 8), REG(io_reg::twi0_host_addr, twi0_host_addr, 8),
    REG(io_reg::twi0_host_data, twi0_host_data, 8),
    Register{io_reg::twi0_client_ctrl, Rule::kStore,
             {rw(SIG(twi0_client_en), 0, 1), rw(SIG(twi0_client_smart), 1, 1), rw(SIG(twi0_client_promisc), 2, 1),
              rw(SIG(twi0_client_stop_ie), 5, 1), rw(SIG(twi0_client_addr_ie), 6, 1),
              rw(SIG(twi0_client_data_ie), 7, 1)}},
    Register{io_reg::twi0_client_cmd, Rule::kStore,
             {wo(SIG(twi0_client_cmd_b0), 0, 1), rw(SIG(twi0_client_cmd_b1), 1, 1),
              rw(SIG(twi0_client_ack_act), 2, 1)}},
    Register{io_reg::twi0_client_status, Rule::kStore,
             {rw(SIG(twi0_client_ap), 0, 1), rw(SIG(twi0_client_dir), 1, 1), rw(SIG(twi0_client_bus_err), 2, 1),
              rw(SIG(twi0_client_collision), 3, 1), rw(SIG(twi0_client_rx_ack), 4, 1),
              rw(SIG(twi0_client_clk_hold), 5, 1), rw(SIG(twi0_client_addr_flag), 6, 1),
              rw(SIG(twi0_client_data_flag), 7, 1)}},
    REG(io_reg::twi0_client_addr, twi0_client_addr, 8),
    REG(io_reg::twi0_client_data, twi0_client_data, 8),
    REG(io_reg::twi0_client_addr_mask, twi0_client_addr_mask, 8),
    REG(io_reg::twi0_reg_f, twi0_reg_f, 1),
    Register{io_reg::spi0_config, Rule::kStore,
             {rw(SIG(spi0_enable), 0, 1), rw(SIG(spi0_prescale), 1, 2), rw(SIG(spi0_double_speed), 4, 1),
              rw(SIG(spi0_host), 5, 1), rw(SIG(spi0_lsb_first), 6, 1)}},
    Register{io_reg::spi0_mode_ctrl, Rule::kStore,
             {rw(SIG(spi0_mode), 0, 2), rw(SIG(spi0_cs_disable), 2, 1), rw(SIG(spi0_buf_wait), 6, 1),
              rw(SIG(spi0_buf_en), 7, 1)}},
    Register{io_reg::spi0_irq_ctrl, Rule::kStore,
             {rw(SIG(spi0_ie), 0, 1), rw(SIG(spi0_cs_ie), 4, 1), rw(SIG(spi0_tx_empty_ie), 5, 1),
              rw(SIG(spi0_tx_done_ie), 6, 1), rw(SIG(spi0_rx_done_ie), 7, 1)}},
    // In buffered mode bits 7:6 show the buffered flags; a write always stores them there.
    Register{io_reg::spi0_irq_flags, Rule::kStore,
             {rw(SIG(spi0_overflow_flag), 0, 1), rw(SIG(spi0_cs_flag), 4, 1), rw(SIG(spi0_tx_empty_flag), 5, 1),
              roIf(SIG(spi0_flag6_wr), 6, 1, 0, SIG(spi0_buffered), 0, 1),
              roIf(SIG(spi0_tx_done_flag), 6, 1, 0, SIG(spi0_buffered), 0, 0),
              roIf(SIG(spi0_flag7_wr), 7, 1, 0, SIG(spi0_buffered), 0, 1),
              roIf(SIG(spi0_rx_done_flag), 7, 1, 0, SIG(spi0_buffered), 0, 0),
              wo(SIG(spi0_flag6_wr), 6, 1), wo(SIG(spi0_flag7_wr), 7, 1)}},
    Register{io_reg::spi0_data_reg, Rule::kStore,
             {roIf(SIG(spi0_tx_data), 0, 8, 0, SIG(spi0_buffered), 0, 1),
              roIf(SIG(spi0_rx_data), 0, 8, 0, SIG(spi0_buffered), 0, 0), wo(SIG(spi0_tx_data), 0, 8)}},

    // Waveform timer.
    REG(io_reg::wave_timer_clk_ctrl, wave_timer_clk_ctrl, 4),
    REG(io_reg::wave_timer_mode_ctrl, wave_timer_mode_ctrl, 7),
    Register{io_reg::wave_timer_out_value, Rule::kStore,
             {rw(SIG(wave_timer_out_value_lo), 0, 3), rw(SIG(wave_timer_out_value_hi), 4, 3)}},
    REG(io_reg::wave_timer_split, wave_timer_split, 1),
    REG(io_reg::wave_timer_cmd_clr, wave_timer_cmd_ctrl, 4),
    REG(io_reg::wave_timer_cmd_set, wave_timer_cmd_ctrl, 4),
    REG(io_reg::wave_timer_buf_valid_clr, wave_timer_buf_valid, 4),
    REG(io_reg::wave_timer_buf_valid_set, wave_timer_buf_valid, 4),
    REG(io_reg::wave_timer_ev_ctrl, wave_timer_ev_ctrl, 3),
    REG(io_reg::wave_timer_irq_en, wave_timer_irq_en, 5),
    Register{io_reg::wave_timer_irq_flags, Rule::kStore,
             {rw(SIG(wave_timer_overflow_flag), 0, 1), rw(SIG(wave_timer_hi_underflow_flag), 1, 1),
              rw(SIG(wave_timer_cmp_flags), 4, 3)}},
    Register{io_reg::wave_timer_irq_flags_mirror, Rule::kStore,
             {rw(SIG(wave_timer_overflow_flag), 0, 1), rw(SIG(wave_timer_hi_underflow_flag), 1, 1),
              rw(SIG(wave_timer_cmp_flags), 4, 3)}},
    REG(io_reg::wave_timer_run_in_debug, wave_timer_run_in_debug, 1),
    REG(io_reg::wave_timer_temp, wave_timer_temp, 8),
    LO(io_reg::wave_timer_count_lo, wave_timer_count),
    HI(io_reg::wave_timer_count_hi, wave_timer_count),
    LO(io_reg::wave_timer_period_lo, wave_timer_period),
    HI(io_reg::wave_timer_period_hi, wave_timer_period),
    LO(io_reg::wave_timer_cmp0_lo, wave_timer_cmp0),
    HI(io_reg::wave_timer_cmp0_hi, wave_timer_cmp0),
    LO(io_reg::wave_timer_cmp1_lo, wave_timer_cmp1),
    HI(io_reg::wave_timer_cmp1_hi, wave_timer_cmp1),
    LO(io_reg::wave_timer_cmp2_lo, wave_timer_cmp2),
    HI(io_reg::wave_timer_cmp2_hi, wave_timer_cmp2),
    LO(io_reg::wave_timer_period_buf_lo, wave_timer_period_buf),
    HI(io_reg::wave_timer_period_buf_hi, wave_timer_period_buf),
    LO(io_reg::wave_timer_cmp0_buf_lo, wave_timer_cmp0_buf),
    HI(io_reg::wave_timer_cmp0_buf_hi, wave_timer_cmp0_buf),
    LO(io_reg::wave_timer_cmp1_buf_lo, wave_timer_cmp1_buf),
    HI(io_reg::wave_timer_cmp1_buf_hi, wave_timer_cmp1_buf),
    LO(io_reg::wave_timer_cmp2_buf_lo, wave_timer_cmp2_buf),
    HI(io_reg::wave_timer_cmp2_buf_hi, wave_timer_cmp2_buf),

    // Capture timers.
    TIMCAPT(0), TIMCAPT(1), TIMCAPT(2), TIMCAPT(3),

    // System configuration, on-chip debug registers, NVM controller.
    BITS8(io_reg::sys_cfg_reg0, sys_cfg_reg0),
    Register{io_reg::sys_cfg_revision, Rule::kReadOnly, {ro(SIG(sys_cfg_revision), 0, 8)}},
    // One external-break bit shown as the OR of the register bit and the two break write bits.
    Register{io_reg::ocd_ext_break, Rule::kStore,
             {rw(SIG(ocd_ext_break), 0, 1), rw(SIG(ocd_ext_break_b1_wr), 0, 1), rw(SIG(ocd_ext_break_b2_wr), 0, 1)}},
    Register{io_reg::sys_cfg_reg5, Rule::kStore,
             {rw(SIG(sys_cfg_reg5_b0), 0, 1), rw(SIG(sys_cfg_reg5_b3), 3, 1), rw(SIG(sys_cfg_reg5_b76), 6, 2)}},
    REG(io_reg::sys_cfg_sect_end7, sys_cfg_sect_end7, 8),
    REG(io_reg::sys_cfg_sect_end8, sys_cfg_sect_end8, 8),
    Register{io_reg::sys_cfg_reg_c, Rule::kStore,
             {rw(SIG(sys_cfg_reg_c_b0), 0, 1), rw(SIG(sys_cfg_reg_c_b1), 1, 1), rw(SIG(sys_cfg_reg_c_b32), 2, 2),
              rw(SIG(sys_cfg_reg_c_b4), 4, 1)}},
    Register{io_reg::sys_cfg_reg_d, Rule::kStore,
             {rw(SIG(sys_cfg_reg_d_b0), 0, 1), rw(SIG(sys_cfg_reg_d_b1), 1, 1)}},
    REG(io_reg::ocd_msg, ocd_msg, 8),
    Register{io_reg::ocd_msg_status, Rule::kReadOnly,
             {ro(SIG(ocd_msg_status0), 0, 1), ro(SIG(ocd_msg_full), 0, 1)}},
    Register{io_reg::dbg_lock_ff2, Rule::kStore, {rw(SIG(dbg_lock_ff2), 1, 1)}},
    REG(io_reg::nvmctrl_cmd, nvmctrl_cmd, 5),
    Register{io_reg::nvmctrl_protect, Rule::kStore,
             {rw(SIG(nvmctrl_app_write_protect), 0, 1), rw(SIG(nvmctrl_boot_lock), 1, 1)}},
    Register{io_reg::nvmctrl_status, Rule::kStore,
             {rw(SIG(nvmctrl_flash_busy), 0, 1), rw(SIG(nvmctrl_eeprom_busy), 1, 1), rw(SIG(nvmctrl_write_err), 2, 1),
              rw(SIG(nvmctrl_status_b6), 6, 1), rw(SIG(nvmctrl_status_b7), 7, 1)}},
    REG(io_reg::nvmctrl_irq_en, nvmctrl_irq_en, 1),
    REG(io_reg::nvmctrl_irq_flag, nvmctrl_irq_flag, 1),
    LO(io_reg::nvmctrl_data_lo, nvmctrl_data), HI(io_reg::nvmctrl_data_hi, nvmctrl_data),
    LO(io_reg::nvmctrl_addr_lo, nvmctrl_addr), HI(io_reg::nvmctrl_addr_hi, nvmctrl_addr),
    REG(io_reg::nvmctrl_reg_a, nvmctrl_reg_a, 4), REG(io_reg::nvmctrl_reg_b, nvmctrl_reg_b, 1),
    Register{io_reg::nvmctrl_reg_c, Rule::kStore,
             {rw(SIG(nvmctrl_reg_c_b0), 0, 1), rw(SIG(nvmctrl_reg_c_b1), 1, 1), rw(SIG(nvmctrl_reg_c_b2), 2, 1),
              rw(SIG(nvmctrl_reg_c_b53), 3, 3), rw(SIG(nvmctrl_reg_c_b6), 6, 1), rw(SIG(nvmctrl_reg_c_b7), 7, 1)}},
    BITS8(io_reg::nvmctrl_reg_d, nvmctrl_reg_d), BITS8(io_reg::nvmctrl_reg_e, nvmctrl_reg_e),
    Register{io_reg::nvmctrl_reg_f, Rule::kStore,
             {rw(SIG(nvmctrl_reg_f_b0), 0, 1), rw(SIG(nvmctrl_reg_f_b1), 1, 1), rw(SIG(nvmctrl_reg_f_b2), 2, 1),
              rw(SIG(nvmctrl_reg_f_b3), 3, 1), rw(SIG(nvmctrl_reg_f_b4), 4, 1)}},
};

// Counts rows after macro expansion: the six ports give 6 * 23 = 138, the four serial ports 4 * 14
// = 56 and the four capture timers 4 * 12 = 48. The other 234 are written out singly or come from
// the one-row macros and BITS8.
constexpr std::size_t kRegisterCount = sizeof(kTable) / sizeof(kTable[0]);
// Catches a row dropped or added by accident, also through a change to one of the unit macros.
// Adding a register on purpose means raising this number too.
static_assert(kRegisterCount == 476, "the I/O map has 476 addresses");

// Row of every I/O address (-1: no register), built once from the table.
constexpr std::array<int16_t, kIoLast + 1> buildIndex() {
  std::array<int16_t, kIoLast + 1> index{};
  // Zero is a valid row number, so without this fill each address that has no register would be
  // taken for row 0, the first register of port 0.
  for (auto& entry : index) entry = -1;
  // If two rows had the same address, the later one would overwrite the earlier here;
  // addressesDistinct() turns that into a build error. An address above kIoLast would index past
  // the array, which is not allowed in a constant expression and so stops the build as well. The
  // row numbers, up to 475, fit easily in int16_t.
  for (std::size_t i = 0; i < kRegisterCount; ++i) index[kTable[i].address] = static_cast<int16_t>(i);
  return index;
}
// Being constexpr, the index is ready before any dynamic initialisation runs, so find() also works
// when called from the constructor of a static object. The extra element makes kIoLast itself a
// valid subscript.
constexpr std::array<int16_t, kIoLast + 1> kIndex = buildIndex();

// Checks that each row's address leads back to that same row. If rows 3 and 9 shared an address,
// the index would hold 9 there, and the test for row 3 would find 9 instead of 3 and fail.
constexpr bool addressesDistinct() {
  for (std::size_t i = 0; i < kRegisterCount; ++i)
    if (kIndex[kTable[i].address] != static_cast<int16_t>(i)) return false;
  return true;
}
static_assert(addressesDistinct(), "every I/O address has one row");

// The width of 64 is handled apart because shifting a 64-bit value by 64 is undefined. A width of
// 3 gives 0x7 and a width of 0 gives an empty mask.
constexpr uint64_t maskOf(uint8_t width) { return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

}  // namespace

// Looks up the row of an address in constant time. The result is null for an address past the map
// and for a gap inside it. The pointer refers to the constant table, so it stays valid for the
// whole run and the caller must not free it.
const Register* find(uint32_t address) {
  // Must come before the subscript below, which has no bounds check of its own. The address is
  // unsigned, so this one comparison covers every value outside the map.
  if (address > kIoLast) return nullptr;
  const int16_t row = kIndex[address];
  return row < 0 ? nullptr : &kTable[row];
}

// Together with end() this forms a half-open range over the rows. The walk goes by address and not
// by signal: dir_bits of one port turns up in five rows, and read-only rows are included.
const Register* begin() { return kTable; }
const Register* end() { return kTable + kRegisterCount; }

// Builds the register byte from the row's fields and returns true; for an address with no register
// it returns false and leaves `value` as it was. The store is not const because the accessors
// serve writes too, but a read passes them a null pointer each time and so changes no signal.
bool read(SignalStore& store, uint32_t address, uint32_t& value) {
  const Register* reg = find(address);
  if (!reg) return false;
  uint32_t byte = 0;
  for (const Field& f : reg->fields) {
    // A row with fewer fields than the array holds has empty entries with a null signal, as do the
    // pin-control rows of pins a port lacks. These must be skipped before the accessor is called.
    // Write-only fields are skipped here too.
    if (!f.signal || !(f.flags & kRead)) continue;
    // Only one bit of the condition signal is compared, so cond_value has to be 0 or 1; with any
    // other value the field would never show. A field that fails the test adds nothing, which
    // leaves its register bits to another field or at 0.
    if ((f.flags & kCondition) && ((f.cond(store, nullptr) >> f.cond_bit) & 1u) != f.cond_value) continue;
    const uint64_t mask = maskOf(f.width);
    uint64_t bits = (f.signal(store, nullptr) >> f.sig_lsb) & mask;
    // The complement also sets all the bits above the field, so the mask is applied again. For a
    // one-bit field holding 1, ~1 & 1 gives 0; without the mask the upper bits would spill over
    // the register's other fields.
    if (f.flags & kInvert) bits = ~bits & mask;
    // Fields are ORed, so two that share a register bit show 1 when either does. In rtc_sync_busy,
    // bit 1 is set when rtc_count_synced is 0 or when rtc_count_stale is 1; with everything synced
    // and the count stale the register reads 0x02.
    byte |= static_cast<uint32_t>(bits << f.reg_lsb);
  }
  // A register is one byte wide, so anything a field might place above bit 7 is cut off here.
  value = byte & 0xFFu;
  return true;
}

// Spreads the data byte over the row's writable fields and returns true, or returns false and
// changes nothing when the address has no register or is read-only. It only updates the stored
// signals and does not evaluate the model. True does not mean that each data bit was kept: bits
// without a writable field are ignored.
bool write(SignalStore& store, uint32_t address, uint32_t data) {
  const Register* reg = find(address);
  if (!reg || reg->rule == Rule::kReadOnly) return false;
  for (const Field& f : reg->fields) {
    // Fields with kCondition also drop out here, because roIf gives them no kWrite flag; this is
    // why the loop does not look at the condition.
    if (!f.signal || !(f.flags & kWrite)) continue;
    const uint64_t mask = maskOf(f.width);
    // Read afresh for each field, because an earlier field of the same row may just have changed
    // the same signal. Writing 0x43 to a serial port's rx_data_hi updates rx_word four times, and
    // from 0x0A5 it ends at 0xBA5. A value fetched once before the loop would lose all but the
    // last of these updates.
    const uint64_t current = f.signal(store, nullptr);
    const uint64_t old_bits = (current >> f.sig_lsb) & mask;
    // Cuts the field's bits out of the data and brings them down to bit 0. Writing 0x99 to
    // rtc_ctrl gives rtc_enable 1, rtc_prescale (0x99 >> 3) & 0xF = 3 and rtc_run_stdby 1. A
    // kWriteZero field gets 0 whatever the data.
    const uint64_t data_bits = (f.flags & kWriteZero) ? 0 : (uint64_t{data} >> f.reg_lsb) & mask;
    uint64_t bits = data_bits;
    // Ones in the data set bits and zeros leave them alone: with dir_bits at 0x0F, writing 0x30 to
    // the set address gives 0x3F. The old bits were already moved down to bit 0, so both operands
    // line up.
    if (reg->rule == Rule::kSetBits) bits = old_bits | data_bits;
    // Here ones in the data clear bits: from 0x3F, writing 0x30 to the clear address gives 0x0F.
    // The complement has ones above the field, but old_bits has none there, so the result stays
    // within the mask.
    if (reg->rule == Rule::kClearBits) bits = old_bits & ~data_bits;
    // Replaces only this field's bits and keeps the rest of the signal, which may belong to other
    // registers. Writing 0xAB to the high byte of a 16-bit signal at 0x1234 keeps 0x0034, adds
    // 0xAB00 and stores 0xAB34. `bits` must already lie within the mask, or it would run into the
    // neighbouring bits.
    const uint64_t next = (current & ~(mask << f.sig_lsb)) | (bits << f.sig_lsb);
    // The accessor takes the whole signal and not just the field, which is why the merged value is
    // passed. The pointer is used only during the call, so a local variable is enough.
    f.signal(store, &next);
  }
  return true;
}

}  // namespace kelto_a::io_map
