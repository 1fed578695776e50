// The debug monitor's transmit byte, as a function of its inputs (the pass and the tests call it).
#pragma once

#include <cstdint>

namespace kelto_b {

struct MonitorTxInputs {
  bool cpu_write;     // the CPU writes the monitor's data register in this pass
  uint8_t cpu_data;   // the CPU's write data
  bool low;           // the register transfer is at its low byte
  unsigned reg_sel;   // register of the last register command: 0 program counter load value,
                      // 1 monitor register 1, 2 monitor register 2, 3 the device signature
  unsigned pc_load;
  unsigned reg1;
  unsigned reg2;
  unsigned signature;
};

// The CPU's write wins in every state; then the selected register's low byte, else its high byte,
// whose upper bits read 0 for the two program-counter-wide registers.
uint8_t monitor_tx_byte(const MonitorTxInputs& in);

}  // namespace kelto_b
