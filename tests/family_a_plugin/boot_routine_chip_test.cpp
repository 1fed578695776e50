// The boot routine as the chip model runs it, in both builds: the device binding's reset runs the
// reset controller's stage, the CPU runs the routine from the boot window and the routine raises the
// second reset. A cycle callback records what the routine writes and the NVM controller's check
// word, and sets the inputs of the debug side as a debugger would (the request bits, sys_cfg_reg0
// bit 4, the bit of 0x0042 that ends the start-up delay).
//
// The check values of the NVM controller are measured here: for every path group the routine can
// take ({sys_cfg_reg0 b4, sys_cfg_code_match, sys_cfg_reg0 b0}), the check word at the routine's
// write of 0x5A to nvmctrl_reg_a must equal the stored entry, or the write is dropped and debug
// access stays locked. A change of fetch timing moves the values and fails the test, which prints
// the measured values.
//
// The chip-erase path takes far longer than the reset's cycle budget (three erases of the whole
// arrays, three walks of the address sequencer over the flash, the SRAM clear): the reset reports
// the missing second reset, and these runs keep cycling the chip past it until the routine ends.
#include <gmock/gmock.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"
#include "frame/Model_device.h"

namespace {

using kelto_a::Vsim_top;
using ::testing::MatchesRegex;

constexpr bool kSmallBuild = KELTO_A_BUILD == 1;
const char* const kDevice = kSmallBuild ? "KeltoA-05" : "KeltoA-03";
constexpr uint8_t kUnlocked = 0x3B;
constexpr int kCycleBudget = 10000;

Vsim_top& chip(Model_device& device) { return *static_cast<Vsim_top*>(device.m_model); }

// What one cycle of the chip shows: reset, program counter, the CPU's data-bus write, the check word
// and the group index the controller's check table is read at.
struct Cycle {
  bool in_reset;
  uint32_t pc;
  bool write;
  uint16_t address;
  uint8_t wdata;
  uint16_t check;
  unsigned group;
};

unsigned groupIndex(const Vsim_top& c) {
  return (c.sys_cfg_reg0_b4 & 1u) << 2 | (c.sys_cfg_code_match & 1u) << 1 | (c.sys_cfg_reg0_b0 & 1u);
}

Cycle sample(Vsim_top& c) {
  Cycle s{};
  s.in_reset = c.dpiGetModelState(0) & 1u;
  s.pc = c.dpiGetPC(0);
  s.write = (c.bus_data_word >> 8) & 1u;
  s.address = static_cast<uint16_t>(c.bus_data_word >> 18);
  s.wdata = static_cast<uint8_t>(c.bus_data_word >> 10);
  s.check = c.nvm_check;
  s.group = groupIndex(c);
  return s;
}

void pokeData(Vsim_top& c, uint32_t address, uint8_t value) {
  uint32_t count = 1, type = 1, data = value;
  c.dpiPokeMemory(&address, &count, &type, &data, 0);
}

uint8_t peekData(Model_device& device, uint32_t address) {
  device.makeCurrent();
  uint32_t count = 1, type = 1, data = 0;
  device.m_model->dpiPeekMemory(&address, &count, &type, &data, 0);
  return static_cast<uint8_t>(data);
}

void pokeFuse(Model_device& device, uint32_t address, uint8_t value) {
  device.makeCurrent();
  uint32_t data = value;
  device.m_model->dpiPokeFuses(&address, &data);
}

// How the part and the debug side stand when the routine runs.
struct BootSetup {
  bool reg0_b4 = false;        // sys_cfg_reg0 bit 4 set by the debugger once the first stage ends
  bool marker_erased = false;  // information-row byte 6 erased: the part lacks its marker
  bool erase_request = false;  // the debug side's chip-erase request (sys_cfg_reg0 bit 0)
  bool user_row_request = false;
  int lock = -1;               // lock byte, when not the preset
  int fuse1 = -1, fuse5 = -1, fuse6 = -1, info2 = -1, info4 = -1;
  bool past_budget = false;    // keep cycling after the reset gave up, until the second reset ends
  bool delay_shortcut = false; // the debugger ends the start-up delay (0x0042 bit 7) at once
};

// Cycles the runs past the budget may take at most (the chip erase of kelto_a2's largest array
// needs about 180,000).
constexpr int kPastBudgetLimit = 400000;

// One reset of a fresh device with the setup, recorded cycle by cycle.
struct BootRun {
  std::unique_ptr<Model_device> device;
  std::string output;  // what the reset printed
  std::vector<Cycle> cycles;
  std::vector<Cycle> writes;  // the CPU's data-bus writes, one per store

  // The first write of value to address, or null.
  const Cycle* write(uint16_t address, uint8_t value) const {
    for (const Cycle& w : writes)
      if (w.address == address && w.wdata == value) return &w;
    return nullptr;
  }
  std::vector<uint8_t> valuesWritten(uint16_t address) const {
    std::vector<uint8_t> v;
    for (const Cycle& w : writes)
      if (w.address == address) v.push_back(w.wdata);
    return v;
  }
  // Cycles of the reset controller's stage, of the routine and of the second reset.
  struct Stages {
    int first = 0, routine = 0, second = 0;
  };
  Stages stages() const {
    Stages s;
    std::size_t i = 0;
    while (i < cycles.size() && cycles[i].in_reset) ++s.first, ++i;
    while (i < cycles.size() && !cycles[i].in_reset) ++s.routine, ++i;
    while (i < cycles.size() && cycles[i].in_reset) ++s.second, ++i;
    return s;
  }
};

class Observer {
 public:
  Observer(BootRun& run, const BootSetup& setup) : run_(run), setup_(setup) {}
  static void onCycle(Model*, void* user) { static_cast<Observer*>(user)->cycle(); }

 private:
  void cycle() {
    Vsim_top& c = chip(*run_.device);
    const Cycle s = sample(c);
    // A store shows its address on the bus for two cycles: keep one entry.
    const bool repeat = !run_.cycles.empty() && run_.cycles.back().write && s.write &&
                        run_.cycles.back().address == s.address && run_.cycles.back().wdata == s.wdata;
    run_.cycles.push_back(s);
    if (s.write && !repeat) run_.writes.push_back(s);
    // The debugger sets bit 4 once the reset controller has let the configuration go.
    if (setup_.reg0_b4 && !b4_done_ && (c.rst_status & 0x80u) == 0) {
      pokeData(c, 0x0F00, 0x10);
      b4_done_ = true;
    }
    // The start-up delay waits for the counter's overflow flag or for the debugger's bit 7 of
    // 0x0042: with the shortcut the debugger's bit ends the wait as soon as the counter is started,
    // and is taken back when the routine stops the counter.
    if (setup_.delay_shortcut && s.write && !repeat && s.address == 0x0140) c.reset_ctrl_0042_b7 = s.wdata != 0;
    // The debugger has filled the SRAM and reports it (sys_cfg_reg0 bit 2) once the routine asks.
    if (setup_.user_row_request && s.write && s.address == 0x0F00 && s.wdata == 0x40) c.dbg_status_bit = 1;
  }
  BootRun& run_;
  const BootSetup& setup_;
  bool b4_done_ = false;
};

std::unique_ptr<Model_device> makeDevice(const char* name, std::string* output) {
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>(name);
  *output = testing::internal::GetCapturedStdout();
  return device;
}

// A fresh device set up as given, then a host reset of kind 2 that runs both stages.
BootRun runBoot(const BootSetup& setup, const std::function<void(Model_device&)>& prepare = {},
                const char* name = kDevice) {
  BootRun run;
  std::string created;
  run.device = makeDevice(name, &created);
  EXPECT_EQ(created, "");
  Model_device& d = *run.device;
  if (setup.lock >= 0) pokeFuse(d, 0x128A, static_cast<uint8_t>(setup.lock));
  if (setup.fuse1 >= 0) pokeFuse(d, 0x1281, static_cast<uint8_t>(setup.fuse1));
  if (setup.fuse5 >= 0) pokeFuse(d, 0x1285, static_cast<uint8_t>(setup.fuse5));
  if (setup.fuse6 >= 0) pokeFuse(d, 0x1286, static_cast<uint8_t>(setup.fuse6));
  if (setup.info2 >= 0) pokeFuse(d, 0x1202, static_cast<uint8_t>(setup.info2));
  if (setup.info4 >= 0) pokeFuse(d, 0x1204, static_cast<uint8_t>(setup.info4));
  if (setup.marker_erased) pokeFuse(d, 0x1206, 0xFF);
  // The debug side's request bits, which sys_cfg_reg0 bits 0 and 1 copy through two stages.
  Vsim_top& c = chip(d);
  if (setup.erase_request) c.dbg_key_flags |= 1u << 3;
  if (setup.user_row_request) c.dbg_key_flags |= 1u << 5;
  if (prepare) prepare(d);
  Observer observer(run, setup);
  const int id = d.addCycleCallback(&Observer::onCycle, &observer);
  testing::internal::CaptureStdout();
  d.reset(RESET_KIND_2);
  run.output = testing::internal::GetCapturedStdout();
  if (setup.past_budget) {
    // Until the routine has raised the second reset and the chip has left it again.
    bool raised = false;
    for (int n = 0; n < kPastBudgetLimit; ++n) {
      d.cycle(1);
      const bool in_reset = run.cycles.back().in_reset;
      if (raised && !in_reset) break;
      raised = raised || (in_reset && run.write(0x0042, 0x07));
    }
  }
  d.removeCycleCallback(id);
  return run;
}

// The debug-access permission terms with the handshake in its first state, from nvmctrl_reg_a.
bool accessOpen(Model_device& device) {
  Vsim_top& c = chip(device);
  const uint8_t st_a = c.dbg_st_a, st_c = c.dbg_st_c;
  c.dbg_st_a = 1, c.dbg_st_c = 0;
  c.dbg_access_wires();
  const bool open = c.dbg_acc_ok_a;
  c.dbg_st_a = st_a, c.dbg_st_c = st_c;
  c.dbg_access_wires();
  return open;
}

// ---------------------------------------------------------------------------------------------
// The check table

struct Group {
  const char* name;
  unsigned index;
  BootSetup setup;
};

BootSetup withB4() {
  BootSetup s;
  s.reg0_b4 = true;
  return s;
}
BootSetup withoutMarker() {
  BootSetup s;
  s.marker_erased = true;
  return s;
}
// Every measurement runs on an unlocked part: kelto_a1's preset lock byte skips the write.
BootSetup unlocked(BootSetup s) {
  s.lock = kUnlocked;
  return s;
}
// The debug side's chip-erase request, run to the end of the routine.
BootSetup eraseRequested(BootSetup s) {
  s.erase_request = true;
  s.past_budget = true;
  return s;
}

// The groups whose path reaches the write of 0x5A: the configured part (marker, or bit 4) and the
// part without its marker. Bit 4 with the marker code is unreachable: only step 1 writes the code,
// on the path that bit 4 skips.
const Group kMeasuredGroups[] = {
    {"configured part, marker read", 0, unlocked(BootSetup{})},
    {"configured part, bit 4 set", 4, unlocked(withB4())},
    {"part without its marker", 2, unlocked(withoutMarker())},
};
// The chip-erase request on each kind of part: the erase path returns to the lock check.
const Group kEraseGroups[] = {
    {"chip erase", 1, eraseRequested(unlocked(BootSetup{}))},
    {"chip erase, bit 4 set", 5, eraseRequested(unlocked(withB4()))},
    {"chip erase, part without its marker", 3, eraseRequested(unlocked(withoutMarker()))},
};

const char* const kBudgetLine = "second reset not raised after 10000 cycles, pc = 0x[0-9a-f]{4}\n";

TEST(BootCheckTable, EachReachableGroupsCheckWordAtTheWriteIsItsStoredEntry) {
  const auto& table = kelto_a::__Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val;
  std::vector<Group> groups(std::begin(kMeasuredGroups), std::end(kMeasuredGroups));
  groups.insert(groups.end(), std::begin(kEraseGroups), std::end(kEraseGroups));
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    const BootRun run = runBoot(g.setup);
    const Cycle* w = run.write(0x100A, 0x5A);
    ASSERT_NE(w, nullptr) << "the routine never wrote 0x5A to nvmctrl_reg_a";
    EXPECT_EQ(w->group, g.index) << "the path ran in another group";
    std::printf("check word of group %u (%s): 0x%04X, stored 0x%04X\n", g.index, g.name, w->check,
                table[g.index]);
    EXPECT_EQ(w->check, table[g.index]) << "measured check word differs from the stored entry: store the measured value";
    EXPECT_EQ(chip(*run.device).nvmctrl_reg_a, 0xAu) << "the write took effect";
    if (g.setup.past_budget) {
      EXPECT_THAT(run.output, MatchesRegex(kBudgetLine)) << "the erase path does not fit the reset's budget";
      EXPECT_GT(run.stages().second, 0) << "the routine ends with the second reset";
    } else {
      EXPECT_EQ(run.output, "") << "both stages complete";
    }
  }
  for (unsigned i = 0; i < table.size(); ++i) EXPECT_NE(table[i], 0u) << "entry " << i << ": 0 is the unwritten check word";
}

// Within a group the check word does not depend on what the routine reads: the brown-out fuse, the
// start-up delay and information byte 2 change only unmarked code. (A memory check that passes
// needs the CRC scan's status readable by the CPU, which this model does not answer yet.)
TEST(BootCheckTable, TheCheckWordIsTheSameForEveryPathOfAGroup) {
  struct Variant {
    const char* name;
    int fuse1, fuse5, fuse6, info2;
  };
  const Variant kVariants[] = {
      {"brown-out fuse bits 3:2 set", 0x0C, -1, -1, -1},
      {"start-up delay 1", -1, -1, 0x01, -1},
      {"start-up delay 7", -1, -1, 0x07, -1},
      {"memory check off by information byte 2", -1, 0x04, -1, 0xFB},
  };
  const auto& table = kelto_a::__Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val;
  for (const Group& g : kMeasuredGroups)
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(std::string(g.name) + ", " + v.name);
      BootSetup s = g.setup;
      s.fuse1 = v.fuse1, s.fuse5 = v.fuse5, s.fuse6 = v.fuse6, s.info2 = v.info2;
      s.delay_shortcut = true;
      const BootRun run = runBoot(s);
      const Cycle* w = run.write(0x100A, 0x5A);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->group, g.index);
      EXPECT_EQ(w->check, table[g.index]);
      EXPECT_EQ(chip(*run.device).nvmctrl_reg_a, 0xAu);
      EXPECT_EQ(run.output, "");
    }
}

// ---------------------------------------------------------------------------------------------
// What the check opens

TEST(BootConsequence, TheWriteOpensDebugAccessOnAnUnlockedPartOnly) {
  {
    SCOPED_TRACE("preset lock byte");
    std::string created;
    auto device = makeDevice(kDevice, &created);
    // kelto_a2 presets the unlocked code; kelto_a1's preset 0xC5 skips the write.
    const uint8_t expect = kSmallBuild ? 0x5 : 0xA;
    EXPECT_EQ(chip(*device).nvmctrl_reg_a, expect);
    EXPECT_EQ(accessOpen(*device), !kSmallBuild);
  }
  {
    SCOPED_TRACE("unlocked");
    const BootRun run = runBoot(unlocked(BootSetup{}));
    Vsim_top& c = chip(*run.device);
    // Debug-port register 11 bit 0 is (nvmctrl_reg_a != 0xA): it reads 0.
    EXPECT_EQ(c.nvmctrl_reg_a, 0xAu);
    EXPECT_EQ(c.nvmctrl_reg_a_dec1, 1u);
    EXPECT_EQ(c.nvmctrl_reg_a_dec0, 0u);
    EXPECT_TRUE(accessOpen(*run.device));
  }
  {
    SCOPED_TRACE("locked: the lock byte is not the unlocked code");
    const BootRun run = runBoot([] {
      BootSetup s;
      s.lock = 0x00;
      return s;
    }());
    EXPECT_EQ(run.write(0x100A, 0x5A), nullptr);
    EXPECT_EQ(chip(*run.device).nvmctrl_reg_a, 0x5u);
    EXPECT_FALSE(accessOpen(*run.device));
    EXPECT_EQ(run.output, "") << "a locked part still ends the routine with the second reset";
  }
}

// ---------------------------------------------------------------------------------------------
// Every device of the build

// The construction reset of every device goes through both stages without a line; the routine's
// copy of information-row bytes 0 to 4 decodes to the device table's flash size and SRAM start.
TEST(BootDevices, EveryDeviceCompletesBothStagesAndDecodesItsSizes) {
  const char* const kA2[] = {"KeltoA-01", "KeltoA-02", "KeltoA-03", "KeltoA-04"};
  const char* const kA1[] = {"KeltoA-05", "KeltoA-06", "KeltoA-06_ssop28", "KeltoA-07", "KeltoA-08", "KeltoA-08_ssop28"};
  std::vector<const char*> names;
  if (kSmallBuild) names.assign(std::begin(kA1), std::end(kA1));
  else names.assign(std::begin(kA2), std::end(kA2));
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string created;
    auto device = makeDevice(name, &created);
    EXPECT_EQ(created, "");
    device->makeCurrent();
    EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u);
    EXPECT_EQ(device->m_model->dpiGetPC(0), 0u);
    EXPECT_EQ(peekData(*device, 0x0042) & 1u, 0u);
    const Vsim_top& c = chip(*device);
    EXPECT_EQ(c.sys_cfg_flash_bytes, device->m_properties.at(5).value) << "flash size";
    // The SRAM decode's banks cover the device's SRAM (they start at or below it).
    EXPECT_LE(c.sys_cfg_ram_start, device->m_properties.at(8).value) << "SRAM start";
    // kelto_a1's preset lock byte (0xC5) keeps debug access closed.
    EXPECT_EQ(c.nvmctrl_reg_a, kSmallBuild ? 0x5u : 0xAu);
  }
}

// A user-row request: the routine reports it started (0x40 to sys_cfg_reg0), waits until the
// debugger reports the SRAM filled (bit 2), copies the first SRAM bytes into the user row's window in
// ascending order, issues the row write (0x04 before the copy, 0x03 after), which programs them into
// the user row, and stops without the second reset, leaving G (0) in sys_cfg_reg0. The default device of each build has SRAM at the
// copy's source (KeltoA-03's 4 KB start above 0x2800).
TEST(BootPaths, UserRowRequestCopiesTheSramIntoTheUserRow) {
  const uint32_t sram = kSmallBuild ? 0x3800 : 0x2800;
  const unsigned bytes = kSmallBuild ? 32 : 64;
  BootSetup s;
  s.user_row_request = true;
  const BootRun run = runBoot(
      s,
      [&](Model_device& d) {
        d.makeCurrent();
        for (unsigned i = 0; i < bytes; ++i) pokeData(chip(d), sram + i, static_cast<uint8_t>(0xA0 ^ i));
      },
      kSmallBuild ? "KeltoA-05" : "KeltoA-01");
  EXPECT_EQ(run.valuesWritten(0x0F00), (std::vector<uint8_t>{0x40, 0x00}));
  EXPECT_EQ(run.valuesWritten(0x1000), (std::vector<uint8_t>{0x11, 0x04, 0x03}));
  std::vector<uint16_t> order, expectOrder;
  std::vector<uint8_t> copied, expect;
  for (const Cycle& w : run.writes)
    if (w.address >= 0x1300 && w.address < 0x1340) order.push_back(w.address), copied.push_back(w.wdata);
  for (unsigned i = 0; i < bytes; ++i) {
    expectOrder.push_back(static_cast<uint16_t>(0x1300 + i));
    expect.push_back(static_cast<uint8_t>(0xA0 ^ i));
  }
  EXPECT_EQ(order, expectOrder);
  EXPECT_EQ(copied, expect);
  // The row write programmed them into the user row (read back through the fuse space).
  run.device->makeCurrent();
  std::vector<uint8_t> row;
  for (unsigned i = 0; i < bytes; ++i) {
    const uint32_t address = 0x1300 + i;
    row.push_back(static_cast<uint8_t>(run.device->m_model->dpiPeekFuses(&address)));
  }
  EXPECT_EQ(row, expect);
  EXPECT_EQ(chip(*run.device).nvmctrl_write_err, 0u);
  EXPECT_EQ(run.write(0x0042, 0x07), nullptr);
  EXPECT_THAT(run.output, MatchesRegex("second reset not raised after 10000 cycles, pc = 0x[0-9a-f]{4}\n"));
}

// ---------------------------------------------------------------------------------------------
// Paths of the routine on the chip

TEST(BootPaths, PresetPathFitsTheBudget) {
  const BootRun run = runBoot(BootSetup{});
  const BootRun::Stages s = run.stages();
  std::printf("reset stages of %s: first %d, routine %d, second %d cycles, %d of %d\n", kDevice, s.first,
              s.routine, s.second, s.first + s.routine + s.second, kCycleBudget);
  EXPECT_GT(s.first, 0);
  EXPECT_GT(s.routine, 0);
  EXPECT_GT(s.second, 0);
  EXPECT_LT(s.first + s.routine + s.second, kCycleBudget);
  EXPECT_EQ(s.first + s.routine + s.second, kSmallBuild ? 457 : 478) << "the preset path's cycles do not move";
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.write(0x0042, 0x07), nullptr);
  EXPECT_EQ(peekData(*run.device, 0x0042) & 1u, 0u) << "the boot window is left";
}

// A part without the marker: F = 0x55 stays at 0x0F15, the take-over (prescaler 0x11, fuse bytes
// 0 and 1) is skipped, the prescaler keeps step 6's 0x07.
TEST(BootPaths, PartWithoutItsMarkerTakesTheFPath) {
  const BootRun normal = runBoot(unlocked(BootSetup{}));
  const BootRun f = runBoot(unlocked(withoutMarker()));
  EXPECT_EQ(f.output, "");
  EXPECT_EQ(chip(*f.device).sys_cfg_code_match, 1u) << "the code matched";
  EXPECT_EQ(chip(*normal.device).sys_cfg_code_match, 0u);
  EXPECT_EQ(f.valuesWritten(0x0F15), std::vector<uint8_t>{0x55});
  EXPECT_EQ(normal.valuesWritten(0x0F15), std::vector<uint8_t>{0x00});
  EXPECT_EQ(f.valuesWritten(0x0061), std::vector<uint8_t>{0x07});
  EXPECT_EQ(normal.valuesWritten(0x0061), (std::vector<uint8_t>{0x11, 0x07, 0x11}));
  EXPECT_TRUE(f.valuesWritten(0x0080).empty()) << "no brown-out take-over";
  EXPECT_EQ(f.valuesWritten(0x100B), std::vector<uint8_t>{0x01});
  EXPECT_EQ(f.valuesWritten(0x100E), std::vector<uint8_t>{0x40});
  EXPECT_EQ(peekData(*f.device, 0x0061), 0x07);
  EXPECT_EQ(chip(*f.device).nvmctrl_reg_a, 0xAu);
}

// Fuse byte 6 bits 2:0 = n: the counter's period and control as the build sets them, then the wait
// that the overflow flag ends (for n = 3 and 7 the debugger's bit ends it, set here when the
// counter starts), and the counter cleared.
TEST(BootPaths, StartUpDelaySetsTheCounterPeriod) {
  struct Case {
    int n;
    uint16_t period;
  };
  // kelto_a2: 2^(n+1) - 1 in the low byte; kelto_a1: (0x20 << (n - 1)) - 3.
  const Case kCases[] = {{1, kSmallBuild ? 29 : 0x03}, {3, kSmallBuild ? 125 : 0x0F}, {7, kSmallBuild ? 2045 : 0xFF}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.n);
    BootSetup s;
    s.fuse6 = k.n;
    s.delay_shortcut = k.n != 1;  // beyond n = 1 the wait outlasts the reset's budget
    const BootRun run = runBoot(s);
    EXPECT_EQ(run.output, "");
    const uint8_t lo = static_cast<uint8_t>(k.period), hi = static_cast<uint8_t>(k.period >> 8);
    EXPECT_EQ(run.valuesWritten(0x014A), (std::vector<uint8_t>{lo, 0xFF}));
    EXPECT_EQ(run.valuesWritten(0x014B), (std::vector<uint8_t>{hi, 0xFF}));
    EXPECT_EQ(run.valuesWritten(0x0140), (std::vector<uint8_t>{kSmallBuild ? uint8_t{0x01} : uint8_t{0x19}, 0x00}));
    EXPECT_EQ(run.valuesWritten(0x0143), std::vector<uint8_t>{0xFF}) << "flags cleared after the wait";
    EXPECT_NE(run.write(0x0042, 0x07), nullptr);
  }
}

// The start-up delay runs on the counter: 2^(n+4) ticks of its source clock (kelto_a1: 2^(n+4) - 2),
// until the overflow flag; kelto_a1 then waits for the counter's writes to cross. The routine has
// set the main clock to oscillator 0 over 6 before it (36 time steps a cycle, oscillator 2 toggling
// every 1,000 steps): 2,000 / 36 main-clock cycles per tick. Up to n = 2 the routine ends within the
// reset's fixed budget of 10,000 cycles; from n = 3 (128 ticks, some 7,100 cycles, on top of the
// routine's own ~3,000) the wait outlasts it: the reset reports the missing second reset and the
// chip completes the routine later. Runs the delays first..last, checks each run's end and that the
// wait grows by 2^(n+4) ticks from one n to the next; prints the cycles per n, the figures against
// the budget.
void checkStartUpDelays(int first, int last) {
  std::vector<int> routine;
  for (int n = first; n <= last; ++n) {
    SCOPED_TRACE(n);
    BootSetup s;
    s.fuse6 = n;
    s.past_budget = true;
    const BootRun run = runBoot(s);
    ASSERT_NE(run.write(0x0042, 0x07), nullptr) << "the routine ended";
    routine.push_back(run.stages().routine);
    std::printf("start-up delay n = %d: routine %d cycles\n", n, routine.back());
    if (n <= 2)
      EXPECT_EQ(run.output, "");
    else
      EXPECT_THAT(run.output, MatchesRegex(kBudgetLine));
    EXPECT_EQ(chip(*run.device).reset_ctrl_0042_b7, 0) << "no debugger shortcut";
  }
  constexpr double kCyclesPerTick = 2000.0 / 36.0;
  for (size_t k = 1; k < routine.size(); ++k) {
    const int n = first + static_cast<int>(k);
    const double ticks = double(1u << (n - 1 + 4));
    EXPECT_NEAR(routine[k] - routine[k - 1], ticks * kCyclesPerTick, 2 * kCyclesPerTick) << "n = " << n;
  }
}

TEST(BootPaths, StartUpDelayEndsOnTheCounterOverflow) { checkStartUpDelays(1, 4); }

// The longest delays, n = 5 to 7 (runs of some 30,000 to 120,000 cycles): each ends on the overflow
// flag past the reset's budget.
TEST(BootPaths, LongStartUpDelaysEndOnTheCounterOverflow) { checkStartUpDelays(5, 7); }

// Memory check on (information byte 2 bit 2, fuse 5 bits 7:6 not both 1): the scan does not run
// in this model, its status reads 0 (done, not passed): the routine puts the CPU to sleep in its
// deepest mode and never raises the second reset.
TEST(BootPaths, FailedMemoryCheckSleepsWithoutTheSecondReset) {
  BootSetup s;
  s.fuse5 = 0x44;
  const BootRun run = runBoot(s);
  EXPECT_EQ(run.valuesWritten(0x0121), std::vector<uint8_t>{0x22});
  EXPECT_EQ(run.valuesWritten(0x0050), std::vector<uint8_t>{0x05});
  EXPECT_EQ(run.write(0x0042, 0x07), nullptr);
  EXPECT_EQ(run.write(0x100A, 0x5A), nullptr);
  run.device->makeCurrent();
  EXPECT_EQ(run.device->m_model->dpiGetModelState(0) & 2u, 2u) << "the CPU waits: asleep";
  EXPECT_THAT(run.output, MatchesRegex("second reset not raised after 10000 cycles, pc = 0x[0-9a-f]{4}\n"));
}

// A chip-erase request on a part whose information byte 4 bit 2 is 0 refuses the erase: 0x20 to
// sys_cfg_reg0 reports it, the routine stops without the second reset.
TEST(BootPaths, ChipEraseRefusedByInformationByte4) {
  BootSetup s;
  s.erase_request = true;
  s.info4 = 0xF1;
  const BootRun run = runBoot(s);
  EXPECT_NE(run.write(0x0080, 0x04), nullptr);
  EXPECT_EQ(run.valuesWritten(0x0F00), std::vector<uint8_t>{0x20});
  EXPECT_EQ(run.write(0x1000, 0x10), nullptr) << "no erase check";
  EXPECT_EQ(peekData(*run.device, 0x0F00) & 0xE0u, 0x20u);
  EXPECT_THAT(run.output, MatchesRegex("second reset not raised after 10000 cycles, pc = 0x[0-9a-f]{4}\n"));
}

// A chip-erase request on an unlocked part, to the end: three erase checks (control values A, B, A
// to nvmctrl_reg_c, each with the direct array command, the probe byte and a walk of the address
// sequencer over the flash), the SRAM cleared, the unlocked code written back to the lock byte's
// address with the row command, then the lock check opens debug access and the routine ends with
// the second reset. Fuse byte 5 bit 0 on an unlocked part keeps the EEPROM (A = 0x01, B = 0x41:
// the flash alone); otherwise both arrays are erased. The path needs far more cycles than the
// reset's budget: the reset prints its line and the run goes on past it.
TEST(BootPaths, ChipEraseOnAnUnlockedPartErasesAndEndsWithTheSecondReset) {
  struct Case {
    const char* name;
    bool keep_eeprom;
    uint8_t a, b;
  };
  const Case kCases[] = {{"flash and EEPROM", false, 0x03, 0x43}, {"EEPROM kept by fuse byte 5 bit 0", true, 0x01, 0x41}};
  const auto& table = kelto_a::__Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val;
  const unsigned last_word = kelto_a::kConfig.flash_words - 1, last_ee = kelto_a::kConfig.eeprom_bytes - 1;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    uint32_t sram_first = 0;
    const BootRun run = runBoot(eraseRequested(unlocked(BootSetup{})), [&](Model_device& d) {
      Vsim_top& c = chip(d);
      if (k.keep_eeprom) c.fuse_bytes[5] |= 1u;
      c.flash_words[0] = c.flash_words[0x100] = c.flash_words[last_word] = 0x1234;
      c.eeprom_bytes[0] = c.eeprom_bytes[last_ee] = 0xA5;
      sram_first = d.m_properties.at(8).value;
      d.makeCurrent();
      pokeData(c, sram_first, 0x11);
      pokeData(c, 0x3FFF, 0x22);
    });
    Vsim_top& c = chip(*run.device);
    EXPECT_EQ(run.valuesWritten(0x100C), (std::vector<uint8_t>{k.a, k.b, k.a}));
    EXPECT_EQ(run.valuesWritten(0x1000), (std::vector<uint8_t>{0x11, 0x10, 0x10, 0x10, 0x07}));
    EXPECT_EQ(run.valuesWritten(0x00C2), (std::vector<uint8_t>{0x03, 0x00, 0x03})) << "walk patterns: ones, zeros, ones";
    EXPECT_TRUE(run.valuesWritten(0x0F00).empty()) << "no failure reported";
    bool erased = true;
    for (uint16_t w : c.flash_words) erased = erased && w == 0xFFFF;
    EXPECT_TRUE(erased) << "every flash word erased";
    EXPECT_EQ(c.eeprom_bytes[0], k.keep_eeprom ? 0xA5 : 0xFF);
    EXPECT_EQ(c.eeprom_bytes[last_ee], k.keep_eeprom ? 0xA5 : 0xFF);
    EXPECT_EQ(peekData(*run.device, sram_first), 0) << "SRAM cleared";
    EXPECT_EQ(peekData(*run.device, 0x3FFF), 0);
    EXPECT_EQ(run.valuesWritten(0x1006), std::vector<uint8_t>{kUnlocked});
    EXPECT_EQ(run.valuesWritten(0x1008), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x8A}));
    EXPECT_EQ(run.valuesWritten(0x1009), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x12}));
    EXPECT_EQ(c.fuse_bytes[10], kUnlocked) << "the lock byte";
    const Cycle* w = run.write(0x100A, 0x5A);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->check, table[1]);
    EXPECT_EQ(c.nvmctrl_reg_a, 0xAu);
    EXPECT_TRUE(accessOpen(*run.device));
    EXPECT_NE(run.write(0x0042, 0x07), nullptr);
    const BootRun::Stages st = run.stages();
    EXPECT_GT(st.second, 0) << "the second reset";
    run.device->makeCurrent();
    EXPECT_EQ(run.device->m_model->dpiGetModelState(0) & 1u, 0u) << "and its release";
    EXPECT_EQ(peekData(*run.device, 0x0042) & 1u, 0u);
    EXPECT_THAT(run.output, MatchesRegex(kBudgetLine));
    std::printf("chip erase on %s (%s): first %d, routine %d, second %d cycles, %d against the budget of %d\n",
                kDevice, k.name, st.first, st.routine, st.second, st.first + st.routine + st.second, kCycleBudget);
  }
}

}  // namespace
