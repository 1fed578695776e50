// Core adapter of the Tisk CPU: register numbers, the fuse and lock segments, the break
// instruction and a few core properties, mapped onto the chip model's debug-access operations.
#pragma once
#include "frame/Model_core.h"

class Tisk8 : public Model_core {
 public:
  Tisk8(Model_device* device, int index);

  int peekReg(int reg, unsigned long* value) override;
  int pokeReg(int reg, unsigned long value) override;
  int readMemory(unsigned long address, unsigned long count, unsigned char* buffer,
                 Segment segment) override;
  int writeMemory(unsigned long address, unsigned long count, const unsigned char* data,
                  Segment segment) override;
  void core_init() override;
  void core_config(const char* text) override;
  int core_reset(ResetType type) override;
  bool core_isBreakInstr(uint32_t instruction) override;
  int core_getIntProperty(int key, unsigned long* value) override;
  int core_setIntProperty(int key, unsigned long value) override;

  static constexpr uint32_t kBreakInstruction = 0x9598;
  enum Register : int {
    REG_FILE_LAST = 31,
    REG_PC = 0x100,
    REG_INSTR = 0x101,
    REG_SP = 0x102,
    REG_SREG = 0x103,
    REG_CYCLES = 0x104,
    REG_LIFETIME = 0x105,
  };

 private:
  // Fuse-space window [base, end) of segment 5 or 6, from the device properties.
  void fuseWindow(Segment segment, uint32_t& base, uint32_t& end);
};
