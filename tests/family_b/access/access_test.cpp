// The debug-access port of the family B model, driven through the frame's model interface on a
// model made current: dispatch, core-state operations, counters, reset request, device select,
// the clock-source time base, memory peek and poke, fuses, lock bits, watch hits and access types.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "chip_common/dpi_exports.h"
#include "chip_common/wide_bits.h"
#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class DebugPort : public ::testing::Test {
 protected:
  void SetUp() override {
    model = std::make_unique<Vsim_top>("TOP");
    Verilated::dpiScope(model->dpiScope());
  }
  void TearDown() override {
    Verilated::dpiScope(nullptr);
    sim_test::set_sim_time(0.0);
  }
  model_verilated& port() { return *model; }
  Vsim_top& m() { return *model; }

  uint32_t peekReg(uint32_t reg) { return port().dpiPeekReg(&reg, 0); }
  void pokeReg(uint32_t reg, uint32_t value) { port().dpiPokeReg(&reg, &value, 0); }
  // One memory access: returns the count moved, `data` in and out.
  uint32_t peekMem(uint32_t type, uint32_t address, uint32_t count, uint32_t& data, int core = 0) {
    port().dpiPeekMemory(&address, &count, &type, &data, core);
    return count;
  }
  uint32_t pokeMem(uint32_t type, uint32_t address, uint32_t count, uint32_t data, int core = 0) {
    port().dpiPokeMemory(&address, &count, &type, &data, core);
    return count;
  }
  uint32_t peekFuse(uint32_t selector) { return port().dpiPeekFuses(&selector); }
  void pokeFuse(uint32_t selector, uint32_t value) { port().dpiPokeFuses(&selector, &value); }
  uint32_t watch(uint32_t type, uint32_t start, uint32_t size, uint32_t& flags) {
    return port().dpiCheckWatchHit(&start, &size, &flags, &type, 0);
  }

  std::unique_ptr<Vsim_top> model;
};

constexpr uint32_t kFlashBytes = kConfig.flash_words * 2;

// The process numbers the operations once, ascending in registration order; a second model
// finds the same numbers and gets a scope of its own. Every operation reaches the body of the model
// whose scope is current, whichever model object it is called on.
TEST_F(DebugPort, ExportNumbersAreSharedAndTheCurrentModelIsServed) {
  int numbers[chip::kDpiExportCount];
  for (int i = 0; i < chip::kDpiExportCount; ++i) {
    numbers[i] = Verilated::exportFuncNum(chip::kDpiExportNames[i]);
    if (i > 0) {
      EXPECT_GT(numbers[i], numbers[i - 1]) << chip::kDpiExportNames[i];
    }
  }

  auto other = std::make_unique<Vsim_top>("TOP");
  for (int i = 0; i < chip::kDpiExportCount; ++i)
    EXPECT_EQ(Verilated::exportFuncNum(chip::kDpiExportNames[i]), numbers[i]) << chip::kDpiExportNames[i];
  EXPECT_NE(other->dpiScope(), model->dpiScope());

  m().core_sreg = 0x11;
  m().core_sp = 0x123;
  m().moncom_signature = 0xB203;
  other->core_sreg = 0x22;
  other->core_sp = 0x321;
  other->moncom_signature = 0xB223;

  Verilated::dpiScope(other->dpiScope());
  const uint32_t core = 0;
  EXPECT_EQ(port().dpiGetSreg(0), 0x22u);  // called on the first model, served by the current one
  EXPECT_EQ(port().dpiGetSP(0), 0x321u);
  EXPECT_EQ(port().dpiGetSignature(&core), 0xB223u);
  const uint32_t sreg = 0x33;
  port().dpiSetSreg(&sreg, 0);
  EXPECT_EQ(other->core_sreg, 0x33);
  EXPECT_EQ(m().core_sreg, 0x11);

  Verilated::dpiScope(model->dpiScope());
  EXPECT_EQ(other->dpiGetSreg(0), 0x11u);
  EXPECT_EQ(other->dpiGetSP(0), 0x123u);
  EXPECT_EQ(other->dpiGetSignature(&core), 0xB203u);
}

// What the frame calls on every tick: the tick reaches the model whose scope is current, whichever
// model it is called on, and leaves the other alone; the main clock and the model state after it are
// the model's own, as dpiGetMainClk and dpiGetModelState(0) answer them while it is current.
TEST_F(DebugPort, TheTickServesTheCurrentModelAndTheClockAndStateAreTheModelsOwn) {
  auto other = std::make_unique<Vsim_top>("TOP");
  for (Vsim_top* t : {model.get(), other.get()}) {
    t->clk_src_en = 1;
    t->clk_src = 0;
    for (double& s : t->clk_src_stamp) s = 10.0;
  }
  sim_test::set_sim_time(10.0 + 62.5);
  Verilated::dpiScope(other->dpiScope());
  uint32_t due = 0;
  port().dpiTick(&due);
  EXPECT_EQ(due, 1u);
  EXPECT_EQ(other->clk_src, 1);
  EXPECT_EQ(m().clk_src, 0);
  EXPECT_EQ(other->clk_src_stamp[0], 10.0 + 62.5);
  EXPECT_EQ(m().clk_src_stamp[0], 10.0);

  Verilated::dpiScope(model->dpiScope());
  port().dpiTick(&due);
  EXPECT_EQ(due, 1u);
  EXPECT_EQ(m().clk_src, 1);
  EXPECT_EQ(other->clk_src, 1);

  struct Case {
    uint8_t clk_main, state0, state1;
    uint32_t want;
  };
  const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 2}, {1, 1, 1, 3}, {3, 0, 0, 1}};
  for (const Case& c : cases) {
    m().clk_main = c.clk_main;
    m().model_state0 = c.state0;
    m().model_state1 = c.state1;
    other->clk_main = static_cast<uint8_t>(~c.clk_main & 1u);
    other->model_state0 = other->model_state1 = 0;
    const uint32_t getters = (port().dpiGetMainClk() & 1u) | (port().dpiGetModelState(0) != 0 ? 2u : 0u);
    EXPECT_EQ(getters, c.want) << int(c.clk_main) << int(c.state0) << int(c.state1);
    EXPECT_EQ(port().mainClockAndState(), c.want);
    EXPECT_EQ(other->mainClockAndState(), ~c.clk_main & 1u);  // its own fields, though not current
  }
}

// Each state getter reaches its own body: distinct values in the signals come back by operation.
TEST_F(DebugPort, StateGettersReadTheirSignals) {
  m().core_pc = 0x0ABC;
  m().core_instr = 0x9598;
  m().core_busy = 0;
  m().clk_main = 1;
  m().model_state0 = 1;
  m().model_state1 = 0;
  EXPECT_EQ(port().dpiGetPC(0), 0x1578u);  // a byte address
  EXPECT_EQ(port().dpiGetInstr(0), 0x9598u);
  EXPECT_EQ(port().dpiInstrFinished(0), 1u);
  EXPECT_EQ(port().dpiGetMainClk(), 1u);
  EXPECT_EQ(port().dpiGetModelState(0), 1u);
  EXPECT_EQ(port().dpiGetTimeStep(), 62.5);
  m().core_busy = 3;
  m().model_state0 = 0;
  m().model_state1 = 1;
  EXPECT_EQ(port().dpiInstrFinished(0), 0u);
  EXPECT_EQ(port().dpiGetModelState(0), 2u);

  m().core_pc = static_cast<decltype(m().core_pc)>(chip::mask32(kConfig.pc_bits));
  EXPECT_EQ(port().dpiGetPC(0), kFlashBytes - 2);

  uint32_t sib[8];
  for (uint32_t& w : sib) w = 0xDEADBEEF;
  port().dpiGetSib(sib);
  for (uint32_t w : sib) EXPECT_EQ(w, 0u);
}

TEST_F(DebugPort, RegisterFileIsSixteenPairsAndNumbersKeepFiveBits) {
  for (uint32_t n = 0; n < 16; ++n) m().core_regs[n] = static_cast<uint16_t>(0x0100 * (2 * n + 1) + 2 * n);
  struct Case {
    uint32_t reg, expect;
  } cases[] = {{0, 0x00}, {1, 0x01}, {30, 30}, {31, 31}, {32, 0x00}, {33, 0x01}, {63, 31}};
  for (const Case& c : cases) EXPECT_EQ(peekReg(c.reg), c.expect) << "register " << c.reg;

  m().core_regs[1] = 0x1234;
  pokeReg(3, 0x1FF);  // high byte of pair 1, value cut to 8 bits
  EXPECT_EQ(m().core_regs[1], 0xFF34);
  pokeReg(2 + 32, 0xAB);  // register 34 is r2
  EXPECT_EQ(m().core_regs[1], 0xFFAB);
}

TEST_F(DebugPort, StackPointerStatusRegisterAndProgramCounterWritesKeepTheirWidths) {
  const uint32_t sp = 0x1234, sreg = 0x1FF;
  port().dpiSetSP(&sp, 0);
  port().dpiSetSreg(&sreg, 0);
  EXPECT_EQ(m().core_sp, 0x1234u & chip::mask32(kConfig.sp_bits));
  EXPECT_EQ(port().dpiGetSP(0), 0x1234u & chip::mask32(kConfig.sp_bits));
  EXPECT_EQ(m().core_sreg, 0xFF);

  // Every word address of the build's program counter survives a write, including the upper half
  // of program memory; a read of the written value after the CPU takes it returns it unchanged.
  const uint32_t pcMask = chip::mask32(kConfig.pc_bits);
  for (uint32_t byteAddress : {0u, 0x1234u, kFlashBytes / 2, kFlashBytes / 2 + 0x10, kFlashBytes - 2}) {
    m().core_instr = 0xFFFF;
    port().dpiSetPC(&byteAddress, 0);
    EXPECT_EQ(m().core_pc_load, byteAddress >> 1) << std::hex << byteAddress;
    EXPECT_EQ(m().core_instr, 0) << "the instruction word is cleared at once";
    m().core_pc = m().core_pc_load;
    EXPECT_EQ(port().dpiGetPC(0), byteAddress);
  }
  const uint32_t beyond = kFlashBytes + 6;  // wraps within the counter's width
  port().dpiSetPC(&beyond, 0);
  EXPECT_EQ(m().core_pc_load, (beyond >> 1) & pcMask);
}

TEST_F(DebugPort, CountersPassLowWordFirst) {
  const uint32_t in[2] = {0x11223344, 0xA5B6C7D8};
  port().dpiSetCycleCounter(in, 0);
  EXPECT_EQ(m().cycle_count, 0xA5B6C7D811223344ull);
  const uint32_t life[2] = {0xCAFEF00D, 0x01020304};
  port().dpiSetLifetimeCounter(life);
  EXPECT_EQ(m().lifetime_count, 0x01020304CAFEF00Dull);

  m().cycle_count = 0x8000000100000002ull;
  m().lifetime_count = 0x0000000FFFFFFFF0ull;
  uint32_t out[2] = {};
  port().dpiGetCycleCounter(out, 0);
  EXPECT_EQ(out[0], 0x00000002u);
  EXPECT_EQ(out[1], 0x80000001u);
  port().dpiGetLifetimeCounter(out);
  EXPECT_EQ(out[0], 0xFFFFFFF0u);
  EXPECT_EQ(out[1], 0x0000000Fu);
}

TEST_F(DebugPort, ResetRequestRaisesOneLinePerKindAndNoneForOtherKinds) {
  struct Case {
    uint32_t kind, lines;
  } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 0}, {31, 0}, {32, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    m().rst_req = 7;
    port().dpiStartReset(&c.kind, 0);
    EXPECT_EQ(m().rst_req, c.lines) << "kind " << c.kind;
  }
  m().rst_req = 4;
  port().dpiStopReset(0);
  EXPECT_EQ(m().rst_req, 0);
}

TEST_F(DebugPort, DeviceSelectKeepsTheBuildsSelectBits) {
  const uint32_t sel = 7, second = 1;
  port().dpiSetDevSel(&sel, &second);
  EXPECT_EQ(m().dev_sel, chip::mask32(kConfig.dev_sel_bits));
  EXPECT_EQ(m().dev_sel_b, kConfig.has_dev_sel_b ? 1 : 0);
}

// Ticks 62.5 apart with every source enabled: source 0 toggles on every tick, source 1 on every
// 63rd (its half period is not a multiple of the step) and source 2 on every 250th.
TEST_F(DebugPort, TickTogglesEachSourceAfterItsHalfPeriod) {
  m().clk_src_en = 7;
  m().clk_src = 0;
  for (double& s : m().clk_src_stamp) s = 10.0;
  int toggles[3] = {};
  int due = 0;
  for (int tick = 1; tick <= 1000; ++tick) {
    sim_test::set_sim_time(10.0 + 62.5 * tick);
    const uint8_t before = m().clk_src;
    uint32_t evalDue = 0;
    port().dpiTick(&evalDue);
    const uint8_t changed = before ^ m().clk_src;
    for (int i = 0; i < 3; ++i) toggles[i] += (changed >> i) & 1;
    due += evalDue;
    EXPECT_EQ(evalDue != 0, changed != 0) << "tick " << tick;
    if ((changed >> 1) & 1) {
      EXPECT_EQ(tick % 63, 0) << "source 1 toggled at tick " << tick;
    }
    if ((changed >> 2) & 1) {
      EXPECT_EQ(tick % 250, 0) << "source 2 toggled at tick " << tick;
    }
  }
  EXPECT_EQ(toggles[0], 1000);
  EXPECT_EQ(toggles[1], 1000 / 63);
  EXPECT_EQ(toggles[2], 4);
  EXPECT_EQ(due, 1000);
  EXPECT_EQ(m().clk_src_stamp[2], 10.0 + 62.5 * 1000);  // the stamp takes the time of the tick
}

TEST_F(DebugPort, TickWithNoSourceEnabledOrAnUnorderedTimeChangesNothing) {
  m().clk_src_en = 0;
  m().clk_src = 5;
  for (double& s : m().clk_src_stamp) s = 10.0;
  sim_test::set_sim_time(1e9);
  uint32_t evalDue = 1;
  port().dpiTick(&evalDue);
  EXPECT_EQ(evalDue, 0u);
  EXPECT_EQ(m().clk_src, 5);

  m().clk_src_en = 7;
  sim_test::set_sim_time(std::numeric_limits<double>::quiet_NaN());
  port().dpiTick(&evalDue);
  EXPECT_EQ(evalDue, 0u);
  EXPECT_EQ(m().clk_src, 5);
  EXPECT_EQ(m().clk_src_stamp[0], 10.0);
}

// ---- memory peek and poke ------------------------------------------------------------------

TEST_F(DebugPort, FlashBytesAreHalvesOfWordsLittleEndian) {
  m().flash_words[0] = 0xBBAA;
  m().flash_words[1] = 0xDDCC;
  uint32_t data = 0;
  EXPECT_EQ(peekMem(0, 1, 1, data), 1u);
  EXPECT_EQ(data, 0xBBu);
  EXPECT_EQ(peekMem(0, 0, 2, data), 2u);
  EXPECT_EQ(data, 0xBBAAu);
  EXPECT_EQ(peekMem(0, 0, 4, data), 4u);
  EXPECT_EQ(data, 0xDDCCBBAAu);

  EXPECT_EQ(pokeMem(0, 1, 2, 0x2211), 2u);  // high half of word 0, low half of word 1
  EXPECT_EQ(m().flash_words[0], 0x11AA);
  EXPECT_EQ(m().flash_words[1], 0xDD22);

  EXPECT_EQ(peekMem(0, kFlashBytes - 2, 4, data), 2u);
  EXPECT_EQ(peekMem(0, kFlashBytes, 1, data), 0u);
  EXPECT_EQ(data, 0u);
}

// A request for more bytes than one access serves moves the four bytes of the data word and
// reports four; nothing past them changes. A count so large that the range wraps past 2^32 is
// clipped the same way.
TEST_F(DebugPort, OversizedAndWrappingRequestsMoveOnlyTheDataWord) {
  struct Case {
    uint32_t type, address;
    uint32_t count;
  } cases[] = {{0, 0x11, 6}, {0, 0x11, 0xFFFFFFFF}, {0, 0x11, 0xFFFFFFF0}, {1, 0x110, 9},
               {1, 0x110, 0xFFFFFFFF}, {2, 0x11, 100}, {2, 0x11, 0xFFFFFFFE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at 0x" << std::hex << c.address << " count 0x" << c.count);
    for (auto& w : m().flash_words) w = 0xEEEE;
    for (auto& b : m().sram_bank0) b = 0xEE;
    for (auto& b : m().eeprom_bytes) b = 0xEE;
    EXPECT_EQ(pokeMem(c.type, c.address, c.count, 0x44332211), 4u);
    uint32_t data = 0;
    EXPECT_EQ(peekMem(c.type, c.address, 4, data), 4u);
    EXPECT_EQ(data, 0x44332211u);
    EXPECT_EQ(peekMem(c.type, c.address + 4, 4, data), 4u);
    EXPECT_EQ(data, 0xEEEEEEEEu) << "bytes after the data word stay as they were";
    EXPECT_EQ(peekMem(c.type, c.address - 1, 1, data), 1u);
    EXPECT_EQ(data, 0xEEu);
    EXPECT_EQ(peekMem(c.type, c.address, c.count, data), 4u) << "a read reports the bytes it returns";
  }
}

TEST_F(DebugPort, OnlyCoreZeroIsServed) {
  m().flash_words[0] = 0x1234;
  m().sram_bank0[0] = 0x56;
  m().port[1].dir = 0x0F;
  for (uint32_t type : {0u, 1u, 2u, 4u}) {
    const uint32_t address = type == 1 ? 0x100 : type == 4 ? 0x24 : 0;
    uint32_t data = 0xFFFFFFFF;
    EXPECT_EQ(peekMem(type, address, 1, data, 1), 0u) << "type " << type;
    EXPECT_EQ(pokeMem(type, address, 1, 0xFF, 1), 0u) << "type " << type;
  }
  EXPECT_EQ(m().flash_words[0], 0x1234);
  EXPECT_EQ(m().sram_bank0[0], 0x56);
  EXPECT_EQ(m().port[1].dir, 0x0F);
}

TEST_F(DebugPort, SramTransfersStayInsideTheirBank) {
  uint32_t first = Vsim_top::kSramStart;
  for (unsigned bank = 0; bank < kConfig.sram_banks; ++bank) {
    const uint32_t size = kConfig.sram_bank_bytes[bank];
    SCOPED_TRACE(testing::Message() << "bank " << bank);
    EXPECT_EQ(pokeMem(1, first + size - 2, 4, 0xDDCCBBAA), 2u);
    uint32_t data = 0;
    EXPECT_EQ(peekMem(1, first + size - 2, 4, data), 2u);
    EXPECT_EQ(data, 0xBBAAu);
    if (bank + 1 < kConfig.sram_banks) {
      EXPECT_EQ(peekMem(1, first + size, 1, data), 1u);
      EXPECT_EQ(data, 0u) << "the next bank was not written";
    }
    first += size;
  }
  uint32_t data = 7;
  EXPECT_EQ(peekMem(1, first, 1, data), 0u) << "past the last bank";
  EXPECT_EQ(data, 0u);
  m().sram_bank1[0] = 0x99;
  EXPECT_EQ(peekMem(1, Vsim_top::kSramStart + kConfig.sram_bank_bytes[0], 1, data), 1u);
  EXPECT_EQ(data, 0x99u);
}

TEST_F(DebugPort, EepromAndRefusedRanges) {
  EXPECT_EQ(pokeMem(2, kConfig.eeprom_bytes - 1, 4, 0x5A), 1u);
  EXPECT_EQ(m().eeprom_bytes[kConfig.eeprom_bytes - 1], 0x5A);
  struct Case {
    uint32_t type, address, count;
  } refused[] = {{2, kConfig.eeprom_bytes, 1}, {1, 0x1F, 1}, {1, 0, 4}, {4, 0x100, 1}, {4, 0x1F, 1},
                 {3, 0, 1},  {3, 5, 1},   {5, 0, 1}, {0xFFFFFFFF, 0, 1}, {0, 0, 0}, {1, 0x100, 0}};
  for (const Case& c : refused) {
    uint32_t data = 0x12345678;
    EXPECT_EQ(peekMem(c.type, c.address, c.count, data), 0u) << "type " << c.type << " at " << c.address;
    EXPECT_EQ(data, 0u);
    EXPECT_EQ(pokeMem(c.type, c.address, c.count, 0xFF), 0u) << "type " << c.type << " at " << c.address;
  }
}

TEST_F(DebugPort, AnIoAddressMovesOneRegisterWhateverTheCount) {
  for (uint32_t type : {1u, 4u}) {
    for (uint32_t count : {0u, 1u, 4u, 0xFFFFFFFFu}) {
      EXPECT_EQ(pokeMem(type, 0x3E, count, 0x1234A5), 1u);
      uint32_t data = 0;
      EXPECT_EQ(peekMem(type, 0x3E, count, data), 1u);
      EXPECT_EQ(data, 0xA5u);
      EXPECT_EQ(m().gpio_reg0, 0xA5);
      EXPECT_EQ(m().gpio_reg1, 0) << "the next register is not touched";
    }
  }
}

// ---- fuses and lock bits -----------------------------------------------------------------

TEST_F(DebugPort, FusesAreStoredInvertedAndReadBack) {
  // A full extended-fuse cell holds bits 7..3 at 1; a three-bit cell holds nothing there.
  const uint32_t high = kConfig.fuse_ext_full_cell ? 0xF8 : 0;
  struct Case {
    uint32_t selector, value, stored, readBack;
  } cases[] = {{0, 0x62, 0x9D, 0x62}, {1, 0xD9, 0x26, 0xD9}, {0, 0x1FF, 0x00, 0xFF},
               {2, 0xFD, high | 0x02, 0xFD}, {2, 0x05, high | 0x02, 0xFD}, {2, 0x00, high | 0x07, 0xF8}};
  for (const Case& c : cases) {
    pokeFuse(c.selector, c.value);
    const uint8_t stored = c.selector == 0 ? m().fuse_low : c.selector == 1 ? m().fuse_high : m().fuse_ext;
    EXPECT_EQ(stored, c.stored) << "selector " << c.selector << " value " << c.value;
    EXPECT_EQ(peekFuse(c.selector), c.readBack) << "selector " << c.selector << " value " << c.value;
  }
  m().fuse_ext = 0x02;  // stored bits 7..3 do not show
  EXPECT_EQ(peekFuse(2), 0xFDu);
}

TEST_F(DebugPort, LockByteIsThreeCodedFields) {
  struct Case {
    uint32_t value, code, readBack;
  } cases[] = {{0xFF, 0xCCC, 0xFF}, {0x00, 0x777, 0xC0}, {0x1B, 0x9AC, 0xDB}, {0x3F, 0xCCC, 0xFF},
               {0x24, 0xA97, 0xE4}, {0x1C0, 0x777, 0xC0}};
  for (const Case& c : cases) {
    pokeFuse(7, c.value);
    EXPECT_EQ(m().lock_code, c.code) << "value " << c.value;
    EXPECT_EQ(peekFuse(7), c.readBack) << "value " << c.value;
  }
  // Codes that encoding never produces read as 00, in every field.
  for (uint16_t bad : {0x0, 0x8, 0xB, 0xF, 0x1, 0x6}) {
    for (unsigned field = 0; field < 3; ++field) {
      m().lock_code = static_cast<uint16_t>((0xCCC & ~(0xF << (4 * field))) | (bad << (4 * field)));
      EXPECT_EQ(peekFuse(7), 0xFFu & ~(3u << (2 * field))) << "code " << bad << " in field " << field;
    }
  }
}

TEST_F(DebugPort, OtherFuseSelectorsReadOnesAndIgnoreWrites) {
  pokeFuse(0, 0xC2);
  pokeFuse(1, 0xD9);
  pokeFuse(2, 0xFF);
  pokeFuse(7, 0xFF);
  const uint8_t low = m().fuse_low, high = m().fuse_high, ext = m().fuse_ext;
  const uint16_t lock = m().lock_code;
  for (uint32_t sel : {3u, 4u, 5u, 6u, 8u, 9u, 0x100u, 0xFFFFFFFFu}) {
    EXPECT_EQ(peekFuse(sel), 0xFFu) << sel;
    pokeFuse(sel, 0);
  }
  EXPECT_EQ(m().fuse_low, low);
  EXPECT_EQ(m().fuse_high, high);
  EXPECT_EQ(m().fuse_ext, ext);
  EXPECT_EQ(m().lock_code, lock);
}

// ---- watch hits and access types ---------------------------------------------------------

TEST_F(DebugPort, DataWatchHitsOnItsRangeAndKinds) {
  struct Case {
    uint32_t address, write, read, flagsIn, result, flagsOut;
  } cases[] = {
      {0x10F, 1, 0, 2, 0x10F, 2},            // write in range
      {0x10F, 0, 1, 2, 0xFFFFFFFF, 2},       // read, watch for writes only
      {0x110, 1, 0, 2, 0xFFFFFFFF, 2},       // just past the range
      {0x0FF, 1, 1, 6, 0xFFFFFFFF, 6},       // just before it
      {0x100, 0, 1, 7, 0x100, 4},            // break bit cleared, kind of the access
      {0x105, 1, 1, 0x16, 0x105, 0x16},      // bits above 2 kept
      {0x105, 0, 0, 6, 0xFFFFFFFF, 6},       // no access
  };
  for (const Case& c : cases) {
    m().core_daddr = static_cast<uint16_t>(c.address);
    m().watch_data_k1 = static_cast<uint8_t>(c.write);
    m().watch_data_k2 = static_cast<uint8_t>(c.read);
    uint32_t flags = c.flagsIn;
    EXPECT_EQ(watch(1, 0x100, 0x10, flags), c.result) << std::hex << c.address;
    EXPECT_EQ(flags, c.flagsOut) << std::hex << c.address;
    EXPECT_EQ(m().watch_addr, c.address);
    EXPECT_EQ(m().watch_kind, (c.read << 2) | (c.write << 1));
  }
}

TEST_F(DebugPort, WatchRangesThatAreEmptyOrWrapNeverHit) {
  m().core_daddr = 0x10;
  m().watch_data_k1 = 1;
  uint32_t flags = 6;
  EXPECT_EQ(watch(1, 0x10, 0, flags), 0xFFFFFFFFu);
  EXPECT_EQ(watch(1, 0x10, 0xFFFFFFFF, flags), 0xFFFFFFFFu);
  EXPECT_EQ(watch(1, 0, 0x11, flags), 0x10u);
}

TEST_F(DebugPort, EachMemoryTypeWatchesItsOwnAccess) {
  m().eeprom_addr = 0x3A;
  m().watch_eeprom_k1 = 0;
  m().watch_eeprom_k2 = 1;
  m().core_raddr = 17;
  m().watch_regs_k1 = 1;
  m().io_addr = 0x2C;  // the register at data address 0x4C in I/O numbering
  m().watch_io_k1 = 1;
  m().watch_io_k2 = 0;
  m().core_daddr = 0x2C;
  m().watch_data_k1 = 1;
  struct Case {
    uint32_t type, start, flagsIn, result, flagsOut;
  } cases[] = {
      {2, 0x30, 6, 0x3A, 4},           {2, 0x30, 2, 0xFFFFFFFF, 2}, {3, 16, 6, 17, 2},
      {4, 0x2C, 2, 0x2C, 2},           {4, 0x4C, 2, 0xFFFFFFFF, 2}, {0, 0, 6, 0xFFFFFFFF, 6},
      {5, 0, 6, 0xFFFFFFFF, 6},
  };
  for (const Case& c : cases) {
    uint32_t flags = c.flagsIn;
    EXPECT_EQ(watch(c.type, c.start, 0x10, flags), c.result) << "type " << c.type;
    EXPECT_EQ(flags, c.flagsOut) << "type " << c.type;
  }
  uint32_t flags = 6;
  watch(0, 0, 0x10, flags);
  EXPECT_EQ(m().watch_addr, 0xFFFFFFFFu);
  EXPECT_EQ(m().watch_kind, 0);
}

TEST_F(DebugPort, SupportedAccessTypesByMemoryType) {
  const uint32_t expect[] = {0xF, 0xE, 0xE, 0xA, 0xE, 0, 0};
  for (uint32_t type = 0; type < 7; ++type) EXPECT_EQ(port().dpiGetSupportedAccessType(&type, 0), expect[type]) << type;
  const uint32_t big = 0x80000000;
  EXPECT_EQ(port().dpiGetSupportedAccessType(&big, 3), 0u);
}

}  // namespace
}  // namespace kelto_b
