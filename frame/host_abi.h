// The interface between a host simulator and a device-model plug-in: the device and core
// interfaces in their binding slot order, and the plain records that cross the boundary.
#pragma once
#include <cstddef>
#include <cstdint>

class Model;
class Core;
struct SimState;  // host record, passed through untouched
struct Test;      // host record, passed through untouched
struct MemoryMap;  // no core provides a memory map; getMemoryMap answers null

// Address space of memory transfers, watchpoints and tracepoints.
enum Segment : uint32_t {
  SEG_PROGRAM = 0,   // flash
  SEG_DATA = 1,      // data space
  SEG_EEPROM = 2,
  SEG_REGFILE = 3,   // register file (watchpoints only)
  SEG_IO = 4,        // I/O registers
  SEG_FUSES = 5,     // fuse bytes (served through the fuse operations)
  SEG_LOCKBITS = 6,  // lock bits (served through the fuse operations)
};
inline constexpr uint32_t kSegmentCount = 7;

// Reset kind: 0, 1 and 2 raise one of three reset requests; other values raise none.
enum ResetType : int32_t { RESET_POWER_ON = 0, RESET_KIND_1 = 1, RESET_KIND_2 = 2 };

// Kind bits of Breakpoint::type, also the selector bits of Core::getBreakpoints.
enum BPtype : uint32_t {
  BP_BREAK = 1,
  BP_WATCH_WRITE = 2,  // watch access kinds as the chips report them: 2 a write,
  BP_WATCH_READ = 4,   // 4 a read
  BP_TRACE = 8,
  BP_BREAK_INSTR = 16,  // set only in records the core creates for a break-instruction hit
};

struct Breakpoint;
using BreakCallback = int (*)(Core* core, Breakpoint* record);
using CycleCallback = void (*)(Model* device, void* user);
using StepCallback = void (*)(Core* core, void* user);
using DebugPrint = int (*)(const char* format, ...);
using TestCheck = int (*)(Model* device);

// A breakpoint, watchpoint or tracepoint as the host files it and gets it back as halt reason.
struct Breakpoint {
  int32_t id;
  uint32_t coreIndex;
  uint64_t address;
  uint64_t address2;
  uint64_t size;
  uint32_t segment;
  uint32_t type;
  uint64_t hitAddress;
  uint32_t hitAccess;
  uint64_t hitPc;
  int32_t hitCount;
  char text[256];
  BreakCallback breakCallback;
  void* userData;
};
static_assert(sizeof(Breakpoint) == 344, "host record size");
static_assert(offsetof(Breakpoint, coreIndex) == 4 && offsetof(Breakpoint, address) == 8 &&
                  offsetof(Breakpoint, address2) == 16 && offsetof(Breakpoint, size) == 24 &&
                  offsetof(Breakpoint, segment) == 32 && offsetof(Breakpoint, type) == 36 &&
                  offsetof(Breakpoint, hitAddress) == 40 && offsetof(Breakpoint, hitAccess) == 48 &&
                  offsetof(Breakpoint, hitPc) == 56 && offsetof(Breakpoint, hitCount) == 64 &&
                  offsetof(Breakpoint, text) == 68 && offsetof(Breakpoint, breakCallback) == 328 &&
                  offsetof(Breakpoint, userData) == 336,
              "host record layout");

// The host's error record filled by model_ctor.
struct ModelError {
  int32_t code;
  int32_t detail;
  uint8_t reserved[8];
  const char* text[6];
  char textArea[1024];
  char terminator;
};
static_assert(offsetof(ModelError, detail) == 4 && offsetof(ModelError, text) == 16 &&
                  offsetof(ModelError, textArea) == 64 && offsetof(ModelError, terminator) == 1088,
              "host error record layout");

// One simulated device. The host destroys it only through model_dtor.
class Model {
 public:
  virtual Core* getCore(unsigned int index) = 0;                                     // 0
  virtual int reset(ResetType type) = 0;                                             // 1
  virtual Breakpoint* cycle(unsigned int count) = 0;                                 // 2
  virtual void stop() = 0;                                                           // 3
  virtual int addCycleCallback(CycleCallback callback, void* user) = 0;              // 4
  virtual int removeCycleCallback(int id) = 0;                                       // 5
  virtual int getIntProperty(int key, unsigned long* value, const char* name) = 0;  // 6
  virtual int setIntProperty(int key, unsigned long value, const char* name) = 0;   // 7
  virtual int getStringProperty(int key, unsigned long length, char* buffer,
                                const unsigned long* index) = 0;                     // 8
  virtual int setStringProperty(int key, char* text, const unsigned long* index) = 0;  // 9
  virtual int saveSim(SimState* state) = 0;                                          // 10
  virtual int loadSim(SimState* state) = 0;                                          // 11
  virtual int debug(const char* command, DebugPrint print) = 0;                      // 12
  virtual int test(int number, Test* test, TestCheck check) = 0;                     // 13

 protected:
  ~Model() = default;
};

// One processor core of a device. Cores are destroyed by their device.
class Core {
 public:
  virtual int reset(ResetType type) = 0;                                             // 0
  virtual Breakpoint* step(unsigned long count) = 0;                                 // 1
  virtual Breakpoint* run(unsigned long address) = 0;                                // 2
  virtual void stop() = 0;                                                           // 3
  virtual int addStepCallback(StepCallback callback, void* user) = 0;                // 4
  virtual int removeStepCallback(int id) = 0;                                        // 5
  virtual int peekReg(int reg, unsigned long* value) = 0;                            // 6
  virtual int pokeReg(int reg, unsigned long value) = 0;                             // 7
  virtual MemoryMap* getMemoryMap() = 0;                                             // 8
  virtual int readMemory(unsigned long address, unsigned long count, unsigned char* buffer,
                         Segment segment) = 0;                                       // 9
  virtual int writeMemory(unsigned long address, unsigned long count, const unsigned char* data,
                          Segment segment) = 0;                                      // 10
  virtual int getIntProperty(int key, unsigned long* value, const char* name) = 0;  // 11
  virtual int setIntProperty(int key, unsigned long value, const char* name) = 0;   // 12
  virtual int getStringProperty(int key, unsigned long length, char* buffer,
                                const unsigned long* index) = 0;                     // 13
  virtual int setStringProperty(int key, char* text, const unsigned long* index) = 0;  // 14
  virtual Model* getModel() = 0;                                                     // 15
  virtual int addBreakpoint(Breakpoint* record) = 0;                                 // 16
  virtual int removeBreakpoint(int id) = 0;                                          // 17
  virtual Breakpoint** getBreakpoints(BPtype mask) = 0;                              // 18
  virtual int test(int number, Test* test, TestCheck check) = 0;                     // 19

 protected:
  ~Core() = default;
};

// Entry points every plug-in exports.
extern "C" {
uint32_t model_api_ver();
Model* model_ctor(const char* name, ModelError* error);
void model_dtor(Model* device);
}
inline constexpr uint32_t kModelApiVersion = 0x70000;
