// The data-bus crossbar and its slave ports: decode, priority and hold, tie-offs, byte lanes,
// fetch routing, the NVM-side split, the I/O port's waits and the responses to the masters.
#include <gtest/gtest.h>

#include "chip_common/wide_bits.h"
#include "family_a/dbus/bus_word.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

using namespace bus_word;

// Slave numbers index the per-slave arrays and also give bit positions: kNvm = 3 is bit 3 of a
// four-bit select mask.
enum : unsigned { kSram = 0, kWindow = 1, kIo = 2, kNvm = 3 };
// These masks match the grant and request fields. stall() takes the master's position instead: 0
// for the CPU, 1 for fetch, 2 for debug.
enum : uint8_t { kCpuData = 1, kFetch = 2, kDebug = 4 };  // one-hot master bits

// A request stays in the model until a test overwrites it, so a later run() still sees the masters
// set up earlier. run() pulses no clock; a test that needs the state left by a previous cycle
// writes the grant and hold registers itself.
class CrossbarTest : public PassLogicTest {
 protected:
  // The core's own fetch after power-up stays out: each test states the masters it drives.
  void SetUp() override {
    PassLogicTest::SetUp();
    m->dbusif_fetch_req = 0;
  }
  void cpu(uint16_t addr, bool write, uint8_t data = 0) {
    // The CPU word has its own layout: address from bit 18, data from bit 10, read strobe at bit 9
    // and write strobe at bit 8. Exactly one strobe is set.
    m->bus_data_word = uint64_t{addr} << 18 | uint64_t{data} << 10 | uint64_t{!write} << 9 |
                       uint64_t{write} << 8;
  }
  void debug(uint16_t addr, bool write = false, uint16_t data = 0) {
    m->dbg_bus_req_word = uint64_t{addr} << kAddrLsb | uint64_t{data} << kWdataLsb |
                          uint64_t{!write} << kRd | uint64_t{write} << kWrLo;
  }
  void fetch(uint16_t addr, bool boot = false) {
    // A fetch is a read in both cases; only the boot attribute changes where it goes.
    m->dbusif_fetch_req = uint64_t{addr} << kAddrLsb | uint64_t{1} << kRd | uint64_t{boot} << kAttrBoot;
  }
  // The crossbar and its ports until they agree (the busy matrix reads the slave responses).
  void run() {
    // The second pass feeds the busy results of the first back into the crossbar; after one pass
    // the grants could still rest on the busy state from before the request.
    for (int i = 0; i < 2; ++i) {
      m->dbusif_crossbar();
      m->dbusif_slave_requests();
      m->dbusif_port_waits();
      m->dbusif_slave_responses();
      m->dbusif_busy_matrix();
      m->dbusif_master_responses();
    }
  }
  uint8_t next(unsigned s) {
    const uint8_t* n[] = {m->i_dbusif__DOT__pridec__BRA__0__KET____DOT__i_sbus__DOT__master_next,
                          m->i_dbusif__DOT__pridec__BRA__1__KET____DOT__i_sbus__DOT__master_next,
                          m->i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next,
                          m->i_dbusif__DOT__pridec__BRA__3__KET____DOT__i_sbus__DOT__master_next};
    return n[s][0];
  }
  uint64_t slave_word(unsigned s) {
    const uint64_t w[] = {m->dbusif_slave0_word, m->dbusif_slave1_word, m->dbusif_slave2_word,
                          m->dbusif_slave3_word};
    return w[s];
  }
  // Busy (bit 1) and wait (bit 0) of master m's response.
  unsigned stall(unsigned master) { return (m->dbusif_master_resp >> (18 * master)) & 3u; }
};

TEST_F(CrossbarTest, CpuAccessesReachTheSlaveOfTheirAddress) {
  // The rows sit on the edges of the map: I/O ends at 0x0FFF, the NVM side has 0x1000 to 0x17FF
  // and everything from 0x4000, and SRAM starts at 0x1800 and ends at 0x3FFF.
  const std::pair<uint16_t, unsigned> cases[] = {{0x0100, kIo},  {0x0FFF, kIo},  {0x1000, kNvm},
                                                 {0x17FF, kNvm}, {0x4000, kNvm}, {0xFFFF, kNvm},
                                                 {0x1800, kSram}, {0x2800, kSram}, {0x3FFF, kSram}};
  for (auto [a, slave] : cases) {
    cpu(a, false);
    run();
    EXPECT_EQ(next(slave), kCpuData) << std::hex << a;
    EXPECT_EQ(addr(slave_word(slave)), a);
    EXPECT_EQ(m->dbusif_sel_by_master & 0xFu, 1u << slave);
    // The NVM side is reached from two ranges, and this bit tells them apart: 0x17FF selects kNvm
    // with the bit clear, 0x4000 selects it with the bit set.
    EXPECT_EQ((m->dbusif_flash_hit & 1u) != 0, a >= 0x4000);
  }
}

TEST_F(CrossbarTest, FixedPriorityUnlessTheSlaveHoldsItsGrant) {
  cpu(0x2800, false);
  debug(0x2900);
  run();
  EXPECT_EQ(next(kSram), kCpuData);
  EXPECT_EQ(m->dbusif_slave_wait[kSram], kDebug);
  EXPECT_EQ(stall(2), 1u) << "the debug port waits";
  EXPECT_EQ(stall(0), 0u);

  // Both requests are still driven. Naming the debug port as owner with the pending flag set must
  // now outweigh the CPU's priority.
  m->dbusif_grant0 = kDebug;
  m->dbusif_pend0 = 1;
  run();
  EXPECT_EQ(next(kSram), kDebug) << "a held slave keeps its master";
  EXPECT_EQ(addr(slave_word(kSram)), 0x2900);
  EXPECT_EQ(stall(0), 1u);
}

TEST_F(CrossbarTest, MastersOnDifferentSlavesAreServedTogether) {
  cpu(0x0100, true, 0x12);
  debug(0x2800);
  fetch(0x4000);
  run();
  EXPECT_EQ(next(kIo), kCpuData);
  EXPECT_EQ(next(kSram), kDebug);
  EXPECT_EQ(next(kNvm), kFetch);
  // OR-ing the three responses checks wait and busy for all masters at once. The I/O write uses
  // 0x0100 because a one-cycle register such as 0x0010 would make the CPU wait.
  EXPECT_EQ(stall(0) | stall(1) | stall(2), 0u);
}

TEST_F(CrossbarTest, DebugWindowServesOnlyTheDebugPort) {
  // Both masters use the same address, so only the identity of the master can send one to the
  // window and the other to the I/O port.
  debug(0x0F90);
  cpu(0x0F90, false);
  run();
  EXPECT_EQ(next(kWindow), kDebug);
  EXPECT_EQ(next(kIo), kCpuData);
  EXPECT_EQ(m->dbusif_slave_req[kWindow], kDebug) << "the CPU's copy for the window is tied off";
}

TEST_F(CrossbarTest, ByteLanesAndWritesDroppedInPeripheralReset) {
  // The odd address selects the high byte lane, the even one below the low lane. With the byte in
  // both halves, the strobe alone decides which is stored.
  cpu(0x2801, true, 0xA7);
  run();
  uint64_t w = slave_word(kSram);
  EXPECT_EQ((w >> kWrHi) & 1u, 1u);
  EXPECT_EQ((w >> kWrLo) & 1u, 0u);
  EXPECT_EQ(wdata(w), 0xA7A7) << "a byte write carries the byte in both halves";
  cpu(0x2800, true, 0xA7);
  run();
  w = slave_word(kSram);
  EXPECT_EQ((w >> kWrHi) & 1u, 0u);
  EXPECT_EQ((w >> kWrLo) & 1u, 1u);

  m->rst_status = 0x80;
  run();
  EXPECT_EQ(m->dbusif_slave_req[kSram], 0) << "a write in the peripheral reset makes no request";
  cpu(0x2800, false);
  run();
  EXPECT_EQ(m->dbusif_slave_req[kSram], kCpuData) << "a read still passes";
}

TEST_F(CrossbarTest, FetchRouting) {
  fetch(0x1234);
  run();
  EXPECT_EQ(next(kNvm), kFetch) << "fetches go to the NVM side at their own address";
  EXPECT_EQ(addr(slave_word(kNvm)), 0x1234);
  EXPECT_EQ(rd(m->dbusif_fetch_port), true);
  EXPECT_EQ(rd(m->dbusif_flash_port) || rd(m->dbusif_nvm_port), false);

  m->sys_cfg_timer_cfg_bit = 1;
  // The rows fit adding 0x0800 within the low 13 bits and keeping bit 13: 0x3800 has 0x1800 in its
  // low bits, which wraps to 0, leaving 0x2000.
  const std::pair<uint16_t, uint16_t> moved[] = {
      {0x1000, 0x1800}, {0x2000, 0x2800}, {0x3800, 0x2000}, {0x1800, 0x0000}};
  for (auto [from, to] : moved) {
    fetch(from);
    run();
    EXPECT_EQ(next(kSram), kFetch);
    EXPECT_EQ(addr(slave_word(kSram)), to) << std::hex << from;
  }

  // The redirection to SRAM is switched off again, so the missing slave requests below come from
  // the boot attribute alone.
  m->sys_cfg_timer_cfg_bit = 0;
  fetch(0x4000, true);
  run();
  for (unsigned s = 0; s < 4; ++s) EXPECT_EQ(m->dbusif_slave_req[s] & kFetch, 0) << s;
  EXPECT_TRUE(rd(m->dbusif_boot_fetch_req)) << "a boot fetch reads the boot ROM";
}

TEST_F(CrossbarTest, AbsentSlaveIsNeverRequested) {
  // One bit per slave, with bit 3 clear. Address 0x4000 would otherwise decode to kNvm, and no
  // other slave may take the access instead.
  m->dbusif_const4 = 0x7;  // no NVM side
  cpu(0x4000, false);
  run();
  EXPECT_EQ(m->dbusif_sel_by_master & 0xFu, 0u);
  EXPECT_EQ(m->dbusif_slave_req[kNvm], 0);
}

TEST_F(CrossbarTest, NvmSideSplitsIntoFlashAndRegisterPorts) {
  cpu(0x4100, false);
  run();
  EXPECT_EQ(m->dbusif_flash_sel, 1);
  EXPECT_EQ(addr(m->dbusif_flash_port), 0x0100);
  EXPECT_TRUE(rd(m->dbusif_flash_port));
  EXPECT_FALSE(rd(m->dbusif_nvm_port));

  cpu(0x1100, true, 0x55);
  run();
  EXPECT_EQ(m->dbusif_flash_sel, 0);
  EXPECT_EQ(addr(m->dbusif_nvm_port), 0x1100);
  EXPECT_TRUE(writes(m->dbusif_nvm_port));
  EXPECT_FALSE(writes(m->dbusif_flash_port));
  // The subtraction is applied whether or not flash is selected, so the port can show a
  // meaningless address; only its strobes tell whether there is an access.
  EXPECT_EQ(addr(m->dbusif_flash_port), 0xD100) << "0x1100 - 0x4000, wrapped";
}

TEST_F(CrossbarTest, OneCycleRegistersHoldTheWriterOneCycle) {
  cpu(0x0010, true, 0x3C);
  m->bus_io_write = 0;
  run();
  EXPECT_EQ(m->dbusif_io_resp & 1u, 1u) << "first cycle: wait";
  EXPECT_EQ(m->dbusif_io_wr_req, 1);
  EXPECT_EQ(stall(0), 2u) << "busy: the granted slave waits";
  // This is the state after the clock edge, written by hand. The wait ends because the bus
  // register now holds this same write; without that comparison the CPU would stall on or write
  // twice.
  m->bus_io_write = 0x0010u << 19 | 1u << 9;  // the register holds the CPU's write
  m->bus_io_grant = kCpuData;
  m->dbusif_grant2 = kCpuData;
  run();
  EXPECT_EQ(m->dbusif_io_resp & 1u, 0u);
  EXPECT_EQ(m->dbusif_io_wr_req, 0) << "no second write";

  cpu(0x0100, true, 0x3C);
  run();
  EXPECT_EQ(m->dbusif_io_resp & 1u, 0u);
  EXPECT_EQ(m->dbusif_io_wr_req, 1) << "elsewhere a write is offered every cycle";
}

TEST_F(CrossbarTest, UnmappedReadAnswersZeroAtOnce) {
  // Each slot answers with nine bits, the wait flag in bit 0 and the data above it. Filling slot 0
  // exposes a decode that falls back to it when no slot matches.
  chip::set_field(m->bus_periph_resp, 0, 9, 0x1FF);  // slot 0 would wait and answer 0xFF
  m->bus_io_write = 0x0200u << 19 | 1u << 10;
  m->bus_io_grant = kCpuData;
  // run() does not include the I/O decode, so the slot selection must be formed here before the
  // port reads it.
  m->bus_io_decode();
  ASSERT_EQ(m->bus_io_slot_sel, 63);
  cpu(0x0200, false);
  run();
  EXPECT_EQ(m->dbusif_io_resp, 0);
}

TEST_F(CrossbarTest, ReadDataComesFromTheSlaveGrantedLastCycleLowestFirst) {
  m->dbusif_slave0_resp = 0xBEEFu << 2;
  // Each slave has three grant bits, which puts slave 3's field at bit 9. No request is driven:
  // read data follows the registered grants, not the current requests.
  m->dbusif_grants = kCpuData | kCpuData << 9;  // slaves 0 and 3 name the CPU
  run();
  EXPECT_EQ(m->dbusif_master_resp >> 2 & 0xFFFFu, 0xBEEFu);
}

}  // namespace
}  // namespace kelto_a::pass_test
