// Power-up state of the family B signal store and the initial block that the first evaluation runs.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "family_b/model/signal_store.h"

// Simulated time of the frame, in the model's time unit.
double sc_time_stamp();

namespace kelto_b {
namespace {

// The simulated time as an unsigned 64-bit count, truncated toward zero; times from 2^63 on are
// converted as the time minus 2^63 with bit 63 then set. Times the frame never produces (negative,
// not a number, 2^64 and above) give 0 and all ones rather than an undefined conversion.
uint64_t time_stamp_u64(double t) {
  constexpr double k2p63 = 9223372036854775808.0;
  if (!(t > 0.0)) return 0;
  if (t >= 2.0 * k2p63) return ~uint64_t{0};
  if (t >= k2p63) return static_cast<uint64_t>(t - k2p63) | (uint64_t{1} << 63);
  return static_cast<uint64_t>(t);
}

}  // namespace

void SignalStore::_ctor_var_reset() {
  // Every part is plain data (integers, arrays of them, doubles), for which all-zero bytes are the
  // value 0. The parts lie in declaration order from the start of the store to the end of
  // EdgeHistory, which is declared last; clearing that whole range also clears the padding between
  // them, so two stores after power-up compare equal byte for byte. The store's own tail padding is
  // left alone, as a derived class may place its members there.
  static_assert(std::is_trivially_copyable_v<SignalStore>, "the store is plain data");
  char* const begin = reinterpret_cast<char*>(this);
  char* const end = reinterpret_cast<char*>(static_cast<EdgeHistory*>(this)) + sizeof(EdgeHistory);
  std::memset(static_cast<void*>(begin), 0, static_cast<size_t>(end - begin));

  // The previous value of every watched net starts at 1, so the first pass sees no rising edge and a
  // falling edge on every watched net that is 0. Held copies stay 0.
  static_assert(alignof(WatchedNetHistory) == 1, "previous values are single bytes");
  std::memset(static_cast<void*>(&prev), 1, sizeof(prev));

}

void SignalStore::_initial__TOP__2() {
  for (auto& r : core_regs) r = 0;
  clk_ctrl_flag = 0;
  port[kPortB].pins = 0;
  cycle_count = 0;
  lifetime_count = 0;
  for (double& stamp : clk_src_stamp) stamp = 10.0;
  init_toggle = static_cast<uint8_t>(~init_toggle & 1u);
  port[kPortE].pins = 0;
  port[kPortC].pins = 0;
  port[kPortD].pins = 0;

  nvm_tmo_qual = 0;
  // Arm flags of the six NVM array operations, in operation order: EEPROM, alternate page, fuse,
  // page, erase, chip erase.
  nvm_busy_eeprom = 0;
  nvm_busy_alt = 0;
  nvm_busy_fuse = 0;
  nvm_busy_page = 0;
  nvm_busy_erase = 0;
  nvm_busy_chip_erase = 0;
  nvm_time_start = time_stamp_u64(sc_time_stamp());
  nvm_tmo_long = 0;
  nvm_tmo_mid = 0;
  nvm_tmo_short = 0;
  nvm_op_time0 = 0;
  nvm_op_time1 = 0;
  nvm_op_time2 = 0;
  nvm_op_time3 = 0;
  nvm_op_time4 = 0;
  nvm_op_time5 = 0;
  nvm_row_protect = 0;
  nvm_rows_loaded = 0;
  nvm_idle = 0;
  nvm_rdata_byte = 0;
  nvm_rdata_word = 0;

  // Fuse bytes are held inverted: 0 reads as unprogrammed. No lock code is valid until the device
  // binding writes the lock byte.
  fuse_ext = 0;
  fuse_high = 0;
  nvm_cfg67 = 0;
  nvm_cfg9 = 0;
  nvm_cfg11 = 0;
  fuse_low = 0;
  lock_code = 0;

  flash_loop_index = 0;
  for (auto& b : eeprom_bytes) b = 0xFF;
  flash_loop_index = static_cast<uint32_t>(eeprom_bytes.size());

  static_assert(kConfig.nvm_rows_preset.size() <= kConfig.nvm_row_bytes, "row presets fit the cells");
  for (size_t i = 0; i < kConfig.nvm_rows_preset.size(); ++i) nvm_rows[i] = kConfig.nvm_rows_preset[i];

  for (auto& w : flash_words) w = 0xFFFF;
  flash_loop_index = static_cast<uint32_t>(flash_words.size());

  static_assert(kConfig.pagebuf_preset.size() <= kConfig.page_words, "page-buffer presets fit");
  for (size_t i = 0; i < kConfig.pagebuf_preset.size(); ++i) flash_pagebuf[i] = kConfig.pagebuf_preset[i];
}

}  // namespace kelto_b
