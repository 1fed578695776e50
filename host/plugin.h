// Loading a device-model plug-in and creating one device from it.
#pragma once
#include <string>

#include "frame/host_abi.h"

class Plugin {
 public:
  Plugin() = default;
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // Opens the shared library, resolves the three entry points and checks the interface version.
  // Answers false with a message in `error` on any failure.
  bool open(const std::string& path, std::string& error);
  // Creates the named device; answers null with the plug-in's error code and text in `error`.
  Model* create(const std::string& deviceName, std::string& error);
  Model* device() const { return m_device; }

 private:
  using ApiVersionFn = uint32_t (*)();
  using CtorFn = Model* (*)(const char*, ModelError*);
  using DtorFn = void (*)(Model*);

  void* m_handle = nullptr;
  ApiVersionFn m_apiVersion = nullptr;
  CtorFn m_ctor = nullptr;
  DtorFn m_dtor = nullptr;
  Model* m_device = nullptr;
};
