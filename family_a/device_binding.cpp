// The device binding: the device table, properties, presets, the core and the reset sequence of
// the deliverable. (Placeholder until the binding exists: no device is known and the reset
// sequence does nothing.)
#include "family_a/Vsim_top.h"
#include "frame/Model_device.h"

model_verilated* create_chip_model(const char* instanceName) { return new kelto_a::Vsim_top(instanceName); }

void Model_device::dev_config(const char* name) { setUnknownDeviceName(name); }

bool Model_device::dev_reset(ResetType) { return false; }
