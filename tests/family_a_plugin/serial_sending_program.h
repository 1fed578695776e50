// Serial port 0 transmitting 0x55 without pause (baud register 0x0040: 16 cycles a bit), the other
// ports off: the data register is written again each time the port's flag says it is empty.
#pragma once

namespace kelto_a_programs {

inline constexpr const char* kSerialSendingProgram = R"(
        loadk r16, 0x40
        store [0x0808], r16
        loadk r16, 0x00
        store [0x0809], r16
        loadk r16, 0x40
        store [0x0806], r16
        loadk r16, 0x55
loop:   load  r17, [0x0804]
        skipset r17, 5
        rjump loop
        store [0x0802], r16
        rjump loop
)";

}  // namespace kelto_a_programs
