// The device names of family B's three plug-ins, as the program tests run them: the chip a program
// table runs on (plug-in, name, stack top), what differs between the builds in the interrupt
// vectors (numbers and spacing) and the pin-change groups, and the sizes a program can see.
// The program paths need the plug-in paths KELTO_B1_PLUGIN, KELTO_B2_PLUGIN and KELTO_B3_PLUGIN.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/program_table.h"

namespace kelto_b_devices {

// Vector numbers of the sources the tests use, and the words between two vectors.
struct Vectors {
  unsigned spacing;  // 2 with two-word vectors, 1 with one-word vectors
  unsigned ext0, ext1;
  unsigned pcPortD;  // the pin-change group that serves port D
  unsigned tim0Ovf, eeReady;
  unsigned pcGroupD;  // its group number (bit of the flags 0x3B and enables 0x68)
  unsigned pcMaskD;   // data address of its pin mask
  unsigned word(unsigned vector) const { return vector * spacing; }
};

// kelto_b2 and kelto_b3 share the order of the first 26 vectors; kelto_b1 puts a third external
// input and port A's group first, so port D's group is 3.
constexpr Vectors kB2Vectors{2, 1, 2, 5, 16, 22, 2, 0x6D};
constexpr Vectors kB2VectorsOneWord{1, 1, 2, 5, 16, 22, 2, 0x6D};
constexpr Vectors kB1Vectors{2, 1, 2, 7, 18, 25, 3, 0x73};

struct FamilyBDevice {
  program_table::Chip chip;
  Vectors vectors;
  unsigned build;          // 1, 2 or 3
  unsigned long flashBytes, eepromBytes, sramBytes;
  bool crystalMonitor;     // the crystal-failure monitor's register at 0x62
  bool portE = true;       // kelto_b3 has port E (and the other second-select features) only with select B
  unsigned long sramTop() const { return 0xFF + sramBytes; }
};

inline const std::vector<FamilyBDevice>& devices() {
  using program_table::Chip;
  static const std::vector<FamilyBDevice> all = {
      {Chip{KELTO_B2_PLUGIN, "KeltoB-03", 0, 0x8FF, 200000}, kB2Vectors, 2, 0x8000, 0x400, 0x800, true},
      {Chip{KELTO_B1_PLUGIN, "KeltoB-01", 0, 0x8FF, 200000}, kB1Vectors, 1, 0x8000, 0x400, 0x800, true},
      {Chip{KELTO_B1_PLUGIN, "KeltoB-02", 0, 0x4FF, 200000}, kB1Vectors, 1, 0x4000, 0x200, 0x400, true},
      {Chip{KELTO_B3_PLUGIN, "KeltoB-04", 0, 0x4FF, 200000}, kB2Vectors, 3, 0x4000, 0x200, 0x400, false},
      {Chip{KELTO_B3_PLUGIN, "KeltoB-05", 0, 0x4FF, 200000}, kB2Vectors, 3, 0x4000, 0x200, 0x400, false, false},
      {Chip{KELTO_B3_PLUGIN, "KeltoB-06", 0, 0x4FF, 200000}, kB2VectorsOneWord, 3, 0x2000, 0x200, 0x400, false},
      {Chip{KELTO_B3_PLUGIN, "KeltoB-07", 0, 0x4FF, 200000}, kB2VectorsOneWord, 3, 0x2000, 0x200, 0x400, false, false},
      {Chip{KELTO_B3_PLUGIN, "KeltoB-08", 0, 0x2FF, 200000}, kB2VectorsOneWord, 3, 0x1000, 0x100, 0x200, false},
      {Chip{KELTO_B3_PLUGIN, "KeltoB-09", 0, 0x2FF, 200000}, kB2VectorsOneWord, 3, 0x1000, 0x100, 0x200, false, false},
  };
  return all;
}

template <class Pred>
std::vector<FamilyBDevice> devicesWhere(Pred pred) {
  std::vector<FamilyBDevice> out;
  for (const FamilyBDevice& d : devices())
    if (pred(d)) out.push_back(d);
  return out;
}

// A device name as a test name: "KeltoB_04".
inline std::string testName(const FamilyBDevice& d) {
  std::string out;
  for (const char* c = d.chip.device; *c; ++c) out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return out;
}

inline void PrintTo(const FamilyBDevice& d, std::ostream* out) { *out << d.chip.device; }

}  // namespace kelto_b_devices
