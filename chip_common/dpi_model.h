// The debug-access operations of model_verilated as every chip model implements them: each finds
// its export body in the current runtime scope (the number of the export name is looked up once)
// and calls it with that scope's symbol table and the input values, then hands the outputs back
// through the caller's words. The operation never uses the object it is called on; it acts on the
// model whose scope is current.
#pragma once
#include <cstdint>

#include "chip_common/dpi_exports.h"
#include "frame/model_verilated.h"

namespace chip {

// Signatures of the export bodies; Syms is the model's symbol table type.
template <class Syms>
struct DpiBodies {
  using CheckWatchHit = void (*)(Syms*, uint32_t address, uint32_t size, uint32_t& kinds, uint32_t type,
                                 int core, uint32_t& result);
  using GetCycleCounter = void (*)(Syms*, uint64_t& value, int core);
  using GetLifetimeCounter = void (*)(Syms*, uint64_t& value);
  using CoreGetter = void (*)(Syms*, int core, uint32_t& result);  // PC, instruction, SP, SREG, ...
  using GetMainClk = void (*)(Syms*, uint32_t& result);
  using GetSib = void (*)(Syms*, uint32_t* words);  // eight words
  using GetSupportedAccessType = void (*)(Syms*, uint32_t type, int core, uint32_t& result);
  using GetTimeStep = void (*)(Syms*, double& result);
  using PeekFuses = void (*)(Syms*, uint32_t address, uint32_t& result);
  using PeekMemory = void (*)(Syms*, uint32_t address, uint32_t& count, uint32_t type, uint32_t& data,
                              int core);
  using PeekReg = void (*)(Syms*, uint32_t reg, int core, uint32_t& result);
  using PokeFuses = void (*)(Syms*, uint32_t address, uint32_t value);
  using PokeMemory = void (*)(Syms*, uint32_t address, uint32_t& count, uint32_t type, uint32_t data,
                              int core);
  using PokeReg = void (*)(Syms*, uint32_t reg, uint32_t value, int core);
  using SetCycleCounter = void (*)(Syms*, uint64_t value, int core);
  using SetDevSel = void (*)(Syms*, uint32_t sel0, uint32_t sel1);
  using SetLifetimeCounter = void (*)(Syms*, uint64_t value);
  using CoreSetter = void (*)(Syms*, uint32_t value, int core);  // PC, SP, SREG, reset kind
  using StopReset = void (*)(Syms*, int core);
  using Tick = void (*)(Syms*, uint32_t& evalDue);
};

// Function-local statics in a class template exist once per instantiation: models of the same Syms
// type share their cached export numbers, and another Syms type has its own. Sharing works because
// a number depends on the export name alone, while the body is looked up again in the current
// scope on each call.
template <class Syms>
class DpiModel : public model_verilated {
  using B = DpiBodies<Syms>;
  // Fn has to match the signature the body was registered with. The table holds plain void
  // pointers, so the cast is unchecked and a mismatch still compiles.
  template <class Fn>
  static Fn body(int& number, const char* name) {
    return dpiExportBody<Fn>(number, name);
  }
  // The cast is unchecked as well: the current scope must belong to a model whose symbol table is
  // a Syms. In the calls below body() is sequenced before its arguments (C++17), so a missing
  // scope ends in the runtime's fatal error before this function dereferences it.
  static Syms* syms() { return currentSyms<Syms>(); }

 public:
  // The caller provides two words, low half first: a count of 0x100000002 comes back as value[0] =
  // 2 and value[1] = 1.
  void dpiGetLifetimeCounter(uint32_t* value) override {
    static int n = -1;
    // Zeroed first, so a body that leaves its output alone yields 0 and not an indeterminate
    // value. The other local results below start at zero for the same reason.
    uint64_t v = 0;
    body<typename B::GetLifetimeCounter>(n, "dpiGetLifetimeCounter")(syms(), v);
    value[0] = static_cast<uint32_t>(v);
    value[1] = static_cast<uint32_t>(v >> 32);
  }
  void dpiSetLifetimeCounter(const uint32_t* value) override {
    static int n = -1;
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Words {2, 1} become 0x100000002, the inverse of the split in the getter.
    body<typename B::SetLifetimeCounter>(n, "dpiSetLifetimeCounter")(syms(), (uint64_t{value[1]} << 32) | value[0]);
  }
  // The core index arrives through a pointer here, unlike in the other getters, which take it as
  // an int. The body still has the common CoreGetter signature.
  uint32_t dpiGetSignature(const uint32_t* core) override {
    static int n = -1;
    uint32_t r = 0;
    body<typename B::CoreGetter>(n, "dpiGetSignature")(syms(), static_cast<int>(*core), r);
    return r;
  }
  // The body writes straight into the caller's buffer with no local copy, so there must be room
  // for all eight words.
  void dpiGetSib(uint32_t* words) override {
    static int n = -1;
    body<typename B::GetSib>(n, "dpiGetSib")(syms(), words);
  }
  void dpiSetDevSel(const uint32_t* sel0, const uint32_t* sel1) override {
    static int n = -1;
    body<typename B::SetDevSel>(n, "dpiSetDevSel")(syms(), *sel0, *sel1);
  }
  // The caller's word is overwritten on each call, with 0 when the body reports nothing. A nonzero
  // value tells the caller to run eval().
  void dpiTick(uint32_t* evalDue) override {
    static int n = -1;
    uint32_t due = 0;
    body<typename B::Tick>(n, "dpiTick")(syms(), due);
    *evalDue = due;
  }
  double dpiGetTimeStep() override {
    static int n = -1;
    double r = 0;
    body<typename B::GetTimeStep>(n, "dpiGetTimeStep")(syms(), r);
    return r;
  }
  uint32_t dpiGetMainClk() override {
    static int n = -1;
    uint32_t r = 0;
    body<typename B::GetMainClk>(n, "dpiGetMainClk")(syms(), r);
    return r;
  }
  // This getter and the five after it differ only in export name and number cell. Their bodies
  // share one signature, so pairing a name with another operation's cell would compile and call
  // the wrong body.
  uint32_t dpiGetPC(int core) override { return coreGetter(core, "dpiGetPC", pcNumber()); }
  uint32_t dpiGetInstr(int core) override { return coreGetter(core, "dpiGetInstr", instrNumber()); }
  uint32_t dpiGetSP(int core) override { return coreGetter(core, "dpiGetSP", spNumber()); }
  uint32_t dpiGetSreg(int core) override { return coreGetter(core, "dpiGetSreg", sregNumber()); }
  uint32_t dpiGetModelState(int core) override { return coreGetter(core, "dpiGetModelState", stateNumber()); }
  uint32_t dpiInstrFinished(int core) override { return coreGetter(core, "dpiInstrFinished", finishedNumber()); }
  uint32_t dpiPeekReg(const uint32_t* reg, int core) override {
    static int n = -1;
    uint32_t r = 0;
    body<typename B::PeekReg>(n, "dpiPeekReg")(syms(), *reg, core, r);
    return r;
  }
  void dpiPokeReg(const uint32_t* reg, const uint32_t* value, int core) override {
    static int n = -1;
    body<typename B::PokeReg>(n, "dpiPokeReg")(syms(), *reg, *value, core);
  }
  void dpiSetPC(const uint32_t* value, int core) override { coreSetter(*value, core, "dpiSetPC", setPcNumber()); }
  void dpiSetSP(const uint32_t* value, int core) override { coreSetter(*value, core, "dpiSetSP", setSpNumber()); }
  void dpiSetSreg(const uint32_t* value, int core) override {
    coreSetter(*value, core, "dpiSetSreg", setSregNumber());
  }
  void dpiStartReset(const uint32_t* kind, int core) override {
    coreSetter(*kind, core, "dpiStartReset", startResetNumber());
  }
  // This cannot go through coreGetter: the result is 64 bits wide, and the body takes the core
  // after the result instead of before it.
  void dpiGetCycleCounter(uint32_t* value, int core) override {
    static int n = -1;
    uint64_t v = 0;
    body<typename B::GetCycleCounter>(n, "dpiGetCycleCounter")(syms(), v, core);
    value[0] = static_cast<uint32_t>(v);
    value[1] = static_cast<uint32_t>(v >> 32);
  }
  void dpiSetCycleCounter(const uint32_t* value, int core) override {
    static int n = -1;
    body<typename B::SetCycleCounter>(n, "dpiSetCycleCounter")(syms(), (uint64_t{value[1]} << 32) | value[0], core);
  }
  void dpiStopReset(int core) override {
    static int n = -1;
    body<typename B::StopReset>(n, "dpiStopReset")(syms(), core);
  }
  // Count and data are bound by reference to the caller's own words, so the body sees their
  // incoming values and its changes reach the caller directly. Set count before the call; nothing
  // here initialises it.
  void dpiPeekMemory(const uint32_t* address, uint32_t* count, const uint32_t* type, uint32_t* data,
                     int core) override {
    static int n = -1;
    body<typename B::PeekMemory>(n, "dpiPeekMemory")(syms(), *address, *count, *type, *data, core);
  }
  // Data is passed by value as one 32-bit word, so a call carries at most four bytes and a longer
  // write needs several calls. Count remains a reference that the body may change.
  void dpiPokeMemory(const uint32_t* address, uint32_t* count, const uint32_t* type, const uint32_t* data,
                     int core) override {
    static int n = -1;
    body<typename B::PokeMemory>(n, "dpiPokeMemory")(syms(), *address, *count, *type, *data, core);
  }
  uint32_t dpiPeekFuses(const uint32_t* address) override {
    static int n = -1;
    uint32_t r = 0;
    body<typename B::PeekFuses>(n, "dpiPeekFuses")(syms(), *address, r);
    return r;
  }
  void dpiPokeFuses(const uint32_t* address, const uint32_t* value) override {
    static int n = -1;
    body<typename B::PokeFuses>(n, "dpiPokeFuses")(syms(), *address, *value);
  }
  uint32_t dpiGetSupportedAccessType(const uint32_t* type, int core) override {
    static int n = -1;
    uint32_t r = 0;
    body<typename B::GetSupportedAccessType>(n, "dpiGetSupportedAccessType")(syms(), *type, core, r);
    return r;
  }
  // Kinds is the caller's own word, readable and writable by the body, whereas the returned result
  // is a separate local that starts at zero.
  uint32_t dpiCheckWatchHit(const uint32_t* address, const uint32_t* size, uint32_t* kinds,
                            const uint32_t* type, int core) override {
    static int n = -1;
    uint32_t r = 0;
    body<typename B::CheckWatchHit>(n, "dpiCheckWatchHit")(syms(), *address, *size, *kinds, *type, core, r);
    return r;
  }

 private:
  // One cached export number per operation.
  static int& pcNumber() { static int n = -1; return n; }
  static int& instrNumber() { static int n = -1; return n; }
  static int& spNumber() { static int n = -1; return n; }
  static int& sregNumber() { static int n = -1; return n; }
  static int& stateNumber() { static int n = -1; return n; }
  static int& finishedNumber() { static int n = -1; return n; }
  static int& setPcNumber() { static int n = -1; return n; }
  static int& setSpNumber() { static int n = -1; return n; }
  static int& setSregNumber() { static int n = -1; return n; }
  static int& startResetNumber() { static int n = -1; return n; }
  // The name matters only while number is still negative; after that the cached number alone
  // selects the body. A new operation therefore needs its own cell, or it would run whichever
  // export filled the shared one first.
  static uint32_t coreGetter(int core, const char* name, int& number) {
    uint32_t r = 0;
    body<typename B::CoreGetter>(number, name)(syms(), core, r);
    return r;
  }
  // The value comes before the core here, the reverse of coreGetter's core-first order. Both are
  // integers that convert implicitly, so swapped arguments would compile.
  static void coreSetter(uint32_t value, int core, const char* name, int& number) {
    body<typename B::CoreSetter>(number, name)(syms(), value, core);
  }
};

}  // namespace chip
