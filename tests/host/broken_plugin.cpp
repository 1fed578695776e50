// A plug-in that cannot be used: built once with an old interface version and once without its
// destroy entry point, so the host's loader refusals can be seen.
#include "frame/host_abi.h"

extern "C" {
uint32_t model_api_ver() { return BROKEN_PLUGIN_VERSION; }
Model* model_ctor(const char*, ModelError*) { return nullptr; }
#ifndef BROKEN_PLUGIN_NO_DTOR
void model_dtor(Model*) {}
#endif
}
