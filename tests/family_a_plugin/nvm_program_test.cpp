// Programs on KeltoA-01 (kelto_a2) and KeltoA-05 (kelto_a1) through the host interface of the
// built plug-ins that use the data bus and the NVM controller as software sees them: registers of
// the address sequencer, the NVM controller and the configuration block written and read back,
// SRAM, flash read through the data space, and page writes of the EEPROM and the flash through the
// page buffer (fill, unlock with the second key, command, poll the status), read back by the
// program and through the host's memory view.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "assembler/tisk_asm.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;

struct Part {
  const char* plugin;
  const char* device;
  const char* build;     // assembler build name
  unsigned eeprom_bytes;
};

void PrintTo(const Part& p, std::ostream* out) { *out << p.device; }

const Part kParts[] = {
    {KELTO_A2_PLUGIN, "KeltoA-01", "kelto_a2", 128},
    {KELTO_A1_PLUGIN, "KeltoA-05", "kelto_a1", 256},
};

class NvmPrograms : public ::testing::TestWithParam<Part> {
 protected:
  // Assembles the source, writes it into a fresh device's flash, resets and runs it to its break.
  void run(const std::string& source, uint64_t max_steps = 20000) {
    tisk_asm::Options opt;
    opt.defines[GetParam().build] = 1;
    program = tisk_asm::assemble(source, opt);
    device = std::make_unique<Device>(GetParam().plugin, GetParam().device);
    device->flash(program.bytes());
    device->reset();
    const plugin_host::RunResult r = device->runToBreak(max_steps);
    ASSERT_TRUE(r.hitBreak) << "no break within " << r.steps << " steps, PC 0x" << std::hex << device->pc();
  }
  unsigned reg(int n) const { return static_cast<unsigned>(device->reg(n)); }
  uint8_t peek(unsigned long address, Segment segment) const {
    unsigned char b = 0;
    EXPECT_EQ(device->core()->readMemory(address, 1, &b, segment), 1) << "segment " << segment;
    return b;
  }

  tisk_asm::Program program;
  std::unique_ptr<Device> device;
};

TEST_P(NvmPrograms, RegistersOfTheDataBusWriteAndReadBack) {
  run(R"(
        loadk r17, 0x55
        store [0x00C1], r17    ; without a key the sequencer's registers take no write
        load  r20, [0x00C1]
        loadk r16, 0x3C        ; the third key opens the window these registers need
        store [0x0034], r16
        store [0x00C1], r17
        load  r21, [0x00C1]
        loadk r17, 0x34
        store [0x1008], r17    ; NVM address register
        loadk r17, 0x12
        store [0x1009], r17
        load  r22, [0x1008]
        load  r23, [0x1009]
        load  r24, [0x1028]    ; the register block repeats every 32 bytes
        loadk r17, 0x81
        store [0x0F18], r17    ; debug message byte
        load  r25, [0x0F19]
        break
)");
  EXPECT_EQ(reg(20), 0x00);
  EXPECT_EQ(reg(21), 0x55);
  EXPECT_EQ(reg(22), 0x34);
  EXPECT_EQ(reg(23), 0x12);
  EXPECT_EQ(reg(24), 0x34);
  EXPECT_EQ(reg(25) & 1u, 1u) << "the message status shows the byte written";
}

TEST_P(NvmPrograms, SramAndFlashThroughTheDataSpace) {
  constexpr unsigned kSram = 0x3E10;  // SRAM in both parts, below the stack
  run(R"(
        loadk r26, lo(SRAM)
        loadk r27, hi(SRAM)
        loadk r16, 0xC3
        store [X+], r16
        loadk r16, 0x3C
        store [X], r16
        load  r18, [SRAM]
        load  r19, [SRAM + 1]
        load  r20, [0x4000 + 2 * data]
        load  r21, [0x4000 + 2 * data + 1]
        loadk r30, lo(0x4000 + 2 * data + 2)
        loadk r31, hi(0x4000 + 2 * data + 2)
        load  r22, [Z+]
        load  r23, [Z]
        break
data:   .word 0xABCD, 0x1234
        .equ SRAM, )" + std::to_string(kSram) + "\n");
  EXPECT_EQ(reg(18), 0xC3);
  EXPECT_EQ(reg(19), 0x3C);
  EXPECT_EQ(device->data(kSram), 0xC3);
  EXPECT_EQ(reg(20), 0xCD);
  EXPECT_EQ(reg(21), 0xAB);
  EXPECT_EQ(reg(22), 0x34);
  EXPECT_EQ(reg(23), 0x12);
}

// Unlock with the second key, issue the page write from the buffer, poll the busy bits.
std::string pageWrite(const std::string& label) {
  return std::string(R"(
        loadk r16, 0x9D
        loadk r17, 0x01
        store [0x0034], r16
        store [0x1000], r17
)") + label + R"(:
        load  r18, [0x1002]
        andk  r18, 0x03
        brclr Z, )" + label + "\n";
}

TEST_P(NvmPrograms, EepromPageWriteThroughThePageBuffer) {
  const bool two_windows = GetParam().eeprom_bytes > 128;
  std::string src = R"(
        loadk r16, 0xA5
        store [0x1400], r16
        loadk r16, 0x5A
        store [0x1403], r16
        load  r19, [0x1400]    ; before the page write: the EEPROM still reads erased
)" + pageWrite("wait1");
  if (two_windows) {
    src += R"(
        loadk r16, 0xC3
        store [0x1480], r16
)" + pageWrite("wait2");
  }
  src += R"(
        load  r20, [0x1400]
        load  r21, [0x1401]
        load  r22, [0x1403]
        load  r23, [0x1480]
        load  r24, [0x1002]
        break
)";
  run(src, 200000);
  EXPECT_EQ(reg(19), 0xFF);
  EXPECT_EQ(reg(20), 0xA5);
  EXPECT_EQ(reg(21), 0xFF) << "a byte not loaded is not written";
  EXPECT_EQ(reg(22), 0x5A);
  EXPECT_EQ(reg(24) & 0x07u, 0u) << "idle, no write error";
  EXPECT_EQ(peek(0, SEG_EEPROM), 0xA5);
  EXPECT_EQ(peek(1, SEG_EEPROM), 0xFF);
  EXPECT_EQ(peek(3, SEG_EEPROM), 0x5A);
  if (two_windows) {
    EXPECT_EQ(reg(23), 0xC3) << "0x1480 is a byte of its own";
    EXPECT_EQ(peek(0x80, SEG_EEPROM), 0xC3);
  } else {
    EXPECT_EQ(reg(23), 0xA5) << "the EEPROM appears twice in its window";
  }
}

TEST_P(NvmPrograms, FlashPageWriteThroughThePageBuffer) {
  run(R"(
        loadk r16, 0x11
        store [0x5000], r16
        loadk r16, 0x22
        store [0x5001], r16
        loadk r16, 0x66
        store [0x5005], r16
        load  r19, [0x5000]    ; before the page write: the flash still reads erased
)" + pageWrite("wait") + R"(
        load  r20, [0x5000]
        load  r21, [0x5001]
        load  r22, [0x5002]
        load  r23, [0x5004]
        load  r24, [0x5005]
        load  r25, [0x1002]
        break
)", 200000);
  EXPECT_EQ(reg(19), 0xFF);
  EXPECT_EQ(reg(20), 0x11);
  EXPECT_EQ(reg(21), 0x22);
  EXPECT_EQ(reg(22), 0xFF);
  EXPECT_EQ(reg(23), 0xFF);
  EXPECT_EQ(reg(24), 0x66);
  EXPECT_EQ(reg(25) & 0x07u, 0u) << "idle, no write error";
  EXPECT_EQ(peek(0x1000, SEG_PROGRAM), 0x11);
  EXPECT_EQ(peek(0x1001, SEG_PROGRAM), 0x22);
  EXPECT_EQ(peek(0x1004, SEG_PROGRAM), 0xFF);
  EXPECT_EQ(peek(0x1005, SEG_PROGRAM), 0x66);
}

// The registers of the system-management slots (reset, clock and oscillator, brown-out and
// reference blocks) as a program loads them through the data bus must read as the host sees them.
TEST_P(NvmPrograms, SystemManagementRegistersLoadAsTheHostSeesThem) {
  // 0x0042 is not in the list: the bus reads only its bit 7, the host all its bits.
  const uint16_t addrs[] = {0x0040, 0x0060, 0x0061, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
                            0x0075, 0x0076, 0x0078, 0x0079, 0x007A, 0x0080, 0x0081, 0x0082,
                            0x0084, 0x0088, 0x0089, 0x00A0, 0x00A1};
  std::string src = R"(
        loadk r16, 0x02
        store [0x0088], r16    ; the brown-out monitor's level
)";
  for (unsigned k = 0; k < std::size(addrs); ++k)
    src += "        load r" + std::to_string(2 + k) + ", [" + std::to_string(addrs[k]) + "]\n";
  src += "        break\n";
  run(src);
  EXPECT_EQ(reg(2 + 17), 0x02) << "0x0088 as written";
  for (unsigned k = 0; k < std::size(addrs); ++k)
    EXPECT_EQ(reg(2 + static_cast<int>(k)), device->data(addrs[k])) << "address 0x" << std::hex << addrs[k];
}

INSTANTIATE_TEST_SUITE_P(FamilyA, NvmPrograms, ::testing::ValuesIn(kParts),
                         [](const testing::TestParamInfo<Part>& i) {
                           return std::string(i.param.build);
                         });

}  // namespace
