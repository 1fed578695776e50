// The SPI's pin side run on its own: the select decode of the routed group from the two views of the
// select pin, the next shift value in both bit orders, the load of the transmit buffer and what
// blocks it, and the pin-control bits of each group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

constexpr unsigned kGroupPin[3] = {4, 14, 30};  // pin 0 of groups A, C, E

class SpiPinLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    m->spi0_enable = 1;
    m->sys_reset_hold = 0;
  }
  // Pin n of group g as the pins read it (level) and as the port input register holds it.
  void pin(unsigned g, unsigned n, bool level, bool reg) {
    const uint64_t bit = uint64_t{1} << (kGroupPin[g] + n);
    m->port_pin_in_vec = level ? m->port_pin_in_vec | bit : m->port_pin_in_vec & ~bit;
    m->ports_sync_vec = reg ? m->ports_sync_vec | bit : m->ports_sync_vec & ~bit;
  }
  std::unique_ptr<Vsim_top> m;
};

// The select input of the routed group (route 0 A, 1 C, 2 and 3 E): inactive when disabled, when
// its input register bit is high, or in host mode when it is an output; a host with an active
// select and no select disable ends its byte at once.
TEST_F(SpiPinLogic, SelectDecodeOfTheRoutedGroup) {
  struct Row {
    unsigned route, group;
    bool enable, host, reg_high, output, cs_disable;
    bool inactive, idle, byte_end;
  };
  const Row rows[] = {
      {0, 0, true, false, false, false, false, false, false, false},
      {0, 0, true, false, true, false, false, true, true, false},
      {0, 0, false, false, false, false, false, true, true, false},
      {0, 0, true, true, false, true, false, true, true, false},
      {0, 0, true, true, false, false, false, false, false, true},
      {0, 0, true, true, false, false, true, false, true, false},
      {1, 1, true, false, true, false, false, true, true, false},
      {2, 2, true, false, false, false, false, false, false, false},
      {3, 2, true, false, true, false, false, true, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("route " + std::to_string(r.route) + " enable " + std::to_string(r.enable) + " host " +
                 std::to_string(r.host) + " reg " + std::to_string(r.reg_high) + " output " + std::to_string(r.output) +
                 " disable " + std::to_string(r.cs_disable));
    SetUp();
    m->port_mux_twi_spi_route = static_cast<uint8_t>(r.route);
    m->spi0_enable = r.enable, m->spi0_host = r.host, m->spi0_cs_disable = r.cs_disable;
    // Every other group's select reads the opposite, so that the wrong group shows.
    for (unsigned g = 0; g < 3; ++g) pin(g, 3, g == r.group ? r.reg_high : !r.reg_high, g == r.group ? r.reg_high : !r.reg_high);
    m->ports_dir_vec = r.output ? uint64_t{1} << (kGroupPin[r.group] + 3) : 0;
    m->spi_pin_logic();
    EXPECT_EQ(m->spi0_cs_inactive, r.inactive);
    EXPECT_EQ(m->spi0_cs_idle, r.idle);
    EXPECT_EQ(m->spi0_byte_end, r.byte_end);
  }
}

// The two views of the select pin: the pin-control client select takes the level, the inactive
// term the input register.
TEST_F(SpiPinLogic, ClientSelectTakesTheLevelAndInactiveTheRegister) {
  pin(0, 3, false, true);
  m->spi_pin_logic();
  EXPECT_EQ(m->spi0_client_sel_a, 1);
  EXPECT_EQ(m->spi0_cs_inactive, 1);
  pin(0, 3, true, false);
  m->spi_pin_logic();
  EXPECT_EQ(m->spi0_client_sel_a, 0);
  EXPECT_EQ(m->spi0_cs_inactive, 0);
}

// The next shift value with a sampled 1 (host, sample edge, input latch open): 0x81 gives 0x03 MSB
// first and 0xC0 LSB first; without the sample edge the bit entering is 0.
TEST_F(SpiPinLogic, NextShiftValueInBothOrders) {
  m->spi0_host = 1, m->spi0_cs_disable = 1;
  m->spi0_shift = 0x81;
  pin(0, 1, true, true);  // the host's data input
  for (const auto& [lsb, edge, want] : {std::tuple{0, 1, 0x03}, std::tuple{1, 1, 0xC0}, std::tuple{0, 0, 0x02},
                                        std::tuple{1, 0, 0x40}}) {
    SCOPED_TRACE("lsb " + std::to_string(lsb) + " edge " + std::to_string(edge));
    m->spi0_lsb_first = static_cast<uint8_t>(lsb), m->spi0_sample_edge = static_cast<uint8_t>(edge);
    m->spi_pin_logic();
    EXPECT_EQ(m->spi0_sr_next, want);
  }
}

// The buffer's load: a host with a full buffer and no transfer loads at once; a running transfer
// or a halted CPU blocks it; with the wait bit and the select idle it loads while no buffered
// transfer or buffer write is under way.
TEST_F(SpiPinLogic, TransmitBufferLoadAndWhatBlocksIt) {
  struct Row {
    bool host, active, halted, wait, xfer;
    bool load;
  };
  const Row rows[] = {{true, false, false, false, false, true},  {true, true, false, false, false, false},
                      {true, false, true, false, false, false},  {false, false, false, false, false, false},
                      {false, false, false, true, false, true},  {false, false, false, true, true, false},
                      {false, false, true, true, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE("host " + std::to_string(r.host) + " active " + std::to_string(r.active) + " halted " +
                 std::to_string(r.halted) + " wait " + std::to_string(r.wait) + " xfer " + std::to_string(r.xfer));
    SetUp();
    pin(0, 3, true, true);  // select idle
    m->spi0_host = r.host, m->spi0_active = r.active, m->ocd_cpu_halted = r.halted, m->spi0_buf_wait = r.wait;
    m->spi0_buf_xfer = r.xfer, m->spi0_txbuf_full = 1;
    m->spi_pin_logic();
    EXPECT_EQ(m->spi0_sr_load, r.load);
  }
}

// Pin controls: only the enabled group's bits; a client drives its data-out pin while selected and
// forces it to input otherwise; the clock and select copies follow the route bits 7 and 8; route 3
// enables no group.
TEST_F(SpiPinLogic, PinControlBitsByGroup) {
  m->port_mux_spi_pins1 = 1;  // group C, client
  m->pin_func_vec = 1u << 17;  // the route's force-input bit of group C's pin 0
  pin(1, 3, false, false);     // selected
  m->spi0_sample_phase = 1;
  m->spi0_shift = 0x80;
  m->spi_pin_logic();
  // Groups A and E are selected too (their select pins read low): their data-out values follow,
  // with no request.
  constexpr uint32_t kOtherValues = 1u << 6 | 1u << 26;
  EXPECT_EQ(m->pin_func_vec, 1u << 17 | 1u << 10 | 1u << 11 | 1u << 15 | 1u << 16 | kOtherValues)
      << "select and clock forced in, data out requested with its value";
  pin(1, 3, true, true);  // deselected
  m->spi_pin_logic();
  EXPECT_EQ(m->pin_func_vec, 1u << 17 | 1u << 10 | 1u << 11 | 1u << 14 | kOtherValues);
  m->port_mux_spi_pins1 = 0;
  m->pin_func_vec = 0;
  m->port_mux_twi_spi_route = 3;
  m->spi_pin_logic();
  EXPECT_EQ(m->pin_func_vec & ~(1u << 26 | 1u << 16 | 1u << 6), 0u) << "nothing requested";
}

}  // namespace
}  // namespace kelto_a
