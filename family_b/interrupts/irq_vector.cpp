// The interrupt request vector (bit v-1 the request of vector v), the pending vector with the
// highest priority (the lowest number), the next global enable, and the hold of interrupts while
// the vector table moves.
#include "family_b/model/Vsim_top.h"
#include "family_b/interrupts/irq_sources.h"

namespace kelto_b {

using namespace irq_sources;

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }

}  // namespace

uint64_t Vsim_top::irq_requests() const {
  const bool ee_ready = eeprom_ctrl_b3 && !(eeprom_ctrl_b01 & 2u) && !nvm_busy;
  const bool spm_ready = spm_ctrl_b7 && !nvm_busy;
  auto tim16_terms = [this](bool* at, unsigned t) {
    at[0] = tim16[t].capt_flag && tim16[t].capt_ie;
    at[1] = bit(tim16[t].cmp_flags, 0) && bit(tim16[t].cmp_ie, 0);
    at[2] = bit(tim16[t].cmp_flags, 1) && bit(tim16[t].cmp_ie, 1);
    at[3] = tim16[t].ovf_flag && tim16[t].ovf_ie;
  };
  auto usart_terms = [this](bool* at, unsigned u) {
    at[0] = usart[u].rxc_irq != 0;
    at[1] = usart[u].dre && bit(usart[u].ctrl_b, 5);
    at[2] = bit(usart[u].status, 6) && bit(usart[u].ctrl_b, 6);
  };
  bool req[kSourceCount] = {};
  req[kExt0] = bit(ext_irq_req, 0);
  req[kExt1] = bit(ext_irq_req, 1);
  req[kExt2] = bit(ext_irq_req, 2);
  for (unsigned g = 0; g < kConfig.pc_groups; ++g) req[kPc0 + g] = bit(ext_irq_pc_req, g);
  req[kWdt] = wdt_irq_req != 0;
  req[kTim2A] = tim2_irq_a != 0;
  req[kTim2B] = tim2_irq_b != 0;
  req[kTim2Ovf] = tim2_irq_ovf != 0;
  tim16_terms(&req[kTim1Capt], kTimer1);
  req[kTim0A] = tim0_cmp_a_flag && tim0_cmp_a_ie;
  req[kTim0B] = tim0_cmp_b_flag && tim0_cmp_b_ie;
  req[kTim0Ovf] = tim0_ovf_flag && tim0_ovf_ie;
  req[kSpi0] = bit(spi[0].status, 7) && bit(spi[0].ctrl, 7);
  usart_terms(&req[kUsart0Rx], 0);
  req[kAdc] = bit(adc_ctrl_a, 4) && bit(adc_ctrl_a, 3);
  req[kEeReady] = ee_ready;
  req[kAnalogCmp] = analog_cmp_flag_ie == 3;  // flag and enable
  req[kTwi0] = i2c[0].irq != 0;
  req[kSpmReady] = spm_ready;
  // kelto_b3 has the receive-start vector only on the devices with the second select.
  req[kUsart0Start] = usart[0].start_irq != 0 && (!kConfig.has_dev_sel_b || dev_sel_b);
  usart_terms(&req[kUsart1Rx], 1);
  req[kUsart1Start] = usart[1].start_irq != 0;
  tim16_terms(&req[kTim3Capt], kTimer3);
  req[kXoscFail] = xosc_ctrl_b0 && xosc_fail_status;
  req[kPtc0] = bit(ptc_irq_req, 0);
  req[kPtc1] = bit(ptc_irq_req, 1);
  req[kSpi1] = bit(spi[1].status, 7) && bit(spi[1].ctrl, 7);
  req[kTwi1] = i2c[1].irq != 0;
  tim16_terms(&req[kTim4Capt], kTimer4);
  usart_terms(&req[kUsart2Rx], 2);
  req[kUsart2Start] = usart[2].start_irq != 0;
  uint64_t v = 0;
  for (unsigned i = 0; i < kConfig.irq_vectors; ++i) v |= uint64_t{req[kVectors.sources[i]]} << i;
  return v;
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
