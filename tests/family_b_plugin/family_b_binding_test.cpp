// The device bindings of kelto_b1 and kelto_b3 as a host sees them, one table per plug-in: every
// device name with its properties, presets, identification word and resets of kind 0 and 1;
// names in any letter case, a missing name, a name the plug-in does not know; fuse and lock writes
// through the host's segments and what a reset keeps of them; the program-counter and
// stack-pointer masks of the host's register access.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/host_abi.h"
#include "tests/support/binding_output.h"
#include "tests/support/plugin_host.h"

namespace {

struct Row {
  const char* name;
  const char* otherCase;  // the same name in another mix of letter case
  unsigned long flash, eeprom, sram;
  unsigned signature;
  bool skipsLoadSteps = false;  // kelto_b3 without the second select: no start-up steps 26..30
};

struct Build {
  const char* label;
  const char* plugin;
  uint8_t highFuse;    // the preset of the high fuse
  bool successLine;    // a completed reset prints its cycle count
  unsigned creationResetCycles;  // the first reset, which waits for the NVM power-up load
  std::vector<Row> rows;  // the first row is the device a missing name gives
};

const Build kBuilds[] = {
    {"kelto_b2", KELTO_B2_PLUGIN, 0xD9, true, 45, {{"KeltoB-03", "keltoB-03", 0x8000, 0x400, 0x800, 0xB203}}},
    {"kelto_b1", KELTO_B1_PLUGIN, 0x99, false, 32,
     {{"KeltoB-01", "keltob-01", 32768, 1024, 2048, 0xB101}, {"KeltoB-02", "KELTOb-02", 16384, 512, 1024, 0xB102}}},
    {"kelto_b3", KELTO_B3_PLUGIN, 0xDF, true, 32,
     {{"KeltoB-04", "keltoB-04", 0x4000, 0x200, 0x400, 0xB304},
      {"KeltoB-05", "KELTOB-05", 0x4000, 0x200, 0x400, 0xB305, true},
      {"KeltoB-06", "keltob-06", 0x2000, 0x200, 0x400, 0xB306},
      {"KeltoB-07", "kELTOb-07", 0x2000, 0x200, 0x400, 0xB307, true},
      {"KeltoB-08", "keltob-08", 0x1000, 0x100, 0x200, 0xB308},
      {"KeltoB-09", "KeLtOb-09", 0x1000, 0x100, 0x200, 0xB309, true}}},
};

void PrintTo(const Build& b, std::ostream* out) { *out << b.label; }

// The entry points of a plug-in, loaded once per path.
struct Entry {
  Model* (*ctor)(const char*, ModelError*) = nullptr;
  void (*dtor)(Model*) = nullptr;
  std::string error;
};

const Entry& entry(const char* path) {
  static std::vector<std::pair<std::string, Entry>> loaded;
  for (const auto& l : loaded)
    if (l.first == path) return l.second;
  Entry e;
  if (void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    e.ctor = reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(handle, "model_ctor"));
    e.dtor = reinterpret_cast<void (*)(Model*)>(dlsym(handle, "model_dtor"));
  } else {
    const char* why = dlerror();
    e.error = why ? why : "dlopen failed";
  }
  loaded.emplace_back(path, e);
  return loaded.back().second;
}

// A device created and destroyed by the test, with what its creation printed.
struct Created {
  Created(const Build& b, const char* name, ModelError* error = nullptr) : e(entry(b.plugin)) {
    ModelError own{};
    testing::internal::CaptureStdout();
    device = e.ctor ? e.ctor(name, error ? error : &own) : nullptr;
    std::fflush(stdout);
    printed = withoutClockNote(testing::internal::GetCapturedStdout());
  }
  ~Created() {
    if (device) e.dtor(device);
  }
  Created(const Created&) = delete;
  Created& operator=(const Created&) = delete;
  std::string name() const {
    char buffer[32] = {};
    device->getStringProperty(0, sizeof buffer - 1, buffer, nullptr);
    return buffer;
  }
  unsigned long property(int key) const {
    unsigned long value = 0xDEAD;
    EXPECT_EQ(device->getIntProperty(key, &value, nullptr), 4) << "key " << key;
    return value;
  }
  // Runs a reset of the given kind and returns what it printed; `took` gets the main-clock cycles
  // the whole sequence ran (the request, the wait for the chip to enter reset, the stay in it).
  std::string reset(ResetType kind, unsigned long long& took) {
    took = 0;
    const int id = device->addCycleCallback([](Model*, void* n) { ++*static_cast<unsigned long long*>(n); }, &took);
    testing::internal::CaptureStdout();
    device->reset(kind);
    std::fflush(stdout);
    device->removeCycleCallback(id);
    return withoutClockNote(testing::internal::GetCapturedStdout());
  }
  const Entry& e;
  Model* device = nullptr;
  std::string printed;
};

std::string successLine(const Build& b, unsigned cycles) {
  return b.successLine ? "reset success with " + std::to_string(cycles) + " cycles\n" : "";
}

// A later reset of kind 0 (power-on) and of kind 1 (external): the cycles the chip stays in reset
// (the count a binding prints) and the cycles of the whole sequence. They are the same on every
// device of the three builds (the start-up delays come from the same preset low fuse), except that
// kelto_b3's devices without the second select skip the five start-up steps that load 0xF0..0xF8. (On kelto_b1
// a high fuse read with the monitor's meaning once made the external reset refused and the
// power-on reset take the long start-up delay.)
struct ResetCycles {
  unsigned inReset, sequence;
};
constexpr ResetCycles kPowerOnReset{32, 43}, kExternalReset{29, 40};
constexpr unsigned kLoadSteps = 5;

class Bindings : public ::testing::TestWithParam<Build> {};

TEST_P(Bindings, EveryDeviceHasItsPropertiesPresetsSignatureAndResets) {
  const Build& b = GetParam();
  ASSERT_NE(entry(b.plugin).ctor, nullptr) << entry(b.plugin).error;
  for (const Row& r : b.rows) {
    SCOPED_TRACE(r.name);
    Created c(b, r.name);
    ASSERT_NE(c.device, nullptr);
    EXPECT_EQ(c.name(), r.name);
    EXPECT_EQ(c.printed, successLine(b, b.creationResetCycles - (r.skipsLoadSteps ? kLoadSteps : 0)));
    const std::pair<int, unsigned long> device[] = {{5, r.flash}, {6, 0},  {7, r.sram}, {8, 0x100}, {9, r.eeprom},
                                                    {10, 0},      {13, 0}, {14, 3},     {15, 7},     {16, 1},
                                                    {17, 1}};
    for (const auto& p : device) EXPECT_EQ(c.property(p.first), p.second) << "key " << p.first;
    Core* core = c.device->getCore(0);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(c.device->getCore(1), nullptr);
    const std::pair<int, unsigned long> coreProperties[] = {
        {0x404, 32}, {0x405, 0}, {0x406, 1}, {0x402, 0xE0}, {0x403, 0x20}};
    for (const auto& p : coreProperties) {
      unsigned long value = 0xDEAD;
      EXPECT_EQ(core->getIntProperty(p.first, &value, nullptr), 4) << "key " << p.first;
      EXPECT_EQ(value, p.second) << "key " << p.first;
    }
    unsigned char fuses[3] = {}, lock = 0;
    EXPECT_EQ(core->readMemory(0, 3, fuses, SEG_FUSES), 3);
    EXPECT_EQ(fuses[0], 0xC2);
    EXPECT_EQ(fuses[1], b.highFuse);
    EXPECT_EQ(fuses[2], 0xFF);
    EXPECT_EQ(core->readMemory(0, 1, &lock, SEG_LOCKBITS), 1);
    EXPECT_EQ(lock, 0xFF);
    EXPECT_EQ(c.property(1), 0x4Bu << 16 | r.signature);

    unsigned long long took = 0;
    const unsigned fewer = r.skipsLoadSteps ? kLoadSteps : 0;
    EXPECT_EQ(c.reset(RESET_POWER_ON, took), successLine(b, kPowerOnReset.inReset - fewer));
    EXPECT_EQ(took, kPowerOnReset.sequence - fewer);
    EXPECT_EQ(c.reset(RESET_KIND_1, took), successLine(b, kExternalReset.inReset - fewer));
    EXPECT_EQ(took, kExternalReset.sequence - fewer);
    EXPECT_EQ(c.property(1), 0x4Bu << 16 | r.signature);
  }
}

TEST_P(Bindings, NamesAreMatchedWithoutRegardToCase) {
  const Build& b = GetParam();
  for (const Row& r : b.rows) {
    Created c(b, r.otherCase);
    ASSERT_NE(c.device, nullptr) << r.otherCase;
    EXPECT_EQ(c.name(), r.name);
    EXPECT_NE(c.device->getCore(0), nullptr) << r.otherCase;
    EXPECT_EQ(c.property(5), r.flash) << r.otherCase;
    EXPECT_EQ(c.property(7), r.sram) << r.otherCase;
    EXPECT_EQ(c.property(9), r.eeprom) << r.otherCase;
  }
}

TEST_P(Bindings, AMissingNameTakesTheFirstDeviceWithAWarning) {
  const Build& b = GetParam();
  const Row& first = b.rows.front();
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    Created c(b, name);
    ASSERT_NE(c.device, nullptr);
    EXPECT_EQ(c.printed, std::string("Warning: No device specifed, assuming ") + first.name + "\n" +
                             successLine(b, b.creationResetCycles));
    EXPECT_EQ(c.name(), first.name);
    EXPECT_NE(c.device->getCore(0), nullptr);
    EXPECT_EQ(c.property(5), first.flash);
  }
}

// The reset still runs on a model with both selects at 0 and no presets; the device has no core.
TEST_P(Bindings, AnUnknownNameGivesADeviceWithoutACoreAndNoError) {
  const Build& b = GetParam();
  ModelError error;
  std::memset(&error, 0, sizeof error);
  const char* foreign = std::string(b.label) == "kelto_b2" ? "KeltoB-01" : "KeltoB-03";  // another plug-in's
  Created c(b, foreign, &error);
  ASSERT_NE(c.device, nullptr);
  EXPECT_EQ(error.code, 0);
  EXPECT_EQ(c.name(), foreign);
  EXPECT_EQ(c.device->getCore(0), nullptr);
  EXPECT_EQ(c.printed.find("Warning: No device"), std::string::npos) << c.printed;
  unsigned long value = 0;
  EXPECT_EQ(c.device->getIntProperty(5, &value, nullptr), -1);
}

// Fuse and lock writes through the host's segments read back in the host's form; the presets are
// written only at creation, so a reset keeps what the host wrote.
TEST_P(Bindings, FuseAndLockWritesReadBackAndSurviveAReset) {
  const Build& b = GetParam();
  Created c(b, b.rows.front().name);
  Core* core = c.device->getCore(0);
  ASSERT_NE(core, nullptr);
  const unsigned char ext = 0x05, lockAll = 0x00, low = 0x82;  // low: the clock output on, same start-up
  ASSERT_EQ(core->writeMemory(2, 1, &ext, SEG_FUSES), 1);
  ASSERT_EQ(core->writeMemory(0, 1, &lockAll, SEG_LOCKBITS), 1);
  ASSERT_EQ(core->writeMemory(0, 1, &low, SEG_FUSES), 1);
  unsigned long long took = 0;
  EXPECT_EQ(c.reset(RESET_POWER_ON, took), successLine(b, kPowerOnReset.inReset));
  unsigned char fuses[3] = {}, lock = 0;
  EXPECT_EQ(core->readMemory(0, 3, fuses, SEG_FUSES), 3);
  EXPECT_EQ(fuses[0], 0x82);
  EXPECT_EQ(fuses[1], b.highFuse);
  EXPECT_EQ(fuses[2], 0xFD) << "three bits of the extended fuse; the others read unprogrammed";
  EXPECT_EQ(core->readMemory(0, 1, &lock, SEG_LOCKBITS), 1);
  EXPECT_EQ(lock, 0xC0) << "bits 7..6 are not stored";
}

// The host's stack-pointer writes keep the bits the build's register has (the program counter's
// width is checked in-process, where the CPU's taking of the written value can be stood in for).
TEST_P(Bindings, StackPointerWritesKeepTheBuildsBits) {
  const Build& b = GetParam();
  Created c(b, b.rows.front().name);
  Core* core = c.device->getCore(0);
  ASSERT_NE(core, nullptr);
  unsigned long sp = 0;
  ASSERT_GT(core->pokeReg(plugin_host::kRegSp, 0x1234), 0);
  ASSERT_GT(core->peekReg(plugin_host::kRegSp, &sp), 0);
  EXPECT_EQ(sp, 0x234u);
  core->pokeReg(plugin_host::kRegSp, 0xFFFF);
  core->peekReg(plugin_host::kRegSp, &sp);
  EXPECT_EQ(sp, std::string(b.label) == "kelto_b3" ? 0x7FFu : 0xFFFu);
}

// A cycle callback may drive another device (a second chip on the same bus, say): the rest of the
// first device's cycles still run its own chip, whole, with no stopped-clock warning.
TEST_P(Bindings, ACycleCallbackThatRunsAnotherDeviceLeavesTheLoopOnItsOwnDevice) {
  const Build& b = GetParam();
  Created first(b, b.rows.front().name), second(b, b.rows.front().name);
  struct Counts {
    Model* other = nullptr;
    unsigned first = 0, second = 0;
  } counts{second.device};
  first.device->addCycleCallback(
      [](Model*, void* u) {
        auto* c = static_cast<Counts*>(u);
        ++c->first;
        c->other->cycle(1);
      },
      &counts);
  second.device->addCycleCallback([](Model*, void* u) { ++static_cast<Counts*>(u)->second; }, &counts);
  Core* core = first.device->getCore(0);
  ASSERT_NE(core, nullptr);
  unsigned long c0 = 0, c1 = 0;
  ASSERT_GT(core->peekReg(plugin_host::kRegCycles, &c0), 0);
  testing::internal::CaptureStdout();
  first.device->cycle(20);
  std::fflush(stdout);
  EXPECT_EQ(withoutClockNote(testing::internal::GetCapturedStdout()), "");
  EXPECT_EQ(counts.first, 20u);
  EXPECT_EQ(counts.second, 20u) << "the other device ran one cycle per callback, no more";
  ASSERT_GT(core->peekReg(plugin_host::kRegCycles, &c1), 0);
  EXPECT_EQ(c1 - c0, 20u) << "the first device's own chip ran the 20 cycles";
}

INSTANTIATE_TEST_SUITE_P(FamilyB, Bindings, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& i) { return std::string(i.param.label); });

}  // namespace
