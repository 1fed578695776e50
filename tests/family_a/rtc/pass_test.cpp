// Real-time counter stages of the pass: control writes gated by their synchronisation status,
// event flags, transfer words and selects, the periodic-timer prescaler and the synchronisers.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kMain = net_base::clk_main, kRtc = net_base::clk_rtc;
const unsigned kDomain = kRtc + 2, kCount = kRtc + 3, kPit = kRtc + 4, kRstPit = kRtc + 0;

class RtcPassTest : public PassLogicTest {
 protected:
  void write_ctrl(uint8_t data) {
    m->port_we = 1;
    m->port_wdata = data;
    m->rtc_sel_ctrl = 1;
    pulse(kMain);
    m->port_we = 0;
    m->rtc_sel_ctrl = 0;
  }
};

TEST_F(RtcPassTest, ControlWriteIsIgnoredUntilThePreviousOneIsSynchronised) {
  pulse(kDomain);
  ASSERT_EQ(m->rtc_ctrl_synced, 1);
  write_ctrl(0x89);  // enable, prescaler 1, run in standby
  EXPECT_EQ(m->rtc_enable, 1);
  EXPECT_EQ(m->rtc_prescale, 1);
  EXPECT_EQ(m->rtc_run_stdby, 1);
  m->rtc_ctrl_xreq = 1;  // the main-clock block's request toggle of that write
  pulse(kDomain);
  EXPECT_EQ(m->rtc_ctrl_synced, 0) << "0x0141 b0 reads 1";
  write_ctrl(0x00);
  EXPECT_EQ(m->rtc_enable, 1) << "ignored while busy";
  m->rtc_ctrl_xdone_sync = 1;
  pulse(kDomain);
  write_ctrl(0x00);
  EXPECT_EQ(m->rtc_enable, 0);
  m->rst_status = 0x80;
  m->rtc_periodic_enable = 1;
  pulse(kMain);
  EXPECT_EQ(m->rtc_periodic_enable, 0);
}

TEST_F(RtcPassTest, EventFlagsLastOneMainClock) {
  m->rtc_overflow_sync = 1;
  pulse(kMain);
  EXPECT_EQ(m->rtc_ovf_evt, 1);
  m->rtc_overflow_ack_next = 1;  // the main-clock block's follower catches up
  pulse(kMain);
  EXPECT_EQ(m->rtc_ovf_evt, 0);
  m->rtc_periodic_sync = 1;
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->rtc_pit_evt, 0) << "cleared by level";
}

TEST_F(RtcPassTest, TransferWordsAreComplementsGatedByTheirEnables) {
  m->rtc_count = 0x1234;
  m->rtc_count_rtcclk = 0x00FF;
  pulse(kCount);
  EXPECT_EQ(m->rtc_count_xfer, 0xFFFF) << "no load enable";
  EXPECT_EQ(m->rtc_count_back, 0xFFFF) << "read enable 0";
  m->rtc_count_xload = 1;
  m->rtc_read_req = 1;
  pulse(kMain);
  EXPECT_EQ(m->rtc_count_xfer, static_cast<uint16_t>(~0x1234));
  EXPECT_EQ(m->rtc_count_back, static_cast<uint16_t>(~0x00FF));
}

TEST_F(RtcPassTest, PrescaleCodeFollowsTheDomainEnable) {
  m->rtc_prescale = 3;
  pulse(kCount);
  EXPECT_EQ(m->rtc_prescale_code, 15);
  EXPECT_EQ(m->rtc_gate, 1);
  m->rtc_ctrl_xreq_meta = 1;  // an enable request in flight through the counter domain
  m->rtc_stby_ok = 1;
  pulse(kCount);
  EXPECT_EQ(m->rtc_domain_en, 1);
  EXPECT_EQ(m->rtc_prescale_code, 12);
  EXPECT_EQ(m->rtc_gate, 0);
}

TEST_F(RtcPassTest, PeriodicPrescalerCarriesAndWraps) {
  m->rtc_pit_count = 0x000F;
  pulse(kPit);
  EXPECT_EQ(m->rtc_pit_count, 0x000F) << "run and any computed after this edge";
  m->rtc_pit_src_a = 1;
  m->rtc_en_rtcclk = 1;
  pulse(kPit);
  EXPECT_EQ(m->rtc_pit_count, 0x000F) << "the enables read before the edge were 0";
  pulse(kPit);
  EXPECT_EQ(m->rtc_pit_count, 0x0010);
  m->rtc_pit_count = 0x7FFF;
  pulse(kPit);
  EXPECT_EQ(m->rtc_pit_count, 0x0000);
  pulse(kPit);
  drive(kRstPit, 1);
  EXPECT_EQ(m->rtc_pit_count, 0) << "cleared by level";
  pulse(kPit);
  EXPECT_EQ(m->rtc_pit_count, 0);
}

TEST_F(RtcPassTest, SynchronisersMoveOneStagePerClock) {
  const unsigned sync = net_base::clk_analog_cmp + 0;
  m->rtc_sync_a_in = 1;
  pulse(sync);
  EXPECT_EQ(m->rtc_sync_a1, 1);
  EXPECT_EQ(m->rtc_sync_a2, 0);
  pulse(sync);
  EXPECT_EQ(m->rtc_sync_a2, 1);
  EXPECT_EQ(m->rtc_sync_b2, 0);
  drive(net_base::rst_rtc, 1);
  EXPECT_EQ(m->rtc_sync_a1 | m->rtc_sync_a2, 0);
}

}  // namespace
}  // namespace kelto_a::pass_test
