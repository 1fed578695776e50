// Named debug variables of a chip model's runtime scope: a front end lists them by regular
// expression and changes them by text commands. One registry belongs to one scope.
#pragma once
#include <cstdint>
#include <map>

#include <verilated.h>
#include <verilated_syms.h>

struct VerilatedDbgVar {
  const char* name = nullptr;  // the caller's string; not copied
  void* data = nullptr;        // little-endian storage
  int32_t width = 0;           // bits
  const char* text = nullptr;
  int32_t value = 0;
  int32_t packed[2] = {0, 0};
  int32_t unpacked[2] = {0, 0};
  int32_t dimensions = 0;

  // Bytes of the storage: 1, 2, 4 or 8 up to 64 bits, else one per started byte.
  uint32_t storageBytes() const;
  int print(int count, char** words) const;  // answers the width
  int set(int count, char** words);          // 1 done, 0 format error
};

// The registry beside a scope; created by the first insertion, destroyed with its owner.
class ScopeDbgVars {
 public:
  ScopeDbgVars() = default;
  ~ScopeDbgVars();
  ScopeDbgVars(const ScopeDbgVars&) = delete;
  ScopeDbgVars& operator=(const ScopeDbgVars&) = delete;

  void dbgVarInsert(const char* name, void* data, int width, const char* text, int value,
                    int dimensions, ...);
  VerilatedDbgVar* dbgvarFind(const char* name) const;
  bool printDbgVar(int count, char** words) const;
  bool setDbgVar(int count, char** words) const;
  bool varDebug(const char*, char*) const { return true; }

 private:
  using Map = std::map<const char*, VerilatedDbgVar, VerilatedCStrCmp>;
  Map* m_dbgvarsp = nullptr;
};
