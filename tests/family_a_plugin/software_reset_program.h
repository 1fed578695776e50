// A program that asks for a software reset through the protected write of 0x0041 (key 0xD8 to
// 0x0034 opens the window for the next write) unless cause flag 4 says the reset already happened;
// after the reset it takes the other path and sets r20 = 0x42.
#pragma once

namespace kelto_a_programs {

inline constexpr const char* kSoftwareResetProgram = R"(
        load    r16, [0x0040]
        skipclr r16, 4
        rjump   done
        loadk   r17, 0xD8
        store   [0x0034], r17
        loadk   r17, 1
        store   [0x0041], r17
wait:   rjump   wait
done:   loadk   r20, 0x42
stop:   rjump   stop
  )";

}  // namespace kelto_a_programs
