// Keys of the device properties through which a host applies voltages to the chip's analog inputs
// (setIntProperty / getIntProperty), each value in microvolts:
//   0x0A00 + k  the voltage of ADC input k (k = 0 to 31, the input selection code); an input never
//               set reads 0 V (getIntProperty answers -1 for it)
//   0x0A20      the supply (reference selection 1 and 3); 5.0 V until set
//   0x0A21      the external reference pin (reference selection 2); 0 V until set
//   0x0A40 + k  (set only) forgets input k's voltage: it reads 0 V again
#pragma once

namespace kelto_a::analog_key {

constexpr int kInputFirst = 0x0A00;
constexpr int kVdd = 0x0A20;
constexpr int kVrefExternal = 0x0A21;
constexpr int kClearFirst = 0x0A40;

}  // namespace kelto_a::analog_key
