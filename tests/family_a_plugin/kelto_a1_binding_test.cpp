// The kelto_a1 device binding in-process: its six devices, their properties, the empty
// identification text and the presets, among them the locked lock byte and the cleared fuse 4.
#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "frame/Model_core.h"
#include "frame/Model_device.h"

namespace {

using ::testing::HasSubstr;

std::unique_ptr<Model_device> makeDevice(const char* name, std::string* output = nullptr) {
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>(name);
  const std::string text = testing::internal::GetCapturedStdout();
  if (output) *output = text;
  return device;
}

uint32_t fuse(Model_device& device, uint32_t address) {
  device.makeCurrent();
  return device.m_model->dpiPeekFuses(&address);
}

TEST(KeltoA1Binding, NamesOfTheSixDevicesOnly) {
  auto lower = makeDevice("keltoa-06");
  EXPECT_EQ(lower->m_error, 0);
  EXPECT_STREQ(lower->m_deviceName, "KeltoA-06");
  auto variant = makeDevice("KeltoA-06_ssop28");
  EXPECT_STREQ(variant->m_deviceName, "KeltoA-06_ssop28");
  EXPECT_EQ(variant->m_cores.size(), 1u);
  for (const char* name : {"KeltoA-06_ssop2", "KeltoA-06_ssop28x", "KeltoA-01", "KeltoA-04"}) {
    auto device = makeDevice(name);
    EXPECT_EQ(device->m_error, -101) << name;
    EXPECT_TRUE(device->m_cores.empty()) << name;
    EXPECT_TRUE(device->m_properties.empty()) << name;
  }
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    std::string output;
    auto device = makeDevice(name, &output);
    EXPECT_EQ(output.find("Warning: No device specifed, assuming KeltoA-05\n"), 0u);
    EXPECT_STREQ(device->m_deviceName, "KeltoA-05");
  }
}

struct Row {
  const char* name;
  uint64_t flash, eeprom, sram;
  uint32_t info0, info4;
  const char* base;  // the device a 28-pin variant copies its signature from
};
const Row kRows[] = {
    {"KeltoA-05", 16384, 256, 1024, 0xFF, 0xF7, nullptr},
    {"KeltoA-06", 16384, 256, 1024, 0xFF, 0xE7, nullptr},
    {"KeltoA-06_ssop28", 16384, 256, 1024, 0xFF, 0xD7, "KeltoA-06"},
    {"KeltoA-07", 8192, 128, 512, 0xEA, 0xF7, nullptr},
    {"KeltoA-08", 8192, 128, 512, 0xEA, 0xE7, nullptr},
    {"KeltoA-08_ssop28", 8192, 128, 512, 0xEA, 0xD7, "KeltoA-08"},
};

TEST(KeltoA1Binding, PropertiesAndAnEmptyIdentificationText) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    auto device = makeDevice(row.name);
    const std::pair<int, uint64_t> expected[] = {
        {5, row.flash}, {6, 0},  {7, row.sram}, {8, 0x4000 - row.sram}, {9, row.eeprom},
        {10, 0},        {13, 0}, {14, 9},       {15, 10},               {16, 1},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(device->m_properties[key].value, value) << key;
    ASSERT_EQ(device->m_properties.count(0x40F), 1u);
    EXPECT_EQ(device->m_properties[0x40F].size, 0);
    EXPECT_EQ(device->m_properties[0x40F].text, "");
    EXPECT_EQ(device->m_cores.at(0)->m_properties[0x402].value, 0x1000u);
  }
}

TEST(KeltoA1Binding, PresetsAndSignatures) {
  std::map<std::string, std::pair<uint32_t, uint32_t>> signature;
  std::set<uint32_t> makers;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    auto device = makeDevice(row.name);
    const std::pair<uint32_t, uint32_t> presets[] = {
        {0x1280, 0x00}, {0x1281, 0x00}, {0x1282, 0x02}, {0x1284, 0x00}, {0x1285, 0xC4},
        {0x1286, 0x00}, {0x1287, 0x00}, {0x1288, 0x00}, {0x128A, 0xC5}, {0x1200, row.info0},
        {0x1201, 0xFF}, {0x1202, 0xFF}, {0x1203, 0xFF}, {0x1204, row.info4}, {0x1206, 0xAA},
        {0x1207, 0x55},
    };
    std::set<uint32_t> written = {0x1100, 0x1101, 0x1102};
    for (const auto& [address, value] : presets) {
      EXPECT_EQ(fuse(*device, address), value) << std::hex << address;
      written.insert(address);
    }
    // Rows of 32 entries: what the presets do not name keeps the erased value of the first
    // evaluation.
    for (uint32_t base : {0x1100u, 0x1200u, 0x1280u, 0x1300u}) {
      for (uint32_t a = base; a < base + 0x20; ++a) {
        if (written.count(a)) continue;
        EXPECT_EQ(fuse(*device, a), base == 0x1100 ? 0xFFFFu : 0xFFu) << std::hex << a;
      }
    }
    makers.insert(fuse(*device, 0x1100));
    signature[row.name] = {fuse(*device, 0x1101), fuse(*device, 0x1102)};
  }
  EXPECT_EQ(makers.size(), 1u);
  // A 28-pin variant is its base part in another package; the 16 KB parts share the second
  // signature byte, and so do the 8 KB parts.
  EXPECT_EQ(signature["KeltoA-06_ssop28"], signature["KeltoA-06"]);
  EXPECT_EQ(signature["KeltoA-08_ssop28"], signature["KeltoA-08"]);
  EXPECT_EQ(signature["KeltoA-05"].first, signature["KeltoA-06"].first);
  EXPECT_EQ(signature["KeltoA-07"].first, signature["KeltoA-08"].first);
  EXPECT_NE(signature["KeltoA-05"].first, signature["KeltoA-07"].first);
  std::set<std::pair<uint32_t, uint32_t>> distinct;
  for (const char* name : {"KeltoA-05", "KeltoA-06", "KeltoA-07", "KeltoA-08"}) distinct.insert(signature[name]);
  EXPECT_EQ(distinct.size(), 4u);
}

}  // namespace

namespace {

// The construction reset goes through both stages on the kelto_a1 chip model too: the reset
// controller's, then the boot routine from the window, which raises the second reset.
TEST(KeltoA1Binding, ConstructionResetCompletesBothStages) {
  for (const char* name : {"KeltoA-05", "KeltoA-08"}) {
    std::string output;
    auto device = makeDevice(name, &output);
    EXPECT_EQ(output, "") << name;
    device->makeCurrent();
    EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u) << name;
    EXPECT_EQ(device->m_model->dpiGetPC(0), 0u) << name;
  }
}

}  // namespace
