// Bus-clock counter, SRAM front-end word and data-bus request register of the pass.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kBus = net_base::clk_isynt_bus;

using BusPassTest = PassLogicTest;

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
