// The boot routine behind the window at data 0x1800: its words (word 0 at 0x1800, the unused rest
// of the table 0) and one valid bit per word, for each build. The two .inc files are generated
// from boot_routine.s by the project's assembler, and a test assembles the source again and
// compares; after a change of the source regenerate them with
//   kelto_asm -D kelto_a2 --table 359 --namespace boot_routine_kelto_a2
//             --cxx family_a/memories/boot_routine_kelto_a2.inc family_a/memories/boot_routine.s
//   kelto_asm -D kelto_a1 --table 366 --namespace boot_routine_kelto_a1
//             --cxx family_a/memories/boot_routine_kelto_a1.inc family_a/memories/boot_routine.s
// (one command line each).
#pragma once
#include <array>
#include <cstdint>

#include "family_a/model/config.h"

namespace kelto_a {

#include "family_a/memories/boot_routine_kelto_a2.inc"
#include "family_a/memories/boot_routine_kelto_a1.inc"

#if KELTO_A_BUILD == 1
namespace boot_routine = boot_routine_kelto_a1;
#else
namespace boot_routine = boot_routine_kelto_a2;
#endif

static_assert(boot_routine::words.size() == kConfig.boot_rom_words);
static_assert(boot_routine::valid.size() == kConfig.boot_rom_words);

}  // namespace kelto_a
