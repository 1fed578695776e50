// SPI interface blocks in-process: the register front end's complete and collision flags as a table
// of one clock edge each (what the unit holds before, what the bus and the interrupt logic do in
// that edge, what the flags hold after), and the rows of an edge run in the pass's order for the
// host that its select pin turns into a client.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

constexpr unsigned kFlag = 0x80, kCollision = 0x40;
constexpr unsigned kEnable = 0x40, kHost = 0x10;

class SpiBlocks : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    if (GetParam() >= kConfig.spi_ports) GTEST_SKIP() << "this build has one SPI interface";
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }
  unsigned k() const { return GetParam(); }
  Spi& s() { return m->spi[k()]; }
  unsigned base() const { return k() == 0 ? 0x2C : 0xAC; }
  unsigned vector() const {
    return irq_sources::vector_of(k() == 0 ? irq_sources::kSpi0 : irq_sources::kSpi1);
  }
  // The bus of one edge: nothing, a write, a read.
  void bus(bool write, bool read, unsigned addr, unsigned value = 0) {
    m->watch_io_k1 = write;
    m->watch_io_k2 = read;
    m->io_addr = static_cast<uint8_t>(addr);
    m->io_wr_data = static_cast<uint8_t>(value);
    const bool data = (write || read) && addr == base() + 2;
    m->io_acc_4e = k() == 0 && data;
    m->io_acc_ae = k() == 1 && data;
  }
  // One clock edge of the unit: its rows in the order of the pass.
  void edge() {
    Spi& u = s();
    m->spi_clock_side(u, k());
    m->spi_front_end(u, k());
    if (k() == 0) {
      m->spi0_bit_counter_stage();
    }
    m->spi_sync(u, k());
    m->spi_status_ctrl(u, k());
    if (k() == 0)
      m->spi0_bit_counter_commit();
    else
      m->spi1_bit_counter();
    m->spi_phase_decode(u, k());
    m->spi_ss_qualifier(u, k());
    m->spi_byte_complete(u, k());
    m->spi_wcol_window(u, k());
    m->spi_nets(u, k());
  }
  std::unique_ptr<Vsim_top> m;
};

// The complete flag (status bit 7) and the collision flag (bit 6): what sets each, what clears each,
// and which wins when both come in one edge. A status read notes the flags it saw; only a later
// access of the data register clears what was seen, so a flag raised after the read survives.
TEST_P(SpiBlocks, CompleteAndCollisionFlags) {
  enum Access { kNone, kStatusRead, kDataRead, kDataWrite, kStatusWrite };
  struct Row {
    const char* what;
    unsigned status, seen_c, seen_w;
    bool busy, done, reset, own_ack, other_ack;
    Access access;
    unsigned value;
    unsigned want_status, want_seen_c, want_seen_w;
  };
  const Row rows[] = {
      {"a byte's end sets the flag", 0x00, 0, 0, true, true, false, false, false, kNone, 0, kFlag, 0, 0},
      {"the own vector's entry clears it", kFlag, 0, 0, false, false, false, true, false, kNone, 0, 0, 0, 0},
      {"another vector's entry leaves it", kFlag, 0, 0, false, false, false, false, true, kNone, 0, kFlag, 0, 0},
      {"a byte's end wins over the entry", 0x00, 0, 0, true, true, false, true, false, kNone, 0, kFlag, 0, 0},
      {"a status read notes both flags", kFlag | kCollision, 0, 0, false, false, false, false, false, kStatusRead, 0,
       kFlag | kCollision, 1, 1},
      {"the data read after it clears both", kFlag | kCollision, 1, 1, false, false, false, false, false, kDataRead,
       0, 0, 0, 0},
      {"a data write after it clears both", kFlag | kCollision, 1, 1, false, false, false, false, false, kDataWrite,
       0x12, 0, 0, 0},
      {"a data read without the status read clears nothing", kFlag | kCollision, 0, 0, false, false, false, false,
       false, kDataRead, 0, kFlag | kCollision, 0, 0},
      {"a status read with the flags clear notes nothing", 0x00, 0, 0, false, false, false, false, false,
       kStatusRead, 0, 0x00, 0, 0},
      {"a data write while busy sets the collision flag", 0x00, 0, 0, true, false, false, false, false, kDataWrite,
       0x12, kCollision, 0, 0},
      {"a data write while idle does not", 0x00, 0, 0, false, false, false, false, false, kDataWrite, 0x12, 0x00, 0,
       0},
      {"a status write stores the double-speed bit alone", kFlag, 0, 0, false, false, false, false, false,
       kStatusWrite, 0xC1, kFlag | 0x01, 0, 0},
      {"reset clears the flags and what was seen", kFlag | kCollision | 0x01, 1, 1, false, false, true, false, false,
       kNone, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    m = std::make_unique<Vsim_top>("TOP");
    Spi& u = s();
    u.ctrl = kEnable;  // enabled: not at rest
    u.status = static_cast<uint8_t>(r.status);
    u.status_seen_c = static_cast<uint8_t>(r.seen_c);
    u.status_seen_w = static_cast<uint8_t>(r.seen_w);
    u.busy = r.busy;
    u.done_evt = r.done;
    m->sys_reset = r.reset;
    m->irq_ack = r.own_ack || r.other_ack;
    m->irq_ack_vector = static_cast<uint8_t>(r.own_ack ? vector() : vector() + 1);
    switch (r.access) {
      case kNone: bus(r.reset, false, 0); break;  // a reset comes with the bus's write strobe, data 0
      case kStatusRead: bus(false, true, base() + 1); break;
      case kDataRead: bus(false, true, base() + 2); break;
      case kDataWrite: bus(true, false, base() + 2, r.value); break;
      case kStatusWrite: bus(true, false, base() + 1, r.value); break;
    }
    m->spi_clock_side(u, k());
    m->spi_front_end(u, k());
    EXPECT_EQ(u.status, r.want_status) << r.what;
    EXPECT_EQ(u.status_seen_c, r.want_seen_c) << r.what;
    EXPECT_EQ(u.status_seen_w, r.want_seen_w) << r.what;
  }
}

// A data write while busy is lost: the shift register keeps the byte under way; while idle the
// write loads it and, as host, starts the transfer.
TEST_P(SpiBlocks, DataWriteLoadsTheShiftRegisterOnlyWhileIdle) {
  Spi& u = s();
  u.ctrl = kEnable | kHost;
  u.data = u.shift_next = 0x5A;
  for (bool busy : {true, false}) {
    u.busy = busy;
    bus(true, false, base() + 2, 0xC3);
    m->spi_nets(u, k());
    EXPECT_EQ(u.shift_next, busy ? 0x5A : 0xC3) << (busy ? "busy" : "idle");
    EXPECT_EQ(u.host_start, !busy) << (busy ? "busy" : "idle");
  }
}

// Mode fault: an enabled host whose select pin is an input read low gives up the host bit and sets
// its complete flag, one edge after the other, in the pass's order; with the pin high it stays host.
TEST_P(SpiBlocks, AHostSelectedByItsPinBecomesAClientAndSetsItsFlag) {
  for (bool low : {false, true}) {
    m = std::make_unique<Vsim_top>("TOP");
    Port& p = m->port[k() == 0 ? kPortB : kPortE];
    p.dir = 0;  // the select pin is an input
    p.pin_prev = low ? 0x00 : 0x04;
    m->spi_ss_pin = 1;
    bus(false, false, 0);
    for (int i = 0; i < 2; ++i) edge();  // disabled: the unit settles idle
    bus(true, false, base(), kEnable | kHost);
    edge();
    bus(false, false, 0);
    for (int i = 0; i < 3; ++i) edge();
    const std::string what = low ? "select pin low" : "select pin high";
    EXPECT_EQ(s().ctrl & kHost, low ? 0u : kHost) << what;
    EXPECT_EQ(s().status & kFlag, low ? kFlag : 0u) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Interfaces, SpiBlocks, ::testing::Values(0u, 1u),
                         [](const ::testing::TestParamInfo<unsigned>& i) { return "Spi" + std::to_string(i.param); });

}  // namespace
}  // namespace kelto_b
