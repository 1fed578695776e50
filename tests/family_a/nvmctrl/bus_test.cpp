// The NVM controller on the data bus: the start-up handshake, the read handshake of both ports,
// the register block, page-buffer loads and a page write, driven cycle by cycle through the
// combinational functions and the controller's clocked blocks.
#include <gtest/gtest.h>

#include "chip_common/wide_bits.h"
#include "family_a/dbus/bus_word.h"
#include "family_a/nvmctrl/states.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

using namespace bus_word;

constexpr unsigned kClkNvmMem = net_base::clk_nvm_pagebuf + net::clk_nvm_pagebuf_a;
constexpr unsigned kClkNvmCmd = net_base::clk_nvm + net::clk_nvm_cmd;
constexpr unsigned kBusClk = net_base::clk_boot_rom_load;

// A small bus: the CPU's data access and the NVM controller, one main-clock cycle at a time. The
// command clock ticks every cycle; the memory port's clock when the controller asks for it.
class NvmBusTest : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    m->dbusif_fetch_req = 0;  // the core's own fetch stays out: the CPU's data access alone
    m->rst_status = 0x880;  // the configuration reset loads the largest geometry
    m->sys_cfg_registers();
    cycle();
    m->rst_status = 0;
  }
  // The combinational network of one cycle, settled.
  void comb() {
    for (int i = 0; i < 3; ++i) {
      m->nvmctrl_cmd_inputs();
      m->nvmctrl_cmd_fsm();
      m->nvmctrl_cmd_strobes();
      m->dbusif_crossbar();
      m->dbusif_slave_requests();
      m->nvmctrl_bus_access();
      m->nvmctrl_array_if();
      m->nvmctrl_port_strobes();
      m->dbusif_port_waits();
      m->dbusif_responses();
      m->dbusif_fetch_wait_hold();
    }
  }
  // Runs `f` as on a rising edge of net N.
  template <unsigned N, class F>
  void on_edge(F f) {
    uint8_t* net = nets() + N;
    const uint8_t old = *net, prev = m->clk_net_prev[N], prev2 = m->clk_net_prev2[N];
    *net = 1;
    if constexpr (kSampledSlot[N] >= 0) {
      m->clk_net_prev[N] = 1;  // the sampled copy rises
      m->clk_net_prev2[N] = 0;
    } else {
      m->clk_net_prev[N] = 0;
    }
    f();
    *net = old;
    if constexpr (kSampledSlot[N] >= 0)
      m->clk_net_prev2[N] = prev2;  // the copy stays at 1
    else
      m->clk_net_prev[N] = prev;
  }
  // One cycle: the network, then the edge, then the network again.
  void cycle() {
    comb();
    waited = (m->dbusif_master_resp & 3u) != 0;
    if (m->nvmctrl_pb_wr_req) on_edge<kClkNvmMem>([&] { m->nvmctrl_memory_port(); });
    on_edge<kClkNvmCmd>([&] {
      m->nvmctrl_registers();
      m->nvmctrl_cmd_registers();
    });
    if (m->nvmctrl_pb_wr_req) on_edge<kClkNvmMem>([&] { m->nvmctrl_page_seq(); m->nvmctrl_rword_hold_flop(); });
    on_edge<kBusClk>([&] { m->dbus_request_register(); });
    if (m->nvmctrl_timer) --m->nvmctrl_timer;  // the timer's clock ticks every cycle while it counts
    comb();
  }
  void cpu(uint16_t addr, bool write, uint8_t data = 0) {
    m->bus_data_word = uint64_t{addr} << 18 | uint64_t{data} << 10 | uint64_t{!write} << 9 |
                       uint64_t{write} << 8 | uint64_t{unlock} << 5;
  }
  void idle_bus() { m->bus_data_word = 0; }
  // A CPU access completed: the cycles it waited; the byte it read is read_data.
  unsigned access(uint16_t addr, bool write, uint8_t data = 0) {
    cpu(addr, write, data);
    unsigned waits = 0;
    for (;;) {
      cycle();
      if (!waited) break;
      EXPECT_LT(++waits, 50u) << "access to 0x" << std::hex << addr << " never completes";
      if (waits >= 50) break;
    }
    idle_bus();
    comb();
    const uint16_t d = static_cast<uint16_t>(m->dbusif_master_resp >> 2);
    read_data = static_cast<uint8_t>((addr & 1u) ? d >> 8 : d);
    cycle();
    return waits;
  }
  uint8_t read(uint16_t addr) {
    access(addr, false);
    return read_data;
  }
  void write(uint16_t addr, uint8_t data) { access(addr, true, data); }
  // Cycles until the controller's busy flags fall.
  unsigned wait_idle(unsigned limit = 5000) {
    unsigned n = 0;
    while ((m->nvmctrl_flash_busy || m->nvmctrl_eeprom_busy) && n < limit) cycle(), ++n;
    return n;
  }

  bool waited = false;
  bool unlock = false;
  uint8_t read_data = 0;
};

TEST_F(NvmBusTest, AfterResetTheControllerReachesIdleWithBothBusyFlagsLow) {
  EXPECT_EQ(m->nvmctrl_flash_busy & m->nvmctrl_eeprom_busy, 1) << "reset sets both busy flags";
  unsigned n = 0;
  while (m->nvmctrl_state != nvm::kIdle && n < 20) cycle(), ++n;
  EXPECT_EQ(m->nvmctrl_state, nvm::kIdle);
  EXPECT_EQ(m->nvmctrl_flash_busy | m->nvmctrl_eeprom_busy, 0);
  EXPECT_LE(n, 10u) << "the start-up handshake counts to its code in all four bits";
}

TEST_F(NvmBusTest, FlashReadsThroughTheDataSpaceEvenAndOddBytes) {
  wait_idle();
  m->flash_words[0x80] = 0xBEEF;
  EXPECT_EQ(access(0x4100, false), 1u) << "one wait cycle";
  EXPECT_EQ(read_data, 0xEF);
  EXPECT_EQ(read(0x4101), 0xBE);
  const uint16_t beyond = static_cast<uint16_t>(0x4000 + kConfig.flash_words * 2);
  if (beyond > 0x4100) {
    EXPECT_EQ(read(beyond), 0) << "beyond the flash";
  }
}

TEST_F(NvmBusTest, RegisterWriteAndReadBack) {
  wait_idle();
  write(0x1008, 0x34);
  write(0x1009, 0x12);
  EXPECT_EQ(m->nvmctrl_addr, 0x1234);
  EXPECT_EQ(read(0x1008), 0x34);
  EXPECT_EQ(read(0x1009), 0x12);
  EXPECT_EQ(read(0x1028), 0x34) << "the block repeats every 32 bytes";
  EXPECT_EQ(read(0x1005), 0);
  write(0x1001, 0x01);
  write(0x1001, 0x00);
  EXPECT_EQ(read(0x1001), 0) << "0x1001 needs the protected-write attribute";
}

TEST_F(NvmBusTest, CpuCommandWithoutUnlockIsStoredButNotRun) {
  wait_idle();
  write(0x1000, 0x1F);
  EXPECT_EQ(m->nvmctrl_cmd, 0x0F) << "outside boot or debug the command keeps bits 3:0";
  EXPECT_EQ(m->nvm_cmd_pending, 0);
}

TEST_F(NvmBusTest, EepromPageWrite) {
  wait_idle();
  write(0x1400, 0xA5);
  write(0x1403, 0x5A);
  EXPECT_EQ(m->nvmctrl_addr & 0xFFu, 0x03);
  EXPECT_EQ(m->eeprom_bytes[0], 0xFF) << "the bytes wait in the page buffer";
  unlock = true;
  write(0x1000, 0x01);
  unlock = false;
  EXPECT_EQ(m->nvmctrl_eeprom_busy, 1);
  EXPECT_LT(wait_idle(), 5000u);
  EXPECT_EQ(m->eeprom_bytes[0], 0xA5);
  EXPECT_EQ(m->eeprom_bytes[3], 0x5A);
  EXPECT_EQ(m->eeprom_bytes[1], 0xFF) << "unloaded bytes are not written";
  EXPECT_EQ(read(0x1403), 0x5A);
  EXPECT_EQ(m->nvmctrl_write_err, 0);
}

TEST_F(NvmBusTest, FlashPageWrite) {
  wait_idle();
  const uint16_t page = 0x4000 + 2 * kConfig.flash_page_words * 3;  // page 3
  write(page + 0, 0x11);
  write(page + 1, 0x22);
  write(page + 5, 0x66);
  unlock = true;
  write(0x1000, 0x01);
  unlock = false;
  EXPECT_LT(wait_idle(), 5000u);
  const unsigned w = kConfig.flash_page_words * 3;
  EXPECT_EQ(m->flash_words[w], 0x2211) << "both bytes of a word, written one at a time";
  EXPECT_EQ(m->flash_words[w + 2], 0x66FF);
  EXPECT_EQ(m->flash_words[w + 1], 0xFFFF);
  EXPECT_EQ(read(page + 1), 0x22);
}

// A row written as a page: the bytes stored into the user row's window wait in the page buffer; the
// erase-and-write page command at that address writes them into the row, for the whole run of the
// page operation, and leaves the EEPROM alone.
TEST_F(NvmBusTest, UserRowPageWriteWritesTheRowNotTheEeprom) {
  wait_idle();
  m->isynt_req_type0_ok = 1;  // the boot routine's access
  m->user_row.fill(0xFF);
  m->eeprom_bytes.fill(0x5A);
  for (unsigned i = 0; i < 4; ++i) write(static_cast<uint16_t>(0x1300 + i), static_cast<uint8_t>(0xA0 + i));
  EXPECT_EQ(m->user_row[0], 0xFF) << "the bytes wait in the page buffer";
  unlock = true;
  write(0x1000, 0x03);
  unlock = false;
  EXPECT_LT(wait_idle(), 5000u);
  EXPECT_EQ(m->nvmctrl_write_err, 0);
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(m->user_row[i], 0xA0 + i) << i;
  EXPECT_EQ(m->user_row[4], 0xFF) << "unloaded bytes are not written";
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(m->eeprom_bytes[i], 0x5A) << "the EEPROM keeps its bytes";
}

// The direct array command (0x10), as the boot routine's chip erase runs it: a control value that
// selects the flash (bit 0) or the EEPROM (bit 1) erases the whole array, bit 6 clears it to zeros
// instead; with bit 7 it is a page operation at the controller's address and the rest is kept.
TEST_F(NvmBusTest, DirectArrayCommandErasesOrClearsTheSelectedArraysWhole) {
  struct Case {
    uint8_t control;
    uint16_t flash;  // every flash word afterwards, or 0x1234 where the words are kept
    uint8_t eeprom;  // every EEPROM byte afterwards
  };
  const Case kCases[] = {
      {0x03, 0xFFFF, 0xFF},  // erase both
      {0x43, 0x0000, 0x00},  // clear both
      {0x41, 0x0000, 0xA5},  // clear the flash only
      {0x83, 0x1234, 0xA5},  // bit 7: no erase of everything
  };
  const unsigned last = kConfig.flash_words - 1;
  for (const Case& k : kCases) {
    SCOPED_TRACE(static_cast<int>(k.control));
    SetUp();
    m->isynt_req_type0_ok = 1;  // the boot routine's access: commands with bit 4 are taken
    wait_idle();
    m->flash_words[0x100] = m->flash_words[last] = 0x1234;  // outside the page at address 0
    m->eeprom_bytes[0] = m->eeprom_bytes[kConfig.eeprom_bytes - 1] = 0xA5;
    write(0x1008, 0x00);
    write(0x1009, 0x00);
    write(0x100C, k.control);
    unlock = true;
    write(0x1000, 0x10);
    unlock = false;
    EXPECT_EQ(m->nvmctrl_cmd, 0x10);
    wait_idle(80000);
    EXPECT_EQ(m->nvmctrl_flash_busy | m->nvmctrl_eeprom_busy, 0) << "the command ends";
    EXPECT_EQ(m->flash_words[0x100], k.flash);
    EXPECT_EQ(m->flash_words[last], k.flash);
    EXPECT_EQ(m->eeprom_bytes[0], k.eeprom);
    EXPECT_EQ(m->eeprom_bytes[kConfig.eeprom_bytes - 1], k.eeprom);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test

