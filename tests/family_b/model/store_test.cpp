// Power-up state of the family B signal store: what the model constructor leaves in every field.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "family_b/model/signal_store.h"

namespace kelto_b {
namespace {

// Byte range that power-up defines: from the start of the store to the end of its last part.
size_t defined_bytes(const SignalStore& s) {
  return static_cast<size_t>(reinterpret_cast<const char*>(static_cast<const EdgeHistory*>(&s)) +
                             sizeof(EdgeHistory) - reinterpret_cast<const char*>(&s));
}

std::unique_ptr<SignalStore> garbage_store(unsigned char fill) {
  auto s = std::make_unique<SignalStore>();
  std::memset(static_cast<void*>(s.get()), fill, sizeof(SignalStore));
  return s;
}

size_t offset_of(const SignalStore& s, const void* field) {
  return static_cast<size_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(&s));
}

template <class Part>
void expect_part_inside(const SignalStore& s, const char* name, std::vector<std::pair<size_t, size_t>>& seen) {
  const size_t at = offset_of(s, static_cast<const Part*>(&s));
  EXPECT_LE(at + sizeof(Part), defined_bytes(s)) << name << " lies outside the range power-up clears";
  seen.emplace_back(at, at + sizeof(Part));
}

// Power-up clears a byte range rather than naming each part, so the range must hold every part.
TEST(FamilyBStore, EveryPartLiesInsideTheRangePowerUpClears) {
  auto s = garbage_store(0);
  std::vector<std::pair<size_t, size_t>> seen;
#define PART(T) expect_part_inside<T>(*s, #T, seen)
  PART(MemoriesSignals); PART(CpuSignals); PART(IoBusSignals); PART(SystemSignals); PART(ClockNetsSignals);
  PART(DeviceConfigSignals); PART(InterruptsSignals); PART(PortsSignals); PART(TimersSignals);
  PART(Timer2Signals); PART(WatchdogSignals); PART(XoscMonitorSignals); PART(UsartSignals); PART(SpiSignals);
  PART(TwiSignals); PART(AdcSignals); PART(TouchSignals); PART(NvmSignals); PART(SpmSignals);
  PART(FusesSignals); PART(ProgrammingSignals); PART(DebugLinkSignals); PART(TestModeSignals);
  PART(JtagSignals); PART(LateInputs); PART(EdgeHistory);
#undef PART
  size_t covered = 0;
  for (const auto& r : seen) covered += r.second - r.first;
  // The parts are the whole store apart from padding between them.
  EXPECT_GE(covered + 8 * seen.size(), defined_bytes(*s));
  EXPECT_TRUE(std::is_standard_layout_v<MemoriesSignals> && std::is_trivially_copyable_v<SignalStore>);
}

// After power-up every byte is 0, except the previous values of the watched nets (1).
TEST(FamilyBStore, PowerUpClearsEveryFieldOfAGarbageStore) {
  for (unsigned char fill : {0xFF, 0xA5, 0x5A}) {
    auto s = garbage_store(fill);
    s->_ctor_var_reset();
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.get());
    const size_t prev_at = offset_of(*s, &s->prev);
    size_t wrong = 0;
    for (size_t i = 0; i < defined_bytes(*s); ++i) {
      unsigned char want = 0;
      if (i >= prev_at && i < prev_at + sizeof(s->prev)) want = 1;
      if (bytes[i] != want && ++wrong <= 5) ADD_FAILURE() << "byte " << i << " is " << int{bytes[i]} << ", want " << int{want};
    }
    EXPECT_EQ(wrong, 0u) << "fill " << int{fill};
  }
}

TEST(FamilyBStore, TwoStoresArePoweredUpIdentically) {
  auto a = garbage_store(0x33);
  auto b = garbage_store(0xCC);
  a->_ctor_var_reset();
  b->_ctor_var_reset();
  EXPECT_EQ(std::memcmp(a.get(), b.get(), defined_bytes(*a)), 0);
}

// The one-bit nets the model sets by plain assignment, the clock-source stamps and the stage clocks.
TEST(FamilyBStore, ClockResetAndTriggerNetsStartLow) {
  auto s = garbage_store(0xFF);
  s->_ctor_var_reset();
  struct Net { const char* name; uint8_t SignalStore::*field; };
  const Net nets[] = {
      {"clk_main", &SignalStore::clk_main},       {"clk_cpu", &SignalStore::clk_cpu},
      {"clk_nvm", &SignalStore::clk_nvm},         {"clk_io", &SignalStore::clk_io},
      {"sys_reset", &SignalStore::sys_reset},     {"nvm_reset", &SignalStore::nvm_reset},
      {"model_state0", &SignalStore::model_state0}, {"nvm_tmo_long", &SignalStore::nvm_tmo_long},
      {"nvm_tmo_short", &SignalStore::nvm_tmo_short}, {"nvm_op_time0", &SignalStore::nvm_op_time0},
      {"nvm_op_time5", &SignalStore::nvm_op_time5}, {"nvm_strobe0", &SignalStore::nvm_strobe0},
      {"nvm_strobe5", &SignalStore::nvm_strobe5}, {"init_toggle", &SignalStore::init_toggle},
  };
  for (const Net& n : nets) EXPECT_EQ((*s).*n.field, 0) << n.name;
  for (const I2c& twi : s->i2c) {
    EXPECT_EQ(twi.pd_gclk_a, 0);
    EXPECT_EQ(twi.pd_gclk_b, 0);
  }
  for (double stamp : s->clk_src_stamp) EXPECT_EQ(stamp, 0.0);
  for (uint8_t b : s->clk_presc_stage) EXPECT_EQ(b, 0);
  for (uint8_t b : s->wdt_presc_stage) EXPECT_EQ(b, 0);
  for (uint8_t b : s->src_div_stage) EXPECT_EQ(b, 0);
  for (uint8_t b : s->fast_div_stage) EXPECT_EQ(b, 0);
}

// The first pass must see no rising edge: previous values 1, held copies 0.
TEST(FamilyBStore, WatchedNetsStartWithPreviousValueOneAndHeldCopiesZero) {
  auto s = garbage_store(0x80);
  s->_ctor_var_reset();
  EXPECT_EQ(s->prev.clk_cpu, 1);
  EXPECT_EQ(s->prev.sys_reset, 1);
  EXPECT_EQ(s->prev.nvm_op_time3, 1);
  EXPECT_EQ(s->prev.clk_rstdly[14], 1);
  EXPECT_EQ(s->prev.reset_delay_b_clk[12], 1);
  EXPECT_EQ(s->held.sys_reset, 0);
  EXPECT_EQ(s->held.nvm_op_time3, 0);
  const auto* held = reinterpret_cast<const unsigned char*>(&s->held);
  for (size_t i = 0; i < sizeof(s->held); ++i) EXPECT_EQ(held[i], 0) << "held copy " << i;
}

TEST(FamilyBStore, MemoriesAndWidthsFollowTheBuild) {
  auto s = garbage_store(0);
  EXPECT_EQ(s->flash_words.size(), kConfig.flash_words);
  EXPECT_EQ(s->flash_pagebuf.size(), kConfig.page_words);
  EXPECT_EQ(s->flash_pagebuf2.size(), kConfig.page_words);
  EXPECT_EQ(s->eeprom_bytes.size(), kConfig.eeprom_bytes);
  EXPECT_EQ(s->nvm_rows.size(), kConfig.nvm_row_bytes);
  const size_t banks[] = {s->sram_bank0.size(), s->sram_bank1.size(), s->sram_bank2.size(), s->sram_bank3.size()};
  size_t present = 0;
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(banks[k], kConfig.sram_bank_bytes[k]) << "bank " << k;
    present += banks[k] != 0;
  }
  EXPECT_EQ(present, kConfig.sram_banks);
  EXPECT_EQ(s->core_regs.size(), 16u);
  EXPECT_EQ(sizeof(s->flash_words[0]), 2u);
  EXPECT_EQ(sizeof(s->cycle_count), 8u);
  EXPECT_EQ(sizeof(s->core_op_class), 4u);  // the decode vector: class and attribute words and one bit
  EXPECT_EQ(sizeof(s->core_op_attr), 4u);
  EXPECT_EQ(sizeof(s->irq_req_vec), kConfig.irq_vectors > 32 ? 8u : 4u);
}

}  // namespace
}  // namespace kelto_b
