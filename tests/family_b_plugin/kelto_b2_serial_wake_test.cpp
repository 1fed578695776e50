// Serial port 0's start-frame detection in sleep, in-process on KeltoB-03: a start bit on D0 wakes
// the chip from power-down and the frame arrives intact; in sleep mode 1 the I/O clock stops and a
// port receiving a frame keeps it running until the frame is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_b/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "tests/support/serial_agents.h"

namespace {

using kelto_b::Vsim_top;
using pin_partner::FrameFormat;

constexpr unsigned kPinsD = 0x29;

struct Chip {
  explicit Chip(const std::string& source) {
    const tisk_asm::Program p = tisk_asm::assemble(source);
    testing::internal::CaptureStdout();
    device = std::make_unique<Model_device>("KeltoB-03");
    core = device->getCore(0);
    const std::vector<uint8_t> bytes = p.bytes();
    core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
    device->reset(RESET_POWER_ON);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    chip = static_cast<Vsim_top*>(device->m_model);
    line(1);
  }
  void line(unsigned level) {
    const uint8_t v = static_cast<uint8_t>(level ? 0x01 : 0x00);
    core->writeMemory(kPinsD, 1, &v, SEG_DATA);
  }
  unsigned long core_reg(int r) {
    unsigned long v = 0;
    core->peekReg(r, &v);
    return v;
  }
  uint8_t data(unsigned a) {
    uint8_t v = 0;
    core->readMemory(a, 1, &v, SEG_DATA);
    return v;
  }
  std::unique_ptr<Model_device> device;
  Core* core = nullptr;
  Vsim_top* chip = nullptr;
};

// The receiver at the given baud (16 (baud + 1) cycles a bit), 8 bits, with its complete interrupt (vector 18) and
// start detection with the start interrupt (vector 26); each handler appends its vector number (and
// the receive handler the byte) from 0x200 on. The program sleeps in the given mode again after
// each wake.
std::string sleeper(unsigned sleep_control, unsigned baud) {
  return "        rjump main\n"
         "        .org 36\n        rjump rxc\n"
         "        .org 52\n        rjump sfd\n"
         "        .org 0x40\n"
         "rxc:    load r16, [0xC6]\n        loadk r17, 18\n        store [X+], r17\n        store [X+], r16\n"
         "        ireturn\n"
         "sfd:    loadk r17, 26\n        store [X+], r17\n        ireturn\n"
         "main:   loadk r26, 0x00\n        loadk r27, 0x02\n"
         "        loadk r16, " + std::to_string(baud) + "\n        store [0xC4], r16\n        loadk r16, 0\n        store [0xC5], r16\n"
         "        loadk r16, 0x06\n        store [0xC2], r16\n"
         "        loadk r16, 0x90\n        store [0xC1], r16\n"
         "        loadk r16, 0xA0\n        store [0xC3], r16\n"
         "        loadk r16, " + std::to_string(sleep_control) + "\n        iowrite 0x33, r16\n"
         "        sset I\n"
         "go:     sleep\n        inc r20\n        rjump go\n";
}

// Plays frames on D0 at `bit` main-clock cycles a bit, with `gap` idle cycles before each, one
// level per cycle; calls `each` after every cycle.
template <typename Each>
void play(Chip& c, unsigned bit, const std::vector<unsigned>& bytes, unsigned gap, Each each) {
  pin_partner::AsyncSender tx(bit, FrameFormat{8, FrameFormat::kNone, 1, bit});
  for (unsigned b : bytes) {
    tx.idle(gap);
    tx.send(b);
  }
  tx.idle(gap);
  while (!tx.done()) {
    c.line(tx.step() ? 1 : 0);
    c.device->cycle(1);
    each();
  }
}

// Power-down stops the fast source and every clock but the start-frame detector's. A start bit
// arms the detector, which asks for the clock: the chip takes the start interrupt (vector 26), the
// receiver takes the frame that woke it intact (vector 18), and the chip sleeps again until the
// next start bit, which wakes it the same way.
TEST(KeltoB03SerialWake, AStartBitWakesPowerDownAndItsFrameArrivesIntact) {
  for (unsigned baud : {12u, 25u}) {
    Chip c(sleeper(0x05, baud));
    c.device->cycle(300);
    ASSERT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 18u) << "power-down";
    ASSERT_EQ(c.chip->clk_src_en & 1u, 0u) << "the fast source is stopped";
    unsigned awake = 0;
    play(c, 16 * (baud + 1), {0x6B, 0xA4}, 40 * 16 * (baud + 1) / 4, [&] { awake += c.chip->nvm_state_copy == 15; });
    const std::string what = "baud " + std::to_string(baud);
    const unsigned expect[] = {26, 18, 0x6B, 26, 18, 0xA4};
    for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(c.data(0x200 + i), expect[i]) << what << ", entry " << i;
    EXPECT_EQ(c.data(0x206), 0u) << what;
    EXPECT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 18u) << what << ": asleep again";
    EXPECT_GT(awake, 0u) << what;
    EXPECT_EQ(c.core_reg(20), 4u) << what << ": each interrupt ended one sleep";
  }
}

// Sleep mode 1 stops the I/O clock while no port receives. A start bit that the detector sees
// restarts it; it runs while the frame arrives and until the handler reads it, then stops again.
TEST(KeltoB03SerialWake, AReceivingPortKeepsTheIoClockRunningInSleepModeOne) {
  Chip c(sleeper(0x03, 0));
  c.device->cycle(300);
  ASSERT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 17u);
  std::vector<uint8_t> stopped;
  play(c, 16, {0x5C}, 64, [&] { stopped.push_back(c.chip->clk_req_idle); });
  ASSERT_EQ(stopped.size(), 64u + 160u + 64u);
  for (unsigned i = 0; i < 60; ++i) EXPECT_EQ(stopped[i], 1u) << "cycle " << i << ": stopped before the frame";
  // The detector restarts the clock within a few cycles of the start bit; it runs to the stop bit.
  for (unsigned i = 64 + 8; i < 64 + 150; ++i) EXPECT_EQ(stopped[i], 0u) << "cycle " << i << ": running in the frame";
  for (unsigned i = 64 + 160 + 40; i < stopped.size(); ++i) EXPECT_EQ(stopped[i], 1u) << "cycle " << i << ": stopped after";
  EXPECT_EQ(c.data(0x200), 26u);
  EXPECT_EQ(c.data(0x201), 18u);
  EXPECT_EQ(c.data(0x202), 0x5Cu);
  EXPECT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 17u);
}

}  // namespace
