// Core adapter of the Tisk CPU.
#include "frame/Tisk8.h"

#include <cstdio>

#include "frame/Model_device.h"

// Maps the host's register numbers and its fuse and lock memory onto the chip model's debug-access
// calls for one core. Register calls choose a model call by number and answer the register's size
// in bytes, or -1. For the two fuse-space segments, fuseWindow turns device properties into an
// address range and fuseTransfer moves bytes inside it; other segments go to Model_core. enter()
// runs before the model is touched, and 64-bit counters cross as two 32-bit words, low word first.
Tisk8::Tisk8(Model_device* device, int index) : Model_core(device, index) { core_init(); }

static void splitWords(unsigned long value, uint32_t words[2]) {
  words[0] = static_cast<uint32_t>(value);
  // Widening before the shift keeps a shift by 32 defined where unsigned long has 32 bits; the
  // high word is then 0. 0x100000002 splits into 2 and 1.
  words[1] = static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32);
}
static unsigned long joinWords(const uint32_t words[2]) {
  return static_cast<unsigned long>((static_cast<uint64_t>(words[1]) << 32) | words[0]);
}

int Tisk8::peekReg(int reg, unsigned long* value) {
  if (reg < 0 || !value) return -1;
  enter();
  if (reg <= REG_FILE_LAST) {
    const uint32_t n = static_cast<uint32_t>(reg);
    *value = m_model->dpiPeekReg(&n, m_coreIndex);
    return 1;
  }
  // Numbers 32 to 0xff match no case below and answer -1.
  uint32_t words[2] = {0, 0};
  switch (reg) {
    case REG_PC:
      *value = m_model->dpiGetPC(m_coreIndex);
      return 4;
    case REG_INSTR:
      *value = m_model->dpiGetInstr(m_coreIndex);
      return 4;
    case REG_SP:
      *value = m_model->dpiGetSP(m_coreIndex);
      return 2;
    case REG_SREG:
      *value = m_model->dpiGetSreg(m_coreIndex);
      return 1;
    case REG_CYCLES:
      m_model->dpiGetCycleCounter(words, m_coreIndex);
      *value = joinWords(words);
      return 8;
    case REG_LIFETIME:
      // The lifetime counter takes no core index, unlike the cycle counter.
      m_model->dpiGetLifetimeCounter(words);
      *value = joinWords(words);
      return 8;
    default:
      return -1;
  }
}

int Tisk8::pokeReg(int reg, unsigned long value) {
  if (reg < 0) return -1;
  enter();
  const uint32_t low = static_cast<uint32_t>(value);
  if (reg <= REG_FILE_LAST) {
    const uint32_t n = static_cast<uint32_t>(reg);
    m_model->dpiPokeReg(&n, &low, m_coreIndex);
    return 1;
  }
  uint32_t words[2];
  switch (reg) {
    case REG_PC:
      m_model->dpiSetPC(&low, m_coreIndex);
      // Lets logic that depends on the program counter settle at once, without advancing simulated
      // time.
      m_model->eval();
      return 4;
    case REG_INSTR:
      std::fprintf(stderr, "can not write to instruction\n");
      return -1;
    case REG_SP:
      m_model->dpiSetSP(&low, m_coreIndex);
      return 2;
    case REG_SREG:
      m_model->dpiSetSreg(&low, m_coreIndex);
      return 1;
    case REG_CYCLES:
      splitWords(value, words);
      m_model->dpiSetCycleCounter(words, m_coreIndex);
      return 8;
    case REG_LIFETIME:
      splitWords(value, words);
      m_model->dpiSetLifetimeCounter(words);
      return 8;
    default:
      return -1;
  }
}

void Tisk8::fuseWindow(Segment segment, uint32_t& base, uint32_t& end) {
  // A property the device does not answer takes the adapter's default.
  auto property = [this](int key, unsigned long fallback) {
    // Starting from the fallback keeps it in place if the call succeeds without storing a value.
    unsigned long v = fallback;
    return getIntProperty(key, &v, nullptr) < 0 ? fallback : v;
  };
  // With none of the four properties answered, fuses cover [0, 7) and lock bits [0, 1).
  const unsigned long fuseCount = property(14, 7), fuseBase = property(13, 0);
  const unsigned long lockCount = property(16, 1), lockBase = property(15, 0);
  base = static_cast<uint32_t>(segment == SEG_FUSES ? fuseBase : lockBase);
  end = base + static_cast<uint32_t>(segment == SEG_FUSES ? fuseCount : lockCount);
}

// Moves bytes between the host and the fuse space, one fuse address per byte, while the address
// stays inside the segment's window. Offsets are checked before they are added, so a huge host
// address cannot wrap back into the window.
template <class Move>
static int fuseTransfer(unsigned long address, unsigned long count, uint32_t base, uint32_t end,
                        Move move) {
  int done = 0;
  for (unsigned long i = 0; i < count; ++i) {
    const unsigned long offset = address + i;
    // The test of end against base comes first because end - base would otherwise wrap to a large
    // unsigned number. With base 0, end 7, address 5 and count 4, offsets 5 and 6 are moved and
    // offset 7 stops the loop, so the answer is 2.
    if (end < base || offset < address || offset >= end - base) break;
    move(i, base + static_cast<uint32_t>(offset));
    ++done;
  }
  return done;
}

int Tisk8::readMemory(unsigned long address, unsigned long count, unsigned char* buffer,
                      Segment segment) {
  if (segment != SEG_FUSES && segment != SEG_LOCKBITS)
    return Model_core::readMemory(address, count, buffer, segment);
  if (!buffer) return 0;
  enter();
  uint32_t base, end;
  fuseWindow(segment, base, end);
  // A transfer cut short by the window's end shows only as a smaller count, not as an error.
  return fuseTransfer(address, count, base, end, [&](unsigned long i, uint32_t a) {
    buffer[i] = static_cast<unsigned char>(m_model->dpiPeekFuses(&a));
  });
}

int Tisk8::writeMemory(unsigned long address, unsigned long count, const unsigned char* data,
                       Segment segment) {
  if (segment != SEG_FUSES && segment != SEG_LOCKBITS)
    return Model_core::writeMemory(address, count, data, segment);
  if (!data) return 0;
  enter();
  uint32_t base, end;
  fuseWindow(segment, base, end);
  return fuseTransfer(address, count, base, end, [&](unsigned long i, uint32_t a) {
    const uint32_t v = data[i];
    m_model->dpiPokeFuses(&a, &v);
  });
}

void Tisk8::core_init() {}
void Tisk8::core_config(const char*) {}
int Tisk8::core_reset(ResetType) { return 0; }
// Compares all 32 bits, so a word with anything set above the low 16 does not match.
bool Tisk8::core_isBreakInstr(uint32_t instruction) { return instruction == kBreakInstruction; }

int Tisk8::core_getIntProperty(int key, unsigned long* value) {
  unsigned long v;
  switch (key) {
    case 0x400: v = 0; break;
    case 0x404: v = 0x20; break;
    case 0x405: v = 0; break;
    case 0x406: v = 1; break;
    default: return -1;
  }
  // The size is answered even when value is null, so a caller can probe a key.
  if (value) *value = v;
  return 4;
}

int Tisk8::core_setIntProperty(int, unsigned long) { return -1; }
