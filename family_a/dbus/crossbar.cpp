// Data-bus crossbar: the three masters' request words (CPU data access, CPU instruction fetch,
// debug port), the address decode to one of four slaves, one fixed-priority decoder per slave with
// its registered grant and hold, the wait matrix and the word each slave sees; the busy matrix,
// formed once the slaves have answered.
#include "family_a/dbus/bus_word.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

using namespace bus_word;

constexpr unsigned kMasters = 3, kSlaves = 4;
enum : unsigned { kSram = 0, kDbgWindow = 1, kIo = 2, kNvm = 3 };
enum : unsigned { kCpuData = 0, kFetch = 1, kDebug = 2 };

// The CPU's data-access word: address 33:18, write data 17:10, read 9, write 8, attributes 7:0.
constexpr unsigned kBdwAddrLsb = 18, kBdwDataLsb = 10, kBdwRd = 9, kBdwWr = 8;

// Decoder windows of the data space.
constexpr uint16_t kNvmRowsFirst = 0x1000, kNvmRowsMask = 0xF800;  // 0x1000-0x17FF
constexpr uint16_t kDbgWindowBase = 0x0F80, kDbgWindowCmpMask = 0xFFC0;
// Fetches into slave 0 move address bits 12:11 up by one, into the boot window and the SRAM.
constexpr uint16_t kFetchBankField = 0x1800, kFetchBankStep = 0x0800;

// Slave s's three master bits (bit m: master m) placed in the by-master matrix (bit 4m + s).
uint16_t by_master_bits(uint8_t masters, unsigned s) {
  return static_cast<uint16_t>(((masters & 1u) | (masters >> 1 & 1u) << 4 | (masters >> 2 & 1u) << 8) << s);
}

bool in_flash(uint16_t a) { return (a >> 14) != 0; }  // 0x4000-0xFFFF

// One-hot slave selected by master `m` at address `a`, with the address's flash-window hit.
struct Decode {
  uint8_t sel;
  bool flash;
};

Decode decode(unsigned m, uint16_t a, uint8_t present, uint64_t masks, bool fetch_to_sram) {
  Decode d{1u << kSram, in_flash(a)};
  if (d.flash || (a & kNvmRowsMask) == kNvmRowsFirst) d.sel = present & (1u << kNvm);
  const uint16_t io_mask = static_cast<uint16_t>(masks >> (16 * kIo));
  if ((a & ~io_mask & 0xFFFFu) == 0) d.sel = present & (1u << kIo);
  if (m == kDebug) {
    const uint16_t win_mask = static_cast<uint16_t>(masks >> (16 * kDbgWindow));
    if ((a & ~win_mask & kDbgWindowCmpMask) == kDbgWindowBase) d.sel = present & (1u << kDbgWindow);
  }
  if (m == kFetch) d.sel = fetch_to_sram ? 1u << kSram : 1u << kNvm;
  return d;
}

}  // namespace

// What the crossbar reads: the three masters' words, the decoders' registered grants and holds,
// the peripheral reset, the fetch routing bit and the slaves' build constants. It reads its packed
// master words too, but only to leave alone those that equal what it would pack (it alone writes
// them), and no other function writes what it writes: a run on these inputs writes what its last
// run on them wrote, which the store still holds.
Vsim_top::WideKey<4> Vsim_top::dbusif_crossbar_inputs() const {
  const uint64_t decoders = uint64_t{dbusif_grant0 & 7u} | uint64_t{dbusif_pend0 & 1u} << 3 |
                            uint64_t{dbusif_grant1 & 7u} << 4 | uint64_t{dbusif_pend1 & 1u} << 7 |
                            uint64_t{dbusif_grant2 & 7u} << 8 | uint64_t{dbusif_pend2 & 1u} << 11 |
                            uint64_t{dbusif_grant3 & 7u} << 12 | uint64_t{dbusif_pend3 & 1u} << 15;
  const uint64_t data = VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kCrossbarKeyWithoutDataWord)
                            ? 0
                            : bus_data_word & ((uint64_t{1} << 34) - 1);
  return {{data | uint64_t{(rst_status >> 7) & 1u} << 34 | uint64_t{sys_cfg_timer_cfg_bit != 0} << 35 |
               uint64_t{dbusif_const4 & 0xFu} << 36 | decoders << 40 | uint64_t{1} << 63,
           dbusif_fetch_req & kMask, dbg_bus_req_word & kMask, dbusif_const64}};
}

void Vsim_top::dbusif_crossbar() {
  if (!wires_due(dbusif_xbar_key, dbusif_crossbar_inputs())) return;
  const bool periph_rst = (rst_status >> 7) & 1u;

  // Master words.
  uint64_t mw[kMasters];
  {
    const uint64_t bdw = bus_data_word;
    const uint64_t byte = (bdw >> kBdwDataLsb) & 0xFFu;
    const bool odd = (bdw >> kBdwAddrLsb) & 1u;
    const bool wr = ((bdw >> kBdwWr) & 1u) && !periph_rst;
    mw[kCpuData] = ((bdw >> kBdwAddrLsb) & 0xFFFFu) << kAddrLsb | (byte << 8 | byte) << kWdataLsb |
                   ((bdw >> kBdwRd) & 1u) << kRd | uint64_t{wr && odd} << kWrHi |
                   uint64_t{wr && !odd} << kWrLo | (bdw & 0xFCu) | (bdw & kMidMask);
  }
  {
    const uint64_t f = dbusif_fetch_req & kMask;
    mw[kFetch] = with_bit((f & ~uint64_t{kMidMask}) | kFetch, kRd, rd(f) && !boot_attr(f));
  }
  mw[kDebug] = (dbg_bus_req_word & kMask & ~uint64_t{kMidMask}) | kDebug;

  // Per-slave copies: the fetch reaches slave 0 with address bits 12:11 plus one; the debug window
  // serves the debug port only and the I/O slave has no fetch path.
  uint64_t copy[kSlaves][kMasters];
  for (unsigned s = 0; s < kSlaves; ++s)
    for (unsigned m = 0; m < kMasters; ++m) copy[s][m] = mw[m];
  {
    const uint16_t a = addr(mw[kFetch]);
    copy[kSram][kFetch] = with_addr(
        mw[kFetch],
        static_cast<uint16_t>((a & ~kFetchBankField) | ((a + kFetchBankStep) & kFetchBankField)));
  }
  copy[kDbgWindow][kCpuData] = copy[kDbgWindow][kFetch] = copy[kIo][kFetch] = 0;

  // Address decode.
  uint16_t by_master = 0, by_slave = 0;
  uint8_t flash_hit = 0;
  for (unsigned m = 0; m < kMasters; ++m) {
    const Decode d = decode(m, addr(mw[m]), dbusif_const4 & 0xFu, dbusif_const64,
                            sys_cfg_timer_cfg_bit != 0);
    flash_hit |= uint8_t{d.flash} << m;
    by_master |= static_cast<uint16_t>(d.sel) << (4 * m);
    for (unsigned s = 0; s < kSlaves; ++s)
      by_slave |= static_cast<uint16_t>((d.sel >> s) & 1u) << (3 * s + m);
  }
  dbusif_flash_hit = flash_hit;
  dbusif_sel_by_master = by_master;
  dbusif_sel_by_slave = by_slave;

  // Requests, priority decoders, matrices and slave words. The next grants and the slave words are
  // stored by name after the loop: a store through a table of pointers would read as a read of them.
  uint8_t next_of[kSlaves];
  uint64_t word_of[kSlaves];
  const std::array<uint8_t, 128>* const table[kSlaves] = {
      &__Vtable1_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__0__KET____DOT__i_sbus__DOT__master_next,
      &__Vtable2_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__1__KET____DOT__i_sbus__DOT__master_next,
      &__Vtable3_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next,
      &__Vtable4_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__3__KET____DOT__i_sbus__DOT__master_next};
  const uint8_t grant[kSlaves] = {dbusif_grant0, dbusif_grant1, dbusif_grant2, dbusif_grant3};
  const uint8_t hold[kSlaves] = {dbusif_pend0, dbusif_pend1, dbusif_pend2, dbusif_pend3};
  uint16_t grant_next = 0, wait_by_slave = 0, wait_by_master = 0;
  for (unsigned s = 0; s < kSlaves; ++s) {
    uint8_t req = 0;
    for (unsigned m = 0; m < kMasters; ++m)
      req |= uint8_t{active(copy[s][m]) && ((by_slave >> (3 * s + m)) & 1u)} << m;
    dbusif_slave_req[s] = req;
    dbusif_slave_m2_active[s] = active(copy[s][kDebug]);
    const unsigned index = (req << 4 | (grant[s] & 7u) << 1 | (hold[s] & 1u)) & 0x7Fu;
    const uint8_t next = (*table[s])[index] & 7u;
    next_of[s] = next;
    const uint8_t wait = req & ~next & 7u;
    dbusif_slave_wait[s] = wait;
    grant_next |= static_cast<uint16_t>(next) << (3 * s);
    wait_by_slave |= static_cast<uint16_t>(wait) << (3 * s);
    wait_by_master |= by_master_bits(wait, s);
    uint64_t word = 0;
    for (unsigned m = 0; m < kMasters; ++m)
      if ((next >> m) & 1u) word |= copy[s][m];
    word_of[s] = word;
  }
  i_dbusif__DOT__pridec__BRA__0__KET____DOT__i_sbus__DOT__master_next[0] = next_of[0];
  i_dbusif__DOT__pridec__BRA__1__KET____DOT__i_sbus__DOT__master_next[0] = next_of[1];
  i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next[0] = next_of[2];
  i_dbusif__DOT__pridec__BRA__3__KET____DOT__i_sbus__DOT__master_next[0] = next_of[3];
  dbusif_slave0_word = word_of[0];
  dbusif_slave1_word = word_of[1];
  dbusif_slave2_word = word_of[2];
  dbusif_slave3_word = word_of[3];
  dbusif_grant_next = grant_next;
  dbusif_wait_by_slave = wait_by_slave;
  dbusif_wait_by_master = wait_by_master;

  // The packed master words and per-slave copies. The copies follow from the master word alone, so
  // a master whose word equals its packed word of the last build keeps its five packed words.
  for (unsigned m = 0; m < kMasters; ++m)
    if (chip::get_field(dbusif_master_words, kBits * m, kBits) != mw[m]) {
      dbusif_pack_master(m, mw[m], copy[kSram][m], copy[kDbgWindow][m], copy[kIo][m], copy[kNvm][m]);
    }
}

// The busy matrix: the master a slave grants is busy while that slave's response waits. It reads
// the slave responses, which the slave ports form after the NVM controller's bus side.
[[gnu::noinline]] void Vsim_top::dbusif_busy_matrix() {
  uint16_t busy_by_slave = 0, busy_by_master = 0;
  for (unsigned s = 0; s < kSlaves; ++s) {
    const uint8_t next = (dbusif_grant_next >> (3 * s)) & 7u;
    const uint8_t busy = chip::get_bit(dbusif_slave_resp, kRespBits * s + kRespWait) ? next : 0;
    dbusif_slave_busy[s] = busy;
    busy_by_slave |= static_cast<uint16_t>(busy) << (3 * s);
    busy_by_master |= by_master_bits(busy, s);
  }
  dbusif_busy_by_slave = busy_by_slave;
  dbusif_busy_by_master = busy_by_master;
}

// Kept out of the crossbar's body: it runs only when a master's word changed.
[[gnu::noinline]] void Vsim_top::dbusif_pack_master(unsigned m, uint64_t word, uint64_t c0, uint64_t c1,
                                                    uint64_t c2, uint64_t c3) {
  chip::set_field(dbusif_master_words, kBits * m, kBits, word);
  const uint64_t copies[kSlaves] = {c0, c1, c2, c3};
  for (unsigned s = 0; s < kSlaves; ++s)
    chip::set_field(dbusif_port_words, kBits * (kMasters * s + m), kBits, copies[s]);
}

}  // namespace kelto_a
