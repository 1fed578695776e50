// Blocks of the evaluation pass that their owning modules have not filled yet: each is empty here
// until its module's source takes it over.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

// Clocked and combinational blocks of the modules.
void Vsim_top::_sequent__TOP__50(Syms*) {}
void Vsim_top::_sequent__TOP__79(Syms*) {}
void Vsim_top::_sequent__TOP__90(Syms*) {}
void Vsim_top::_sequent__TOP__136(Syms*) {}
void Vsim_top::_sequent__TOP__138(Syms*) {}
void Vsim_top::_sequent__TOP__234(Syms*) {}
void Vsim_top::_sequent__TOP__286(Syms*) {}

}  // namespace kelto_b
