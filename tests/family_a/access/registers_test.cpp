// Register operations of the family A debug-access port, called through the frame's interface on
// a model whose scope is current.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "family_a/model/Vsim_top.h"
#include "frame/dbg_vars.h"


namespace kelto_a {
namespace {

// Calls the debug port's register functions on a fresh model for each test and compares the
// results with the model's own signal fields. SetUp builds the model before making its DPI scope
// current, and TearDown clears that scope while the model still exists. Tests make their calls
// through port(), which views the model as model_verilated, but preset and inspect state directly
// through top, so a setter and getter that share a mistake cannot agree unnoticed.
class DebugPort : public ::testing::Test {
 protected:
  void SetUp() override {
    top = std::make_unique<Vsim_top>("TOP");
    Verilated::dpiScope(top->dpiScope());
  }
  void TearDown() override { Verilated::dpiScope(nullptr); }

  model_verilated& port() { return *top; }
  uint32_t peekReg(uint32_t n) { return port().dpiPeekReg(&n, 0); }
  void pokeReg(uint32_t n, uint32_t v) { port().dpiPokeReg(&n, &v, 0); }
  // Four registers share one word, lowest number in the lowest byte: r13 is bits 8 to 15 of
  // cpu_regs[3].
  uint8_t regByte(unsigned n) const { return static_cast<uint8_t>(top->cpu_regs[n / 4] >> (8 * (n % 4))); }

  std::unique_ptr<Vsim_top> top;
};

// The model counts 16-bit words, so 0x1234 reads as 0x2468. The getter reads sim_pc while the
// setter loads cpu_pc, so a set is not visible to a get at once.
TEST_F(DebugPort, ProgramCounterIsAByteAddressAtThePort) {
  top->sim_pc = 0x1234;
  EXPECT_EQ(port().dpiGetPC(0), 0x2468u);
  // Nonzero beforehand, so the later zero shows that dpiSetPC drops the held instruction.
  top->cpu_instr = 0x9508;
  const uint32_t odd = 0x2469;  // an odd byte address loads the word of the even one below
  port().dpiSetPC(&odd, 0);
  EXPECT_EQ(top->cpu_pc, 0x1234);
  EXPECT_EQ(top->cpu_instr, 0);
  EXPECT_EQ(top->sim_pc, 0x1234) << "the sampled counter follows only when the chip samples it";
  // Halving must come before the cut to 16 bits: 0x1FFFE gives 0xFFFF, whereas cutting first would
  // give 0x7FFF.
  const uint32_t top_byte = 0x1FFFE;
  port().dpiSetPC(&top_byte, 0);
  EXPECT_EQ(top->cpu_pc, 0xFFFF);
}

TEST_F(DebugPort, StackPointerAndStatusAreCutToTheirWidths) {
  const uint32_t sp = 0x12345678, sreg = 0x1FF;
  port().dpiSetSP(&sp, 0);
  port().dpiSetSreg(&sreg, 0);
  EXPECT_EQ(top->cpu_sp, 0x5678);
  EXPECT_EQ(top->cpu_sreg, 0xFF);
  EXPECT_EQ(port().dpiGetSP(0), 0x5678u);
  EXPECT_EQ(port().dpiGetSreg(0), 0xFFu);
  top->cpu_instr = 0xABCD;
  EXPECT_EQ(port().dpiGetInstr(0), 0xABCDu);
}

// Any register number from the host lands inside r0..r31.
TEST_F(DebugPort, RegisterNumbersWrapIntoTheRegisterFile) {
  // The register is the number modulo 32, taken as unsigned; 33 reaches r1 and 0xFFFFFFFF reaches
  // r31.
  const struct {
    uint32_t number;
    unsigned reg;
  } cases[] = {{0, 0}, {31, 31}, {32, 0}, {33, 1}, {0x7FFFFFFF, 31}, {0x80000000u, 0}, {0xFFFFFFFFu, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Cleared for each case so that a byte from the previous one cannot pass for this write.
    std::memset(top->cpu_regs, 0, sizeof top->cpu_regs);
    pokeReg(c.number, 0x1A5);  // only the low byte is stored
    for (unsigned n = 0; n < 32; ++n) EXPECT_EQ(regByte(n), n == c.reg ? 0xA5 : 0) << "r" << n;
    EXPECT_EQ(peekReg(c.number), 0xA5u);
  }
}

TEST_F(DebugPort, PokeRegChangesOnlyItsByte) {
  // A nonzero background exposes a write that clears r12, r14 or r15, which share r13's word.
  std::memset(top->cpu_regs, 0xEE, sizeof top->cpu_regs);
  pokeReg(13, 0x42);
  for (unsigned n = 0; n < 32; ++n) EXPECT_EQ(peekReg(n), n == 13 ? 0x42u : 0xEEu) << "r" << n;
}

TEST_F(DebugPort, CountersRoundTripAsTwoWords) {
  // The low word comes first. Its set top bit would spill ones into the upper half if the words
  // were joined with sign extension.
  const uint32_t cycles[2] = {0xFFFFFFFF, 0x1};
  port().dpiSetCycleCounter(cycles, 0);
  EXPECT_EQ(top->cycle_counter, 0x1FFFFFFFFull);
  uint32_t back[2] = {};
  port().dpiGetCycleCounter(back, 0);
  EXPECT_EQ(back[0], 0xFFFFFFFFu);
  EXPECT_EQ(back[1], 0x1u);

  const uint32_t life[2] = {0x89ABCDEF, 0x01234567};
  port().dpiSetLifetimeCounter(life);
  EXPECT_EQ(top->lifetime_counter, 0x0123456789ABCDEFull);
  port().dpiGetLifetimeCounter(back);
  EXPECT_EQ(back[0], 0x89ABCDEFu);
  EXPECT_EQ(back[1], 0x01234567u);
}

TEST_F(DebugPort, ResetKindsMapToRequestBits) {
  const struct {
    uint32_t kind;
    uint8_t request;
  } cases[] = {{0, 1}, {1, 4}, {2, 2}, {3, 0}, {0xFFFFFFFF, 0}};
  for (const auto& c : cases) {
    // Starting a reset replaces the whole request field; with bits merely added, the preset 0x3F
    // would survive.
    top->sim_reset_req = 0x3F;
    port().dpiStartReset(&c.kind, 0);
    EXPECT_EQ(top->sim_reset_req, c.request) << "kind " << c.kind;
    port().dpiStopReset(0);
    EXPECT_EQ(top->sim_reset_req, 0);
  }
}

TEST_F(DebugPort, ModelStateAndInstructionFinished) {
  EXPECT_EQ(port().dpiGetModelState(0), 0u);
  top->sim_rst_status = 0xFDF;  // every bit but the reset-active bit
  EXPECT_EQ(port().dpiGetModelState(0), 0u);
  top->sim_rst_status = 0x020;
  EXPECT_EQ(port().dpiGetModelState(0), 1u);
  // The reset-active bit is still set from the step above, so the wait bit adds 2 to 1.
  top->slpbus_cpuwait = 1;
  EXPECT_EQ(port().dpiGetModelState(0), 3u);

  const struct {
    uint8_t phase, pending;
    uint32_t finished;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {15, 1, 0}};
  for (const auto& c : cases) {
    top->cpu_exec_phase = c.phase;
    top->sim_instr_pending = c.pending;
    EXPECT_EQ(port().dpiInstrFinished(0), c.finished) << int(c.phase) << "/" << int(c.pending);
  }
}

TEST_F(DebugPort, TimeStepAndMainClock) {
  EXPECT_EQ(port().dpiGetTimeStep(), 15.625);
  EXPECT_EQ(port().dpiGetMainClk(), 0u);
  top->clk_main = 1;
  EXPECT_EQ(port().dpiGetMainClk(), 1u);
}

TEST_F(DebugPort, SignatureTakesTheLowBytesOfTheFirstThreeEntries) {
  static constexpr uint32_t kZero = 0;  // core index
  // Only low bytes count, entry 0 topmost: 0x34, 0x56 and 0x78 below form 0x345678.
  top->sig_row[0] = 0xFFFF;
  top->sig_row[1] = 0xFFFF;
  top->sig_row[2] = 0xFFFF;
  EXPECT_EQ(port().dpiGetSignature(&kZero), 0xFFFFFFu);  // erased rows
  top->sig_row[0] = 0x1234;
  top->sig_row[1] = 0xAB56;
  top->sig_row[2] = 0x0078;
  top->sig_row[3] = 0x00FF;
  EXPECT_EQ(port().dpiGetSignature(&kZero), 0x345678u);
}

TEST_F(DebugPort, SystemInformationBlock) {
  for (int i = 0; i < 8; ++i) top->sib_block[i] = 0x01010101u * static_cast<uint32_t>(i + 1);
  uint32_t words[8];
  // Filled with a pattern so that builds without a stored block must actually write the zeros.
  std::memset(words, 0xCC, sizeof words);
  port().dpiGetSib(words);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(words[i], kConfig.stored_sib_block ? top->sib_block[i] : 0u) << "word " << i;
}

TEST_F(DebugPort, DeviceSelectOnlyPrints) {
  auto before = std::make_unique<Vsim_top>("TOP");
  // Copying the raw bytes takes any padding along, so the final memcmp differs only if a call
  // changed something.
  std::memcpy(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()), sizeof(SignalStore));
  const uint32_t a = 1, b = 2;
  testing::internal::CaptureStdout();
  port().dpiSetDevSel(&a, &b);
  // The repeat shows that the message is printed on each call, not just the first.
  port().dpiSetDevSel(&a, &b);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "dpiSetDevSel: @@TODO\ndpiSetDevSel: @@TODO\n");
  EXPECT_EQ(std::memcmp(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()),
                        sizeof(SignalStore)),
            0);
}

}  // namespace
}  // namespace kelto_a
