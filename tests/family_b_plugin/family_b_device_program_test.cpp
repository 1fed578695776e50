// Programs that show each device's own sizes through the host interface: the stack and the SRAM
// top, what lies past kelto_b3's SRAM, the last byte of the device's flash, the boot reset and the
// interrupt vectors moved into the boot section, the reset flags, and kelto_b1's power-reduction
// register. Each test runs once per device name of the family's plug-ins.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/kelto_b_devices.h"
#include "tests/support/pin_partner.h"
#include "tests/support/program_table.h"

namespace {

using namespace program_table;
using kelto_b_devices::FamilyBDevice;
using kelto_b_devices::devices;

std::string hex(unsigned long v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%lX", v);
  return buffer;
}

class DeviceSizes : public ::testing::TestWithParam<FamilyBDevice> {
 protected:
  const FamilyBDevice& dev() const { return GetParam(); }
  std::unique_ptr<Device> open() const { return std::make_unique<Device>(dev().chip.plugin, dev().chip.device); }
  // Writes the program into a fresh device, resets it and runs it to its break.
  std::unique_ptr<Device> run(const tisk_asm::Program& p, uint64_t steps = 200) const {
    auto d = open();
    d->flash(p.bytes());
    d->reset();
    EXPECT_TRUE(d->runToBreak(steps).hitBreak) << dev().chip.device;
    return d;
  }
};

std::string deviceName(const ::testing::TestParamInfo<FamilyBDevice>& i) { return kelto_b_devices::testName(i.param); }

INSTANTIATE_TEST_SUITE_P(FamilyB, DeviceSizes, ::testing::ValuesIn(devices()), deviceName);

// The devices of one build.
class KeltoB1Device : public DeviceSizes {};
INSTANTIATE_TEST_SUITE_P(FamilyB, KeltoB1Device,
                         ::testing::ValuesIn(kelto_b_devices::devicesWhere([](const FamilyBDevice& d) { return d.build == 1; })),
                         deviceName);
class KeltoB3Device : public DeviceSizes {};
INSTANTIATE_TEST_SUITE_P(FamilyB, KeltoB3Device,
                         ::testing::ValuesIn(kelto_b_devices::devicesWhere([](const FamilyBDevice& d) { return d.build == 3; })),
                         deviceName);

// The stack pointer starts at the device's SRAM top (0x8FF, 0x4FF or 0x2FF); a call pushes its return
// address there and the return takes it back; the top byte holds what a program stores.
TEST_P(DeviceSizes, StackStartsAtTheSramTopAndTheTopByteIsMemory) {
  const unsigned long top = dev().sramTop();
  ASSERT_EQ(top, dev().chip.stackTop);
  const tisk_asm::Program p = tisk_asm::assemble(".equ top, " + hex(top) + R"(
        ioread r20, 0x3D      ; the stack pointer after reset
        ioread r21, 0x3E
        loadk r16, 0xA5
        store [top], r16
        load  r17, [top]
        rcall subr
        ioread r24, 0x3D      ; balanced again
        ioread r25, 0x3E
        break
subr:   ioread r22, 0x3D
        ioread r23, 0x3E
        return
  )");
  auto d = run(p);
  EXPECT_EQ(d->reg(20) | d->reg(21) << 8, top);
  EXPECT_EQ(d->reg(17), 0xA5u);
  EXPECT_EQ(d->reg(22) | d->reg(23) << 8, top - 2) << "the return address at the top";
  EXPECT_EQ(d->reg(24) | d->reg(25) << 8, top);
}

// kelto_b3 has two SRAM banks: a store at 0x500 reaches no memory, reads back 0 and leaves every
// byte of 0x100..0x4FF as it was.
TEST_P(KeltoB3Device, AStorePastTheSramReachesNoMemory) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x5A
        store [0x0500], r16
        load  r17, [0x0500]
        store [0x06FF], r16
        load  r18, [0x06FF]
        break
  )");
  auto d = open();
  d->flash(p.bytes());
  d->reset();
  std::vector<uint8_t> before = d->data(0x100, 0x400);
  ASSERT_TRUE(d->runToBreak(20).hitBreak);
  EXPECT_EQ(d->reg(17), 0u);
  EXPECT_EQ(d->reg(18), 0u);
  EXPECT_EQ(d->data(0x100, 0x400), before);
}

// A program-memory load reaches the device's last flash byte, written by the host.
TEST_P(DeviceSizes, AProgramMemoryLoadReadsTheLastFlashByte) {
  const unsigned long last = dev().flashBytes - 1;
  const tisk_asm::Program p = tisk_asm::assemble(".equ last, " + hex(last) + R"(
        loadk r30, lo(last)
        loadk r31, hi(last)
        loadp r16, [Z]
        subw  r30, 1
        loadp r17, [Z]
        break
  )");
  auto d = open();
  d->flash(p.bytes());
  d->flash({0x3C, 0xC3}, last - 1);
  d->reset();
  ASSERT_TRUE(d->runToBreak(20).hitBreak);
  EXPECT_EQ(d->reg(16), 0xC3u);
  EXPECT_EQ(d->reg(17), 0x3Cu);
}

// The word address the boot-reset fuse starts a device at, boot-size code 0: the build's reset
// vector (KeltoB-02's is its half-size boot section's), cut to the device's program counter.
unsigned long bootWord(const FamilyBDevice& d) {
  const unsigned long word = d.build == 3 ? 0x1F80 : (d.build == 1 && d.flashBytes < 0x8000) ? 0x3F80 : 0x3F00;
  return word & (d.flashBytes / 2 - 1);
}

// With the boot-reset fuse programmed the device starts in its boot section; a program there moves
// the interrupt vectors into the section (0x55: change enable, then bit 1) and the EEPROM-ready
// interrupt enters its vector there. KeltoB-08 and -09, whose whole flash counts as boot section,
// keep their vectors at the start of flash.
TEST_P(DeviceSizes, BootResetAndVectorsInTheBootSection) {
  const FamilyBDevice& dv = dev();
  const bool allBoot = dv.build == 3 && dv.flashBytes == 0x1000;
  const unsigned long boot = bootWord(dv);
  const unsigned long vector = (allBoot ? 0 : boot) + dv.vectors.word(dv.vectors.eeReady);
  const std::string vectorWord = ".org " + hex(vector) + "\n        rjump isr\n";
  const tisk_asm::Program p = tisk_asm::assemble((allBoot ? vectorWord : "") + ".org " + hex(boot) + R"(
        rjump main
        )" + (allBoot ? "" : vectorWord) + R"(
        .org )" + hex(boot + 0x40) + R"(
main:   loadk r16, 0x01
        iowrite 0x35, r16     ; vector change enable
        loadk r16, 0x02
        iowrite 0x35, r16     ; vectors in the boot section
        loadk r16, 0x08
        iowrite 0x1F, r16     ; EEPROM-ready interrupt
        sset  I
        nop
        nop
        break
isr:    inc   r20
        loadk r17, 0
        iowrite 0x1F, r17
        ireturn
  )");
  auto d = open();
  d->flash(p.bytes());
  unsigned char high = 0;
  ASSERT_EQ(d->core()->readMemory(1, 1, &high, SEG_FUSES), 1);
  high = static_cast<unsigned char>((high | 0x06) & ~0x01);  // boot reset, boot-size code 0
  ASSERT_EQ(d->core()->writeMemory(1, 1, &high, SEG_FUSES), 1);
  d->reset();
  EXPECT_EQ(d->pc(), 2 * boot) << "the boot reset";
  d->setData(0x200, 1);
  const RunResult r = d->runToBreak(50);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d->reg(20), 1u) << "the handler in the boot section ran once";
  EXPECT_EQ(d->reg(kSp), dv.chip.stackTop);
}

// The reset flags at 0x54: a power-on reset sets bit 0, an external reset bit 1.
TEST_P(DeviceSizes, ResetFlagsShowTheResetKind) {
  const tisk_asm::Program p = tisk_asm::assemble("ioread r16, 0x34\n break\n");
  auto d = open();
  d->flash(p.bytes());
  d->reset(RESET_POWER_ON);
  ASSERT_TRUE(d->runToBreak(5).hitBreak);
  EXPECT_EQ(d->reg(16) & 3u, 1u);
  d->reset(RESET_KIND_1);
  ASSERT_TRUE(d->runToBreak(5).hitBreak);
  EXPECT_EQ(d->reg(16) & 2u, 2u) << "the external reset's flag";
}

// kelto_b3's registers at 0xF0..0xF8 answer the core only on a device with the second select; the
// debug port reads them on every device.
TEST_P(KeltoB3Device, StartUpRegistersReachTheCoreOnlyWithTheSecondSelect) {
  const tisk_asm::Program p = tisk_asm::assemble("load r16, [0x00F3]\n load r17, [0x00F7]\n break\n");
  auto d = open();
  d->flash(p.bytes());
  d->reset();
  d->setData(0xF3, 0x5A);
  d->setData(0xF7, 0xA5);
  ASSERT_TRUE(d->runToBreak(10).hitBreak);
  EXPECT_EQ(d->reg(16), dev().portE ? 0x5Au : 0u);
  EXPECT_EQ(d->reg(17), dev().portE ? 0xA5u : 0u);
  EXPECT_EQ(d->data(0xF3), 0x5Au);
  EXPECT_EQ(d->data(0xF7), 0xA5u);
}

// Port E drives its pins only where the device has it; elsewhere the core's writes of its direction
// are ignored and its read of the pins is 0, while the debug port still reaches the registers.
TEST_P(DeviceSizes, PortEDrivesOnlyWhereTheDeviceHasIt) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x0F
        iowrite 0x0D, r16     ; port E direction
        loadk r16, 0x05
        iowrite 0x0E, r16     ; port E output
        nop
        nop
        nop
        ioread r20, 0x0D
        ioread r21, 0x0C
        break
  )");
  auto d = run(p);
  const bool has = dev().portE;
  EXPECT_EQ(d->reg(20), has ? 0x0Fu : 0u);
  EXPECT_EQ(d->reg(21), has ? 0x05u : 0u);
  EXPECT_EQ(d->data(0x2C), has ? 0x05u : 0u) << "the pins the port drives";
  d->setData(0x2D, 0x03);
  EXPECT_EQ(d->data(0x2D), 0x03u) << "the debug port writes the direction on every device";
}

// The ADC's registers that store what the core writes: the digital-input-disable register takes the
// whole byte, except on kelto_b3's devices without the second select, which store bits 5..0; the
// multiplexer register all but bit 4 (kelto_b1, with a fifth selection bit, all; its debug port
// reaches four); the comparator's digital-input-disable register bits 1..0. Then 0x00 clears each.
TEST_P(DeviceSizes, AdcRegistersKeepTheCoresWrittenBits) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0xFF
        store [0x007E], r16
        store [0x007C], r16
        store [0x007F], r16
        nop
        load  r17, [0x007E]
        load  r18, [0x007C]
        load  r19, [0x007F]
        loadk r16, 0x00
        store [0x007C], r16
        store [0x007F], r16
        nop
        load  r20, [0x007C]
        load  r21, [0x007F]
        break
  )");
  auto d = run(p);
  const unsigned want = dev().build == 3 && !dev().portE ? 0x3Fu : 0xFFu;
  EXPECT_EQ(d->reg(17), want);
  EXPECT_EQ(d->data(0x7E), want);
  EXPECT_EQ(d->reg(18), dev().build == 1 ? 0xFFu : 0xEFu) << "multiplexer";
  EXPECT_EQ(d->reg(19), 0x03u) << "comparator's input disable";
  EXPECT_EQ(d->reg(20), 0x00u);
  EXPECT_EQ(d->reg(21), 0x00u);
}

// The analog comparator's register as the core reads it: the stored bits back, the flag (bit 4)
// cleared by the 1 written to it, bit 5 the output of the undriven comparator.
TEST_P(DeviceSizes, AnalogComparatorRegisterReadsItsStoredBits) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0xFF
        iowrite 0x30, r16
        nop
        ioread r17, 0x30
        loadk r16, 0x42
        iowrite 0x30, r16
        nop
        ioread r18, 0x30
        break
  )");
  auto d = run(p);
  EXPECT_EQ(d->reg(17), 0xCFu);
  EXPECT_EQ(d->reg(18), 0x42u);
}

// The clock prescale register as firmware changes it: a write without the change enable, and one
// made after the window the enable opened has closed, leave the select; a write right after 0x80
// takes it.
TEST_P(DeviceSizes, ClockPrescaleRegisterTakesASelectOnlyInsideItsChangeWindow) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x03
        store [0x0061], r16
        load  r17, [0x0061]
        loadk r16, 0x80
        loadk r19, 0x01
        store [0x0061], r16
        nop
        nop
        nop
        nop
        nop
        nop
        store [0x0061], r19
        load  r18, [0x0061]
        loadk r19, 0x02
        store [0x0061], r16
        store [0x0061], r19
        load  r20, [0x0061]
        break
  )");
  auto d = run(p);
  EXPECT_EQ(d->reg(17), 0x00u) << "no change enable";
  EXPECT_EQ(d->reg(18), 0x00u) << "the window closed";
  EXPECT_EQ(d->reg(20), 0x02u) << "inside the window";
  EXPECT_EQ(d->data(0x61), 0x02u);
}

// kelto_b1's 0x65 holds the two bits of its timers 3 and 4; 0x63 is a full register.
TEST_P(KeltoB1Device, PowerReductionRegisters) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0xFF
        store [0x0065], r16
        load  r17, [0x0065]
        loadk r16, 0xA5
        store [0x0063], r16
        load  r18, [0x0063]
        break
  )");
  auto d = run(p);
  EXPECT_EQ(d->reg(17), 0x03u);
  EXPECT_EQ(d->reg(18), 0xA5u);
}

// kelto_b1's port A: the core writes its direction and output registers (a write of the pin address
// toggles the outputs), the pads drive the output pins, and the core reads the pins, driven and
// host-presented alike, through the I/O clock's sample.
TEST_P(KeltoB1Device, PortADrivesItsOutputsAndTheCoreReadsItsPins) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x0F
        iowrite 0x01, r16     ; port A direction: A3..A0 out
        loadk r16, 0x05
        iowrite 0x02, r16     ; port A output
        nop
        nop
        nop
        ioread r20, 0x00      ; the pins
        ioread r21, 0x01
        ioread r22, 0x02
        loadk r16, 0x03
        iowrite 0x00, r16     ; toggle A1..A0
        nop
        nop
        nop
        ioread r23, 0x00
        break
  )");
  auto d = open();
  d->flash(p.bytes());
  d->reset();
  d->setData(0x20, 0xA0);  // the host presents A7 and A5 high
  ASSERT_TRUE(d->runToBreak(50).hitBreak);
  EXPECT_EQ(d->reg(20), 0xA5u);
  EXPECT_EQ(d->reg(21), 0x0Fu);
  EXPECT_EQ(d->reg(22), 0x05u);
  EXPECT_EQ(d->reg(23), 0xA6u) << "the pin write toggles the outputs";
  EXPECT_EQ(d->data(0x22), 0x06u);
  EXPECT_EQ(d->data(0x20) & 0x0Fu, 0x06u) << "the pads drive the output pins";
}

// kelto_b1's first and last pin-change groups serve ports A and E: one change of a masked pin of
// either port enters its vector (4 and 37) exactly once, whatever the phase of the change against
// the program; a change of an unmasked pin enters nothing.
TEST_P(KeltoB1Device, OneChangeOnPortAOrPortEEntersItsVectorOnce) {
  struct Case {
    unsigned long pins;  // data address of the port's pins
    uint8_t level;       // the level the host presents
    const char* what;
  };
  const std::string source = R"(
        rjump main
        .org 8
        inc r20               ; vector 4: group 0, port A
        ireturn
        .org 74
        inc r21               ; vector 37: group 4, port E
        ireturn
        .org 0x80
main:   loadk r16, 0x81
        store [0x6B], r16     ; group 0 mask: A7, A0
        loadk r16, 0x40
        store [0x75], r16     ; group 4 mask: E6
        loadk r16, 0x11
        store [0x68], r16     ; groups 0 and 4 enabled
        sset I
idle:   rjump idle
  )";
  const tisk_asm::Program p = tisk_asm::assemble(source);
  for (const Case c : {Case{0x20, 0x01, "A0"}, Case{0x20, 0x80, "A7"}, Case{0x2C, 0x40, "E6"}, Case{0x20, 0x02, "A1"},
                       Case{0x2C, 0x01, "E0"}}) {
    const bool masked = std::string(c.what) != "A1" && std::string(c.what) != "E0";
    for (unsigned phase = 0; phase < 4; ++phase) {
      auto d = open();
      d->flash(p.bytes());
      d->reset();
      ASSERT_TRUE(stepTo(*d, p, "idle", 200));
      d->model()->cycle(10 + phase);
      d->setData(c.pins, c.level);
      d->model()->cycle(100);
      const bool port_a = c.pins == 0x20;
      EXPECT_EQ(d->reg(20), masked && port_a ? 1u : 0u) << c.what << " phase " << phase;
      EXPECT_EQ(d->reg(21), masked && !port_a ? 1u : 0u) << c.what << " phase " << phase;
      EXPECT_EQ(d->data(0x3B), 0u) << "the entry clears the flag";
    }
  }
}

// kelto_b1's third external input is pin E6 (flag and mask bit 2 at 0x3C/0x3D, sense bits 5:4 of
// 0x69). With falling-edge sense a falling edge enters vector 3 once and the entry clears the flag; a
// rising edge enters nothing; with the mask bit clear the edge only sets the flag.
TEST_P(KeltoB1Device, ThirdExternalInputEntersVector3) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 6
        inc   r20             ; vector 3
        ireturn
        .org 0x80
main:   loadk r16, 0x20
        store [0x69], r16     ; third input: falling edge
        store [0x3D], r17     ; mask from the host's r17
        sset  I
idle:   rjump idle
  )");
  struct Case {
    uint8_t mask, from, to;
    unsigned entries, flag;
    const char* what;
  };
  for (const Case c : {Case{0x04, 0x40, 0x00, 1, 0, "falling, enabled"}, Case{0x04, 0x00, 0x40, 0, 0, "rising"},
                       Case{0x00, 0x40, 0x00, 0, 4, "falling, masked"}}) {
    SCOPED_TRACE(c.what);
    auto d = open();
    d->flash(p.bytes());
    d->reset();
    d->setData(0x2C, c.from);
    d->core()->pokeReg(17, c.mask);
    ASSERT_TRUE(stepTo(*d, p, "idle", 200));
    d->model()->cycle(20);
    EXPECT_EQ(d->data(0x3C), 0u) << "no flag from the level the program started with";
    d->setData(0x2C, c.to);
    d->model()->cycle(100);
    EXPECT_EQ(d->reg(20), c.entries);
    EXPECT_EQ(d->data(0x3C), c.flag);
    EXPECT_EQ(d->data(0x69), 0x20u);
  }
}

// Each timer's overflow interrupt at the vector the device gives it: the vector's acknowledge clears
// the timer's flag, so the handler is entered once per overflow (timers 0 and 2 at the undivided
// clock over eight overflows; the 16-bit timers from a count 256 below their overflow, once).
TEST_P(DeviceSizes, EachTimerOverflowEntersItsVectorOncePerOverflow) {
  struct Timer {
    const char* what;
    unsigned vector_b1, vector_b2;  // kelto_b1's vector, kelto_b2's and kelto_b3's
    unsigned mask, ctrl_b, count;   // data addresses: interrupt enables, control B, count low byte
    bool wide, on_b3;
  };
  const Timer timers[] = {{"timer 0", 18, 16, 0x6E, 0x45, 0, false, true},
                          {"timer 1", 15, 13, 0x6F, 0x81, 0x84, true, true},
                          {"timer 2", 11, 9, 0x70, 0xB1, 0, false, true},
                          {"timer 3", 34, 35, 0x71, 0x91, 0x94, true, false},
                          {"timer 4", 46, 44, 0x72, 0xA1, 0xA4, true, false}};
  for (const Timer& t : timers) {
    if (dev().build == 3 && !t.on_b3) continue;
    SCOPED_TRACE(t.what);
    const unsigned vector = dev().build == 1 ? t.vector_b1 : t.vector_b2;
    std::string preload;
    if (t.wide)
      preload = "        loadk r16, 0xFF\n        store [" + hex(t.count + 1) + "], r16\n        loadk r16, 0\n" +
                "        store [" + hex(t.count) + "], r16\n";
    const tisk_asm::Program p = tisk_asm::assemble(
        "        rjump main\n        .org " + std::to_string(dev().vectors.word(vector)) + "\n        rjump ovf\n" +
        "        .org 0x80\nmain:   loadk r16, 1\n        store [" + hex(t.mask) + "], r16\n" + preload +
        "        loadk r16, 1\n        store [" + hex(t.ctrl_b) + "], r16\n        sset  I\nidle:   rjump idle\n" +
        "ovf:    inc   r20\n        ireturn\n");
    auto d = open();
    d->flash(p.bytes());
    d->reset();
    ASSERT_TRUE(stepTo(*d, p, "idle", 200));
    d->model()->cycle(t.wide ? 1000 : 8 * 256);
    if (t.wide) {
      EXPECT_EQ(d->reg(20), 1u);
    } else {
      EXPECT_GE(d->reg(20), 7u);
      EXPECT_LE(d->reg(20), 9u);
    }
  }
}

// The program of the crystal-code tests: it waits for the host's word at 0x200, reads the failure
// status (r16), writes the interrupt enable beside it, sets I and breaks; the crystal-failure vector
// (36) reads 0x62 into r18 and breaks with 0x36 in r20.
tisk_asm::Program crystalProgram() {
  return tisk_asm::assemble(R"(
        rjump main
        .org 72
        rjump isr
        .org 0x80
main:   load  r21, [0x0200]   ; the host lets the program go on
        cmpk  r21, 0
        brset Z, main
        load  r16, [0x0062]
        loadk r17, 0x01
        store [0x0062], r17
        sset  I
        nop
        nop
        break
isr:    load  r18, [0x0062]
        loadk r20, 0x36
        break
  )");
}

// A crystal clock-select code (low fuse 0xCF) and a power-on reset: this model oscillates no
// crystal, so the main clock stops. Only KeltoB-03 keeps the crystal monitor's detection fuse set:
// there the first check after the start-up wait fails, the chip runs on from the fast source, and
// the program reads the failure status at 0x62, sets the interrupt enable beside it and enters the
// crystal-failure vector (36). kelto_b1's three-bit extended fuse leaves the detection off and
// kelto_b3 has no monitor: those chips stay stopped in reset.
TEST_P(DeviceSizes, CrystalCodeFallsBackToTheFastSourceOnlyWhereTheMonitorRuns) {
  const FamilyBDevice& dv = dev();
  const bool fallsBack = dv.build == 2;
  const tisk_asm::Program p = crystalProgram();
  auto d = open();
  d->flash(p.bytes());
  unsigned char low = 0xCF;
  ASSERT_EQ(d->core()->writeMemory(0, 1, &low, SEG_FUSES), 1);
  d->setData(0x200, 0);
  // A power-on reset: the start-up loads the detection fuse before the clock selection takes the
  // crystal code. Where the monitor runs, the reset's wait ends once the chip has fallen back;
  // elsewhere it waits for a main clock that does not run and ends bounded.
  d->reset(RESET_POWER_ON);
  // Beyond the monitor's start-up wait (32768 slow cycles of 126 time steps) and its first check:
  // until the failure status shows where the monitor runs.
  const uint64_t cycles = d->cycles();
  for (int n = 0; n < 250 && !(dv.crystalMonitor && (d->data(0x62) & 2u)); ++n) d->model()->cycle(20000);
  if (!fallsBack) {
    EXPECT_EQ(d->cycles(), cycles) << "still stopped";
    if (dv.crystalMonitor) {
      EXPECT_EQ(d->data(0x62), 0u);
    }
    return;
  }
  EXPECT_EQ(d->data(0x62), 0x02u);
  d->setData(0x200, 1);
  const RunResult r = d->runToBreak(200);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d->reg(16), 0x02u) << "failure status";
  EXPECT_EQ(d->reg(18), 0x03u) << "status and the enable written once";
  EXPECT_EQ(d->reg(20), 0x36u) << "the crystal-failure vector";
}

// The other crystal codes (clock-select codes 1 to 7 beside code 0 above) on KeltoB-03: the chip
// stops, the monitor's first failed check moves it to the fast source, and the program reads the
// failure status 0x02, sets the enable and enters the crystal-failure vector (36).
TEST(KeltoB03CrystalCodes, EachCrystalCodeFallsBackAndEntersTheFailureVector) {
  const tisk_asm::Program p = crystalProgram();
  for (unsigned code = 1; code <= 7; ++code) {
    SCOPED_TRACE(code);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    unsigned char low = static_cast<unsigned char>(0xC0 | (15 - code));
    ASSERT_EQ(d.core()->writeMemory(0, 1, &low, SEG_FUSES), 1);
    d.setData(0x200, 0);
    d.reset(RESET_POWER_ON);
    for (int n = 0; n < 250 && !(d.data(0x62) & 2u); ++n) d.model()->cycle(20000);
    ASSERT_EQ(d.data(0x62), 0x02u) << "failure status";
    d.setData(0x200, 1);
    ASSERT_TRUE(d.runToBreak(200).hitBreak);
    EXPECT_EQ(d.reg(16), 0x02u) << "failure status";
    EXPECT_EQ(d.reg(18), 0x03u) << "status and the enable written once";
    EXPECT_EQ(d.reg(20), 0x36u) << "the crystal-failure vector";
  }
}

// ---- programs that wait for the modules they exercise --------------------------------------

// kelto_b1's third serial port (0xD0-0xD6) on port A: A1 transmits and A0 receives. With A1 wired
// to A0 a byte sent comes back: the receive-start interrupt (vector 50) and then the receive-complete
// interrupt (vector 47) each enter once. Power-reduction register 2 bit 2 stops that port only: its
// control register takes no write while serial port 0's does.
TEST_P(KeltoB1Device, ThirdSerialPortLoopbackAndItsVectors) {
  struct Case {
    unsigned power_reduce2;
    const char* what;
  };
  for (const Case c : {Case{0x00, "running"}, Case{0x04, "power reduction bit 2"}}) {
    const std::string source = R"(
        rjump main
        .org 94
        rjump rxc             ; vector 47: receive complete
        .org 100
        inc r21               ; vector 50: receive start
        ireturn
        .org 0x80
rxc:    load r20, [0xD6]
        inc r22
        ireturn
main:   loadk r16, )" + hex(c.power_reduce2) + R"(
        store [0x63], r16
        loadk r16, 0
        store [0xD4], r16     ; baud 0: 16 cycles a bit
        store [0xD5], r16
        loadk r16, 0x06
        store [0xD2], r16     ; 8 data bits, no parity, one stop
        loadk r16, 0x98
        store [0xD1], r16     ; receive-complete interrupt, receiver, transmitter
        loadk r16, 0x80
        store [0xD3], r16     ; receive-start interrupt
        loadk r16, 0x18
        store [0xC1], r16
        load r23, [0xD1]
        load r24, [0xC1]
        sset I
        loadk r16, 0xA7
        store [0xD6], r16
        loadk r17, 0
wait:   inc r17
        cmpk r17, 250
        brclr Z, wait
        break
  )";
    const tisk_asm::Program p = tisk_asm::assemble(source);
    auto d = open();
    d->flash(p.bytes());
    d->reset();
    pin_partner::Pins pins(*d, pin_partner::PinMap{0x20, 3, 0x20, 3, 1});
    pin_partner::Pins::Lines lines(pins);
    lines.wire(0, 1, 0, 0);
    ASSERT_TRUE(d->runToBreak(2000).hitBreak) << c.what;
    const bool on = c.power_reduce2 == 0;
    EXPECT_EQ(d->reg(23), on ? 0x98u : 0x00u) << c.what;
    EXPECT_EQ(d->reg(24), 0x18u) << c.what << ": serial port 0 runs";
    EXPECT_EQ(d->reg(20), on ? 0xA7u : 0u) << c.what;
    EXPECT_EQ(d->reg(21), on ? 1u : 0u) << c.what << ": receive start";
    EXPECT_EQ(d->reg(22), on ? 1u : 0u) << c.what << ": receive complete";
  }
}

// After a reset the registers at 0xF0..0xF8 hold what the start-up steps loaded from the extra flash
// page on a device with the second select (the core and the debug port read them); on the others
// they stay 0.
TEST_P(KeltoB3Device, StartUpLoadsTheRegistersAtF0WithTheSecondSelect) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        load r16, [0x00F0]
        load r17, [0x00F1]
        load r18, [0x00F2]
        load r19, [0x00F3]
        load r20, [0x00F4]
        load r21, [0x00F5]
        load r22, [0x00F6]
        load r23, [0x00F7]
        load r24, [0x00F8]
        break
  )");
  auto d = run(p);
  const unsigned want[9] = {0x01, 0x02, 0x01, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
  for (unsigned k = 0; k < 9; ++k) {
    const unsigned loaded = dev().portE ? want[k] : 0u;
    EXPECT_EQ(d->reg(16 + k), loaded) << "0xF" << k;
    EXPECT_EQ(d->data(0xF0 + k), loaded) << "0xF" << k;
  }
}

// Serial port 0 wired to itself (D1 to D0): the receive-complete vector (18) runs on every kelto_b3
// device, the receive-start vector (26) only on a device with the second select (KeltoB-04, -06,
// -08).
TEST_P(KeltoB3Device, ReceiveStartVectorOnlyWithTheSecondSelect) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org )" + hex(dev().vectors.word(18)) + R"(
        rjump rxc             ; vector 18: receive complete
        .org )" + hex(dev().vectors.word(26)) + R"(
        rjump rxs             ; vector 26: receive start
        .org 0x80
rxs:    inc r21
        ireturn
rxc:    load r20, [0xC6]
        inc r22
        ireturn
main:   loadk r16, 0
        store [0xC4], r16     ; baud 0: 16 cycles a bit
        store [0xC5], r16
        loadk r16, 0x06
        store [0xC2], r16     ; 8 data bits, no parity, one stop
        loadk r16, 0x98
        store [0xC1], r16     ; receive-complete interrupt, receiver, transmitter
        loadk r16, 0xA0
        store [0xC3], r16     ; receive-start interrupt and start detection
        sset I
        loadk r16, 0x3D
        store [0xC6], r16
        loadk r17, 0
wait:   inc r17
        cmpk r17, 250
        brclr Z, wait
        break
  )");
  auto d = open();
  d->flash(p.bytes());
  d->reset();
  pin_partner::Pins pins(*d, pin_partner::kFamilyB);
  pin_partner::Pins::Lines lines(pins);
  lines.wire(pin_partner::kD, 1, pin_partner::kD, 0);
  ASSERT_TRUE(d->runToBreak(2000).hitBreak);
  EXPECT_EQ(d->reg(20), 0x3Du);
  EXPECT_EQ(d->reg(22), 1u) << "receive complete";
  EXPECT_EQ(d->reg(21), dev().portE ? 1u : 0u) << "receive start";
}

// A routine in the boot section (boot reset, smallest section) writes the device's last EEPROM byte and
// reads it back, then erases the top flash page and writes its first word (KeltoB-08 and -09, all boot
// section, need extended-fuse bit 0 programmed for that). On kelto_b3 a page erase at word 0x2000
// (byte 0x4000) wraps to page 0, as the program counter does.
TEST_P(DeviceSizes, EepromAndFlashOperationsAtTheDevicesLastAddresses) {
  const FamilyBDevice& dv = dev();
  const unsigned long boot = bootWord(dv);
  const unsigned long lastEe = dv.eepromBytes - 1;
  const unsigned long topPage = dv.flashBytes - 128;  // byte address of the last 64-word page
  const bool wraps = dv.build == 3;
  const bool allBoot = dv.build == 3 && dv.flashBytes == 0x1000;
  const std::string wrap = wraps ? R"(
        loadk r31, 0x40
        loadk r30, 0x00
        loadk r16, 0x03
        iowrite 0x37, r16
        storep                ; page erase at word 0x2000: page 0
)" : "";
  const tisk_asm::Program p = tisk_asm::assemble(".org " + hex(boot) + R"(
        loadk r16, )" + hex(lastEe >> 8) + R"(
        iowrite 0x22, r16
        loadk r16, )" + hex(lastEe & 0xFF) + R"(
        iowrite 0x21, r16
        loadk r16, 0x5A
        iowrite 0x20, r16
        loadk r16, 0x04
        iowrite 0x1F, r16
        loadk r16, 0x02
        iowrite 0x1F, r16     ; erase and write
eepoll: skipioclr 0x1F, 1
        rjump eepoll
        loadk r16, 0x01
        iowrite 0x1F, r16
        ioread r20, 0x20
        loadk r31, )" + hex(topPage >> 8) + R"(
        loadk r30, )" + hex(topPage & 0xFF) + R"(
        loadk r16, 0x03
        iowrite 0x37, r16
        storep                ; page erase of the top page
        loadk r16, 0x34
        copy  r0, r16
        loadk r16, 0x12
        copy  r1, r16
        loadk r16, 0x01
        iowrite 0x37, r16
        storep                ; buffer word 0
        loadk r16, 0x05
        iowrite 0x37, r16
        storep                ; page write
)" + wrap + R"(
        break
  )");
  auto d = open();
  d->flash(p.bytes());
  const std::vector<uint8_t> pattern(128, 0x3C);
  d->flash(pattern, 0);
  d->flash(pattern, topPage);
  const unsigned char old[2] = {0x33, 0xF0};
  ASSERT_EQ(d->core()->writeMemory(static_cast<unsigned>(lastEe - 1), 2, old, SEG_EEPROM), 2);
  unsigned char high = 0;
  ASSERT_EQ(d->core()->readMemory(1, 1, &high, SEG_FUSES), 1);
  high = static_cast<unsigned char>((high | 0x06) & ~0x01);  // boot reset, boot-size code 0
  ASSERT_EQ(d->core()->writeMemory(1, 1, &high, SEG_FUSES), 1);
  if (allBoot) {
    const unsigned char ext = 0xFE;  // bit 0 programmed: self-programming allowed where all flash is boot
    ASSERT_EQ(d->core()->writeMemory(2, 1, &ext, SEG_FUSES), 1);
  }
  d->reset();
  ASSERT_EQ(d->pc(), 2 * boot);
  ASSERT_TRUE(d->runToBreak(20000).hitBreak);
  EXPECT_EQ(d->reg(20), 0x5Au) << "the last EEPROM byte read back";
  unsigned char ee[2] = {};
  ASSERT_EQ(d->core()->readMemory(static_cast<unsigned>(lastEe - 1), 2, ee, SEG_EEPROM), 2);
  EXPECT_EQ(ee[0], 0x33u);
  EXPECT_EQ(ee[1], 0x5Au);
  std::vector<uint8_t> page(128);
  ASSERT_EQ(d->core()->readMemory(static_cast<unsigned>(topPage), 128, page.data(), SEG_PROGRAM), 128);
  std::vector<uint8_t> want(128, 0xFF);
  want[0] = 0x34;
  want[1] = 0x12;
  EXPECT_EQ(page, want) << "the top page erased and its first word written";
  ASSERT_EQ(d->core()->readMemory(0, 128, page.data(), SEG_PROGRAM), 128);
  EXPECT_EQ(page, wraps ? std::vector<uint8_t>(128, 0xFF) : pattern) << "page 0";
}

}  // namespace
