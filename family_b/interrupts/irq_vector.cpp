// The interrupt request vector (bit v-1 the request of vector v), the pending vector with the
// highest priority (the lowest number), the next global enable, and the hold of interrupts while
// the vector table moves.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }
}  // namespace

uint64_t Vsim_top::irq_requests() const {
  const bool spi0 = bit(spi[0].status, 7) && bit(spi[0].ctrl, 7);
  const bool spi1 = bit(spi[1].status, 7) && bit(spi[1].ctrl, 7);
  const bool ee_ready = eeprom_ctrl_b3 && !nvm_busy;
  const bool spm_ready = spm_ctrl_b7 && !nvm_busy;
  // Requests by vector number, vector 1 first.
  const bool req[] = {
      bit(ext_irq_req, 0), bit(ext_irq_req, 1), bit(ext_irq_pc_req, 0), bit(ext_irq_pc_req, 1),
      bit(ext_irq_pc_req, 2), wdt_irq_req != 0, tim2_irq_a != 0, tim2_irq_b != 0, tim2_irq_ovf != 0,
      tim16[kTimer1].capt_flag && tim16[kTimer1].capt_ie, bit(tim16[kTimer1].cmp_flags, 0) && bit(tim16[kTimer1].cmp_ie, 0),
      bit(tim16[kTimer1].cmp_flags, 1) && bit(tim16[kTimer1].cmp_ie, 1), tim16[kTimer1].ovf_flag && tim16[kTimer1].ovf_ie, tim0_cmp_a_flag && tim0_cmp_a_ie,
      tim0_cmp_b_flag && tim0_cmp_b_ie, tim0_ovf_flag && tim0_ovf_ie, spi0, usart[0].rxc_irq != 0,
      bit(usart[0].status, 5) && bit(usart[0].ctrl_b, 5), bit(usart[0].status, 6) && bit(usart[0].ctrl_b, 6),
      bit(adc_ctrl_a, 4) && bit(adc_ctrl_a, 3), ee_ready, bit(analog_cmp_ctrl, 4) && bit(analog_cmp_ctrl, 3),
      i2c[0].irq != 0, spm_ready, usart[0].start_irq != 0, bit(ext_irq_pc_req, 3), usart[1].rxc_irq != 0,
      bit(usart[1].status, 5) && bit(usart[1].ctrl_b, 5), bit(usart[1].status, 6) && bit(usart[1].ctrl_b, 6),
      usart[1].start_irq != 0, tim16[kTimer3].capt_flag && tim16[kTimer3].capt_ie, bit(tim16[kTimer3].cmp_flags, 0) && bit(tim16[kTimer3].cmp_ie, 0),
      bit(tim16[kTimer3].cmp_flags, 1) && bit(tim16[kTimer3].cmp_ie, 1), tim16[kTimer3].ovf_flag && tim16[kTimer3].ovf_ie, xosc_ctrl_b0 && xosc_fail_status,
      bit(ptc_irq_req, 0), bit(ptc_irq_req, 1), spi1, i2c[1].irq != 0, tim16[kTimer4].capt_flag && tim16[kTimer4].capt_ie,
      bit(tim16[kTimer4].cmp_flags, 0) && bit(tim16[kTimer4].cmp_ie, 0), bit(tim16[kTimer4].cmp_flags, 1) && bit(tim16[kTimer4].cmp_ie, 1),
      tim16[kTimer4].ovf_flag && tim16[kTimer4].ovf_ie,
  };
  uint64_t v = 0;
  for (unsigned i = 0; i < sizeof(req); ++i) v |= uint64_t{req[i]} << i;
  return v & chip::mask64(kConfig.irq_vectors);
}

void Vsim_top::irq_request_vector() {
  const uint64_t v = irq_requests();
  irq_req_vec = v;
  // Lowest set bit wins; vector n is bit n-1.
  irq_next_vector = v ? static_cast<uint8_t>(__builtin_ctzll(v) + 1) : 0;
  const bool sei_cli = bit(core_op_gate & core_op_class & 0xFF, 7);
  irq_i_next = io_wsel_5f ? bit(io_wr_data, 7) : sei_cli ? !bit(core_instr_dec, 7) : bit(core_sreg, 7);
  irq_global_en = bit(core_sreg, 7) && irq_i_next;
  irq_vec_change_block = ((bit(io_wr_data, 0) && io_wsel_55 && !sys_reset) || mcu_ctrl_b0) && !all_boot;
}

}  // namespace kelto_b
