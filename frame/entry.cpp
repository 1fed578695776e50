// Entry points of a plug-in: interface version, device creation and destruction.
#include <cstdio>
#include <exception>

#include "frame/Model_device.h"

extern "C" {

uint32_t model_api_ver() { return kModelApiVersion; }

Model* model_ctor(const char* name, ModelError* error) {
  Model_device* device = nullptr;
  int32_t code = 0;
  // No exception may reach the host through this C entry point: a device that could not be
  // built is reported like any other failure.
  try {
    device = new Model_device(name);
    code = device->m_error;
  } catch (const std::exception& e) {
    std::printf("Error: device creation failed: %s\n", e.what());
    code = -1;
  } catch (...) {
    std::printf("Error: device creation failed\n");
    code = -1;
  }
  if (code >= 0) return device;
  if (error) {
    if (error->code == 0) error->code = code;
    if (error->text[1] == nullptr) error->text[1] = name;
  }
  delete device;
  return nullptr;
}

void model_dtor(Model* device) {
  if (!device) return;
  if (Model_device* d = dynamic_cast<Model_device*>(device)) delete d;
}

}  // extern "C"
