// The interrupt request vector (bit v-1 the request of vector v), the pending vector with the
// highest priority (the lowest number), the next global enable, and the hold of interrupts while
// the vector table moves.
#include "family_b/model/Vsim_top.h"
#include "family_b/interrupts/irq_sources.h"

namespace kelto_b {

using namespace irq_sources;

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }

// Source s's request term at its vector's bit; nothing where the build has no vector for s (its term
// is then not formed at all). Each term lands on its bit directly: no table of terms is filled and
// walked per call.
template <Source S>
inline uint64_t at_vector(bool on) {
  constexpr uint8_t v = vector_of(S);
  if constexpr (v == 0) {
    return 0;
  } else {
    return uint64_t{on} << (v - 1);
  }
}

// A 16-bit timer's capture, compare A, compare B and overflow sources, in that order from S.
template <Source S>
inline uint64_t tim16_terms(const Timer16& u) {
  return at_vector<S>(u.capt_flag && u.capt_ie) |
         at_vector<static_cast<Source>(S + 1)>(bit(u.cmp_flags, 0) && bit(u.cmp_ie, 0)) |
         at_vector<static_cast<Source>(S + 2)>(bit(u.cmp_flags, 1) && bit(u.cmp_ie, 1)) |
         at_vector<static_cast<Source>(S + 3)>(u.ovf_flag && u.ovf_ie);
}

// A serial port's receive, data-register empty and transmit sources, in that order from S.
template <Source S>
inline uint64_t usart_terms(const Usart& u) {
  return at_vector<S>(u.rxc_irq != 0) | at_vector<static_cast<Source>(S + 1)>(u.dre && bit(u.ctrl_b, 5)) |
         at_vector<static_cast<Source>(S + 2)>(bit(u.status, 6) && bit(u.ctrl_b, 6));
}

}  // namespace

uint64_t Vsim_top::irq_requests() const {
  uint64_t v = at_vector<kExt0>(bit(ext_irq_req, 0)) | at_vector<kExt1>(bit(ext_irq_req, 1)) |
               at_vector<kExt2>(bit(ext_irq_req, 2));
  static_assert(kPc1 == kPc0 + 1 && kPc2 == kPc0 + 2 && kPc3 == kPc0 + 3 && kPc4 == kPc0 + 4);
  if constexpr (kConfig.pc_groups > 0) v |= at_vector<kPc0>(bit(ext_irq_pc_req, 0));
  if constexpr (kConfig.pc_groups > 1) v |= at_vector<kPc1>(bit(ext_irq_pc_req, 1));
  if constexpr (kConfig.pc_groups > 2) v |= at_vector<kPc2>(bit(ext_irq_pc_req, 2));
  if constexpr (kConfig.pc_groups > 3) v |= at_vector<kPc3>(bit(ext_irq_pc_req, 3));
  if constexpr (kConfig.pc_groups > 4) v |= at_vector<kPc4>(bit(ext_irq_pc_req, 4));
  static_assert(kConfig.pc_groups <= 5, "a pin-change group without a source");
  v |= at_vector<kWdt>(wdt_irq_req != 0) | at_vector<kTim2A>(tim2_irq_a != 0) |
       at_vector<kTim2B>(tim2_irq_b != 0) | at_vector<kTim2Ovf>(tim2_irq_ovf != 0);
  v |= tim16_terms<kTim1Capt>(tim16[kTimer1]);
  v |= at_vector<kTim0A>(tim0_cmp_a_flag && tim0_cmp_a_ie) | at_vector<kTim0B>(tim0_cmp_b_flag && tim0_cmp_b_ie) |
       at_vector<kTim0Ovf>(tim0_ovf_flag && tim0_ovf_ie);
  v |= at_vector<kSpi0>(bit(spi[0].status, 7) && bit(spi[0].ctrl, 7));
  v |= usart_terms<kUsart0Rx>(usart[0]);
  v |= at_vector<kAdc>(bit(adc_ctrl_a, 4) && bit(adc_ctrl_a, 3));
  v |= at_vector<kEeReady>(eeprom_ctrl_b3 && !(eeprom_ctrl_b01 & 2u) && !nvm_busy);
  v |= at_vector<kAnalogCmp>(analog_cmp_flag_ie == 3);  // flag and enable
  v |= at_vector<kTwi0>(i2c[0].irq != 0);
  v |= at_vector<kSpmReady>(spm_ctrl_b7 && !nvm_busy);
  // kelto_b3 has the receive-start vector only on the devices with the second select.
  v |= at_vector<kUsart0Start>(usart[0].start_irq != 0 && (!kConfig.has_dev_sel_b || dev_sel_b));
  v |= usart_terms<kUsart1Rx>(usart[1]);
  v |= at_vector<kUsart1Start>(usart[1].start_irq != 0);
  v |= tim16_terms<kTim3Capt>(tim16[kTimer3]);
  v |= at_vector<kXoscFail>(xosc_ctrl_b0 && xosc_fail_status);
  v |= at_vector<kPtc0>(bit(ptc_irq_req, 0)) | at_vector<kPtc1>(bit(ptc_irq_req, 1));
  v |= at_vector<kSpi1>(bit(spi[1].status, 7) && bit(spi[1].ctrl, 7));
  v |= at_vector<kTwi1>(i2c[1].irq != 0);
  v |= tim16_terms<kTim4Capt>(tim16[kTimer4]);
  v |= usart_terms<kUsart2Rx>(usart[2]);
  v |= at_vector<kUsart2Start>(usart[2].start_irq != 0);
  return v;
}

void Vsim_top::irq_request_select() {
  const uint64_t v = irq_requests();
  irq_req_vec = v;
  // Lowest set bit wins; vector n is bit n-1.
  irq_next_vector = v ? static_cast<uint8_t>(__builtin_ctzll(v) + 1) : 0;
}

void Vsim_top::irq_global_enable() {
  const bool sei_cli = bit(core_op_gate & core_op_class & 0xFF, 7);
  irq_i_next = io_wsel_5f ? bit(io_wr_data, 7) : sei_cli ? !bit(core_instr_dec, 7) : bit(core_sreg, 7);
  irq_global_en = bit(core_sreg, 7) && irq_i_next;
  irq_vec_change_block = ((bit(io_wr_data, 0) && io_wsel_55 && !sys_reset) || mcu_ctrl_b0) && !all_boot;
}

void Vsim_top::irq_request_vector() {
  irq_request_select();
  irq_global_enable();
}

// The request vector is formed again only when a step that stores a flag or an enable of a source
// advanced the flags' mark, or the external inputs' requests moved: their trigger nets, formed
// later in the pass behind an activity gate, the call compares itself.
void Vsim_top::irq_request_marked() {
  markedCall(
      m_marked.irq_request, kIrqRequestMarks, [&] { return ext_irq_req; }, [&] { irq_request_select(); },
      [] { return true; });
}

}  // namespace kelto_b
