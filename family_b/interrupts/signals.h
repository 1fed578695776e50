// External interrupts, pin-change groups and the interrupt request vector.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

struct InterruptsSignals {
  // What the external inputs' triggers read and write, in two words of the store (the module opens
  // on a word): the external interrupts' gate compares whole words, so the fewer they span the less
  // it compares in every pass. The first word holds its inputs; the second its outputs, which it reads
  // too, with registers that stand while no edge is taken.
  chip::store_t<1> ext_irq0_fall_flag;
  chip::store_t<1> ext_irq0_rise_flag;
  chip::store_t<1> ext_irq1_fall_flag;
  chip::store_t<1> ext_irq1_rise_flag;
  chip::store_t<1> ext_irq2_fall_flag;
  chip::store_t<1> ext_irq2_rise_flag;
  chip::store_t<kConfig.ext_irq_inputs> ext_irq_mask;
  chip::store_t<2 * kConfig.ext_irq_inputs> ext_irq_sense;
  chip::store_t<1> ext_irq_trig0;
  chip::store_t<1> ext_irq_trig1;
  chip::store_t<1> ext_irq_trig2;
  chip::store_t<kConfig.ext_irq_inputs> ext_irq_req;
  chip::store_t<kConfig.ext_irq_inputs> ext_irq_clear_wr;
  chip::store_t<kConfig.ext_irq_inputs> ext_irq_flags;
  chip::store_t<1> ext_irq_sync0;
  chip::store_t<1> ext_irq_sync1;
  chip::store_t<1> ext_irq_sync2;
  chip::store_t<8> ext_irq_pc_active_mask0;
  chip::store_t<4> ext_irq_pc_active_mask3;
  chip::store_t<kConfig.pc_groups> ext_irq_pc_enable;
  chip::store_t<kConfig.pc_groups> ext_irq_pc_flags;
  chip::store_t<kConfig.pc_mask_bits[0]> ext_irq_pc_mask0;
  chip::store_t<kConfig.pc_mask_bits[1]> ext_irq_pc_mask1;
  chip::store_t<kConfig.pc_mask_bits[2]> ext_irq_pc_mask2;
  chip::store_t<kConfig.pc_mask_bits[3]> ext_irq_pc_mask3;
  chip::store_t<kConfig.pc_mask_bits[4]> ext_irq_pc_mask4;
  chip::store_t<kConfig.pc_groups> ext_irq_pc_req;
  chip::store_t<kConfig.pc_groups> ext_irq_pc_set;
  chip::store_t<kConfig.pc_groups> ext_irq_pc_sync1;
  chip::store_t<kConfig.pc_groups> ext_irq_pc_sync1_q;
  chip::store_t<1> irq_ack;
  chip::store_t<kConfig.pc_groups> irq_ack_dec;
  chip::store_t<kConfig.ext_irq_inputs> irq_ack_ext;
  chip::store_t<6> irq_ack_vector;
  chip::store_t<1> irq_from_app;
  chip::store_t<1> irq_from_boot;
  chip::store_t<1> irq_i_next;
  chip::store_t<6> irq_next_vector;
  chip::store_t<kConfig.irq_vectors> irq_req_vec;
  chip::store_t<1> irq_sect_a_q;
  chip::store_t<1> irq_sect_b_q;
  chip::store_t<1> irq_sect_changed;
  chip::store_t<1> irq_sect_hold;
  chip::store_t<1> irq_take;
  chip::store_t<1> irq_take_blocked;
  chip::store_t<1> irq_take_ok;
  chip::store_t<16> irq_vector_addr;
};

}  // namespace kelto_b
