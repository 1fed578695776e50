// The waveform timer counting at /1 with period 50, its overflow event routed through channel 2 to
// capture timer 0, which measures the period; then the idle loop.
#pragma once

namespace kelto_a_programs {

inline constexpr const char* kTimerRoutedProgram = R"(
        loadk r16, 0x80
        store [0x0192], r16
        loadk r16, 3
        store [0x01B4], r16
        loadk r16, 1
        store [0x0A84], r16
        loadk r16, 3
        store [0x0A81], r16
        loadk r16, 1
        store [0x0A80], r16
        loadk r16, 49
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, 1
        store [0x0A00], r16
idle:   rjump idle
)";

}  // namespace kelto_a_programs
