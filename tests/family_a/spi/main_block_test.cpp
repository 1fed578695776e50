// The SPI's main-clock block with its pin side, run edge by edge as the schedule runs them: the
// combinational terms, the edge, the terms again. The cases software cannot easily arrange through a
// program: the order of a status read and a data access that clears the flags, a write during a
// transfer, the host that drops to client mode, a start behind a full receive path in buffered
// mode, the clock period by prescaler, and a halted CPU holding a buffered byte back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

// Group A: pin 4 host data out, 5 host data in, 6 clock, 7 select.
constexpr unsigned kMiso = 5, kSelect = 7;
constexpr unsigned kCtrl = 0, kMode = 1, kFlags = 3, kData = 4;

class SpiBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    m->sys_reset_hold = 0;
    m->ocd_cpu_halted = 0;
    m->rst_status = 0x80;
    edge();
    m->rst_status = 0;
    selectPin(true, false);
  }

  // The select pin: its level (input register alike) and whether the port drives it.
  void selectPin(bool high, bool output) {
    const uint64_t bit = uint64_t{1} << kSelect;
    m->port_pin_in_vec = high ? m->port_pin_in_vec | bit : m->port_pin_in_vec & ~bit;
    m->ports_sync_vec = high ? m->ports_sync_vec | bit : m->ports_sync_vec & ~bit;
    m->ports_dir_vec = output ? m->ports_dir_vec | bit : m->ports_dir_vec & ~bit;
  }

  void settle() {
    if (loopback) {
      const uint64_t bit = uint64_t{1} << kMiso;
      m->port_pin_in_vec = m->spi0_dout_line ? m->port_pin_in_vec | bit : m->port_pin_in_vec & ~bit;
    }
    m->spi_selects_and_read();
    m->spi_pin_logic();
  }
  // One main-clock edge with `slot` in the SPI's slot of the bus word (0: no access).
  void edge(uint32_t slot = 0) {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    chip::set_field(m->bus_periph_word, 31u * blk::spi, 31, slot);
    settle();
    if (m->spi0_sck_out != last_sck_) ++sck_toggles;
    last_sck_ = m->spi0_sck_out;
    m->spi_main_block();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    settle();
  }
  static uint32_t slot(unsigned off, bool write, unsigned data = 0) {
    return 1u << 8 | (write ? 1u << 9 : 1u << 10) | (data & 0xFFu) << 11 | (0x8C0u + off) << 19;
  }
  void write(unsigned off, unsigned data) { edge(slot(off, true, data)); }
  // The read word the access sees, then its edge.
  unsigned read(unsigned off) {
    chip::set_field(m->bus_periph_word, 31u * blk::spi, 31, slot(off, false));
    settle();
    const unsigned v = m->spi0_rdata;
    edge(slot(off, false));
    return v;
  }
  unsigned flags() {
    const uint32_t keep = chip::get_field(m->bus_periph_word, 31u * blk::spi, 31);
    chip::set_field(m->bus_periph_word, 31u * blk::spi, 31, slot(kFlags, false));
    settle();
    const unsigned v = m->spi0_rdata;
    chip::set_field(m->bus_periph_word, 31u * blk::spi, 31, keep);
    settle();
    return v;
  }
  // Edges until `done` holds; false after `limit` edges.
  bool runUntil(const std::function<bool()>& done, unsigned limit = 2000) {
    for (unsigned i = 0; i < limit; ++i) {
      if (done()) return true;
      edge();
    }
    return done();
  }
  // A host on group A with its select pin a driven output, mode 0, prescaler 0.
  void host(unsigned ctrl_extra = 0, unsigned mode = 0) {
    selectPin(true, true);
    write(kMode, mode);
    write(kCtrl, 0x21u | ctrl_extra);
  }

  std::unique_ptr<Vsim_top> m;
  bool loopback = true;  // the host's data out wired to its data in
  unsigned sck_toggles = 0;

 private:
  uint8_t last_sck_ = 0;
};

// A data write during a transfer sets the collision flag and leaves the byte alone; both flags
// clear only by a status read that saw them set followed by a data access (read or write).
TEST_F(SpiBlock, CollisionAndTheFlagsClearByStatusReadThenDataAccess) {
  host();
  write(kData, 0x81);
  EXPECT_TRUE(m->spi0_active);
  write(kData, 0xFF);  // collides
  ASSERT_TRUE(runUntil([&] { return m->spi0_rx_done_flag != 0; }));
  EXPECT_EQ(flags() & 0xC0u, 0xC0u) << "complete and collision";
  EXPECT_EQ(m->spi0_rx_data, 0x81u) << "the byte sent (looped back) is the first write's";

  struct Row {
    const char* what;
    std::vector<unsigned> steps;  // register reads by offset; 0x100 | d a data write of d
    unsigned flags_after;
  };
  const Row rows[] = {
      {"data read alone", {kData}, 0xC0},
      {"status read, then data read", {kFlags, kData}, 0x00},
      {"status read, control read, data read", {kFlags, kCtrl, kData}, 0x00},
      {"status read, data write", {kFlags, 0x100 | 0x5A}, 0x00},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    host();
    write(kData, 0x81);
    write(kData, 0xFF);
    ASSERT_TRUE(runUntil([&] { return m->spi0_rx_done_flag != 0; }));
    for (unsigned s : r.steps) {
      if (s & 0x100u) write(kData, s & 0xFFu);
      else read(s);
    }
    EXPECT_EQ(flags() & 0xC0u, r.flags_after);
  }

  // A status read before the byte ends sees the flag clear: the data read after the end keeps it.
  SetUp();
  host();
  write(kData, 0x3C);
  EXPECT_EQ(read(kFlags) & 0x80u, 0u);
  ASSERT_TRUE(runUntil([&] { return m->spi0_rx_done_flag != 0; }));
  EXPECT_EQ(read(kData), 0x3Cu);
  EXPECT_EQ(flags() & 0x80u, 0x80u) << "the status read came before the flag";
}

// A host whose select pin is an input reading low, without the select disable, drops to client
// mode and sets the complete flag; a driven select, the select disable or a halted CPU keep it host.
TEST_F(SpiBlock, ModeFaultDropsTheHostToClient) {
  struct Row {
    bool output, cs_disable, halted;
    bool stays_host;
  };
  const Row rows[] = {{false, false, false, false}, {true, false, false, true},
                      {false, true, false, true},   {false, false, true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("select ") + (r.output ? "output" : "input") + (r.cs_disable ? ", disable" : "") +
                 (r.halted ? ", halted" : ""));
    SetUp();
    host();
    write(kMode, r.cs_disable ? 0x04u : 0u);
    m->ocd_cpu_halted = r.halted;
    selectPin(false, r.output);
    edge();
    edge();
    EXPECT_EQ(m->spi0_host != 0, r.stays_host);
    EXPECT_EQ((flags() & 0x80u) != 0, !r.stays_host) << "the complete flag";
  }
}

// Buffered mode: of three writes back to back the third is lost; with the data buffer full and a
// received byte waiting, the next start sets the overflow flag; the data buffer reads the first
// byte received; a data read clears the overflow.
TEST_F(SpiBlock, BufferedWritesAndOverflow) {
  host();
  write(kMode, 0x80);
  std::vector<unsigned> sent;
  const auto record = [&] {
    if (m->spi0_sr_load) sent.push_back(m->spi0_txbuf);
  };
  const auto dry = [&] {
    for (unsigned i = 0; i < 2000 && !(m->spi0_flag6_wr && !m->spi0_active); ++i) record(), edge();
    ASSERT_TRUE(m->spi0_flag6_wr);
    write(kFlags, 0x40);
  };
  record(), write(kData, 0x11);
  record(), write(kData, 0x22);
  record(), write(kData, 0x33);
  dry();
  EXPECT_EQ(sent, (std::vector<unsigned>{0x11, 0x22})) << "the third write was lost";
  write(kData, 0x44);
  dry();
  EXPECT_EQ(flags() & 0x01u, 0u) << "no overflow yet";
  write(kData, 0x55);
  edge();
  EXPECT_EQ(flags() & 0x01u, 0x01u) << "a start behind a full receive path";
  dry();
  EXPECT_EQ(read(kData), 0x11u) << "the first byte received";
  EXPECT_EQ(flags() & 0x01u, 0u) << "the data read clears the overflow";
}

// The clock's period in main-clock edges by prescaler and double speed: 4, 16, 64, 128, halved
// with double speed, so prescaler 3 with double speed runs as prescaler 2.
TEST_F(SpiBlock, ClockPeriodByPrescaler) {
  const unsigned period[2][4] = {{4, 16, 64, 128}, {2, 8, 32, 64}};
  for (unsigned dbl = 0; dbl < 2; ++dbl)
    for (unsigned p = 0; p < 4; ++p) {
      SCOPED_TRACE("prescaler " + std::to_string(p) + (dbl ? " double" : ""));
      SetUp();
      host(p << 1 | dbl << 4);
      write(kData, 0xA5);
      sck_toggles = 0;
      unsigned edges = 0;
      while (m->spi0_active && edges < 4000) edge(), ++edges;
      EXPECT_EQ(sck_toggles, 16u);
      // The last half period ends the byte on its edge; the edges before the start and after the
      // end take at most a few clocks.
      EXPECT_GE(edges, 8 * period[dbl][p]);
      EXPECT_LE(edges, 8 * period[dbl][p] + 3);
    }
}

// A halted CPU holds a buffered byte in the transmit buffer: nothing starts until the halt ends.
TEST_F(SpiBlock, AHaltedCpuBlocksTheBufferLoad) {
  host();
  write(kMode, 0x80);
  m->ocd_cpu_halted = 1;
  write(kData, 0x6B);
  EXPECT_TRUE(m->spi0_txbuf_full);
  sck_toggles = 0;
  for (unsigned i = 0; i < 50; ++i) edge();
  EXPECT_FALSE(m->spi0_active);
  EXPECT_TRUE(m->spi0_txbuf_full);
  EXPECT_EQ(sck_toggles, 0u);
  m->ocd_cpu_halted = 0;
  edge();
  edge();
  EXPECT_TRUE(m->spi0_active);
  ASSERT_TRUE(runUntil([&] { return m->spi0_flag7_wr != 0; }));
  edge();  // a program's data read comes at least one clock after its status read
  EXPECT_EQ(read(kData), 0x6Bu);
}

// A client in buffered mode with its next reply waiting in the transmit buffer: the host clocks a
// byte in (mode 0) and lets the select go a few clocks after the last clock edge. The received byte
// is taken from the shift register once and reaches the data buffer; the waiting reply, loaded into
// the shift register as the select goes, never stands in its place.
TEST_F(SpiBlock, BufferedClientTakesEachReceivedByteOnce) {
  constexpr unsigned kMosi = 4, kSck = 6, kHalf = 4;
  const auto pin = [&](unsigned p, bool high) {
    const uint64_t bit = uint64_t{1} << p;
    m->port_pin_in_vec = high ? m->port_pin_in_vec | bit : m->port_pin_in_vec & ~bit;
  };
  for (const unsigned gap : {2u, 3u, 4u, 5u, 8u}) {
    SCOPED_TRACE("select released " + std::to_string(gap) + " clocks after the last clock edge");
    SetUp();
    loopback = false;
    write(kMode, 0xC0);  // buffered, wait for the receive
    write(kCtrl, 0x01);  // client
    write(kData, 0x5A);  // the first reply goes to the shift register,
    write(kData, 0x3C);  // the second waits in the transmit buffer
    selectPin(false, false);
    unsigned takes = 0;
    const auto step = [&] {
      edge();
      takes += m->spi0_rx_take;
    };
    for (int i = 7; i >= 0; --i) {
      pin(kMosi, (0xA3u >> i) & 1u);
      for (unsigned k = 0; k < kHalf; ++k) step();
      pin(kSck, true);
      for (unsigned k = 0; k < kHalf; ++k) step();
      pin(kSck, false);
    }
    for (unsigned k = 0; k < gap; ++k) step();
    selectPin(true, false);
    for (unsigned k = 0; k < 30; ++k) step();
    EXPECT_EQ(takes, 1u) << "takes from the shift register";
    EXPECT_TRUE(m->spi0_flag7_wr) << "receive complete";
    EXPECT_EQ(read(kData), 0xA3u);
  }
}

}  // namespace
}  // namespace kelto_a
