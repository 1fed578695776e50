// A program that enables interrupts and sleeps; the host raises the NVM ready request (its enable and
// flag at 0x1003/0x1004), whose vector 30 (word 60) holds the handler: the handler masks the source
// and counts in r20, and the program goes on after the sleep instruction (r16 = 2).
#pragma once

namespace kelto_a_programs {

inline constexpr const char* kNvmReadyWakeProgram = R"(
        rjump main
        .org 60
        rjump isr
        .org 0x80
main:   loadk r16, 1
        sset  I
        sleep
        loadk r16, 2
stop:   rjump stop
isr:    inc   r20
        loadk r17, 0
        store [0x1003], r17
        ireturn
  )";

}  // namespace kelto_a_programs
