// SPI interfaces: blocks of the evaluation pass, empty until this module's logic fills them. A block
// with an Spi& serves every interface; the others belong to one interface.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::spi_clock_side(Spi&) {}
void Vsim_top::spi_front_end(Spi&) {}
void Vsim_top::spi_data_sample(Spi&) {}
void Vsim_top::spi1_bit_counter() {}
void Vsim_top::spi0_prog_enable() {}
void Vsim_top::spi0_bit_counter_stage() {}
void Vsim_top::spi1_instr_decode() {}
void Vsim_top::spi_sync(Spi&) {}
void Vsim_top::spi_status_ctrl(Spi&) {}
void Vsim_top::spi_phase_decode(Spi&) {}
void Vsim_top::spi0_bit_counter_commit() {}
void Vsim_top::spi0_prog_hold() {}
void Vsim_top::spi_ss_qualifier(Spi&) {}
void Vsim_top::spi_byte_complete(Spi&) {}
void Vsim_top::spi_wcol_window(Spi&) {}

}  // namespace kelto_b
