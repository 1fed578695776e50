// Device binding of the fake plug-in: a two-row device table, a few properties, one Tisk8 core,
// and a bounded reset sequence.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "frame/Model_device.h"
#include "frame/Tisk8.h"
#include "tests/support/fake_chip.h"

namespace {
struct FakeDevice {
  const char* name;
  unsigned long flashSize;
};
constexpr FakeDevice kDevices[] = {{"Fake-01", 0x1000}, {"Fake-02", 0x2000}};
constexpr int kResetCycleBudget = 100;
}  // namespace

model_verilated* create_chip_model(const char* instanceName) { return new FakeChip(instanceName); }

void Model_device::dev_config(const char* name) {
  const FakeDevice* found = nullptr;
  if (!name || !*name) {
    found = &kDevices[0];
    std::printf("Warning: No device specifed, assuming %s\n", found->name);
  } else {
    for (const FakeDevice& d : kDevices)
      if (strcasecmp(d.name, name) == 0) found = &d;
  }
  if (!found) {
    // "Keep-..." names stand for a binding that keeps a device without a core and reports no
    // error; "Throw-..." names for a binding that fails with an exception.
    if (name && std::strncmp(name, "Throw-", 6) == 0) throw std::runtime_error("fake binding refused");
    if (!name || std::strncmp(name, "Keep-", 5) != 0) m_error = -101;
    setUnknownDeviceName(name);
    return;
  }
  m_deviceName = found->name;
  // Erased flash of the device's size, so program images can be loaded.
  static_cast<FakeChip*>(m_model)->script.memory[SEG_PROGRAM].assign(found->flashSize, 0xFF);
  m_properties[5] = SimProperty::number(5, found->flashSize);
  m_properties[13] = SimProperty::number(13, 0);
  m_properties[14] = SimProperty::number(14, 9);
  m_properties[15] = SimProperty::number(15, 10);
  m_properties[16] = SimProperty::number(16, 1);
  m_properties[0x40F] = SimProperty::string(0x40F, "fake chip model");
  Tisk8* core = new Tisk8(this, 0);
  m_cores.push_back(core);
  core->m_properties[0x400] = SimProperty::number(0x400, 4);
}

bool Model_device::dev_reset(ResetType type) {
  const uint32_t kind = static_cast<uint32_t>(type);
  m_model->dpiStartReset(&kind, 0);
  cycle(2);
  m_model->dpiStopReset(0);
  for (int n = 0; n < kResetCycleBudget; ++n) {
    if (!(m_model->dpiGetModelState(0) & 1u)) {
      const uint32_t core = 0;
      m_signature = m_model->dpiGetSignature(&core);
      return true;
    }
    cycle(1);
  }
  std::printf("Reset did not complete within %d cycles\n", kResetCycleBudget);
  return false;
}
