// ADC conversion values: the voltages a host applies (one per input code, the supply, the external
// reference pin), the reference of each reference selection, and the data path that turns the held
// sample into a series' sum: kelto_a1's successive-approximation register bit by bit against its
// comparator, kelto_a2's the same value computed at once.
#include <limits>

#include "family_a/adc/analog_keys.h"
#include "family_a/adc/registers.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Internal reference per level of the reference block (microvolts); levels 5 to 7 are reserved and
// give the default level's 2.5 V.
constexpr uint32_t kInternalRefUv[8] = {550'000, 1'100'000, 2'500'000, 4'300'000,
                                        1'500'000, 2'500'000, 2'500'000, 2'500'000};
constexpr uint32_t kDefaultVddUv = 5'000'000;
enum : uint8_t { kRefInternal = 0, kRefVdd = 1, kRefExternal = 2 };
constexpr unsigned kFullScale = 1023;

// The code a conversion of `uv` against `ref_uv` gives: the greatest c with uv >= ref * c / 1024.
uint16_t ideal_code(uint32_t uv, uint32_t ref_uv) {
  if (ref_uv == 0) return kFullScale;
  const uint64_t c = uint64_t{uv} * 1024u / ref_uv;
  return static_cast<uint16_t>(c > kFullScale ? kFullScale : c);
}

}  // namespace

uint32_t Vsim_top::adc_input_uv(unsigned input) const {
  return bit(analog_in_set, input & 31u) ? analog_in_uv[input & 31u] : 0u;
}

uint32_t Vsim_top::analog_internal_ref_uv(unsigned level) { return kInternalRefUv[level & 7u]; }

uint32_t Vsim_top::adc_reference_uv() const {
  switch ((adc0_clk_ref_ctrl >> 4) & 3u) {
    case kRefInternal: return analog_internal_ref_uv(vref_adc_level);
    case kRefExternal: return analog_vref_ext_uv;
    default: return analog_vdd_uv ? analog_vdd_uv : kDefaultVddUv;
  }
}

// Nets of the data path: the comparator's decision for the bit under trial, the approximation
// register's next value and step, the sample at the selected resolution and the series' sum.
void Vsim_top::adc_sar_nets() {
  const bool eight_bit = bit(adc0_ctrl, 2);
  const bool has_input = bit(analog_in_set, adc0_input_sel & adc_reg::kInputSelMask);
  uint16_t sample = 0;
  if constexpr (kConfig.sar_adc) {
    const uint8_t s = adc0_fsm_state & 0xFu;
    const uint16_t r = adc0_sar & 0x3FFu;
    const bool trial = s >= 1 && s <= 10;
    if (trial && has_input) {
      const uint32_t value = r | 1u << (10 - s);
      adc0_cmp_in = uint64_t{adc0_held_uv} * 1024u >= uint64_t{adc_reference_uv()} * value;
    } else {
      adc0_cmp_in = 0;
    }
    if (s == 0 || s >= 12) {
      adc0_sar_next = 0x200;
    } else if (s == 11) {
      adc0_sar_next = r;
    } else {
      const unsigned decided = 10 - s;  // takes the decision; the bit below it is the next trial
      const uint16_t keep = static_cast<uint16_t>(r & ~(1u << decided));
      const uint16_t next_trial = decided ? static_cast<uint16_t>(1u << (decided - 1)) : 0;
      adc0_sar_next = static_cast<uint16_t>((keep | next_trial | (adc0_cmp_in & 1u) << decided) & 0x3FFu);
    }
    adc0_sar_step = adc0_step_gate & adc0_tick_fall;
    sample = eight_bit ? static_cast<uint16_t>((r >> 2) & 0xFFu) : r;
  } else {
    if (has_input) {
      const uint16_t code = ideal_code(adc0_held_uv, adc_reference_uv());
      sample = eight_bit ? static_cast<uint16_t>(code >> 2) : code;
    }
  }
  adc0_sar_sample = sample;
  adc0_sar_sum = static_cast<uint16_t>(sample + adc0_sar_accum);
}

// The two-wire interface's sleep term.
uint8_t Vsim_top::adc_twi0_sleep() const { return twi0_sleep & 1u; }

int Vsim_top::adc_set_input(int key, unsigned long value) {
  if (value > std::numeric_limits<uint32_t>::max()) return -1;
  const uint32_t uv = static_cast<uint32_t>(value);
  if (key >= analog_key::kInputFirst && key < analog_key::kInputFirst + 32) {
    const unsigned k = static_cast<unsigned>(key - analog_key::kInputFirst);
    analog_in_uv[k] = uv;
    analog_in_set |= 1u << k;
  } else if (key >= analog_key::kClearFirst && key < analog_key::kClearFirst + 32) {
    const unsigned k = static_cast<unsigned>(key - analog_key::kClearFirst);
    analog_in_uv[k] = 0;
    analog_in_set &= ~(1u << k);
  } else if (key >= analog_key::kCmpPositiveFirst && key < analog_key::kCmpPositiveFirst + analog_key::kCmpPositiveInputs) {
    analog_cmp_pos_uv[key - analog_key::kCmpPositiveFirst] = uv;
  } else if (key >= analog_key::kCmpNegativeFirst && key < analog_key::kCmpNegativeFirst + analog_key::kCmpNegativeInputs) {
    analog_cmp_neg_uv[key - analog_key::kCmpNegativeFirst] = uv;
  } else if (key == analog_key::kVdd) {
    analog_vdd_uv = uv;
  } else if (key == analog_key::kVrefExternal) {
    analog_vref_ext_uv = uv;
  } else {
    return -1;
  }
  osc_unsettle();  // the host wrote the store
  return 4;
}

int Vsim_top::adc_get_input(int key, unsigned long* value) const {
  unsigned long v = 0;
  if (key >= analog_key::kInputFirst && key < analog_key::kInputFirst + 32) {
    const unsigned k = static_cast<unsigned>(key - analog_key::kInputFirst);
    if (!bit(analog_in_set, k)) return -1;
    v = analog_in_uv[k];
  } else if (key >= analog_key::kCmpPositiveFirst && key < analog_key::kCmpPositiveFirst + analog_key::kCmpPositiveInputs) {
    v = analog_cmp_pos_uv[key - analog_key::kCmpPositiveFirst];
  } else if (key >= analog_key::kCmpNegativeFirst && key < analog_key::kCmpNegativeFirst + analog_key::kCmpNegativeInputs) {
    v = analog_cmp_neg_uv[key - analog_key::kCmpNegativeFirst];
  } else if (key == analog_key::kVdd) {
    v = analog_vdd_uv ? analog_vdd_uv : kDefaultVddUv;
  } else if (key == analog_key::kVrefExternal) {
    v = analog_vref_ext_uv;
  } else {
    return -1;
  }
  if (value) *value = v;
  return 4;
}

}  // namespace kelto_a
