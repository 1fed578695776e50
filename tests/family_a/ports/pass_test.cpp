// Port pin input stages in the pass: the synchroniser and previous-value flop of every pin, the
// edge catchers and request synchronisers of pins 2 and 6, and the port A pin 2 and 6 nets that the
// pass computes on every evaluation.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "family_a/ports/pin_edges.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// The ports as clk_ports_pin lays them out: each port's run of nets (sense clocks of pins 0-2, five
// nets of pin 2, sense clocks of pins 3-6, five nets of pin 6, sense clock of pin 7), its first bit
// in the 41-bit pin vector, its width and its vectors.
struct PortNets {
  char name;
  unsigned first_net, first_bit, width;
  unsigned async_slot[2];  // index of pins 2 and 6 in the per-catcher arrays
  unsigned index() const { return static_cast<unsigned>(name - 'A'); }
  bool has_pin(unsigned n) const { return n < width; }
};
const PortNets kPorts[] = {
    {'A', 0, 0, 8, {0, 1}}, {'B', 18, 8, 6, {2, 0}},  {'C', 29, 14, 8, {3, 4}},
    {'D', 47, 22, 8, {5, 6}}, {'E', 65, 30, 4, {7, 0}}, {'F', 74, 34, 7, {8, 9}},
};

// Offset of pin n's sense clock within its port's run.
unsigned sense_offset(unsigned n) { return n <= 2 ? n : n <= 6 ? n + 5 : n + 10; }
unsigned sense_clk(const PortNets& p, unsigned n) { return net_base::clk_ports_pin + p.first_net + sense_offset(n); }
// Net i (0 request clear, 1 rise clock, 2 rise clear, 3 fall clock, 4 fall clear) of pin 2 or 6.
unsigned async_net(const PortNets& p, unsigned pin, unsigned i) {
  return net_base::clk_ports_pin + p.first_net + (pin == 2 ? 3 : 12) + i;
}
constexpr unsigned kSyncClr = net_base::clk_misc_1329 + 0;

class PortPinsPassTest : public PassLogicTest, public ::testing::WithParamInterface<PortNets> {
 protected:
  Port& port() { return m->port[GetParam().index()]; }
  // The pending-event word of pin 2 (i = 0) or 6 (i = 1): port D's come from its event-source words.
  uint8_t& async_req(unsigned i) {
    if (GetParam().name == 'D') return i == 0 ? m->portd_p2_evt_src : m->portd_p6_evt_src;
    return i == 0 ? port().pin2_async : port().pin6_async;
  }
  // The port's event bits as its pin values and terms form them (the pass leaves those out while a
  // test drives the clock nets): pins 2 and 6 take their request synchronisers' second flops.
  uint8_t event_bits() {
    m->ports_sync_pins(GetParam().index());
    return port().event_bits;
  }
  // The pin's input level: port A pins 2 and 6 take it from the pin input vector, every pass.
  void set_level(unsigned n, uint8_t v) {
    const PortNets& p = GetParam();
    if (p.name == 'A' && (n == 2 || n == 6))
      m->sim_wide_41 = (m->sim_wide_41 & ~(uint64_t{1} << n)) | uint64_t{v} << n;
    else
      m->pin_level[p.first_bit + n] = v;
  }
};

TEST_P(PortPinsPassTest, EveryPinSynchronisesOneStagePerSenseEdgeIntoItsPortVector) {
  const PortNets& p = GetParam();
  for (unsigned n = 0; n < p.width; ++n) {
    SCOPED_TRACE(n);
    const unsigned bit = p.first_bit + n;
    const bool has_prev = n != 2 && n != 6;
    set_level(n, 1);
    settle();
    EXPECT_EQ(m->pin_sync1[bit], 0) << "no sense edge, no update";
    pulse(sense_clk(p, n));
    EXPECT_EQ(m->pin_sync1[bit], 1);
    EXPECT_EQ(m->pin_sync2[bit], 0);
    EXPECT_EQ(port().sync_bits, 0);
    set_level(n, 0);
    pulse(sense_clk(p, n));
    EXPECT_EQ(m->pin_sync1[bit], 0);
    EXPECT_EQ(m->pin_sync2[bit], 1);
    EXPECT_EQ(port().sync_bits, 1u << n) << "the pin's own bit";
    if (has_prev) {
      EXPECT_EQ(m->pin_prev[bit], 0) << "took the second stage from before the edge";
    }
    pulse(sense_clk(p, n));
    EXPECT_EQ(port().sync_bits, 0);
    if (has_prev) {
      EXPECT_EQ(m->pin_prev[bit], 1) << "the change shows for exactly one sense period";
      pulse(sense_clk(p, n));
      EXPECT_EQ(m->pin_prev[bit], 0);
    }
  }
}

TEST_P(PortPinsPassTest, PortSyncClearEmptiesBothStagesAndTheNextEdgeRefillsOneStage) {
  const PortNets& p = GetParam();
  const unsigned bit = p.first_bit + 1;
  set_level(1, 1);
  pulse(sense_clk(p, 1));
  pulse(sense_clk(p, 1));
  ASSERT_EQ(m->pin_sync2[bit], 1);
  drive(kSyncClr, 1);
  EXPECT_EQ(m->pin_sync1[bit] | m->pin_sync2[bit], 0);
  EXPECT_EQ(port().sync_bits, 0);
  pulse(sense_clk(p, 1));
  EXPECT_EQ(m->pin_sync1[bit], 0) << "held while port_sync_clr is high";
  drive(kSyncClr, 0);
  pulse(sense_clk(p, 1));
  EXPECT_EQ(m->pin_sync1[bit], 1);
  EXPECT_EQ(m->pin_sync2[bit], 0);
}

TEST_P(PortPinsPassTest, SystemResetClearsThePreviousValues) {
  const PortNets& p = GetParam();
  const unsigned bit = p.first_bit;
  m->pin_sync2[bit] = 1;
  pulse(sense_clk(p, 0));
  ASSERT_EQ(m->pin_prev[bit], 1);
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->pin_prev[bit], 0);
  m->pin_sync2[bit] = 1;
  pulse(sense_clk(p, 0));
  EXPECT_EQ(m->pin_prev[bit], 0) << "held while rst_sys is high";
}

TEST_P(PortPinsPassTest, RequestSynchroniserReachesTheEventBitsTwoSenseEdgesLaterUntilCleared) {
  const PortNets& p = GetParam();
  for (unsigned i = 0; i < 2; ++i) {
    if (!p.has_pin(i == 0 ? 2 : 6)) continue;
    const unsigned pin = i == 0 ? 2 : 6;
    const unsigned slot = p.async_slot[i];
    SCOPED_TRACE(pin);
    async_req(i) = 2;  // an edge was caught
    pulse(sense_clk(p, pin));
    EXPECT_EQ(m->pin_req_sync1[slot], 1);
    EXPECT_EQ(event_bits(), 0);
    pulse(sense_clk(p, pin));
    EXPECT_EQ(m->pin_req_sync2[slot], 1);
    EXPECT_EQ(event_bits(), 1u << pin);
    // The request clear (for port A formed from the pin's flag, else driven) empties both stages.
    if (p.name == 'A') {
      port().flag_bits = static_cast<uint8_t>(1u << pin);
      settle();
      settle();
    } else {
      drive(async_net(p, pin, 0), 1);
    }
    EXPECT_EQ(m->pin_req_sync1[slot] | m->pin_req_sync2[slot], 0);
    EXPECT_EQ(event_bits(), 0);
    pulse(sense_clk(p, pin));
    EXPECT_EQ(m->pin_req_sync1[slot], 0) << "held while the clear is high";
    if (p.name == 'A') {
      port().flag_bits = 0;
      settle();
    } else {
      drive(async_net(p, pin, 0), 0);
    }
    async_req(i) = 0;
  }
}

// With the activity gates on, a pin's stage is left out on its sense edge while the pin stands (its
// level, both flops and its previous value agree, its input-register bit holds the second flop). Each
// row moves one of those, or holds the synchronisers' clear or rst_sys high, from a standing pin: the
// stage must then store what it stores with the gates off, from the same store.
TEST_P(PortPinsPassTest, AStageIsLeftOutOnlyWhereItWouldStoreWhatItHolds) {
  const PortNets& p = GetParam();
  const unsigned n = 1, bit = p.first_bit + n;
  set_level(n, 1);
  for (int i = 0; i < 3; ++i) pulse(sense_clk(p, n));
  ASSERT_EQ(m->pin_sync1[bit] & m->pin_sync2[bit] & m->pin_prev[bit], 1);
  ASSERT_EQ(port().sync_bits >> n & 1u, 1u);
  uint8_t* const store = m->storeBytes();
  const std::vector<uint8_t> standing(store, store + Vsim_top::storeSize());
  const char* const rows[] = {"nothing",         "the level",          "the first flop",
                              "the second flop", "the previous value", "the input-register bit",
                              "the synchronisers' clear held", "rst_sys held"};
  for (unsigned r = 0; r < std::size(rows); ++r) {
    SCOPED_TRACE(rows[r]);
    std::array<uint8_t, 5> out[2];
    for (const bool on : {false, true}) {
      std::copy(standing.begin(), standing.end(), store);
      switch (r) {
        case 1: m->pin_level[bit] = 0; break;
        case 2: m->pin_sync1[bit] = 0; break;
        case 3: m->pin_sync2[bit] = 0; break;
        case 4: m->pin_prev[bit] = 0; break;
        case 5: port().sync_bits &= static_cast<uint8_t>(~(1u << n)); break;
        case 6: nets()[kSyncClr] = 1; break;
        case 7: nets()[net_base::rst_sys] = 1; break;
        default: break;
      }
      m->m_activity.on = on;
      pulse(sense_clk(p, n));
      m->m_activity.on = false;
      out[on] = {m->pin_level[bit], m->pin_sync1[bit], m->pin_sync2[bit], m->pin_prev[bit], port().sync_bits};
    }
    EXPECT_EQ(out[true], out[false]) << "level, flops, previous value, input register";
  }
  std::copy(standing.begin(), standing.end(), store);
}

// Ports B to F: the catcher clocks are nets of the combinational network (port A's follow the pin,
// tested below).
class PortCatcherPassTest : public PortPinsPassTest {};

TEST_P(PortCatcherPassTest, CatchersSetOnTheirClockAndClearByLevel) {
  const PortNets& p = GetParam();
  for (unsigned i = 0; i < 2; ++i) {
    if (!p.has_pin(i == 0 ? 2 : 6)) continue;
    const unsigned pin = i == 0 ? 2 : 6;
    const unsigned slot = p.async_slot[i];
    SCOPED_TRACE(pin);
    pulse(async_net(p, pin, 1));
    EXPECT_EQ(m->pin_rise_seen[slot], 1);
    EXPECT_EQ(m->pin_fall_seen[slot], 0);
    pulse(async_net(p, pin, 3));
    EXPECT_EQ(m->pin_fall_seen[slot], 1);
    drive(async_net(p, pin, 2), 1);
    EXPECT_EQ(m->pin_rise_seen[slot], 0);
    EXPECT_EQ(m->pin_fall_seen[slot], 1) << "each catcher has its own clear";
    pulse(async_net(p, pin, 1));
    EXPECT_EQ(m->pin_rise_seen[slot], 0) << "held while its clear is high";
    drive(async_net(p, pin, 4), 1);
    EXPECT_EQ(m->pin_fall_seen[slot], 0);
  }
}

// Which edges pins 2 and 6 catch by their sense code: both on "any change" (1) and "low level" (5),
// rising only on 2, falling only on 3, none on 0, 4, 6 and 7; the pin's flag holds both catchers
// clear whatever the code. The register block's tail decodes the code and the clears block forms the
// catchers' clear nets from it; the edge then comes as the pass sees it (port A: the pin itself,
// whose catcher clocks the pass forms; ports B to F: their catcher clocks).
struct CatchRow {
  unsigned code;
  bool rise, fall;
};
constexpr CatchRow kCatchByCode[] = {{0, false, false}, {1, true, true},   {2, true, false}, {3, false, true},
                                     {4, false, false}, {5, true, true},   {6, false, false}, {7, false, false}};

TEST_P(PortPinsPassTest, CatchersTakeTheEdgesTheirCodeSelectsAndAFlagHoldsThemClear) {
  const PortNets& p = GetParam();
  for (unsigned i = 0; i < 2; ++i) {
    const unsigned pin = i == 0 ? 2 : 6;
    if (!p.has_pin(pin)) continue;
    const unsigned slot = p.async_slot[i], k = p.first_bit + pin;
    for (const CatchRow& r : kCatchByCode) {
      for (const uint8_t flag : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "pin " << pin << ", code " << r.code << ", flag " << int{flag});
        port().pin_sense = r.code << 3 * pin;
        port().flag_bits = static_cast<uint8_t>(flag << pin);
        m->ports_register_tail();
        m->ports_invert_and_clears();
        m->ports_async_terms(k);
        settle();
        m->pin_rise_seen[slot] = m->pin_fall_seen[slot] = 0;
        for (const bool rising : {true, false}) {
          if (p.name == 'A') {
            m->sim_wide_41 = rising ? uint64_t{1} << pin : 0;
            settle();
          } else {
            pulse(async_net(p, pin, rising ? 1 : 3));
          }
        }
        EXPECT_EQ(m->pin_rise_seen[slot], r.rise && !flag) << "rising edge";
        EXPECT_EQ(m->pin_fall_seen[slot], r.fall && !flag) << "falling edge";
      }
    }
    port().pin_sense = 0;
    port().flag_bits = 0;
  }
}

// Sense code 4 turns a pin's input off. Ports A to C, E and F stop its sense clock (the clock stays 0
// on the main clock's high phase); port D's clocks keep following the main clock but its events stop.
// Either way a level change on a synchronous pin (1) or a catcher pin (2) sets no flag, where code 1
// on the same pin does. Each step runs the block that forms its nets, then the pass.
TEST_P(PortPinsPassTest, UnderCodeFourNoEventFormsAndNoFlagIsSet) {
  const PortNets& p = GetParam();
  const unsigned pi = p.index();
  for (const unsigned pin : {1u, 2u}) {
    const unsigned k = p.first_bit + pin;
    for (const unsigned code : {1u, 4u}) {
      SCOPED_TRACE(::testing::Message() << "pin " << pin << ", code " << code);
      SetUp();
      port().pin_sense = code << 3 * pin;
      m->ports_register_tail();
      m->ports_update_sources();
      // The pins' nets as their blocks form them: the sense clocks at main-clock level `clk`, the
      // catcher clocks of pin 2 (port A's come from the pass) and its clears and term.
      auto form = [&](uint8_t clk) {
        m->clk_main = clk;
        if (p.name == 'D')
          m->portd_pin_clocks_run();
        else
          m->ports_sense_clocks(pi);
        m->clk_main = 0;  // the pass itself never sees the main clock move
        m->ports_sync_pins(pi);
        if (p.name == 'F')
          m->portf_async_clocks(p.first_bit + 2);
        else if (p.name != 'A')
          m->ports_async_clocks(p.first_bit + 2);
        m->ports_invert_and_clears();
        m->ports_async_terms(p.first_bit + 2);
      };
      uint8_t clock_seen = 0;
      // One main-clock period: the register step takes the events (as on every main-clock edge),
      // then the sense clocks fall and rise.
      auto sense_period = [&] {
        form(0);
        m->ports_registers();
        settle();
        form(1);
        clock_seen |= nets()[sense_clk(p, pin)];
        settle();
      };
      sense_period();
      sense_period();
      m->sim_wide_41 = uint64_t{1} << k;
      for (int n = 0; n < 4; ++n) sense_period();
      form(0);
      m->ports_registers();
      const bool stops = code == 4 && p.name != 'D';
      EXPECT_EQ(clock_seen, stops ? 0 : 1) << "the pin's sense clock";
      EXPECT_EQ(port().flag_bits >> pin & 1u, code == 4 ? 0u : 1u) << "the pin's flag";
    }
  }
}

std::string port_name(const ::testing::TestParamInfo<PortNets>& info) { return std::string("port") + info.param.name; }
INSTANTIATE_TEST_SUITE_P(Ports, PortPinsPassTest, ::testing::ValuesIn(kPorts), port_name);
INSTANTIATE_TEST_SUITE_P(Ports, PortCatcherPassTest, ::testing::ValuesIn(kPorts + 1, std::end(kPorts)), port_name);

using PortAPinsPassTest = PassLogicTest;

TEST_F(PortAPinsPassTest, ShortPinPulseIsCaughtWhileTheSenseClockStands) {
  for (unsigned pin : {2u, 6u}) {
    SCOPED_TRACE(pin);
    const unsigned slot = pin == 2 ? 0 : 1;
    m->port_pin_invert_q[pin] = 0;
    m->sim_wide_41 = uint64_t{1} << pin;
    pass();
    EXPECT_EQ(m->pin_level[pin], 1);
    EXPECT_EQ(m->port[0].val_vec, 1u << pin) << "bit " << pin << " only";
    EXPECT_EQ(m->pin_rise_seen[slot], 1) << "caught in the pass that computes the edge";
    m->sim_wide_41 = 0;
    pass();
    EXPECT_EQ(m->pin_fall_seen[slot], 1);
    EXPECT_EQ(m->pin_sync1[pin], 0) << "no sense clock: the synchroniser missed the pulse";
    // The pin's polarity control inverts the level.
    m->port_pin_invert_q[pin] = 2;  // the invert bit
    pass();
    EXPECT_EQ(m->pin_level[pin], 1);
    m->port_pin_invert_q[pin] = 0;
    pass();
    m->port[0].val_vec = 0;
    m->pin_rise_seen[slot] = m->pin_fall_seen[slot] = 0;
  }
}

TEST_F(PortAPinsPassTest, ResetHoldClocksTheCatchersFromTheSenseClockAndKeepsTheRequestClearLow) {
  const unsigned sense = net_base::clk_ports_pin + 2;  // port A pin 2: nets 2 (sense) and 3 to 7
  m->port[0].flag_bits = 1u << 2;  // the pin's flag sets its clear word
  settle();
  EXPECT_EQ(m->clk_ports_pin[3], 1);
  EXPECT_EQ(m->clk_ports_pin[6], 1) << "pin low: the fall clock is high";
  m->sys_reset_hold = 1;
  settle();
  EXPECT_EQ(m->clk_ports_pin[3], 0) << "no request clear during the reset hold";
  EXPECT_EQ(m->clk_ports_pin[4], 0);
  EXPECT_EQ(m->clk_ports_pin[6], 0) << "both follow the sense clock (0)";
  m->sim_wide_41 = 1u << 2;
  pass();
  EXPECT_EQ(m->pin_rise_seen[0], 0) << "the pin no longer clocks the catcher";
  // The sense clock drives both catcher clocks once the pass has computed it.
  nets()[sense] = 1;
  pass();
  EXPECT_EQ(m->clk_ports_pin[4], 1);
  EXPECT_EQ(m->clk_ports_pin[6], 1);
  EXPECT_EQ(m->pin_rise_seen[0], 1);
}

TEST_F(PortAPinsPassTest, FlagClearsThePendingRequestOutsideTheResetHold) {
  m->port[0].pin6_async = 2;
  pulse(net_base::clk_ports_pin + 11);
  pulse(net_base::clk_ports_pin + 11);
  m->ports_sync_pins(0);  // the port's values and terms, which the pass leaves out while the nets are driven
  ASSERT_EQ(m->port[0].event_bits, 1u << 6);
  m->port[0].flag_bits = 1u << 6;  // the pin's interrupt flag
  settle();
  settle();
  m->ports_sync_pins(0);
  EXPECT_EQ(m->port[0].event_bits, 0);
  EXPECT_EQ(m->pin_req_sync1[1], 0);
}


// The pass asks whether a run of pins' nets rose a word at a time (pin_edges.h). For every net set
// the ports use, and every net around the ports' run alone rising the way the pass tests it (a
// direct net: high now, low at the end of the previous pass; a sampled net: high at the end of the
// previous pass, low at the end of the one before) or standing high, the answer must be the OR of
// the pass's own edge test over the set.
namespace edge_words {

// Nets 31 (the synchronisers' clear) to 135: the ports' run with a few nets on either side.
constexpr unsigned kFirst = net_base::clk_ports_pin - 6, kCount = pins::kLayout.nets + 14;
using RiseTest = uint8_t (Vsim_top::*)() const;
template <std::size_t... N>
constexpr std::array<RiseTest, sizeof...(N)> rise_tests(std::index_sequence<N...>) {
  return {&Vsim_top::rise<kFirst + N>...};
}
constexpr auto kRise = rise_tests(std::make_index_sequence<kCount>{});

template <unsigned P>
constexpr pins::NetSet port_stages = pins::stage_nets(pins::kLayout.port_first_bit[P], pins::kPortWidth[P]);
template <unsigned P>
constexpr pins::EdgeWords kPortStages = pins::edge_words(port_stages<P>);
constexpr pins::NetSet kLevelSet = pins::stage_nets(0, 8, 0xBB), kAsyncSet = pins::stage_nets(0, 8, 0x44);
constexpr pins::EdgeWords kLevel = pins::edge_words(kLevelSet), kAsync = pins::edge_words(kAsyncSet);
template <unsigned P>
constexpr pins::NetSet catchers = pins::catcher_nets(P);
template <unsigned P>
constexpr pins::EdgeWords kCatchers = pins::edge_words(catchers<P>);
template <unsigned P>
constexpr pins::NetSet senses = pins::sense_nets(P);
template <unsigned P>
constexpr pins::EdgeWords kSenses = pins::edge_words(senses<P>);
constexpr pins::NetSet kAllSensesSet = pins::all_sense_nets();
constexpr pins::EdgeWords kAllSenses = pins::edge_words(kAllSensesSet);

struct Case {
  std::string what;
  const pins::NetSet* set;
  uint8_t (*words)(const Vsim_top&);
};
template <const pins::EdgeWords& W>
uint8_t words_of(const Vsim_top& m) {
  return pins::any_rise<W>(m);
}
template <unsigned... P>
void add_ports(std::vector<Case>& c, std::integer_sequence<unsigned, P...>) {
  (c.push_back({std::string("stages of port ") + char('A' + P), &port_stages<P>, &words_of<kPortStages<P>>}), ...);
  (c.push_back({std::string("catchers of port ") + char('A' + P), &catchers<P>, &words_of<kCatchers<P>>}), ...);
  (c.push_back({std::string("sense clocks of port ") + char('A' + P), &senses<P>, &words_of<kSenses<P>>}), ...);
}

using PinEdgeWords = PassLogicTest;

TEST_F(PinEdgeWords, AnswerAsTheNetsOwnEdgeTestsOverTheSet) {
  std::vector<Case> cases = {{"port A pins but 2 and 6", &kLevelSet, &words_of<kLevel>},
                             {"port A pins 2 and 6", &kAsyncSet, &words_of<kAsync>},
                             {"sense clocks of every port", &kAllSensesSet, &words_of<kAllSenses>}};
  add_ports(cases, std::make_integer_sequence<unsigned, pins::kPorts>{});
  enum Form { kDirectRise, kSampledRise, kHigh };
  for (const Case& c : cases) {
    unsigned in_set = 0;
    for (unsigned n = kFirst; n < kFirst + kCount; ++n) in_set += c.set->at[n];
    ASSERT_GT(in_set, 0u) << c.what;
    for (unsigned n = kFirst; n < kFirst + kCount; ++n) {
      for (const Form f : {kDirectRise, kSampledRise, kHigh}) {
        std::fill(nets() + kFirst, nets() + kFirst + kCount, uint8_t{0});
        std::fill(m->clk_net_prev + kFirst, m->clk_net_prev + kFirst + kCount, uint8_t{0});
        std::fill(m->clk_net_prev2 + kFirst, m->clk_net_prev2 + kFirst + kCount, uint8_t{0});
        if (f != kSampledRise) nets()[n] = 1;
        if (f != kDirectRise) m->clk_net_prev[n] = 1;
        if (f == kHigh) m->clk_net_prev2[n] = 1;
        uint8_t expected = 0;
        for (unsigned k = kFirst; k < kFirst + kCount; ++k)
          if (c.set->at[k]) expected |= (m.get()->*kRise[k - kFirst])();
        EXPECT_EQ(c.words(*m), expected) << c.what << ", net " << n << ", form " << f;
        // With the activity gates on, the words are read only where the pin nets' marks allow: the
        // one mark its writer leaves (its port's bit for a sense clock, or for the other nets of
        // pins 2 and 6), in the pass of the write or, for a rise through the copy, moved along by
        // the end copies, lets it show; with no mark the test is left out.
        if (f == kHigh) continue;
        const unsigned at = n - net_base::clk_ports_pin, port = pins::port_of_pin_net(at);
        bool sense = false;
        for (const pins::Pin& q : pins::kLayout.pin) sense |= q.clk_net == at;
        m->m_activity.on = true;
        m->m_pinNetMoves = sense ? Vsim_top::kPinSenseNow & 1u << port : Vsim_top::kPinAsyncNow & 0x100u << port;
        if (f == kSampledRise) m->pin_nets_copied();  // the write was a pass ago: its mark as the end copies left it
        EXPECT_EQ(c.words(*m), expected) << c.what << ", net " << n << ", form " << f << ", its mark alone";
        m->m_pinNetMoves = 0;
        EXPECT_EQ(c.words(*m), 0) << c.what << ", net " << n << ", form " << f << ", no mark";
        m->m_activity.on = false;
        m->pin_nets_gates_off();
      }
    }
  }
}

// An evaluation ends with the activity gates off, and the passes run after it (forced passes, a
// test's own) must test every pin net whatever marks the evaluation left: every mark answers yes
// there, through the end copies of such passes too, until an evaluation starts with the gates on.
TEST_F(PinEdgeWords, WithTheGatesOffEveryMarkLetsItsNetsShow) {
  const auto every_mark_shows = [this](const char* when) {
    for (unsigned b = 0; b < 32; ++b) {
      const uint32_t mark = 1u << b;
      if (!((Vsim_top::kPinNetsNow | Vsim_top::kPinNetsLast) & mark)) continue;
      EXPECT_TRUE(m->pin_nets_may_rise(mark)) << when << ", mark bit " << b;
    }
  };
  m->m_pinNetMoves = 0;  // as an evaluation with the gates on may leave them
  m->eval();
  ASSERT_FALSE(m->m_activity.on);
  every_mark_shows("after an evaluation");
  for (int k = 0; k < 3; ++k) m->end_pass_copies();
  every_mark_shows("after the end copies of three passes");
  m->_eval(m->m_symsp);
  every_mark_shows("after a pass");
}

// The stage rows and the pin vector ask the clears' mark before the rises of the synchronisers' clear
// and of rst_sys (both tested through their copies): the end copies must set it exactly where one of
// those rise tests will answer 1 in the next pass.
TEST_F(PinEdgeWords, TheClearsMarkFollowsTheirRiseTests) {
  constexpr unsigned kClr = net_base::clk_misc_1329 + net::port_sync_clr, kRst = net_base::rst_sys;
  for (const unsigned c : {kClr, kRst}) {
    for (const uint8_t before : {0, 1}) {
      for (const uint8_t now : {0, 1}) {
        for (const unsigned k : {kClr, kRst}) m->clk_net_prev[k] = nets()[k] = 0;
        m->clk_net_prev[c] = before;  // as the previous pass left it
        nets()[c] = now;              // as this one leaves it
        m->end_pass_copies();
        const bool rose = (m->rise<kClr>() | m->rise<kRst>()) != 0;
        EXPECT_EQ(rose, before == 0 && now == 1) << "net " << c;
        EXPECT_EQ((m->m_pinNetMoves & Vsim_top::kPinClearsRose) != 0, rose)
            << "net " << c << ", " << int{before} << " then " << int{now};
      }
    }
  }
}

}  // namespace edge_words

}  // namespace
}  // namespace kelto_a::pass_test
