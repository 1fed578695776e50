// The real-time counter counting on oscillator 2 (period 3, prescaler 1) and its periodic timer
// running (period field 1), their interrupts off; then the idle loop.
#pragma once

namespace kelto_a_programs {

inline constexpr const char* kCounterCountingProgram = R"(
        loadk r16, 3
        store [0x014A], r16
        loadk r16, 0
        store [0x014B], r16
        loadk r16, 1
        store [0x0140], r16
        loadk r16, 0x09
        store [0x0150], r16
idle:   rjump idle
)";

}  // namespace kelto_a_programs
