// Register offsets, write masks and reset values of the ADC's register block (0x0600 to 0x0617).
#pragma once
#include <cstdint>

namespace kelto_a::adc_reg {

enum : unsigned {
  kCtrl = 0x00, kAccumCtrl = 0x01, kClkRefCtrl = 0x02, kDelayCtrl = 0x03, kWindowMode = 0x04,
  kSampleLen = 0x05, kInputSel = 0x06, kCommand = 0x08, kEvCtrl = 0x09, kIrqEn = 0x0A,
  kIrqFlags = 0x0B, kRunInDebug = 0x0C, kTemp = 0x0D, kResultLo = 0x10, kResultHi = 0x11,
  kWinLoLo = 0x12, kWinLoHi = 0x13, kWinHiLo = 0x14, kWinHiHi = 0x15, kCalib = 0x16, kReg17 = 0x17,
};
constexpr unsigned kOffsetMask = 0x1F;
constexpr uint8_t kDirectKind = 2;  // the debug port's direct accesses
constexpr uint8_t kCtrlMask = 0x87, kAccumMask = 0x07, kClkRefMask = 0x77, kWindowModeMask = 0x07,
                  kSampleLenMask = 0x1F, kInputSelMask = 0x1F, kCalibMask = 0x07, kReg17Mask = 0x0D;
constexpr uint8_t kCalibReset = 0x01, kReg17Reset = 0x08;

// Selects formed with the port-pin block's decode, and those formed with the sleep wiring (the select
// of 0x11 has a field of its own).
constexpr uint32_t kSelectsEarly = 1u << kWindowMode | 1u << kInputSel | 1u << kCommand | 1u << kEvCtrl |
                                   1u << kIrqEn | 1u << kIrqFlags | 1u << kRunInDebug | 1u << kReg17;
constexpr uint32_t kSelectsLate = 1u << kCtrl | 1u << kAccumCtrl | 1u << kClkRefCtrl | 1u << kDelayCtrl |
                                  1u << kSampleLen | 1u << kTemp | 1u << kResultLo | 1u << kWinLoLo |
                                  1u << kWinLoHi | 1u << kWinHiLo | 1u << kWinHiHi | 1u << kCalib;

}  // namespace kelto_a::adc_reg
