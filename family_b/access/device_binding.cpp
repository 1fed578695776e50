// The device binding: the device table, properties, presets, the core and the reset sequence of
// the deliverable. The data of each build is one BindingData value; the sequence is the same for
// every build.
#include <strings.h>

#include <cstdio>
#include <utility>

#include "family_b/model/Vsim_top.h"
#include "frame/Model_core.h"
#include "frame/Model_device.h"
#include "frame/Tisk8.h"

namespace {

using kelto_b::Vsim_top;
using kelto_b::kConfig;

struct DeviceEntry {
  const char* name;  // matched without regard to case; null ends the table
  uint8_t dev_sel;
  uint8_t dev_sel_b;  // the second select input (kelto_b3); 0 where the build has none
  uint32_t flash_bytes;
  uint32_t eeprom_bytes;
  uint32_t sram_bytes;
};

struct FusePreset {
  uint32_t selector;
  uint32_t value;  // as the host reads it
};

struct BindingData {
  const DeviceEntry* devices;
  FusePreset presets[4];  // written in this order
  bool report_success;    // print the cycle count of a completed reset
};

constexpr uint32_t sramBytes() {
  uint32_t bytes = 0;
  for (unsigned b = 0; b < kConfig.sram_banks; ++b) bytes += kConfig.sram_bank_bytes[b];
  return bytes;
}

// The first row of each table is the device a missing name gives. Every device runs on the
// build's full-size arrays; a smaller device shows its sizes here and through the select inputs.
constexpr DeviceEntry kKeltoB2Devices[] = {
    {"KeltoB-03", 3, 0, kConfig.flash_words * 2, kConfig.eeprom_bytes, sramBytes()},
    {nullptr, 0, 0, 0, 0, 0},
};
constexpr DeviceEntry kKeltoB1Devices[] = {
    {"KeltoB-01", 1, 0, 32768, 1024, 2048},
    {"KeltoB-02", 0, 0, 16384, 512, 1024},
    {nullptr, 0, 0, 0, 0, 0},
};
constexpr DeviceEntry kKeltoB3Devices[] = {
    {"KeltoB-04", 0, 1, 0x4000, 0x200, 0x400}, {"KeltoB-05", 0, 0, 0x4000, 0x200, 0x400},
    {"KeltoB-06", 1, 1, 0x2000, 0x200, 0x400}, {"KeltoB-07", 1, 0, 0x2000, 0x200, 0x400},
    {"KeltoB-08", 2, 1, 0x1000, 0x100, 0x200}, {"KeltoB-09", 2, 0, 0x1000, 0x100, 0x200},
    {nullptr, 0, 0, 0, 0, 0},
};

// Presets by build: the high fuse differs (kelto_b1 programs its JTAG enable, bit 6; kelto_b3
// leaves the boot-size bits unprogrammed), and only kelto_b1 keeps a completed reset quiet.
constexpr BindingData bindingFor(unsigned build) {
  const uint32_t high = build == 1 ? 0x99 : build == 3 ? 0xDF : 0xD9;
  BindingData b{build == 1 ? kKeltoB1Devices : build == 3 ? kKeltoB3Devices : kKeltoB2Devices,
                {{Vsim_top::kFuseLow, 0xC2}, {Vsim_top::kFuseHigh, high}, {Vsim_top::kFuseExt, 0xFF},
                 {Vsim_top::kLockByte, 0xFF}},
                build != 1};
  return b;
}

// Each table's rows fit the build's arrays.
constexpr bool rowsFit(const DeviceEntry* rows) {
  for (const DeviceEntry* e = rows; e->name; ++e)
    if (e->flash_bytes > kConfig.flash_words * 2 || e->eeprom_bytes > kConfig.eeprom_bytes ||
        e->sram_bytes > sramBytes() || e->dev_sel >= (1u << kConfig.dev_sel_bits) ||
        (e->dev_sel_b && !kConfig.has_dev_sel_b))
      return false;
  return true;
}

constexpr BindingData kBinding = bindingFor(kConfig.build);
static_assert(rowsFit(kBinding.devices), "a device row exceeds the build's arrays or selects");

// Device properties: memory sizes and where the fuse and lock segments start.
enum DeviceProperty : int {
  kPropFlashSize = 5,
  kPropFlashStart = 6,
  kPropSramSize = 7,
  kPropSramStart = 8,
  kPropEepromSize = 9,
  kPropEepromStart = 10,
  kPropFuseBase = 13,
  kPropFuseCount = 14,
  kPropLockBase = 15,
  kPropLockCount = 16,
};

// Core properties: register count and the data-space window of the I/O registers.
constexpr int kCoreRegisterCount = 0x404;
constexpr uint32_t kGeneralRegisters = 32;
constexpr uint32_t kIoWindowSize = 0x100 - Vsim_top::kIoFirst;

// Reset sequence: cycles run with the request raised, and the limits of the two waits.
constexpr unsigned kResetRequestCycles = 10;
constexpr int kEnterResetLimit = 1000;
constexpr int kLeaveResetLimit = 1000000;
constexpr uint32_t kResetKinds = 3;
constexpr uint32_t kStateInReset = 1;  // model-state bit 0

}  // namespace

model_verilated* create_chip_model(const char* instanceName) { return new Vsim_top(instanceName); }

void Model_device::dev_config(const char* name) {
  const DeviceEntry* row = nullptr;
  if (name == nullptr || name[0] == '\0') {
    row = kBinding.devices[0].name ? &kBinding.devices[0] : nullptr;
    if (row) std::printf("Warning: No device specifed, assuming %s\n", row->name);
  } else {
    for (const DeviceEntry* e = kBinding.devices; e->name; ++e) {
      if (strcasecmp(name, e->name) == 0) {
        row = e;
        break;
      }
    }
  }
  if (!row) {
    // Not a device of this deliverable: a device without a core, and no error.
    setUnknownDeviceName(name);
    return;
  }

  m_deviceName = row->name;
  const uint32_t sel = row->dev_sel, sel_b = row->dev_sel_b;
  m_model->dpiSetDevSel(&sel, &sel_b);
  for (const FusePreset& p : kBinding.presets) m_model->dpiPokeFuses(&p.selector, &p.value);

  const std::pair<int, uint32_t> properties[] = {
      {kPropFlashSize, row->flash_bytes},        {kPropFlashStart, 0},
      {kPropSramSize, row->sram_bytes},          {kPropSramStart, Vsim_top::kSramStart},
      {kPropEepromSize, row->eeprom_bytes},      {kPropEepromStart, 0},
      {kPropFuseBase, Vsim_top::kFuseLow},       {kPropFuseCount, Vsim_top::kFuseCount},
      {kPropLockBase, Vsim_top::kLockByte},      {kPropLockCount, Vsim_top::kLockCount},
  };
  for (const auto& p : properties) m_properties[p.first] = SimProperty::number(p.first, p.second);

  // The device select and the presets take effect before the core exists.
  m_model->eval();

  Tisk8* core = new Tisk8(this, 0);
  const std::pair<int, uint32_t> coreProperties[] = {
      {kCoreRegisterCount, kGeneralRegisters}, {0x405, 0}, {0x406, 1}, {0x402, kIoWindowSize},
      {0x403, Vsim_top::kIoFirst},
  };
  for (const auto& p : coreProperties) core->m_properties[p.first] = SimProperty::number(p.first, p.second);
  m_cores.insert(m_cores.begin(), core);
}

bool Model_device::dev_reset(ResetType type) {
  const uint32_t kind = static_cast<uint32_t>(type);
  if (kind >= kResetKinds) {
    // No request line belongs to this kind, so the chip would never enter reset.
    std::printf("reset failed: unknown reset kind %u\n", kind);
    return false;
  }
  // A main clock the frame still takes as stopped after the request's cycles will bring the chip
  // into reset in no further cycle.
  auto inReset = [this] { return (m_model->dpiGetModelState(0) & kStateInReset) != 0; };

  m_model->dpiStartReset(&kind, 0);
  m_model->eval();
  cycle(kResetRequestCycles);

  // Wait for the chip to enter reset, bounded so that a chip that never does cannot hold the host.
  for (int entering = 0; !inReset(); ++entering) {
    if (entering == kEnterResetLimit || clockStopped()) {
      m_model->dpiStopReset(0);
      std::printf("reset failed: chip did not enter reset after %d cycles\n",
                  static_cast<int>(kResetRequestCycles) + entering);
      return false;
    }
    cycle(1);
  }
  m_model->dpiStopReset(0);

  int n = 0;
  while (inReset()) {
    if (++n == kLeaveResetLimit + 1) break;
    cycle(1);
  }
  if (inReset()) {
    std::printf("reset failed with %d cycles\n", kLeaveResetLimit);
    return false;
  }
  if (kBinding.report_success) std::printf("reset success with %d cycles\n", n);
  cycle(1);
  const uint32_t core0 = 0;
  m_signature = m_model->dpiGetSignature(&core0) | (uint32_t{kConfig.maker_id} << 16);
  return true;
}
