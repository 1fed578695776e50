// Keys of the device properties through which a host applies voltages to the chip's analog inputs
// (setIntProperty / getIntProperty), each value in microvolts:
//   0x0A00 + k  the voltage of ADC input k (k = 0 to 31, the input selection code); an input never
//               set reads 0 V (getIntProperty answers -1 for it)
//   0x0A20      the supply (reference selection 1 and 3); 5.0 V until set
//   0x0A21      the external reference pin (reference selection 2); 0 V until set
//   0x0A30 + i  the analog comparator's positive input i (i = 0 to 3, 0x0682 bits 1:0); 0 V until set
//   0x0A34 + j  its negative input j (j = 0 to 2, 0x0682 bits 4:3; selection 3 is the reference
//               scaled by the comparator's reference code); 0 V until set
//   0x0A40 + k  (set only) forgets input k's voltage: it reads 0 V again
#pragma once

namespace kelto_a::analog_key {

constexpr int kInputFirst = 0x0A00;
constexpr int kVdd = 0x0A20;
constexpr int kVrefExternal = 0x0A21;
constexpr int kCmpPositiveFirst = 0x0A30;
constexpr int kCmpNegativeFirst = 0x0A34;
constexpr int kCmpPositiveInputs = 4, kCmpNegativeInputs = 3;
constexpr int kClearFirst = 0x0A40;

}  // namespace kelto_a::analog_key
