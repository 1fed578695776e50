// Brown-out monitor registers on the main clock: 0x0080, 0x0083, 0x0084 bits 5:0, 0x008B and 0x0090
// (asynchronous reset by the system reset), the voltage-level monitor's registers 0x0088 to 0x008A
// with its interrupt request, and the written fields of the reference selection 0x00A0 and 0x00A1.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

constexpr uint8_t kModeReset = 1;  // sleep and active mode after a system reset
constexpr unsigned kIrqBod = 1;    // bit of the brown-out monitor in the interrupt request vector

}  // namespace

// 0x0080 (sleep mode with q2; active mode and sampling frequency with q6), the reset-request and
// start-up status bits of 0x0083, 0x0084 bits 5:0 (q6), the monitor status of 0x008B and 0x0090 b0
// (q2). The next active mode is committed later in the pass, so the pass's own brown-out rows still
// see the value from before this edge.
void Vsim_top::bod_main_registers() {
  if (rst_sys) {
    bod_sleep_mode = kModeReset;
    bod_active_mode_next = kModeReset;
    bod_sample_freq = 0;
    bod_reg3_b0 = bod_reg3_b0_meta = bod_reg3_b1 = bod_reg3_b1_meta = 0;
    bod_reg4_b0 = bod_reg4_f54 = 0;
    ports_source_store(bod_reg4_b1, 0);
    ports_source_store(bod_reg4_b2, 0);
    bod_monitor_status = bod_monitor_meta = bod_aux0 = 0;
    return;
  }
  const uint8_t rst7 = bit(rst_status, 7);
  const PeriphSlot s = periph_slot(bus_periph_word, blk::bod);
  const PeriphSlot a = periph_slot(bus_periph_word, blk::bod_aux);
  const uint8_t d = s.data();
  bod_active_mode_next = bod_active_mode;
  if (s.write_to(0x0080) && !rst7) {
    if (s.q2()) bod_sleep_mode = d & 3u;
    if (s.q6()) {
      bod_active_mode_next = (d >> 2) & 3u;
      bod_sample_freq = bit(d, 4);
    }
  }
  bod_reg3_b0 = bod_reg3_b0_meta;
  bod_reg3_b0_meta = bit(sim_reset_req, 1);
  bod_reg3_b1 = bod_reg3_b1_meta;
  bod_reg3_b1_meta = 1;
  if (s.write_to(0x0084) && s.q6()) {
    bod_reg4_b0 = bit(d, 0);
    ports_source_store(bod_reg4_b1, bit(d, 1));
    ports_source_store(bod_reg4_b2, bit(d, 2));
    bod_reg4_f54 = (d >> 4) & 3u;
  }
  bod_monitor_status = bod_monitor_meta;
  bod_monitor_meta = bod_clk_in & 1u;
  if (a.write_to(0x0090) && a.q2()) bod_aux0 = bit(a.data(), 0);
}

// The next active mode, committed after the rows that read the value from before the edge.
void Vsim_top::bod_active_mode_commit() { bod_active_mode = bod_active_mode_next & 3u; }

// Voltage-level monitor registers and the reference selection fields (cleared by the peripheral
// reset). A write of the debug port loads the flag; a write of 1 clears it, which beats a detected
// crossing in the same cycle.
void Vsim_top::bod_monitor_registers() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::bod);
  const PeriphSlot v = periph_slot(bus_periph_word, blk::vref);
  if (bit(rst_status, 7)) {
    bod_monitor_level = bod_monitor_ie = bod_monitor_cond = bod_monitor_flag = 0;
    vref_ac_level_reg = vref_adc_level_reg = 0;
    vref_ac_force_on = vref_adc_force_on = vref_force_b2 = 0;
  } else {
    const uint8_t d = s.data();
    uint8_t flag = bod_monitor_flag;
    if (s.write_to(0x008A) && s.code() == 2)
      flag = bit(d, 0);
    else if (s.write_to(0x008A) && bit(d, 0))
      flag = 0;
    else if (bod_evt_s2)
      flag = 1;
    if (s.write_to(0x0088)) bod_monitor_level = d & 3u;
    if (s.write_to(0x0089)) {
      bod_monitor_ie = bit(d, 0);
      bod_monitor_cond = (d >> 1) & 3u;
    }
    bod_monitor_flag = flag;
    const uint8_t dv = v.data();
    if (v.write_to(0x00A0)) {
      vref_ac_level_reg = dv & 7u;
      vref_adc_level_reg = (dv >> 4) & 7u;
    }
    if (v.write_to(0x00A1)) {
      vref_ac_force_on = bit(dv, 0);
      vref_adc_force_on = bit(dv, 1);
      vref_force_b2 = bit(dv, 2);
    }
  }
  irq_req_vec = (irq_req_vec & ~(static_cast<uint64_t>(1) << kIrqBod)) |
                static_cast<uint64_t>(bod_monitor_flag & bod_monitor_ie & 1u) << kIrqBod;
}

}  // namespace kelto_a

namespace kelto_a {

// The brown-out reference clock: set by the configuration reset, and by the system reset while the
// detector is off in active mode.
void Vsim_top::bod_vref_clock() {
  clk_bod_vref[net::bod_b7_set] =
      ((rst_sys & bod_off) | clk_sys_cfg[net::rst_req_a]) & 1u;
}

// Wake request of the voltage-level monitor: a detected crossing requests a wake-up before the main
// clock has seen it.
void Vsim_top::bod_wake_bit() {
  constexpr unsigned kWakeBod = 1;
  const uint64_t wake = (bod_evt_s2 | bod_evt | bod_monitor_flag) & bod_monitor_ie & 1u;
  irq_wake_vec = (irq_wake_vec & ~(uint64_t{1} << kWakeBod)) | wake << kWakeBod;
}

}  // namespace kelto_a
