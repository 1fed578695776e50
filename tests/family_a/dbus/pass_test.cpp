// Watchdog stages, bus-clock counter and SRAM front-end word of the pass.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kWdtCount = net_base::clk_wdt + 1, kRstWdt = net_base::clk_wdt + 0;
const unsigned kRegs = net_base::clk_wdt_regs;
const unsigned kCnt0 = kRegs + 2, kRstCnt = kRegs + 1, kRstHalt = kRegs + 0;
const unsigned kBus = net_base::clk_isynt_bus;

using WdtPassTest = PassLogicTest;

TEST_F(WdtPassTest, ControlValueCrossesOnTheNextWatchdogClockAfterANewValue) {
  m->wdt_period_ctrl = 0x5A;
  m->wdt_sync_toggle1 = 1;
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_new_ctrl, 1);
  EXPECT_EQ(m->wdt_ctrl_w, 0);
  EXPECT_EQ(m->wdt_ctrl_xfer, static_cast<uint8_t>(~0x5A));
  m->wdt_sync_toggle1_d = 1;
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_ctrl_w, 0x5A);
  EXPECT_EQ(m->wdt_new_ctrl, 0);
  EXPECT_EQ(m->wdt_ctrl_xfer, 0xFF);
  drive(kRstWdt, 1);
  EXPECT_EQ(m->wdt_ctrl_w, 0);
}

TEST_F(WdtPassTest, PrescalerNeedsAPeriodAndStopsTwoClocksAfterTheCpuHalts) {
  m->wdt_count_inv = 0x3FFF;
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc, 0) << "period field 0";
  pulse(kCnt0 + 5);
  EXPECT_EQ(m->wdt_presc, 1u << 5) << "the other flops have no enable";
  m->wdt_ctrl_w = 0x01;
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc, 1u << 5 | 1u);

  m->ocd_cpu_halted = 1;
  m->wdt_count_inv = 0x3FFE;
  pulse(kWdtCount);
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc & 1u, 0) << "still counting one watchdog clock after the halt";
  m->wdt_count_inv = 0x3FFF;
  pulse(kWdtCount);
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc & 1u, 0) << "stopped two watchdog clocks after the halt";
  drive(kRstHalt, 1);
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc & 1u, 1) << "halt synchroniser cleared by level";
  drive(kRstCnt, 1);
  EXPECT_EQ(m->wdt_presc, 0);
}

TEST_F(WdtPassTest, HandshakesAndEnable) {
  // The request toggles as the main-clock block leaves them, committed on the edge.
  m->wdt_req_toggle0 = m->wdt_req_toggle0_next = 1;
  m->wdt_ack1_sync = 1;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->wdt_sync_done, 0);
  EXPECT_EQ(m->wdt_lock_done, 0);
  m->wdt_ack0_sync = 1;
  m->wdt_req_toggle1 = m->wdt_req_toggle1_next = 1;
  pulse(net_base::rst_sys);
  EXPECT_EQ(m->wdt_sync_done & m->wdt_lock_done, 1);

  m->wdt_enable_w = 1;
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_enable_sync, 1);
  drive(net_base::clk_isynt_misc + 0, 1);
  EXPECT_EQ(m->wdt_enable_sync, 0) << "re-evaluated on rst_swrst_clr";
}

TEST_F(WdtPassTest, BusCounterFirstFlopWaitsForItsSynchronisedEnable) {
  m->bus_cnt_next = 7;
  pulse(kBus + 2);
  pulse(kBus + 3);
  EXPECT_EQ(m->bus_cnt, 2);
  m->bus_cnt_req = 1;
  pulse(kBus + 1);
  pulse(kBus + 2);
  EXPECT_EQ(m->bus_cnt, 2) << "one synchroniser stage so far";
  pulse(kBus + 1);
  pulse(kBus + 2);
  EXPECT_EQ(m->bus_cnt, 3);
  drive(kBus + 0, 1);
  EXPECT_EQ(m->bus_cnt, 0);
  drive(net_base::rst_dbg_status, 1);
  EXPECT_EQ(m->bus_cnt_en | m->bus_cnt_en_s1, 0);
}

TEST_F(WdtPassTest, SramMixWordFoldsRequestAddressAndBanks) {
  m->dbusif_slave_words[0] = 0xFFFFF800u;  // bits 31:11 set
  m->sram_addr = 0x1FFF;
  m->sram_bank_req = 5;
  pulse(net_base::clk_isynt_misc + 5);
  EXPECT_EQ(m->sram_mix_word, static_cast<uint16_t>(0x1FFFFF ^ 5 ^ 0x7FF));
}

// The data-bus request register: a request word with the given address, data, kind bits.
class BusRequestTest : public PassLogicTest {
 protected:
  void request(uint16_t addr, uint16_t data, bool write, bool read) {
    uint32_t* w = m->dbusif_slave_words;
    for (unsigned i = 0; i < 6; ++i) w[i] = 0;
    chip::set_field(w, 113, 12, addr);
    chip::set_field(w, 97, 16, data);
    chip::set_field(w, 94, 2, write ? 1 : 0);
    chip::set_bit(w, 96, read);
    chip::set_bit(w, 88, true);
    m->dbusif_io_wr_req = write;
    m->dbusif_io_rd_req = read;
    pulse(net_base::clk_boot_rom_load);
  }
};

TEST_F(BusRequestTest, WriteDataComesFromTheByteLaneOfTheAddress) {
  request(0x0061, 0xA55A, true, false);
  EXPECT_EQ(m->port_addr, 0x0061);
  EXPECT_EQ(m->port_wdata, 0xA5) << "odd address: data bits 16:9";
  EXPECT_EQ(m->port_we, 1);
  EXPECT_EQ(m->port_prot, 1);
  EXPECT_EQ(m->bus_io_write >> 19, 0x0061u);
  request(0x0060, 0xA55A, true, false);
  EXPECT_EQ(m->port_wdata, 0x5A) << "even address: data bits 8:1";
  request(0x0050, 0x1234, false, true);
  EXPECT_EQ(m->port_addr, 0x0050);
  EXPECT_EQ(m->port_wdata, 0x5A) << "a read leaves the data";
  EXPECT_EQ(m->port_re, 1);
  EXPECT_EQ(m->port_we, 0);
}

TEST_F(BusRequestTest, ReadDataIsLatchedFromTheSelectedBlockAndResetKeepsTypeAndSelect) {
  m->dbusif_rd_count = 1;
  request(0x0050, 0, false, true);
  EXPECT_EQ(m->dbusif_rd_pend, 1);
  m->bus_io_slot_sel = 2;
  chip::set_field(m->bus_periph_resp, 2 * 9, 9, 0x1AB);
  request(0x0050, 0, false, false);
  EXPECT_EQ(m->dbusif_rdata, 0xD5) << "bits 8:1 of the block's entry";
  m->bus_io_write |= 0x1FFu;
  m->rst_status = 0x80;
  pulse(net_base::clk_boot_rom_load);
  EXPECT_EQ(m->bus_io_write, 0x103u);
  EXPECT_EQ(m->dbusif_rdata | m->dbusif_rd_pend, 0);
}

}  // namespace
}  // namespace kelto_a::pass_test
