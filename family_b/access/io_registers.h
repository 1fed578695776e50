// Names of the timer registers of the I/O register map, by data address. The 16-bit timers repeat
// timer 1's register block (named by timer 1's registers) one stride apart; their flag and enable
// registers keep no stride (timer 2's sit between them), so each instance's are named.
#pragma once
#include <cstdint>

namespace kelto_b::io_reg {

enum : uint8_t {
  // Timer 0
  tim0_int_flags = 0x35,
  tim0_tccra = 0x44,
  tim0_tccrb = 0x45,
  tim0_tcnt = 0x46,
  tim0_ocra = 0x47,
  tim0_ocrb = 0x48,
  tim0_int_mask = 0x6E,
  // Prescaler control shared by the timers
  tim_prescale_ctrl = 0x43,
  // 16-bit timers: the register block of timer 1 (each 16-bit register low byte first)
  tim1_tccra = 0x80,
  tim1_tccrb = 0x81,
  tim1_tccrc = 0x82,
  tim1_tcnt = 0x84,
  tim1_capture = 0x86,
  tim1_ocra = 0x88,
  tim1_ocrb = 0x8A,
  // 16-bit timers: flag and enable registers of each instance
  tim1_int_flags = 0x36,
  tim3_int_flags = 0x38,
  tim4_int_flags = 0x39,
  tim1_int_mask = 0x6F,
  tim3_int_mask = 0x71,
  tim4_int_mask = 0x72,
  // Timer 2
  tim2_int_flags = 0x37,
  tim2_int_mask = 0x70,
  tim2_tccra = 0xB0,
  tim2_tccrb = 0xB1,
  tim2_tcnt = 0xB2,
  tim2_ocra = 0xB3,
  tim2_ocrb = 0xB4,
  tim2_async_status = 0xB6,
};

// Register block of 16-bit timer k (tim16[k]): timer 1's registers + k strides.
inline constexpr uint8_t kTim16Stride = 0x10;

}  // namespace kelto_b::io_reg
