// SPI interfaces 0 and 1: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::spi1_clock_side() {}
void Vsim_top::spi1_front_end() {}
void Vsim_top::spi1_data_sample() {}
void Vsim_top::spi1_bit_counter() {}
void Vsim_top::spi0_clock_side() {}
void Vsim_top::spi0_data_sample() {}
void Vsim_top::spi0_front_end() {}
void Vsim_top::spi0_prog_enable() {}
void Vsim_top::spi0_bit_counter_stage() {}
void Vsim_top::spi1_instr_decode() {}
void Vsim_top::spi1_sync() {}
void Vsim_top::spi1_status_ctrl() {}
void Vsim_top::spi0_sync() {}
void Vsim_top::spi0_status_ctrl() {}
void Vsim_top::spi1_phase_decode() {}
void Vsim_top::spi0_bit_counter_commit() {}
void Vsim_top::spi0_phase_decode() {}
void Vsim_top::spi0_prog_hold() {}
void Vsim_top::spi1_ss_qualifier() {}
void Vsim_top::spi1_byte_complete() {}
void Vsim_top::spi0_ss_qualifier() {}
void Vsim_top::spi0_byte_complete() {}
void Vsim_top::spi1_wcol_window() {}
void Vsim_top::spi0_wcol_window() {}

}  // namespace kelto_b
