// Bus-clock counter, SRAM front-end word and data-bus request register of the pass.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kBus = net_base::clk_isynt_bus;

// The pass's rows run without the blocks; the bus words, the crossbar, its slave ports and the I/O
// decode are run here in the order of the blocks that call them.
class BusPassTest : public PassLogicTest {
 protected:
  void bus() {
    m->dbusif_crossbar();
    m->dbusif_slave_requests();
    m->dbusif_port_waits();
    m->dbusif_responses();
    m->dbusif_fetch_wait_hold();
    m->bus_io_decode();
  }
};

TEST_F(BusPassTest, BusCounterFirstFlopWaitsForItsSynchronisedEnable) {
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

TEST_F(BusPassTest, SramMixWordFoldsRequestAddressAndBanks) {
  // A debug-port read of SRAM 0x281F with write data 0xFFFF: bits 31:11 of slave 0's word set.
  m->dbg_bus_req_word = uint64_t{0x281F} << 27 | uint64_t{0xFFFF} << 11 | 1u << 10;
  settle();
  bus();
  m->sram_addr = 0x1FFF;
  m->sram_bank_req = 5;
  pulse(net_base::clk_isynt_misc + 5);
  EXPECT_EQ(m->sram_mix_word, static_cast<uint16_t>(0x1FFFFF ^ 5 ^ 0x7FF));
}

// The data-bus request register: a debug-port access to the I/O registers with the given address,
// 16-bit write data (a write of the even byte) and strobes, carrying the protected-write attribute.
class BusRequestTest : public BusPassTest {
 protected:
  void request(uint16_t addr, uint16_t data, bool write, bool read) {
    m->dbg_bus_req_word = uint64_t{addr} << 27 | uint64_t{data} << 11 | uint64_t{read} << 10 |
                          uint64_t{write} << 8 | 1u << 2;
    settle();
    bus();
    pulse(net_base::clk_boot_rom_load);
    bus();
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

TEST_F(BusRequestTest, ReadDataIsLatchedFromTheSelectedBlockAndResetClearsTheAccess) {
  m->dbusif_rd_count = 1;
  request(0x0008, 0, false, true);  // port C's fast view, slot 2
  EXPECT_EQ(m->dbusif_rd_pend, 1);
  EXPECT_EQ(m->bus_io_slot_sel, 2);
  m->port[2].dir_bits = 0xD5;  // what port C's fast view answers at its offset 0
  request(0x0008, 0, false, false);
  EXPECT_EQ(m->dbusif_rdata, 0xD5) << "bits 8:1 of the block's entry";
  m->bus_io_write |= 0x1FFu;
  m->rst_status = 0x80;
  pulse(net_base::clk_boot_rom_load);
  EXPECT_EQ(m->bus_io_write, 0u)
      << "the register keeps only master code and select, which the decode takes from the cleared grant";
  EXPECT_EQ(m->dbusif_rdata | m->dbusif_rd_pend, 0);
}

}  // namespace
}  // namespace kelto_a::pass_test
