// Power-up state of the family A signal store and the clock-net bookkeeping it carries.
#include "family_a/model/signal_store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace kelto_a {
namespace {

static_assert(!std::is_polymorphic_v<SignalStore>, "the store must not add a vtable to the model");
static_assert(std::is_trivially_copyable_v<SignalStore>);

// The byte range of one module part inside a store.
struct PartBytes {
  std::string name;
  const unsigned char* data;
  std::size_t size;
};

template <typename... Parts>
std::vector<PartBytes> part_bytes(const SignalStore& s, PartList<Parts...>) {
  return {PartBytes{typeid(Parts).name(),
                    reinterpret_cast<const unsigned char*>(static_cast<const Parts*>(&s)),
                    sizeof(Parts)}...};
}

// A store built in memory filled with a byte pattern, so that anything _ctor_var_reset leaves
// alone shows up as that pattern.
class GarbageStore {
 public:
  explicit GarbageStore(unsigned char fill)
      : raw_(new unsigned char[sizeof(SignalStore) + alignof(SignalStore)]) {
    void* p = raw_.get();
    std::size_t space = sizeof(SignalStore) + alignof(SignalStore);
    p = std::align(alignof(SignalStore), sizeof(SignalStore), p, space);
    std::memset(p, fill, sizeof(SignalStore));
    store_ = new (p) SignalStore;  // default-initialised: the pattern stays in place
  }
  SignalStore& operator*() { return *store_; }
  SignalStore* operator->() { return store_; }

 private:
  std::unique_ptr<unsigned char[]> raw_;
  SignalStore* store_;
};

// Power-up value of a byte: 1 where a net's edge is tested against it (a direct net's previous
// value, and the value a sampled copy is tested against), 0 elsewhere (sampled copies included).
unsigned char power_up_value(const SignalStore& s, const unsigned char* p) {
  const auto* prev = reinterpret_cast<const unsigned char*>(s.clk_net_prev);
  const auto* prev2 = reinterpret_cast<const unsigned char*>(s.clk_net_prev2);
  if (p >= prev && p < prev + kClockNetCount) return kSampledSlot[p - prev] < 0 ? 1 : 0;
  return p >= prev2 && p < prev2 + kClockNetCount ? 1 : 0;
}

// The members that power up at 1: the page sequencer's idle state and its two ready flags.
bool powers_up_at_one(const SignalStore& s, const unsigned char* p) {
  return p == &s.nvm_pseq_state || p == &s.nvm_flash_idle || p == &s.nvm_ee_idle;
}

TEST(SignalStorePowerUp, EveryMemberZeroExceptPreviousClockValues) {
  for (unsigned char fill : {0xFF, 0xA5, 0x01}) {
    GarbageStore s(fill);
    s->_ctor_var_reset();
    for (const PartBytes& part : part_bytes(*s, SignalStoreParts{})) {
      std::size_t bad = 0, first_bad = 0;
      for (std::size_t i = 0; i < part.size; ++i) {
        const unsigned char* byte = part.data + i;
        const unsigned char expected = powers_up_at_one(*s, byte) ? 1 : power_up_value(*s, byte);
        if (part.data[i] != expected && bad++ == 0) first_bad = i;
      }
      EXPECT_EQ(bad, 0u) << part.name << ": first wrong byte at offset " << first_bad
                         << " after a fill with " << int{fill};
    }
  }
}

TEST(SignalStorePowerUp, PreviousValueOfEveryTestedNetIsOne) {
  GarbageStore s(0);
  s->_ctor_var_reset();
  // A direct net is tested against its previous value; a sampled net's copy (its value at the end
  // of the previous pass, 0) against its value one pass before that.
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (kSampledSlot[n] < 0) {
      EXPECT_EQ(s->clk_net_prev[n], 1) << "net " << n;
    } else {
      EXPECT_EQ(s->clk_net_prev[n], 0) << "copy of net " << n;
      EXPECT_EQ(s->clk_net_prev2[n], 1) << "net " << n;
    }
  }
}

// Spot checks of members of every storage class, so that a part left out of the reset list would
// show even if the byte comparison were wrong.
TEST(SignalStorePowerUp, MembersOfEveryStorageClassReadZero) {
  GarbageStore s(0xFF);
  s->_ctor_var_reset();
  EXPECT_EQ(s->sim_reset_req, 0);
  EXPECT_EQ(s->sim_clk_in, 0);
  EXPECT_EQ(s->sim_clk_t_last0, 0.0);
  EXPECT_EQ(s->sim_osc_half_period[3], 0.0);
  EXPECT_EQ(s->cycle_counter, 0u);
  EXPECT_EQ(s->lifetime_counter, 0u);
  EXPECT_EQ(s->irq_pending, 0u);
  for (uint32_t w : s->cpu_regs) EXPECT_EQ(w, 0u);
  for (uint32_t w : s->sib_block) EXPECT_EQ(w, 0u);
  for (uint32_t w : s->boot_rom_window) EXPECT_EQ(w, 0u);
  EXPECT_EQ(s->clk_main, 0);
  EXPECT_EQ(s->rst_n_periph, 0);
  EXPECT_EQ(s->clk_clkctrl[net::clkctrl_div3_rst], 0);
  for (uint16_t w : s->flash_words) ASSERT_EQ(w, 0u);
  for (uint8_t b : s->eeprom_bytes) ASSERT_EQ(b, 0u);
  for (uint16_t w : s->sram_bank0_words) ASSERT_EQ(w, 0u);
  for (uint8_t b : s->fuse_bytes) ASSERT_EQ(b, 0u);
}

TEST(SignalStorePowerUp, TwoStoresPowerUpIdentically) {
  GarbageStore a(0x00), b(0xFF);
  a->_ctor_var_reset();
  b->_ctor_var_reset();
  const auto pa = part_bytes(*a, SignalStoreParts{});
  const auto pb = part_bytes(*b, SignalStoreParts{});
  ASSERT_EQ(pa.size(), pb.size());
  for (std::size_t i = 0; i < pa.size(); ++i) {
    EXPECT_EQ(std::memcmp(pa[i].data, pb[i].data, pa[i].size), 0) << pa[i].name;
  }
}

// A store used as a base of a larger class must not write past its own parts: members the
// derived class places after the store keep their values.
TEST(SignalStorePowerUp, ResetStaysInsideTheStoreWhenUsedAsABase) {
  struct Model : SignalStore {
    uint8_t after[64];
  };
  auto m = std::make_unique<Model>();
  std::memset(m->after, 0x5A, sizeof m->after);
  m->_ctor_var_reset();
  for (uint8_t b : m->after) EXPECT_EQ(b, 0x5A);
}

TEST(SignalStoreSizes, MemoriesFollowTheBuild) {
  auto s = std::make_unique<SignalStore>();
  EXPECT_EQ(s->flash_words.size(), kConfig.flash_words);
  EXPECT_EQ(s->flash_page_buf.size(), kConfig.flash_page_words);
  EXPECT_EQ(s->eeprom_bytes.size(), kConfig.eeprom_bytes);
  EXPECT_EQ(s->sig_row.size(), kConfig.sig_row_entries);
  EXPECT_EQ(s->info_row.size(), kConfig.info_row_bytes);
  EXPECT_EQ(s->fuse_bytes.size(), kConfig.fuse_bytes);
  EXPECT_EQ(s->user_row.size(), kConfig.user_row_bytes);
  EXPECT_EQ(s->boot_rom_words.size(), kConfig.boot_rom_words);
  EXPECT_EQ(s->boot_rom_word_valid.size(), kConfig.boot_rom_words);
  const std::size_t banks[] = {s->sram_bank0_words.size(), s->sram_bank1_words.size(),
                               s->sram_bank2_words.size()};
  for (unsigned k = 0; k < 3; ++k) {
    EXPECT_EQ(banks[k], k < kConfig.sram_banks ? kConfig.sram_bank_words : 0u) << "bank " << k;
  }
}

TEST(SignalStoreSizes, BuildWidthsChooseTheStorageClass) {
  SignalStore s{};
  EXPECT_EQ(sizeof s.sys_cfg_size_code, kConfig.sys_cfg_size_code_bits > 8 ? 2u : 1u);
  EXPECT_EQ(sizeof s.sys_cfg_flash_word_last2, 2u);
  EXPECT_EQ(sizeof s.sys_cfg_size_small, 1u);
  // Fixed widths of the wide values and counters.
  EXPECT_EQ(sizeof s.cpu_regs, 256u / 8);
  EXPECT_EQ(sizeof s.sib_block, 256u / 8);
  EXPECT_EQ(sizeof s.boot_rom_window, 16384u / 8);
  EXPECT_EQ(sizeof s.boot_rom_image, 16384u / 8);
  EXPECT_EQ(sizeof s.event_sys_const_map, (1360u + 31) / 32 * 4);
  EXPECT_EQ(sizeof s.bus_periph_word, (1333u + 31) / 32 * 4);
  EXPECT_EQ(sizeof s.irq_req_vec, 8u);
  EXPECT_EQ(sizeof s.ocd_break_addr, 8u);
}

// The bookkeeping tables of the clock nets agree with the group layout of the store.
TEST(ClockNets, SampledSlotsNumberTheSampledNetsInOrder) {
  int next = 0;
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (kSampledSlot[n] >= 0) {
      EXPECT_EQ(kSampledSlot[n], next++) << "net " << n;
    }
  }
  EXPECT_EQ(next, static_cast<int>(kSampledNetCount));
}

TEST(ClockNets, FallingEdgeTestsOfTheFirstPass) {
  // Nets tested for a falling edge: 11 through their sampled copy (a falling edge in the first pass
  // whatever their value) and 18 on their present value.
  unsigned sampled = 0, direct = 0;
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (!kFallingTested[n]) continue;
    (kSampledSlot[n] >= 0 ? sampled : direct)++;
  }
  EXPECT_EQ(sampled, 11u);
  EXPECT_EQ(direct, 18u);
  EXPECT_TRUE(kFallingTested[net_base::rst_n_periph]);
  EXPECT_TRUE(kFallingTested[net_base::rst_n_dbg_phy]);
  EXPECT_TRUE(kFallingTested[net_base::clk_nvm + net::clk_nvm_cmd]);
  EXPECT_TRUE(kFallingTested[net_base::clk_dbg_phase + net::clk_dbg_phase0_n]);
  EXPECT_FALSE(kFallingTested[net_base::clk_dbg_phase + net::clk_dbg_phase0]);
}

TEST(ClockNets, GroupsTileTheTestedNets) {
  SignalStore s{};
  // Group bases follow each other without gaps: each base plus the group's size is the next base.
  EXPECT_EQ(net_base::clk_isynt_misc + sizeof s.clk_isynt_misc, net_base::clk_ocd);
  EXPECT_EQ(net_base::clk_clkctrl + sizeof s.clk_clkctrl, net_base::clk_osc_startup);
  EXPECT_EQ(net_base::clk_ccl + sizeof s.clk_ccl, net_base::clk_cpu);
  EXPECT_EQ(net_base::clk_sram_bank2 + 1u, kClockNetCount);
  EXPECT_EQ(sizeof s.clk_ports_pin, 91u);
  EXPECT_EQ(sizeof s.clk_clkctrl, 73u);
  // Named members index inside their group.
  EXPECT_LT(net::clk_ripple_c16, sizeof s.clk_clkctrl);
  EXPECT_EQ(net::clk_ripple_c16 - net::clk_ripple_c0, 16);
  EXPECT_EQ(net::usart3_wake_rst, 19);
  EXPECT_LT(net::usart3_wake_rst, sizeof s.clk_usart);
  EXPECT_LT(net::timcapt3_count_clk, sizeof s.clk_timcapt);
}

}  // namespace
}  // namespace kelto_a
