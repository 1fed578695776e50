// The port pin logic as the schedule drives it: the priority select and the packed request vectors
// of the sense enables and the holds, the per-pin words of the register block over all 41 pins,
// port F's tie-off fields and port A's output-enable values, the sense decodes, the register
// block's writes, flags and requests, and the drive with its level feedback.
#include <gtest/gtest.h>

#include <memory>

#include "chip_common/wide_bits.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/ports/pin_tables.h"

namespace kelto_a {
namespace {

class PinLogic : public ::testing::Test {
 protected:
  // The request vector of port p's sense enables with the given sources.
  uint32_t senseRequests(unsigned p) {
    m->ports_update_sources();
    m->ports_touch();
    m->ports_sense_clocks(p);
    return m->port[p].sense_ovr_req;
  }
  void blockWrite(unsigned address, uint8_t d) {
    const uint32_t w = address << 19 | uint32_t{d} << 11 | 1u << 9 | 1u << 8;
    chip::set_field(m->bus_periph_word, 31 * 20, 31, w);
    m->ports_block_words();
    m->ports_registers();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    m->ports_block_words();
  }
  uint8_t blockRead(unsigned address) {
    chip::set_field(m->bus_periph_word, 31 * 20, 31, address << 19);
    m->ports_block_words();
    m->ports_block_responses();
    return static_cast<uint8_t>(m->port_reg_resp >> 1);
  }
  std::unique_ptr<Vsim_top> m = std::make_unique<Vsim_top>("TOP");
};

TEST(PinTables, PrioritySelectTakesTheLowestRequestElseTheTopCandidate) {
  struct Case {
    uint32_t req, cand;
    unsigned m;
    uint8_t result;
  } const cases[] = {
      {0b000, 0b1000, 3, 1}, {0b000, 0b0111, 3, 0}, {0b001, 0b0001, 3, 1}, {0b110, 0b0010, 3, 1},
      {0b110, 0b0100, 3, 0}, {0b100, 0b0100, 3, 1}, {0b1000, 0b0001, 3, 0},  // a request past the field
  };
  for (const Case& c : cases)
    EXPECT_EQ(pins::priority_select(c.req, c.cand, c.m), c.result) << c.req << " " << c.cand;
  const uint8_t w[3] = {3, 2, 4};
  EXPECT_EQ(pins::field_of(0x1ABu, w, 1, 9), 0x1u);
  EXPECT_EQ(pins::field_of(0x1ABu, w, 2, 9), 0xDu);
  EXPECT_EQ(pins::field_of(0x1ABu, w, 2, 5), 0u) << "a field past the vector reads 0";
}

TEST(PinTables, FieldWidthsAddUpToTheVectors) {
  const unsigned sense[6] = {17, 18, 16, 0, 12, 17}, out[6] = {23, 11, 17, 13, 8, 17}, oe[6] = {33, 17, 30, 22, 13, 31};
  for (unsigned p = 0; p < 6; ++p) {
    EXPECT_EQ(pins::kSenseWidths.total(p), sense[p]) << p;
    EXPECT_EQ(pins::kOutWidths.total(p), out[p]) << p;
    EXPECT_EQ(pins::kOeWidths.total(p), oe[p]) << p;
  }
}

TEST_F(PinLogic, SenseRequestVectorsOfTheHolds) {
  m->sys_reset_hold = 1;
  EXPECT_EQ(senseRequests(0), 0xAAA9u) << "port A, reset hold only";
  EXPECT_EQ(senseRequests(2), 0x249Fu) << "port C, reset hold, pin configuration 0";
  m->sys_reset_hold = 0;
  m->sys_cfg_pin_cfg = 1;
  EXPECT_EQ(senseRequests(1), 0x12492u) << "port B, configuration 1";
  m->sys_cfg_pin_cfg = 2;
  EXPECT_EQ(senseRequests(4), 0x924u) << "port E, configuration 2";
  m->sys_cfg_pin_cfg = 3;
  for (unsigned p : {1u, 2u, 4u}) EXPECT_EQ(senseRequests(p), 0u) << "configuration 3 requests nothing";
  // With a request the pin takes that candidate: under the reset hold every enable is 1 (code 4 too).
  m->port[1].pin_sense = 4;
  m->ports_register_tail();
  m->sys_cfg_pin_cfg = 0;
  senseRequests(1);
  EXPECT_EQ(m->port[1].sense_en[0], 0) << "code 4: input off";
  m->sys_reset_hold = 1;
  senseRequests(1);
  EXPECT_EQ(m->port[1].sense_en[0], 1);
}

// Every pin's words from the register block: the input-configuration word with code 4 and with any
// other code, the registered invert word, and (ports B to E) the output-enable candidate word with
// the direction bit clear and set; port F's candidates from its tie-off fields.
TEST_F(PinLogic, PerPinWordsOverAllPins) {
  struct Pin {
    uint8_t cfg_off, cfg_on, oe_in, oe_out;
  };
  const Pin table[41] = {
      // A: no output-enable word here.
      {7, 15, 0, 0}, {3, 7, 0, 0}, {3, 7, 0, 0}, {3, 7, 0, 0}, {3, 7, 0, 0}, {3, 7, 0, 0}, {3, 7, 0, 0}, {3, 7, 0, 0},
      // B
      {1, 9, 0x05, 0x0D}, {1, 9, 0x01, 0x05}, {1, 9, 0x05, 0x0D}, {1, 9, 0x01, 0x05}, {1, 9, 0x0D, 0x1D}, {1, 9, 0x05, 0x0D},
      // C
      {1, 3, 0x15, 0x35}, {1, 3, 0x05, 0x15}, {1, 3, 0x0A, 0x2A}, {1, 3, 0x0A, 0x2A}, {1, 9, 0x05, 0x0D},
      {1, 9, 0x01, 0x05}, {1, 9, 0x05, 0x0D}, {1, 9, 0x05, 0x0D},
      // D
      {1, 3, 0x01, 0x05}, {1, 3, 0x01, 0x05}, {1, 3, 0x05, 0x0D}, {1, 3, 0x05, 0x0D}, {1, 3, 0x01, 0x05},
      {1, 3, 0x01, 0x05}, {1, 3, 0x1C, 0x3C}, {1, 3, 0x05, 0x0D},
      // E
      {1, 9, 0x01, 0x09}, {1, 9, 0x01, 0x09}, {1, 9, 0x05, 0x15}, {1, 9, 0x01, 0x09},
      // F: the tie-off fields 0x10, 0x1, 0x12, 0xA, 0xD, 0x5, 0x40 below the direction bit.
      {3, 11, 0x10, 0x30}, {1, 5, 0x01, 0x09}, {5, 13, 0x12, 0x32}, {1, 5, 0x0A, 0x1A}, {1, 5, 0x0D, 0x1D},
      {1, 5, 0x05, 0x0D}, {7, 15, 0x40, 0xC0},
  };
  m->portf_alt_fields();
  for (uint8_t dir : {0, 1}) {
    for (uint32_t code : {4u, 5u}) {
      for (Port& x : m->port) {
        x.pin_sense = code * 0x249249u & 0xFFFFFFu;
        x.invert = 0xFF;
        x.dir_bits = dir ? 0xFF : 0;
      }
      m->ports_register_tail();
      for (unsigned k = 0; k < 41; ++k) {
        const pins::Pin& q = pins::kLayout.pin[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(m->port_pin_in_cfg[k], code == 4 ? table[k].cfg_off : table[k].cfg_on);
        EXPECT_EQ(m->port_pin_invert_q[k], q.port == 5 && q.pin == 2 ? 4 : q.port == 5 && q.pin == 6 ? 8 : 2);
        if (q.port >= 1) {
          EXPECT_EQ(m->port[q.port].oe_cand[q.pin], dir ? table[k].oe_out : table[k].oe_in);
        }
      }
    }
  }
}

TEST_F(PinLogic, TieOffFieldsAndPortAOutputEnableValues) {
  m->portf_alt_fields();
  const uint8_t plain[7] = {0x10, 0x1, 0x12, 0xA, 0xD, 0x5, 0x40};
  const uint8_t fields[7] = {m->portf_alt_pin0, m->portf_alt_pin1, m->portf_alt_pin2, m->portf_alt_pin3,
                             m->portf_alt_pin4, m->portf_alt_pin5, m->portf_alt_pin6};
  for (unsigned n = 0; n < 7; ++n) EXPECT_EQ(fields[n], plain[n]) << n;
  m->dbg_ext_12 = 1;
  m->portf_alt_fields();
  EXPECT_EQ(m->portf_alt_pin2, 0x1A);
  EXPECT_EQ(m->portf_alt_pin6, 0x60);
  m->dbg_mode_c = m->dbg_drive_en = 1;
  m->portf_alt_fields();
  EXPECT_EQ(m->portf_alt_pin6, 0x64);

  m->ports_touch();
  m->porta_oe_values();
  EXPECT_EQ(m->porta_oe_ovr_val, 0x0E295C608ull);
  m->pin_hold_mode = 3;
  m->porta_oe_values();
  EXPECT_EQ(m->porta_oe_ovr_val, 0x0E295D698ull);
  m->reset_pin_a7 = 1;
  m->porta_oe_values();
  EXPECT_EQ(m->porta_oe_ovr_val, 0x0E295C608ull) << "the test strap takes the hold value away";
  // Port E's output-enable values, packed in its request layout.
  uint32_t e = 0;
  unsigned off = 0;
  for (unsigned n = 0; n < 4; ++n) {
    e |= uint32_t{pins::kOeConst[4][n]} << off;
    off += pins::kOeWidths.w[4][n];
  }
  EXPECT_EQ(e, 0x0549u);
}

// The sense decodes of codes 0 to 7 on a synchronous pin and on a pin with edge catchers.
TEST_F(PinLogic, SenseDecodesByCode) {
  for (uint32_t code = 0; code < 8; ++code) {
    SCOPED_TRACE(code);
    m->port[2].pin_sense = code << 3 | code << 6;  // port C pins 1 and 2
    m->ports_register_tail();
    const unsigned sync = 15, async = 16, slot = pins::kLayout.pin[async].async_slot;
    EXPECT_EQ(m->port_pin_sense_chg[sync], code == 1);
    EXPECT_EQ(m->port_pin_sense_low[sync], code == 5);
    EXPECT_EQ(m->port_pin_sense_low[async], code == 5);
    EXPECT_EQ(m->port_pin_sense_chg[async], 0) << "catcher pins decode the change as nchg";
    EXPECT_EQ(m->port_pin_sense_nrise[slot], code != 2);
    EXPECT_EQ(m->port_pin_sense_nfall[slot], code != 3);
    EXPECT_EQ(m->port_pin_sense_nchg[slot], code != 1);
    EXPECT_EQ(m->port_pin_in_cfg[sync] >> 1 & 1u, code != 4);
  }
}

// Block writes through each port's copy of slot 20: the selected port only, the order and value of
// the set/clear/toggle forms, pin control, the flags set by events and cleared by writes (the clear
// wins), the requests and the summary, and the reset.
TEST_F(PinLogic, BlockWritesFlagsAndRequests) {
  blockWrite(0x0469, 0);  // nothing to clear: only checks the select of port D
  chip::set_field(m->bus_periph_word, 31 * 20, 31, 0x0469u << 19 | 1u << 8);
  m->ports_block_words();
  for (unsigned p = 0; p < 6; ++p) EXPECT_EQ(m->ports_blk_word[p] >> 8 & 1u, p == 3 ? 1u : 0u) << p;
  chip::set_field(m->bus_periph_word, 31 * 20, 31, 0x04C0u << 19 | 1u << 8);
  m->ports_block_words();
  for (unsigned p = 0; p < 6; ++p) EXPECT_EQ(m->ports_blk_word[p] >> 8 & 1u, 0u) << "0x04C0 selects no port";

  blockWrite(0x0493, 0x8D);  // port E pin 3: invert, pull-up, code 5
  EXPECT_EQ(blockRead(0x0493), 0x8D);
  EXPECT_EQ(m->port[4].pin_sense, 5u << 9);
  EXPECT_EQ(blockRead(0x0497), 0) << "the missing pins' registers read 0";
  EXPECT_EQ(blockRead(0x04AA), 0) << "port F's control reads 0 on the bus";

  // Port B pin 1 with code 2: an event sets the flag and the request.
  blockWrite(0x0431, 0x02);
  m->port[1].event_bits = 0xC2;  // bits 6 and 7 do not exist
  m->ports_registers();
  EXPECT_EQ(m->port[1].flag_bits, 0x02);
  EXPECT_EQ(m->port[1].req_bits, 0x02);
  EXPECT_EQ(m->ports_irq_summary, 0x02);
  EXPECT_EQ(m->irq_req_vec >> 33 & 1u, 1u);
  // An event and a clearing write of the same pin in one edge: the flag ends 0.
  blockWrite(0x0429, 0x02);
  EXPECT_EQ(m->port[1].flag_bits, 0);
  EXPECT_EQ(m->irq_req_vec >> 33 & 1u, 0u);
  m->port[1].event_bits = 0;
  // A flag on a pin whose code raises no request stays readable without a request.
  blockWrite(0x0431, 0x04);
  m->port[1].flag_bits = 0x02;
  m->ports_registers();
  EXPECT_EQ(m->port[1].flag_bits, 0x02);
  EXPECT_EQ(m->port[1].req_bits, 0);
  // Port F's request reaches only the summary here.
  blockWrite(0x04B0, 0x01);
  m->port[5].event_bits = 0x01;
  m->ports_registers();
  EXPECT_EQ(m->ports_irq_summary, 0x20);
  // The common peripheral reset clears everything, requests included.
  m->rst_status = 1u << 7;
  m->ports_registers();
  EXPECT_EQ(m->port[5].flag_bits, 0);
  EXPECT_EQ(m->port[4].pin_sense, 0u);
  EXPECT_EQ(m->ports_irq_summary, 0);
}

// The drive: a pin with no request follows its registers through the invert bit and writes its
// level into the input register; the holds take the enable away; the host's pin reset freezes the
// input registers.
TEST_F(PinLogic, DriveAndLevelFeedback) {
  m->port[2].dir_bits = 0x03;
  m->port[2].out_bits = 0x01;
  m->port[2].invert = 0x02;
  m->port[2].in_bits = 0x00;
  m->ports_register_tail();
  m->ports_update_sources();
  m->ports_drive_abcf();
  EXPECT_EQ(m->port[2].pad_oe, 0x03);
  EXPECT_EQ(m->port[2].pad_out, 0x03) << "pin 1 driven low, inverted";
  EXPECT_EQ(m->port[2].in_bits, 0x03);
  EXPECT_EQ(m->pin_pad_oe_vec >> 14 & 0xFFu, 0x03u);
  m->port[2].in_bits = 0x80;  // the host's level on an input pin stays, the outputs are rewritten
  m->ports_drive_abcf();
  EXPECT_EQ(m->port[2].in_bits, 0x83);
  m->sim_rst_status = 0xFFF;
  m->port[2].in_bits = 0;
  m->ports_drive_abcf();
  EXPECT_EQ(m->port[2].in_bits, 0) << "frozen";
  m->sim_rst_status = 0;
  // Port A pin 0 under the reset hold: no output enable; the peripheral reset likewise.
  m->port[0].dir_bits = 0x01;
  m->ports_register_tail();
  m->porta_oe_values();
  m->sys_reset_hold = 1;
  m->ports_update_sources();
  m->ports_drive_abcf();
  EXPECT_EQ(m->port[0].pad_oe & 1u, 0u);
  m->sys_reset_hold = 0;
  m->rst_status = 1u << 7;
  m->ports_update_sources();
  m->ports_drive_abcf();
  EXPECT_EQ(m->port[2].pad_oe, 0) << "the peripheral reset";
  m->rst_status = 0;
  m->ports_update_sources();
  m->ports_drive_abcf();
  EXPECT_EQ(m->port[0].pad_oe & 1u, 1u);
  // Port D pin 6 driven by the brown-out register's bit 1 with the reset request's value.
  m->bod_reg4_b1 = 1;
  m->sim_reset_req = 2;
  m->portd_out_candidates();
  m->ports_update_sources();
  m->portd_drive();
  EXPECT_EQ(m->port[3].pad_oe >> 6 & 1u, 1u);
  EXPECT_EQ(m->port[3].pad_out >> 6 & 1u, 1u);
  // Bit 2 alone drives it with the brown-out clock input; bit 1 set as well wins.
  struct D6 {
    uint8_t b1, b2, clk_in, reset_req, out;
  } const d6[] = {{0, 1, 1, 0, 1}, {0, 1, 0, 2, 0}, {1, 1, 1, 0, 0}, {1, 1, 0, 2, 1}};
  for (const D6& r : d6) {
    SCOPED_TRACE(::testing::Message() << "b1 " << int{r.b1} << ", b2 " << int{r.b2} << ", clock " << int{r.clk_in});
    m->bod_reg4_b1 = r.b1;
    m->bod_reg4_b2 = r.b2;
    m->bod_clk_in = r.clk_in;
    m->sim_reset_req = r.reset_req;
    m->portd_out_candidates();
    m->ports_update_sources();
    m->portd_drive();
    EXPECT_EQ(m->port[3].pad_oe >> 6 & 1u, 1u);
    EXPECT_EQ(m->port[3].pad_out >> 6 & 1u, r.out);
  }
}

// The nets of the catcher pins 2 and 6 as their blocks form them, under the reset hold and outside
// it: the request clear, the rise and fall clocks and the rise and fall clears. Under the hold ports
// A to E clock their catchers from the pin's sense clock and keep the request clear low; port F
// drives all five from rst_sys; the catchers' clears of every port follow rst_sys. Outside the hold
// the clocks follow the pin and the clears the pin's clear word (here rst_sys; code 1 catches both
// edges).
TEST_F(PinLogic, CatcherNetsUnderTheResetHold) {
  struct Row {
    unsigned port;
    uint8_t hold, rst, sense_clk, level;
    uint8_t req_clr, rise_clk, fall_clk, clr;  // the rise and fall clears are alike here
  } const rows[] = {
      // port C: the sense clock under the hold
      {2, 1, 0, 1, 0, 0, 1, 1, 0},
      {2, 1, 1, 0, 1, 0, 0, 0, 1},
      {2, 1, 1, 1, 0, 0, 1, 1, 1},
      {2, 0, 0, 1, 1, 0, 1, 0, 0},
      {2, 0, 1, 0, 0, 1, 0, 1, 1},
      // port F: rst_sys under the hold, whatever the sense clock and the pin
      {5, 1, 0, 1, 1, 0, 0, 0, 0},
      {5, 1, 1, 0, 0, 1, 1, 1, 1},
      {5, 1, 1, 1, 1, 1, 1, 1, 1},
      {5, 0, 0, 1, 1, 0, 1, 0, 0},
      {5, 0, 1, 0, 0, 1, 0, 1, 1},
  };
  for (const Row& r : rows) {
    for (const unsigned pin : {2u, 6u}) {
      SCOPED_TRACE(::testing::Message() << "port " << char('A' + r.port) << " pin " << pin << ", hold "
                                        << int{r.hold} << ", rst_sys " << int{r.rst} << ", sense clock "
                                        << int{r.sense_clk} << ", level " << int{r.level});
      const unsigned k = pins::kLayout.port_first_bit[r.port] + pin;
      const pins::Pin& q = pins::kLayout.pin[k];
      m->port[r.port].pin_sense = 1u << 3 * pin;
      m->ports_register_tail();
      m->sys_reset_hold = r.hold;
      m->rst_sys = r.rst;
      m->sim_wide_41 = uint64_t{r.level} << k;
      m->clk_ports_pin[q.clk_net] = r.sense_clk;
      m->ports_invert_and_clears();
      if (r.port == 5)
        m->portf_async_clocks(k);
      else
        m->ports_async_clocks(k);
      m->ports_async_terms(k);
      const uint8_t* nets = m->clk_ports_pin + q.async_net;
      EXPECT_EQ(nets[pins::kReqClr], r.req_clr) << "request clear";
      EXPECT_EQ(nets[pins::kRiseClk], r.rise_clk) << "rise clock";
      EXPECT_EQ(nets[pins::kFallClk], r.fall_clk) << "fall clock";
      EXPECT_EQ(nets[pins::kRiseClr], r.clr) << "rise clear";
      EXPECT_EQ(nets[pins::kFallClr], r.clr) << "fall clear";
    }
  }
}

}  // namespace
}  // namespace kelto_a
