// Blocks of the evaluation pass that their owning modules have not filled yet: each is empty here
// until its module's source takes it over.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

// Clocked and combinational blocks of the modules.
void Vsim_top::_sequent__TOP__15(Syms*) {}
void Vsim_top::_sequent__TOP__16(Syms*) {}
void Vsim_top::_sequent__TOP__17(Syms*) {}
void Vsim_top::_sequent__TOP__18(Syms*) {}
void Vsim_top::_sequent__TOP__19(Syms*) {}
void Vsim_top::_sequent__TOP__20(Syms*) {}
void Vsim_top::_sequent__TOP__23(Syms*) {}
void Vsim_top::_sequent__TOP__50(Syms*) {}
void Vsim_top::_sequent__TOP__73(Syms*) {}
void Vsim_top::_sequent__TOP__79(Syms*) {}
void Vsim_top::_sequent__TOP__90(Syms*) {}
void Vsim_top::_sequent__TOP__101(Syms*) {}
void Vsim_top::_sequent__TOP__111(Syms*) {}
void Vsim_top::_sequent__TOP__114(Syms*) {}
void Vsim_top::_sequent__TOP__136(Syms*) {}
void Vsim_top::_sequent__TOP__138(Syms*) {}
void Vsim_top::_sequent__TOP__200(Syms*) {}
void Vsim_top::_sequent__TOP__201(Syms*) {}
void Vsim_top::_sequent__TOP__202(Syms*) {}
void Vsim_top::_sequent__TOP__203(Syms*) {}
void Vsim_top::_sequent__TOP__204(Syms*) {}
void Vsim_top::_sequent__TOP__205(Syms*) {}
void Vsim_top::_sequent__TOP__234(Syms*) {}
void Vsim_top::_sequent__TOP__286(Syms*) {}

}  // namespace kelto_b
