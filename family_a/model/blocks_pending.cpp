// Blocks of the schedule that are still empty: each keeps its place in the evaluation pass (or in
// the first evaluation) until the module that owns it fills it in its own source file, which then
// takes the definition from here. A comment gives what the block models.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

// Called blocks of the evaluation pass; their modules fill them.
void Vsim_top::_sequent__TOP__352(Syms*) {}  // debug-port address pointer and repeat counter
void Vsim_top::_sequent__TOP__353(Syms*) {}  // debug-port physical-layer control bits
void Vsim_top::_sequent__TOP__439(Syms*) {}  // debug-port receive/transmit bit logic
void Vsim_top::_sequent__TOP__440(Syms*) {}  // debug-port instruction and handshake state machine
void Vsim_top::_sequent__TOP__447(Syms*) {}  // CRC scan registers and control
void Vsim_top::_sequent__TOP__451(Syms*) {}  // debug-port synchronisers and flags
void Vsim_top::_sequent__TOP__454(Syms*) {}  // debug-port status decode
void Vsim_top::_multiclk__TOP__483(Syms*) {}  // debug-port multi-clock status bits
void Vsim_top::_multiclk__TOP__553(Syms*) {}  // debug-port multi-clock request bits
void Vsim_top::_multiclk__TOP__554(Syms*) {}  // CRC scan multi-clock status
void Vsim_top::_multiclk__TOP__619(Syms*) {}  // debug-port multi-clock status byte

}  // namespace kelto_a
