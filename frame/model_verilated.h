// The chip model as the frame sees it: evaluation and the debug-access operations, in their
// binding slot order after the two destructors.
#pragma once
#include <cstdint>

class VerilatedScope;

class model_verilated {
 public:
  virtual ~model_verilated() = default;  // slots 0, 1
  virtual void eval() = 0;               // 2
  virtual void dpiGetLifetimeCounter(uint32_t* value) = 0;        // 3: two words, low first
  virtual void dpiSetLifetimeCounter(const uint32_t* value) = 0;  // 4
  virtual uint32_t dpiGetSignature(const uint32_t* core) = 0;     // 5
  virtual void dpiGetSib(uint32_t* words) = 0;                    // 6: eight words
  virtual void dpiSetDevSel(const uint32_t* sel0, const uint32_t* sel1) = 0;  // 7
  virtual void dpiTick(uint32_t* evalDue) = 0;                    // 8
  virtual double dpiGetTimeStep() = 0;                            // 9
  virtual uint32_t dpiGetMainClk() = 0;                           // 10
  virtual uint32_t dpiGetPC(int core) = 0;                        // 11: byte address
  virtual uint32_t dpiGetInstr(int core) = 0;                     // 12
  virtual uint32_t dpiGetSP(int core) = 0;                        // 13
  virtual uint32_t dpiGetSreg(int core) = 0;                      // 14
  virtual uint32_t dpiPeekReg(const uint32_t* reg, int core) = 0;                        // 15
  virtual void dpiPokeReg(const uint32_t* reg, const uint32_t* value, int core) = 0;     // 16
  virtual void dpiSetPC(const uint32_t* value, int core) = 0;                            // 17
  virtual void dpiSetSP(const uint32_t* value, int core) = 0;                            // 18
  virtual void dpiSetSreg(const uint32_t* value, int core) = 0;                          // 19
  virtual void dpiGetCycleCounter(uint32_t* value, int core) = 0;                        // 20
  virtual void dpiSetCycleCounter(const uint32_t* value, int core) = 0;                  // 21
  virtual void dpiStartReset(const uint32_t* kind, int core) = 0;                        // 22
  virtual void dpiStopReset(int core) = 0;                                               // 23
  virtual void dpiPeekMemory(const uint32_t* address, uint32_t* count, const uint32_t* type,
                             uint32_t* data, int core) = 0;                              // 24
  virtual void dpiPokeMemory(const uint32_t* address, uint32_t* count, const uint32_t* type,
                             const uint32_t* data, int core) = 0;                        // 25
  virtual uint32_t dpiPeekFuses(const uint32_t* address) = 0;                            // 26
  virtual void dpiPokeFuses(const uint32_t* address, const uint32_t* value) = 0;         // 27
  virtual uint32_t dpiGetSupportedAccessType(const uint32_t* type, int core) = 0;        // 28
  virtual uint32_t dpiCheckWatchHit(const uint32_t* address, const uint32_t* size,
                                    uint32_t* kinds, const uint32_t* type, int core) = 0;  // 29
  virtual uint32_t dpiGetModelState(int core) = 0;                                       // 30
  virtual uint32_t dpiInstrFinished(int core) = 0;                                       // 31

  // Ticks on which no clock input of the model would toggle, of the next `limit` ticks after time
  // `now`, each `step` later than the one before (the time of tick k is `now` plus k additions of
  // `step`, in that order, as the caller advances its clock). A tick among them, made by dpiTick,
  // would make no evaluation due and change nothing. The caller may advance its time through them
  // without calling dpiTick. 0 where the model does not know (the default): every tick is made.
  virtual uint32_t quietTicks(double now, double step, uint32_t limit) {
    (void)now;
    (void)step;
    (void)limit;
    return 0;
  }

  // The ticks of a half period after its first, made by the model itself: up to `limit` ticks, each
  // as the frame would make it (the quiet ticks quietTicks counts, each advancing `now` by `step`;
  // then the tick: `now` advanced by `step`, dpiTick, an evaluation where due, and after an
  // evaluation mainClockAndState). Ends after the first evaluation whose answer has bit 1 set or
  // bit 0 other than `reference`, with that answer in *seen and kTicksEnded set there; otherwise
  // *seen is left as it is. Answers the ticks made, quiet ones included; 0 where the model does not
  // make them (the default): the caller ticks.
  static constexpr uint32_t kTicksEnded = 4u;
  virtual uint32_t ticksUntilChange(double& now, double step, uint32_t limit, uint32_t reference, uint32_t* seen) {
    (void)now;
    (void)step;
    (void)limit;
    (void)reference;
    (void)seen;
    return 0;
  }

  // What the frame reads after an evaluating tick, in one call: bit 0 the main clock as
  // dpiGetMainClk answers it, bit 1 set when dpiGetModelState(0) answers non-zero. The default asks
  // both; a model may answer from its own fields (the frame makes it current before it ticks).
  virtual uint32_t mainClockAndState() {
    return (dpiGetMainClk() & 1u) | (dpiGetModelState(0) != 0 ? 2u : 0u);
  }

  // Inputs of the chip that are not pins (the voltages of its analog inputs, say), by the key of the
  // device property a host sets them through: set answers the value's size in bytes, get the same
  // with the value; both answer -1 for a key the model does not know or a value it refuses.
  virtual int setHostInput(int key, unsigned long value) {
    (void)key;
    (void)value;
    return -1;
  }
  virtual int getHostInput(int key, unsigned long* value) {
    (void)key;
    (void)value;
    return -1;
  }

  // The runtime scope through which the debug-access operations find this model. The frame makes
  // it current whenever it enters a device or core, so several live devices each reach their own.
  const VerilatedScope* dpiScope() const { return m_dpiScope; }

 protected:
  const VerilatedScope* m_dpiScope = nullptr;
};
