// Plug-in loading through the dynamic loader (see plugin.h).
#include "host/plugin.h"

#include <dlfcn.h>

#include <cstdio>

namespace {
// Resolves one entry point; answers false with the loader's message when it is missing.
template <typename Fn>
bool resolve(void* handle, const char* name, Fn& fn, std::string& error) {
  // Clears any older message, so the text read after a failed lookup belongs to this symbol.
  dlerror();
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    const char* why = dlerror();
    error = std::string("entry point ") + name + " not found" + (why ? std::string(": ") + why : "");
    return false;
  }
  // A symbol carries no type, so Fn must match the signature the plug-in was built with.
  fn = reinterpret_cast<Fn>(symbol);
  return true;
}
}  // namespace

Plugin::~Plugin() {
  // The device goes first because m_dtor is code inside the library that dlclose may unload.
  if (m_device && m_dtor) m_dtor(m_device);
  m_device = nullptr;
  if (m_handle) dlclose(m_handle);
}

bool Plugin::open(const std::string& path, std::string& error) {
  // RTLD_NOW makes unresolved functions fail here instead of in the middle of a run. After a later
  // failure the handle stays set and the destructor closes it.
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = dlerror();
    error = "cannot load plug-in " + path + (why ? std::string(": ") + why : "");
    return false;
  }
  if (!resolve(m_handle, "model_api_ver", m_apiVersion, error) ||
      !resolve(m_handle, "model_ctor", m_ctor, error) || !resolve(m_handle, "model_dtor", m_dtor, error)) {
    error = path + ": " + error;
    return false;
  }
  // Compared before any device is created, so a mismatched plug-in never gets a constructor call
  // from here.
  const uint32_t version = m_apiVersion();
  if (version != kModelApiVersion) {
    char text[128];
    std::snprintf(text, sizeof text, ": interface version 0x%X, this host needs 0x%X", version,
                  kModelApiVersion);
    error = path + text;
    return false;
  }
  return true;
}

// Needs a successful open first. An existing device is destroyed even if creating the new one then
// fails.
Model* Plugin::create(const std::string& deviceName, std::string& error) {
  if (m_device) {
    m_dtor(m_device);  // one device at a time
    m_device = nullptr;
  }
  // Zeroed so that code and text have defined values if the constructor leaves them alone.
  ModelError record{};
  Model* device = m_ctor(deviceName.c_str(), &record);
  if (device) {
    m_device = device;
    return device;
  }
  char code[64];
  std::snprintf(code, sizeof code, "%d", record.code);
  error = "device " + deviceName + " not created: error " + code;
  if (record.text[1]) error += std::string(" (") + record.text[1] + ")";
  return nullptr;
}
