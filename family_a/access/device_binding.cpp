// The device binding of a family A deliverable: the device table, the device and core properties,
// the single core, the signature, fuse and information-row presets written into a new device, and
// the two-stage reset sequence.
#include <strings.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "family_a/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "frame/Tisk8.h"

model_verilated* create_chip_model(const char* instanceName) { return new kelto_a::Vsim_top(instanceName); }

namespace {

// One row of the device table; a row whose name is null ends the table.
struct DeviceEntry {
  const char* name;
  uint32_t flashSize;   // bytes
  uint32_t eepromSize;  // bytes of the EEPROM window
  uint32_t sramSize;    // bytes
  uint32_t sigByte1;    // second signature byte (low 8 bits)
  uint32_t sigByte2;    // third signature byte (low 8 bits)
  uint32_t infoRow0;    // preset of information-row byte 0
  uint32_t infoRow4;    // preset of information-row byte 4
  uint32_t reserved;
};
static_assert(sizeof(DeviceEntry) == 40, "a device row is 40 bytes");

// What a deliverable's binding knows of its devices: the table (first row the default device), the
// maker code (first signature byte of every device) and the two fuse presets that differ by build.
struct DeviceSet {
  const DeviceEntry* table;
  uint8_t makerCode;
  uint8_t fuse4Preset;  // fuse byte 4 (fuse-space 0x1284)
  uint8_t lockPreset;   // lock byte (fuse-space 0x128A)
};

// The device identification constants of this deliverable live here and nowhere else.
constexpr uint8_t kMakerCode = 0x4B;

// The EEPROM size is that of the 256-byte data-space window; the model's 128 EEPROM bytes appear
// twice in it.
constexpr DeviceEntry kKeltoA2Devices[] = {
    {"KeltoA-01", 0xC000, 0x100, 0x1800, 0xA6, 0x01, 0xFF, 0xF5, 0},
    {"KeltoA-02", 0xC000, 0x100, 0x1800, 0xA6, 0x02, 0xFF, 0xE5, 0},
    {"KeltoA-03", 0x8000, 0x100, 0x1000, 0xA5, 0x03, 0xEE, 0xF5, 0},
    {"KeltoA-04", 0x8000, 0x100, 0x1000, 0xA5, 0x04, 0xEE, 0xE5, 0},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The smaller build: 16 KB and 8 KB parts, each also in a 28-pin package that differs from its
// base part only in the pin-layout field of information-row byte 4 (and in its name).
constexpr DeviceEntry kKeltoA1Devices[] = {
    {"KeltoA-05", 0x4000, 0x100, 0x400, 0xA4, 0x05, 0xFF, 0xF7, 0},
    {"KeltoA-06", 0x4000, 0x100, 0x400, 0xA4, 0x06, 0xFF, 0xE7, 0},
    {"KeltoA-06_ssop28", 0x4000, 0x100, 0x400, 0xA4, 0x06, 0xFF, 0xD7, 0},
    {"KeltoA-07", 0x2000, 0x80, 0x200, 0xA3, 0x07, 0xEA, 0xF7, 0},
    {"KeltoA-08", 0x2000, 0x80, 0x200, 0xA3, 0x08, 0xEA, 0xE7, 0},
    {"KeltoA-08_ssop28", 0x2000, 0x80, 0x200, 0xA3, 0x08, 0xEA, 0xD7, 0},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The smaller build ships locked (0xC5) with fuse byte 4 cleared.
constexpr DeviceSet kDeviceSet = (KELTO_A_BUILD == 2) ? DeviceSet{kKeltoA2Devices, kMakerCode, 0xFF, 0x3B}
                                                      : DeviceSet{kKeltoA1Devices, kMakerCode, 0x00, 0xC5};

// SRAM ends at the top of the first 16 KB of the data space.
constexpr uint32_t kDataSpaceTop = 0x4000;

struct FusePreset {
  uint32_t address;
  uint32_t value;
};
constexpr int kPresetCount = 19;

// The fuse-space writes that configure a new device, in the order they are written. Fuse bytes 3
// and 9 and information-row byte 5 stay erased.
std::array<FusePreset, kPresetCount> presetsOf(const DeviceEntry& row) {
  return {{{0x1100, kDeviceSet.makerCode},
           {0x1101, row.sigByte1 & 0xFFu},
           {0x1102, row.sigByte2 & 0xFFu},
           {0x1280, 0x00},
           {0x1281, 0x00},
           {0x1282, 0x02},
           {0x1284, kDeviceSet.fuse4Preset},
           {0x1285, 0xC4},
           {0x1286, 0x00},
           {0x1287, 0x00},
           {0x1288, 0x00},
           {0x128A, kDeviceSet.lockPreset},
           {0x1200, row.infoRow0 & 0xFFu},
           {0x1201, 0xFF},
           {0x1202, 0xFF},
           {0x1203, 0xFF},
           {0x1204, row.infoRow4 & 0xFFu},
           {0x1206, 0xAA},
           {0x1207, 0x55}}};
}

// The row of a name: the first row equal to it in any letter case, or null.
const DeviceEntry* findDevice(const char* name) {
  for (const DeviceEntry* row = kDeviceSet.table; row->name; ++row)
    if (strcasecmp(row->name, name) == 0) return row;
  return nullptr;
}

void setNumber(std::map<int, SimProperty>& properties, int key, uint64_t value) {
  properties[key] = SimProperty::number(key, value);
}

// The identification text of the model: its block's bytes up to the first zero, at most 32.
std::string systemInformationText(model_verilated& model) {
  uint32_t words[8] = {};
  model.dpiGetSib(words);
  char bytes[32];
  for (int i = 0; i < 32; ++i) bytes[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)));
  size_t length = 0;
  while (length < sizeof bytes && bytes[length] != 0) ++length;
  return std::string(bytes, length);
}

}  // namespace

void Model_device::dev_config(const char* name) {
  const DeviceEntry* row = nullptr;
  if (!name || !*name) {
    row = kDeviceSet.table->name ? kDeviceSet.table : nullptr;
    if (row) std::printf("Warning: No device specifed, assuming %s\n", row->name);
  } else {
    row = findDevice(name);
  }
  if (!row) {
    m_error = -101;
    setUnknownDeviceName(name);
    return;
  }
  m_deviceName = row->name;

  setNumber(m_properties, 5, row->flashSize);
  setNumber(m_properties, 6, 0);
  setNumber(m_properties, 7, row->sramSize);
  setNumber(m_properties, 8, kDataSpaceTop - row->sramSize);  // SRAM ends at 0x3FFF
  setNumber(m_properties, 9, row->eepromSize);
  setNumber(m_properties, 10, 0);
  setNumber(m_properties, 13, 0);   // first fuse
  setNumber(m_properties, 14, 9);   // number of fuses
  setNumber(m_properties, 15, 10);  // the lock byte's number
  setNumber(m_properties, 16, 1);   // number of lock bytes
  m_properties[0x40F] = SimProperty::string(0x40F, systemInformationText(*m_model));

  Tisk8* core = new Tisk8(this, 0);
  m_cores.push_back(core);
  setNumber(core->m_properties, 0x400, 4);
  setNumber(core->m_properties, 0x404, 0x20);  // general registers
  setNumber(core->m_properties, 0x405, 0);
  setNumber(core->m_properties, 0x406, 0);
  setNumber(core->m_properties, 0x402, 0x1000);
  setNumber(core->m_properties, 0x403, 0);

  for (const FusePreset& preset : presetsOf(*row)) {
    const uint32_t address = preset.address;
    const uint32_t value = preset.value;
    m_model->dpiPokeFuses(&address, &value);
  }
}

// ---- two-stage reset --------------------------------------------------------------------------

namespace {

constexpr int kRequestSteps = 20;           // time steps with the reset request raised
constexpr int32_t kCycleBudget = 10000;     // cycles of all counted waits together
constexpr uint32_t kBootWindowPc = 0x1800;  // byte address of the boot image's window
constexpr uint32_t kInReset = 1;            // model state: the chip is held in reset
// Bounds of the waits that count no cycles: time steps spent waiting for the chip to enter reset
// after the request, and tick/evaluation rounds within one time step.
constexpr int kEnterResetSteps = 10000;
constexpr int kTicksPerStep = 100;

}  // namespace

bool Model_device::dev_reset(ResetType type) {
  model_verilated& model = *m_model;
  const uint32_t kind = static_cast<uint32_t>(type);
  const int kindNumber = static_cast<int>(type);

  // One time step: advance the shared time, then tick and evaluate at that time until a tick
  // reports an evaluation due. False when no clock input became due within the bound.
  const auto timeStep = [&model]() {
    m_timeStamp += model.dpiGetTimeStep();
    uint32_t due = 0;
    for (int round = 0; round < kTicksPerStep; ++round) {
      model.dpiTick(&due);
      model.eval();
      if (due) return true;
    }
    return false;
  };
  const auto noClockDue = [kindNumber]() {
    std::printf("type %d reset stopped: no clock input due within %d ticks at time %.3f\n", kindNumber,
                kTicksPerStep, m_timeStamp);
    return false;
  };
  const auto inReset = [&model]() { return (model.dpiGetModelState(0) & kInReset) != 0; };

  model.dpiStopReset(0);
  model.eval();
  model.dpiStartReset(&kind, 0);
  for (int step = 0; step < kRequestSteps; ++step) {
    if (!timeStep()) {
      model.dpiStopReset(0);
      return noClockDue();
    }
  }
  model.dpiStopReset(0);

  // Wait for the chip's reset controller to take over.
  for (int steps = 0; !inReset(); steps += 2) {
    if (steps >= kEnterResetSteps) {
      std::printf("type %d reset not entered after %d time steps\n", kindNumber, steps);
      return false;
    }
    if (!timeStep() || !timeStep()) return noClockDue();
  }

  // Both stages share one budget of counted cycles.
  int32_t n = 0;
  while (inReset() && n < kCycleBudget) {
    cycle(1);
    ++n;
  }
  if (inReset()) {
    std::printf("type %d reset failed after %d cycles\n", kindNumber, n);
    return false;
  }

  // Started from the boot window: the boot program raises and releases a second reset.
  if (model.dpiGetPC(0) == kBootWindowPc) {
    while (!inReset() && n < kCycleBudget) {
      cycle(1);
      ++n;
    }
    if (!inReset()) {
      std::printf("second reset not raised after %d cycles, pc = 0x%04x\n", n, model.dpiGetPC(0));
      return false;
    }
    while (inReset() && n < kCycleBudget) {
      cycle(1);
      ++n;
    }
    if (inReset()) {
      std::printf("second reset not released after %d cycles, pc = 0x%04x\n", n, model.dpiGetPC(0));
      return false;
    }
  }

  cycle(1);
  cycle(1);
  const uint32_t core = 0;
  m_signature = model.dpiGetSignature(&core) | (uint32_t{kDeviceSet.makerCode} << 16);
  return true;
}
