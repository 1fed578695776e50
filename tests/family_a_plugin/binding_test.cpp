// The kelto_a2 device binding in-process: name lookup, the device and core properties of every
// device, the identification text, and the presets as the fuse space holds them afterwards.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "frame/Model_core.h"
#include "frame/Model_device.h"

namespace {

using ::testing::HasSubstr;

// A device created the way model_ctor creates it; the construction output is swallowed.
std::unique_ptr<Model_device> makeDevice(const char* name, std::string* output = nullptr) {
  // The capture spans the constructor alone. GoogleTest allows one stdout capture at a time, so it
  // has to end here before a caller starts its own. With output null the text is dropped, so a
  // test that cares about warnings must pass a string.
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>(name);
  const std::string text = testing::internal::GetCapturedStdout();
  if (output) *output = text;
  return device;
}

// Selects the device before every read, because the presets test switches the DPI scope to a
// second model between reads.
uint32_t fuse(Model_device& device, uint32_t address) {
  device.makeCurrent();
  return device.m_model->dpiPeekFuses(&address);
}

TEST(Binding, NamesMatchInAnyLetterCaseAndKeepTheTablesSpelling) {
  for (const char* name : {"KeltoA-03", "keltoa-03", "KELTOA-03", "kElToA-03"}) {
    // Copied into its own buffer so that the pointer comparison below means something: a literal
    // spelled like the table's entry could share its address.
    std::string spelled = name;
    auto device = makeDevice(spelled.c_str());
    EXPECT_EQ(device->m_error, 0) << name;
    EXPECT_STREQ(device->m_deviceName, "KeltoA-03");
    // Compares addresses, where the line above compares characters.
    EXPECT_NE(device->m_deviceName, spelled.c_str()) << "the table's own string";
    EXPECT_EQ(device->m_cores.size(), 1u);
  }
}

TEST(Binding, MissingNameTakesTheFirstDeviceWithAWarning) {
  // The cast gives both list elements one type, so the list can be deduced; null and the empty
  // string must behave alike.
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    std::string output;
    auto device = makeDevice(name, &output);
    EXPECT_THAT(output, HasSubstr("Warning: No device specifed, assuming KeltoA-01\n"));
    EXPECT_EQ(output.find("Warning"), 0u) << "printed before the reset sequence runs";
    EXPECT_STREQ(device->m_deviceName, "KeltoA-01");
    EXPECT_EQ(device->m_error, 0);
    EXPECT_EQ(device->m_cores.size(), 1u);
  }
}

TEST(Binding, UnknownNamesMakeNoCore) {
  // KeltoA-0 is a prefix of valid names, while KeltoA-011 and the name with a trailing space
  // extend one, so only a whole-string match rejects them all.
  for (const char* name : {"KeltoA-05", "KeltoA-0", "KeltoA-011", "KeltoA-01 ", "x"}) {
    std::string output;
    auto device = makeDevice(name, &output);
    EXPECT_EQ(device->m_error, -101) << name;
    EXPECT_TRUE(device->m_cores.empty());
    EXPECT_STREQ(device->m_deviceName, name);
    EXPECT_TRUE(device->m_properties.empty());
    EXPECT_EQ(output.find("Warning"), std::string::npos);
  }
}

// What sets one device apart from another: memory sizes in bytes, and the values expected at fuse
// addresses 0x1200 (info0) and 0x1204 (info4).
struct DeviceRow {
  const char* name;
  uint64_t flash, eeprom, sram, info0, info4;
};
const DeviceRow kRows[] = {
    {"KeltoA-01", 0xC000, 0x100, 0x1800, 0xFF, 0xF5},
    {"KeltoA-02", 0xC000, 0x100, 0x1800, 0xFF, 0xE5},
    {"KeltoA-03", 0x8000, 0x100, 0x1000, 0xEE, 0xF5},
    {"KeltoA-04", 0x8000, 0x100, 0x1000, 0xEE, 0xE5},
};

TEST(Binding, DeviceAndCoreProperties) {
  for (const DeviceRow& row : kRows) {
    SCOPED_TRACE(row.name);
    auto device = makeDevice(row.name);
    // Property 8 is expected to be the SRAM start, with SRAM ending at 0x4000: 0x1800 bytes give
    // 0x2800, 0x1000 bytes give 0x3000.
    const std::pair<int, uint64_t> expected[] = {
        {5, row.flash}, {6, 0},  {7, row.sram}, {8, 0x4000 - row.sram}, {9, row.eeprom},
        {10, 0},        {13, 0}, {14, 9},       {15, 10},               {16, 1},
    };
    for (const auto& [key, value] : expected) {
      // The key is checked before it is indexed, since operator[] would insert a missing one and
      // disturb the total below.
      ASSERT_EQ(device->m_properties.count(key), 1u) << key;
      EXPECT_EQ(device->m_properties[key].value, value) << key;
      EXPECT_EQ(device->m_properties[key].size, 4) << key;
    }
    EXPECT_EQ(device->m_properties.count(0x40F), 1u);
    // The ten keys listed above plus 0x40F; an additional property fails here.
    EXPECT_EQ(device->m_properties.size(), 11u);
    Model_core* core = device->m_cores.at(0);
    const std::pair<int, uint64_t> coreExpected[] = {{0x400, 4},      {0x404, 0x20}, {0x405, 0},
                                                      {0x406, 0},      {0x402, 0x1000}, {0x403, 0}};
    for (const auto& [key, value] : coreExpected) {
      ASSERT_EQ(core->m_properties.count(key), 1u) << std::hex << key;
      EXPECT_EQ(core->m_properties[key].value, value) << std::hex << key;
    }
  }
}

// The identification text is the block's bytes up to its first zero byte, at most all 32.
TEST(Binding, SystemInformationText) {
  auto device = makeDevice("KeltoA-02");
  auto& top = *static_cast<kelto_a::Vsim_top*>(device->m_model);
  const char full[] = "0123456789abcdefghijklmnopqrstuv";  // 32 characters, no zero among them
  // Leaves out the literal's terminator, so the text can end only at the 32-byte limit.
  std::memcpy(top.sib_block, full, 32);
  device->dev_config("KeltoA-02");  // the binding again, on the filled block
  EXPECT_EQ(device->m_properties[0x40F].text, std::string(full, 32));
  EXPECT_EQ(device->m_properties[0x40F].size, 32);

  // Without clearing, the old characters would follow the seven new ones and the text would read
  // on as "KA2 rev789...".
  std::memset(top.sib_block, 0, sizeof top.sib_block);
  std::memcpy(top.sib_block, "KA2 rev", 7);
  device->dev_config("KeltoA-02");
  EXPECT_EQ(device->m_properties[0x40F].text, "KA2 rev");
  EXPECT_EQ(device->m_properties[0x40F].size, 7);
}

// The presets, read back through the fuse space; every address they do not name keeps what the
// model held before them.
TEST(Binding, PresetsInTheFuseSpace) {
  std::set<std::pair<uint32_t, uint32_t>> signatures;
  uint32_t maker = 0;
  for (const DeviceRow& row : kRows) {
    SCOPED_TRACE(row.name);
    auto device = makeDevice(row.name);
    const std::pair<uint32_t, uint32_t> presets[] = {
        {0x1280, 0x00}, {0x1281, 0x00}, {0x1282, 0x02}, {0x1284, 0xFF}, {0x1285, 0xC4}, {0x1286, 0x00},
        {0x1287, 0x00}, {0x1288, 0x00}, {0x128A, 0x3B}, {0x1200, static_cast<uint32_t>(row.info0)},
        {0x1201, 0xFF}, {0x1202, 0xFF}, {0x1203, 0xFF}, {0x1204, static_cast<uint32_t>(row.info4)},
        {0x1206, 0xAA}, {0x1207, 0x55},
    };
    // The maker code and the two signature bytes are checked separately below, so they start out
    // excluded from the comparison with the fresh model.
    std::set<uint32_t> written = {0x1100, 0x1101, 0x1102};
    for (const auto& [address, value] : presets) {
      EXPECT_EQ(fuse(*device, address), value) << std::hex << address;
      written.insert(address);
    }
    // 0x000A is the offset of 0x128A from 0x1280; both addresses must give the same byte.
    EXPECT_EQ(fuse(*device, 0x000A), 0x3Bu) << "the lock byte below 0x40 too";
    if (maker == 0) maker = fuse(*device, 0x1100);
    EXPECT_EQ(fuse(*device, 0x1100), maker) << "one maker code for every device";
    signatures.insert({fuse(*device, 0x1101), fuse(*device, 0x1102)});

    // A model that saw the same first evaluation but no presets.
    auto fresh = std::make_unique<kelto_a::Vsim_top>("TOP");
    Verilated::dpiScope(fresh->dpiScope());
    fresh->eval();
    // Four windows of 64 addresses, less the 19 in written, leave 237 to compare, among them gaps
    // between presets such as 0x1283 and 0x1205.
    for (uint32_t base : {0x1100u, 0x1200u, 0x1280u, 0x1300u}) {
      for (uint32_t a = base; a < base + 0x40; ++a) {
        if (written.count(a)) continue;
        // Selected again on each pass, because the fuse() call below makes the device current.
        Verilated::dpiScope(fresh->dpiScope());
        const uint32_t untouched = fresh->dpiPeekFuses(&a);
        EXPECT_EQ(fuse(*device, a), untouched) << std::hex << a;
      }
    }
    // Both models are destroyed at the end of this pass, so neither may stay selected.
    Verilated::dpiScope(nullptr);
  }
  // The set merges equal pairs, so two devices may share one signature byte but not both.
  EXPECT_EQ(signatures.size(), 4u) << "one distinct signature pair per device";
  EXPECT_LE(maker, 0xFFu);
  for (const auto& [b1, b2] : signatures) {
    EXPECT_LE(b1, 0xFFu);
    EXPECT_LE(b2, 0xFFu);
  }
}

}  // namespace
