// The two-wire interface as software sees it. On KeltoA-03 in-process, with a bus attached to the
// chip model (its test knob) and the partner's two-wire agents on it: the host writes to and reads
// from a client, its clock timing, a not-acknowledge, a repeated start, an arbitration loss, the
// inactive-bus timeout; the chip as a client addressed by the partner's host, answering on vector
// 14 while its clock hold stretches the partner, and waking from standby on its address. Through
// the loaded plug-ins of KeltoA-03 and KeltoA-05, where no bus is attached: the start on the
// undetermined bus and the host waiting on an idle bus whose clock line reads low.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_a/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/kelto_a_program_fixture.h"
#include "tests/support/plugin_host.h"
#include "tests/support/serial_agents.h"

namespace {

using kelto_a_parts::with;
using pin_partner::TwoWireClient;
using pin_partner::TwoWireHost;

kelto_a::Vsim_top& chipOf(Model* device) {
  return *static_cast<kelto_a::Vsim_top*>(dynamic_cast<Model_device&>(*device).m_model);
}

// A bus attached to the chip model: once per main-clock cycle every agent is stepped with the
// lines' levels and the bus takes the AND of their releases. The levels of each cycle are kept.
// Agents joined on the client's own pins (dual mode) step with those pins' lines.
class Bus {
 public:
  explicit Bus(plugin_host::Device& d) : device_(d), chip_(chipOf(d.model())) {
    chip_.twi_attach_bus(&knob_);
    id_ = d.model()->addCycleCallback(&Bus::onCycle, this);
  }
  ~Bus() {
    device_.model()->removeCycleCallback(id_);
    chip_.twi_attach_bus(nullptr);
  }
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  template <class Agent>
  void join(Agent& a) {
    agents_.push_back({[&a](bool c, bool d) { a.step(c, d); }, [&a] { return a.scl(); }, [&a] { return a.sda(); }});
  }
  template <class Agent>
  void joinDual(Agent& a) {
    dual_.push_back({[&a](bool c, bool d) { a.step(c, d); }, [&a] { return a.scl(); }, [&a] { return a.sda(); }});
  }
  // A level of the partner's own on the data line (true: released).
  bool sda_release = true;
  std::vector<uint8_t> scl, sda;
  std::vector<uint8_t> dual_scl, dual_sda;  // the client's own pins

 private:
  struct Joined {
    std::function<void(bool, bool)> step;
    std::function<bool()> scl, sda;
  };
  static void onCycle(Model*, void* user) {
    auto* b = static_cast<Bus*>(user);
    const bool c = b->chip_.twi0_bus_in_a & 1u, d = b->chip_.twi0_bus_in_b & 1u;
    b->scl.push_back(c), b->sda.push_back(d);
    bool rc = true, rd = b->sda_release;
    for (Joined& j : b->agents_) {
      j.step(c, d);
      rc = rc && j.scl(), rd = rd && j.sda();
    }
    b->knob_.scl = rc, b->knob_.sda = rd;
    const bool dc = b->chip_.twi0_dual_in_a & 1u, dd = b->chip_.twi0_dual_in_b & 1u;
    b->dual_scl.push_back(dc), b->dual_sda.push_back(dd);
    bool rdc = true, rdd = true;
    for (Joined& j : b->dual_) {
      j.step(dc, dd);
      rdc = rdc && j.scl(), rdd = rdd && j.sda();
    }
    b->knob_.dual_scl = rdc, b->knob_.dual_sda = rdd;
  }
  plugin_host::Device& device_;
  kelto_a::Vsim_top& chip_;
  kelto_a::Vsim_top::TwiBus knob_;
  std::vector<Joined> agents_, dual_;
  int id_ = 0;
};

class TwiPrograms : public ::testing::Test {
 protected:
  void load(const std::string& source) {
    bus.reset();
    program = tisk_asm::assemble(source);
    device = std::make_unique<plugin_host::Device>(KELTO_A2_PLUGIN, "KeltoA-03");
    device->flash(program.bytes());
    device->reset();
    bus = std::make_unique<Bus>(*device);
  }
  void runToBreak(uint64_t steps = 200000) {
    const plugin_host::RunResult r = device->runToBreak(steps);
    ASSERT_TRUE(r.hitBreak) << "no break within " << r.steps << " steps, PC 0x" << std::hex << device->pc();
  }
  unsigned reg(int n) const { return static_cast<unsigned>(device->reg(n)); }

  tisk_asm::Program program;
  std::unique_ptr<plugin_host::Device> device;
  std::unique_ptr<Bus> bus;
};

// Host transfers by polling: the write flag (0x08A5 b6) after each byte written, the read flag (b7)
// after each byte read. r0 and r1 keep the status after the address and after the last byte.
constexpr const char* kHostWrite = R"(
        loadk r16, {baud}
        store [0x08A6], r16
        loadk r16, 0x01
        store [0x08A3], r16     ; host on
        store [0x08A5], r16     ; bus idle
        loadk r16, {addr}
        store [0x08A7], r16
        rcall wwait
        copy  r0, r17
        skipclr r17, 4          ; not acknowledged: stop
        rjump stop
        loadk r16, 0x12
        store [0x08A8], r16
        rcall wwait
        loadk r16, 0x34
        store [0x08A8], r16
        rcall wwait
        copy  r1, r17
stop:   loadk r16, 0x03
        store [0x08A4], r16
idle:   load  r17, [0x08A5]
        andk  r17, 0x03
        cmpk  r17, 0x01
        brclr Z, idle
        load  r2, [0x08A5]
        break
wwait:  load  r17, [0x08A5]
        skipset r17, 6
        rjump wwait
        return)";

// Clock-line low and high times of a byte: the levels between the first and the last edge of the
// address byte's eight bits.
void expectClockTimes(const std::vector<uint8_t>& scl, unsigned baud) {
  std::vector<unsigned> runs;
  size_t i = 0;
  while (i < scl.size() && scl[i]) ++i;  // the start: the clock falls after the data
  for (size_t at = i; at < scl.size();) {
    size_t e = at;
    while (e < scl.size() && scl[e] == scl[at]) ++e;
    runs.push_back(static_cast<unsigned>(e - at));
    at = e;
  }
  ASSERT_GE(runs.size(), 16u);
  // Runs 1..14: the low and high levels of bits 7 to 1 after the first low.
  for (size_t r = 1; r < 14; ++r) {
    const bool high = r % 2 == 1;
    EXPECT_EQ(runs[r], high ? baud + 4 : baud + 5) << (high ? "high" : "low") << " run " << r;
  }
}

TEST_F(TwiPrograms, HostWritesAddressAndTwoBytesThenStops) {
  for (unsigned baud : {0u, 20u}) {
    SCOPED_TRACE("baud " + std::to_string(baud));
    load(with(with(kHostWrite, "baud", baud), "addr", 0xA0));
    TwoWireClient client(0x50);
    bus->join(client);
    runToBreak();
    EXPECT_EQ(client.addresses, std::vector<unsigned>{0xA0});
    EXPECT_EQ(client.received, (std::vector<unsigned>{0x12, 0x34}));
    EXPECT_EQ(client.starts, 1u);
    EXPECT_EQ(client.stops, 1u);
    EXPECT_EQ(reg(0), 0x62u) << "write flag, clock held, bus owned, acknowledged";
    EXPECT_EQ(reg(1), 0x62u);
    EXPECT_EQ(reg(2) & 0x03u, 0x01u) << "the bus idle after the stop";
    expectClockTimes(bus->scl, baud);
  }
}

// SDA hold and setup on the host pins (0x08A0 b3:2 hold, b4 setup). For each data change the
// host makes between the address byte's bits: the main-clock cycles from the clock line's fall to
// the data change and from the change to the clock's rise. A hold of 0 or 1 is off, 2 holds the
// data 5 clocks after the host pulls the clock low, 3 holds it 9; the low phase waits for the hold
// and then for the setup time, so the change stays inside it even at baud 0.
struct DataChange {
  unsigned after_fall, before_rise;
};
// The data changes inside the low phases that begin at the clock line's falls first..last,
// counted from the start condition's fall (fall 1).
std::vector<DataChange> dataChangesInLowPhases(const std::vector<uint8_t>& scl, const std::vector<uint8_t>& sda,
                                               unsigned first, unsigned last) {
  std::vector<DataChange> out;
  unsigned falls = 0;
  for (size_t i = 1; i < scl.size() && falls < last; ++i) {
    if (!(scl[i - 1] && !scl[i])) continue;
    if (++falls < first) continue;
    size_t k = i;
    while (k < scl.size() && !scl[k]) ++k;
    for (size_t j = i; j < k; ++j)
      if (sda[j] != sda[j - 1]) out.push_back({static_cast<unsigned>(j - i), static_cast<unsigned>(k - j)});
  }
  return out;
}
// Between the address byte's bits: the low phases after falls 2 to 8.
std::vector<DataChange> addressByteDataChanges(const std::vector<uint8_t>& scl, const std::vector<uint8_t>& sda) {
  return dataChangesInLowPhases(scl, sda, 2, 8);
}

TEST_F(TwiPrograms, SdaHoldAndSetupPlaceTheDataChangeInTheClockLowPhase) {
  struct Row {
    unsigned baud, hold, setup, after_fall, before_rise;
  };
  // Address 0xA0: the data changes between bits 7-6, 6-5 and 5-4. At baud 0 the low phase
  // (after_fall + before_rise) grows from 5 to 7 and 11 clocks with the hold, to 14 with hold and
  // setup; at baud 20 it stays 25.
  const Row rows[] = {
      {0, 0, 0, 4, 1},  {0, 1, 0, 4, 1},  {0, 2, 0, 6, 1},     {0, 3, 0, 10, 1},
      {0, 2, 1, 6, 8},  {20, 0, 0, 4, 21}, {20, 3, 1, 10, 15},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("baud " + std::to_string(r.baud) + " hold " + std::to_string(r.hold) + " setup " +
                 std::to_string(r.setup));
    const std::string ctrl = "        loadk r16, " + std::to_string(r.hold << 2 | r.setup << 4) +
                             "\n        store [0x08A0], r16\n";
    load(ctrl + with(with(kHostWrite, "baud", r.baud), "addr", 0xA0));
    TwoWireClient client(0x50);
    bus->join(client);
    runToBreak();
    EXPECT_EQ(client.addresses, std::vector<unsigned>{0xA0});
    EXPECT_EQ(client.received, (std::vector<unsigned>{0x12, 0x34}));
    const std::vector<DataChange> changes = addressByteDataChanges(bus->scl, bus->sda);
    ASSERT_EQ(changes.size(), 3u);
    for (const DataChange& c : changes) {
      EXPECT_EQ(c.after_fall, r.after_fall);
      EXPECT_EQ(c.before_rise, r.before_rise);
    }
  }
}

TEST_F(TwiPrograms, NotAcknowledgedAddress) {
  load(with(with(kHostWrite, "baud", 2), "addr", 0xA2));
  TwoWireClient client(0x50);
  bus->join(client);
  runToBreak();
  EXPECT_EQ(client.addresses, std::vector<unsigned>{0xA2});
  EXPECT_TRUE(client.received.empty());
  EXPECT_EQ(reg(0), 0x72u) << "write flag, clock held, not acknowledged, bus owned";
  EXPECT_EQ(client.stops, 1u);
}

// A write of one byte, then a repeated start by writing the read address while the host waits,
// two bytes read: the first acknowledged by command 2, the second answered not-acknowledge with
// the stop (0x07).
TEST_F(TwiPrograms, RepeatedStartAndReadWithAcknowledgeAndNot) {
  load(R"(
        loadk r16, 0x01
        store [0x08A6], r16
        store [0x08A3], r16
        store [0x08A5], r16
        loadk r16, 0xA0
        store [0x08A7], r16
        rcall wwait
        loadk r16, 0x07
        store [0x08A8], r16
        rcall wwait
        loadk r16, 0xA1
        store [0x08A7], r16     ; repeated start, read
        rcall rwait
        load  r0, [0x08A8]
        loadk r16, 0x02
        store [0x08A4], r16     ; acknowledge, read on
        rcall rwait
        load  r1, [0x08A8]
        loadk r16, 0x07
        store [0x08A4], r16     ; not-acknowledge, stop
idle:   load  r17, [0x08A5]
        andk  r17, 0x03
        cmpk  r17, 0x01
        brclr Z, idle
        break
wwait:  load  r17, [0x08A5]
        skipset r17, 6
        rjump wwait
        return
rwait:  load  r17, [0x08A5]
        skipset r17, 7
        rjump rwait
        return)");
  TwoWireClient client(0x50);
  client.queue(0x5A);
  client.queue(0xC3);
  bus->join(client);
  runToBreak();
  EXPECT_EQ(client.addresses, (std::vector<unsigned>{0xA0, 0xA1}));
  EXPECT_EQ(client.received, std::vector<unsigned>{0x07});
  EXPECT_EQ(client.starts, 2u);
  EXPECT_EQ(client.stops, 1u);
  EXPECT_EQ(reg(0), 0x5Au);
  EXPECT_EQ(reg(1), 0xC3u);
  EXPECT_EQ(client.acks_in, 1u);
  EXPECT_EQ(client.nacks_in, 1u);
}

// Smart mode (0x08A3 b1): with the acknowledge action 0 a read of the data register alone answers
// acknowledge and reads on; without smart mode the same read leaves the host waiting, and the
// program's command does it. With the acknowledge action 1 written first, the read of the second
// byte stays; not-acknowledge and the stop (0x07) end it.
TEST_F(TwiPrograms, SmartModeReadOfTheDataRegisterAcknowledgesAndReadsOn) {
  for (unsigned smart : {1u, 0u}) {
    SCOPED_TRACE(smart ? "smart" : "not smart");
    load(with(R"(
        loadk r16, 0x01
        store [0x08A6], r16
        loadk r16, {ctrl}
        store [0x08A3], r16
        loadk r16, 0x01
        store [0x08A5], r16
        loadk r16, 0xA1
        store [0x08A7], r16
        rcall rwait
        load  r0, [0x08A8]      ; smart: acknowledge, read on
        loadk r18, 0
more:   inc   r18               ; not smart: nothing moves
        cmpk  r18, 60
        brset Z, cmd
        load  r17, [0x08A5]
        skipset r17, 7
        rjump more
        rjump second
cmd:    loadk r16, 0x02
        store [0x08A4], r16
        rcall rwait
second: loadk r16, 0x04
        store [0x08A4], r16     ; not-acknowledge next: the read below does not go on
        load  r1, [0x08A8]
        loadk r16, 0x07
        store [0x08A4], r16
idle:   load  r17, [0x08A5]
        andk  r17, 0x03
        cmpk  r17, 0x01
        brclr Z, idle
        break
rwait:  load  r17, [0x08A5]
        skipset r17, 7
        rjump rwait
        return)",
              "ctrl", 0x01u | smart << 1));
    TwoWireClient client(0x50);
    client.queue(0x5A);
    client.queue(0xC3);
    bus->join(client);
    runToBreak();
    EXPECT_EQ(reg(0), 0x5Au);
    EXPECT_EQ(reg(1), 0xC3u);
    EXPECT_EQ(reg(18) < 60, smart != 0) << "the second byte came without a command";
    EXPECT_EQ(client.acks_in, 1u);
    EXPECT_EQ(client.nacks_in, 1u);
    EXPECT_EQ(client.stops, 1u);
  }
}

// Quick command (0x08A3 b4): the address byte alone carries the bit. Acknowledged, a read address
// sets the read flag and a write address the write flag with no data byte clocked; the stop
// follows at once. Bus clock rises: eight address bits, the acknowledge, the stop.
TEST_F(TwiPrograms, QuickCommandEndsAfterTheAddress) {
  struct Row {
    unsigned addr, flag;
  };
  for (const Row& r : {Row{0xA1, 0x80}, Row{0xA0, 0x40}}) {
    SCOPED_TRACE(r.addr & 1u ? "read" : "write");
    load(with(R"(
        loadk r16, 0x01
        store [0x08A6], r16
        loadk r16, 0x11
        store [0x08A3], r16
        loadk r16, 0x01
        store [0x08A5], r16
        loadk r16, {addr}
        store [0x08A7], r16
fwait:  load  r17, [0x08A5]
        andk  r17, 0xC0
        cmpk  r17, 0
        brset Z, fwait
        load  r0, [0x08A5]
        loadk r16, 0x03
        store [0x08A4], r16     ; stop
idle:   load  r17, [0x08A5]
        andk  r17, 0x03
        cmpk  r17, 0x01
        brclr Z, idle
        break)",
              "addr", r.addr));
    TwoWireClient client(0x50);
    bus->join(client);
    runToBreak();
    EXPECT_EQ(reg(0) & 0xD0u, r.flag) << "its flag, acknowledged";
    EXPECT_EQ(client.addresses, std::vector<unsigned>{r.addr});
    EXPECT_TRUE(client.received.empty());
    EXPECT_EQ(client.stops, 1u);
    size_t first_high = 0;  // the lines read high once the bus is attached
    while (first_high < bus->scl.size() && !bus->scl[first_high]) ++first_high;
    unsigned rises = 0;
    for (size_t i = first_high + 1; i < bus->scl.size(); ++i) rises += bus->scl[i] && !bus->scl[i - 1];
    EXPECT_EQ(rises, 10u);
  }
}

// Another host holds the data line low while the chip sends a 1: the chip loses the arbitration,
// sets the write and arbitration flags and sees the bus busy.
TEST_F(TwiPrograms, ArbitrationLostToALowDataLine) {
  load(R"(
        loadk r16, 0x01
        store [0x08A6], r16
        store [0x08A3], r16
        store [0x08A5], r16
        loadk r16, 0xFE
        store [0x08A7], r16
wwait:  load  r17, [0x08A5]
        skipset r17, 6
        rjump wwait
        copy  r0, r17
        break)");
  // The data line low from the clock's first fall after the start.
  struct Jam {
    bool scl() const { return true; }
    bool sda() const { return !low; }
    void step(bool c, bool d) {
      if (!c && prev_c && !d) low = true;
      prev_c = c;
    }
    bool low = false, prev_c = true;
  } jam;
  bus->join(jam);
  runToBreak();
  EXPECT_TRUE(jam.low);
  EXPECT_EQ(reg(0), 0x4Bu) << "write and arbitration flags, bus busy";
}

// The inactive-bus timeout takes the undetermined bus to idle after 5, 10 or 20 clock periods with
// both lines high; timeout 0 leaves it undetermined.
TEST_F(TwiPrograms, InactiveBusTimeoutByField) {
  std::vector<unsigned> loops;
  for (unsigned t = 0; t < 4; ++t) {
    SCOPED_TRACE("timeout " + std::to_string(t));
    load(with(R"(
        loadk r16, {ctrl}
        store [0x08A3], r16
        loadk r18, 0
wait:   inc   r18
        cmpk  r18, 200
        brset Z, out
        load  r17, [0x08A5]
        andk  r17, 0x03
        cmpk  r17, 0x01
        brclr Z, wait
out:    break)",
              "ctrl", 0x01u | t << 2));
    runToBreak();
    loops.push_back(reg(18));
  }
  EXPECT_EQ(loops[0], 200u) << "never idle";
  ASSERT_LT(loops[3], 200u);
  EXPECT_LT(loops[1], loops[2]);
  EXPECT_LT(loops[2], loops[3]);
  // Each loop takes the same cycles: the waits stand as 5 : 10 : 20 periods, past the loops spent
  // before the first period.
  EXPECT_GT(double(loops[3]) / loops[1], 2.5);
}

// The chip as a client at 0x42: the handler on vector 14 takes the address and each byte and
// answers with command 3 (acknowledge and go on); the clock hold stretches the partner's clock
// until it does.
constexpr const char* kClient = R"(
        rjump main
        .org 28
        rjump isr
        .org 0x100
main:   loadk r16, {addr}
        store [0x08AC], r16
        loadk r16, {mask}
        store [0x08AE], r16
        loadk r16, {ctrl}
        store [0x08A9], r16
        loadk r20, 0
        loadk r21, 0
        sset  I
loop:   cmpk  r21, {bytes}
        brclr Z, loop
        break
isr:    load  r17, [0x08AB]
        skipset r17, 6
        rjump data
        inc   r20               ; an address
        rjump ack
data:   inc   r21
        cmpk  r21, 1
        brclr Z, second
        load  r22, [0x08AD]
        rjump ack
second: load  r23, [0x08AD]
ack:    loadk r16, 0x03
        store [0x08AA], r16
        ireturn)";

TEST_F(TwiPrograms, ClientTakesItsAddressAndBytesOnVector14) {
  std::string src = with(with(with(kClient, "addr", 0x84), "mask", 0), "ctrl", 0xC1);
  load(with(src, "bytes", 2));
  TwoWireHost host(12);
  host.start();
  host.write(0x84);
  host.write(0x11);
  host.write(0x22);
  host.stop();
  bus->join(host);
  runToBreak(400000);
  EXPECT_EQ(host.acks, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(reg(20), 1u);
  EXPECT_EQ(reg(22), 0x11u);
  EXPECT_EQ(reg(23), 0x22u);
  EXPECT_GT(host.stretched, 0u) << "the client held the clock";
}

// Which received addresses the client answers: own address, address mask, second address,
// general call, promiscuous mode.
TEST_F(TwiPrograms, ClientAddressMatchByMode) {
  struct Row {
    const char* what;
    unsigned addr, mask, ctrl, sent;
    bool acked;
  };
  const Row rows[] = {
      {"own address", 0x84, 0x00, 0x41, 0x84, true},
      {"another address", 0x84, 0x00, 0x41, 0x86, false},
      {"mask ignores bit 1", 0x84, 0x04, 0x41, 0x80, true},
      {"second address", 0x84, 0x31, 0x41, 0x30, true},
      {"not the second address", 0x84, 0x31, 0x41, 0x32, false},
      {"general call enabled", 0x85, 0x00, 0x41, 0x00, true},
      {"general call disabled", 0x84, 0x00, 0x41, 0x00, false},
      {"promiscuous", 0x84, 0x00, 0x45, 0x3C, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string src = with(with(with(kClient, "addr", r.addr), "mask", r.mask), "ctrl", r.ctrl);
    load(with(src, "bytes", 9));
    TwoWireHost host(12);
    host.start();
    host.write(r.sent);
    host.stop();
    bus->join(host);
    device->runToBreak(3000);
    ASSERT_TRUE(host.done());
    ASSERT_EQ(host.acks.size(), 1u);
    EXPECT_EQ(host.acks[0], r.acked);
    EXPECT_EQ(reg(20), r.acked ? 1u : 0u) << "address interrupts";
  }
}

// Client smart mode (0x08A9 b1): the handler's read of the data register clears the data flag
// (0x08AB b7) at once; without smart mode it stays set until the command.
TEST_F(TwiPrograms, ClientSmartModeDataReadClearsTheDataFlag) {
  for (unsigned smart : {1u, 0u}) {
    SCOPED_TRACE(smart ? "smart" : "not smart");
    load(with(R"(
        rjump main
        .org 28
        rjump isr
        .org 0x100
main:   loadk r16, 0x84
        store [0x08AC], r16
        loadk r16, {ctrl}
        store [0x08A9], r16
        loadk r20, 0
        sset  I
loop:   cmpk  r20, 2
        brclr Z, loop
        break
isr:    load  r17, [0x08AB]
        skipset r17, 7
        rjump ack
        load  r22, [0x08AD]
        load  r1, [0x08AB]      ; after the data read
ack:    inc   r20
        loadk r16, 0x03
        store [0x08AA], r16
        ireturn)",
              "ctrl", 0xC1u | smart << 1));
    TwoWireHost host(12);
    host.start();
    host.write(0x84);
    host.write(0x5C);
    host.stop();
    bus->join(host);
    runToBreak(400000);
    EXPECT_EQ(reg(22), 0x5Cu);
    EXPECT_EQ(reg(1) & 0x80u, smart ? 0u : 0x80u);
  }
}

// Client smart mode answers a data interrupt on the data register's access: the handler reads the
// byte and writes no command, and the client sends the acknowledge action and releases the clock.
// Without smart mode the client holds the clock after the first byte until a command comes.
TEST_F(TwiPrograms, ClientSmartModeDataReadAnswersWithoutACommand) {
  for (unsigned smart : {1u, 0u}) {
    SCOPED_TRACE(smart ? "smart" : "not smart");
    load(with(R"(
        rjump main
        .org 28
        rjump isr
        .org 0x100
main:   loadk r16, 0x84
        store [0x08AC], r16
        loadk r16, {ctrl}
        store [0x08A9], r16
        loadk r20, 0
        sset  I
loop:   cmpk  r20, 3
        brclr Z, loop
        loadk r18, 0
drain:  inc   r18               ; the last acknowledge and the stop
        cmpk  r18, 200
        brclr Z, drain
        break
isr:    load  r17, [0x08AB]
        skipset r17, 7
        rjump addr
        copy  r22, r23          ; a data byte: read it, no command
        load  r23, [0x08AD]
        inc   r20
        ireturn
addr:   inc   r20
        loadk r16, 0x03
        store [0x08AA], r16
        ireturn)",
              "ctrl", 0xC1u | smart << 1));
    TwoWireHost host(12);
    host.start();
    host.write(0x84);
    host.write(0x5C);
    host.write(0x6D);
    host.stop();
    bus->join(host);
    const plugin_host::RunResult r = device->runToBreak(6000);
    if (smart) {
      ASSERT_TRUE(r.hitBreak);
      EXPECT_EQ(reg(22), 0x5Cu);
      EXPECT_EQ(reg(23), 0x6Du);
      EXPECT_TRUE(host.done());
      EXPECT_EQ(host.acks, (std::vector<bool>{true, true, true}));
    } else {
      EXPECT_FALSE(r.hitBreak);
      EXPECT_FALSE(host.done()) << "the clock stays held";
      EXPECT_EQ(reg(23), 0x5Cu);
      EXPECT_GT(host.stretched, 0u);
    }
  }
}

// The chip as a client sending 0xFF to the partner's host: with another device holding the data
// line low through the byte, the client's 1 bits collide and the collision flag (0x08AB b3) is set
// by the time the byte's interrupt comes; without it the byte goes out whole and the flag stays 0.
TEST_F(TwiPrograms, ClientSendingCollidesWithALowDataLine) {
  for (bool jam_on : {true, false}) {
    SCOPED_TRACE(jam_on ? "data line held low" : "free data line");
    load(R"(
        rjump main
        .org 28
        rjump isr
        .org 0x100
main:   loadk r16, 0x84
        store [0x08AC], r16
        loadk r16, 0xC1
        store [0x08A9], r16
        loadk r20, 0
        sset  I
loop:   cmpk  r20, 2
        brclr Z, loop
        loadk r18, 0
drain:  inc   r18               ; the partner's acknowledge slot and stop
        cmpk  r18, 200
        brclr Z, drain
        break
isr:    load  r17, [0x08AB]
        skipset r17, 6
        rjump sent
        loadk r16, 0xFF         ; addressed for a read: the byte to send
        store [0x08AD], r16
        rjump ack
sent:   copy  r0, r17
ack:    inc   r20
        loadk r16, 0x03
        store [0x08AA], r16
        ireturn)");
    TwoWireHost host(12);
    host.start();
    host.write(0x85);
    host.read(false);
    host.stop();
    bus->join(host);
    // Low from the clock fall that ends the address's acknowledge to the one that ends the byte
    // (the start's fall is the first, the acknowledge's the tenth).
    struct Jam {
      bool scl() const { return true; }
      bool sda() const { return !(on && falls >= 10 && falls < 18); }
      void step(bool c, bool) {
        falls += !c && prev_c;
        prev_c = c;
      }
      bool on = false, prev_c = true;
      unsigned falls = 0;
    } jam;
    jam.on = jam_on;
    bus->join(jam);
    runToBreak(400000);
    EXPECT_TRUE(host.done());
    ASSERT_EQ(host.bytes.size(), 1u);
    EXPECT_EQ(host.bytes[0], jam_on ? 0x00u : 0xFFu);
    EXPECT_EQ(reg(0) & 0x08u, jam_on ? 0x08u : 0u) << "collision flag";
    EXPECT_EQ(reg(0) & 0x02u, 0x02u) << "direction: the client sends";
  }
}

// Standby with the client's address interrupt on: the partner addresses the chip and it wakes; the
// address flag and its interrupt follow once the interface's clock runs again.
TEST_F(TwiPrograms, WakeFromStandbyByAddressMatch) {
  load(R"(
        rjump main
        .org 28
        rjump isr
        .org 0x100
main:   loadk r16, 0x84
        store [0x08AC], r16
        loadk r16, 0x41
        store [0x08A9], r16
        loadk r20, 0
        sset  I
        loadk r16, 0x03
        store [0x0050], r16     ; standby
        loadk r18, 1
        sleep
        loadk r18, 2
taken:  cmpk  r20, 1            ; the address flag follows the wake
        brclr Z, taken
        break
isr:    inc   r20
        loadk r16, 0x03
        store [0x08AA], r16
        ireturn)");
  device->runToBreak(2000);
  EXPECT_EQ(reg(18), 1u) << "asleep";
  TwoWireHost host(12);
  host.start();
  host.write(0x84);
  host.stop();
  bus->join(host);
  runToBreak(20000);
  EXPECT_EQ(reg(18), 2u);
  EXPECT_EQ(reg(20), 1u);
  ASSERT_EQ(host.acks.size(), 1u);
  EXPECT_TRUE(host.acks[0]);
}

// Dual mode (0x08A1 b0): the client listens on its own pins. The handler is the client's above;
// after the first data byte the program waits for the rest of the partner's script and keeps the
// client status. The host stays off: the client's own pins keep the interface's clock running.
constexpr const char* kDualClient = R"(
        rjump main
        .org 28
        rjump isr
        .org 0x100
main:   loadk r16, 0x01
        store [0x08A1], r16     ; dual mode
        loadk r16, 0x84
        store [0x08AC], r16
        loadk r16, 0xC1
        store [0x08A9], r16
        loadk r20, 0
        loadk r21, 0
        sset  I
loop:   cmpk  r20, 1
        brclr Z, loop
        loadk r18, 0
drain:  inc   r18               ; the rest of the partner's script
        cmpk  r18, 250
        brclr Z, drain
        load  r25, [0x08AB]
        break
isr:    load  r17, [0x08AB]
        skipset r17, 6
        rjump data
        inc   r20               ; an address
        rjump ack
data:   inc   r21
        load  r22, [0x08AD]
ack:    loadk r16, 0x03
        store [0x08AA], r16
        ireturn)";

// The partner's host addresses the chip on the client's pins: the client answers there, finds the
// start and the stop on those pins (the stop clears the address-or-stop bit, 0x08AB b0) and holds
// that clock; the same script on the host pins reaches no one.
TEST_F(TwiPrograms, DualModeClientAnswersOnItsOwnPins) {
  for (const bool own_pins : {true, false}) {
    SCOPED_TRACE(own_pins ? "partner on the client's pins" : "partner on the host pins");
    load(kDualClient);
    TwoWireHost host(12);
    host.start();
    host.write(0x84);
    host.write(0x5A);
    host.stop();
    if (own_pins) bus->joinDual(host);
    else bus->join(host);
    const plugin_host::RunResult r = device->runToBreak(own_pins ? 400000 : 6000);
    EXPECT_TRUE(host.done());
    if (!own_pins) {
      EXPECT_FALSE(r.hitBreak);
      EXPECT_EQ(host.acks, (std::vector<bool>{false, false}));
      EXPECT_EQ(reg(20), 0u) << "no address interrupt";
      continue;
    }
    ASSERT_TRUE(r.hitBreak);
    EXPECT_EQ(host.acks, (std::vector<bool>{true, true}));
    EXPECT_EQ(reg(20), 1u);
    EXPECT_EQ(reg(21), 1u);
    EXPECT_EQ(reg(22), 0x5Au);
    EXPECT_EQ(reg(25) & 0x05u, 0u) << "the stop seen (b0 clear), no bus error (b2)";
    EXPECT_GT(host.stretched, 0u) << "the client held its own clock line";
  }
}

// A repeated start on the client's pins in dual mode: its start condition, found on those pins,
// restarts the client's bit machine, which then takes the second address as an address (a second
// address interrupt) and the byte after it as data. The program waits for the two data bytes.
TEST_F(TwiPrograms, DualModeRepeatedStartOnTheClientPinsRestartsTheClient) {
  std::string src = kDualClient;
  src.replace(src.find("cmpk  r20, 1"), 12, "cmpk  r21, 2");
  load(src);
  TwoWireHost host(12);
  host.start();
  host.write(0x84);
  host.write(0x5A);
  host.repeatedStart();
  host.write(0x84);
  host.write(0xA5);
  host.stop();
  bus->joinDual(host);
  ASSERT_TRUE(device->runToBreak(400000).hitBreak);
  EXPECT_TRUE(host.done());
  EXPECT_EQ(host.acks, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(reg(20), 2u) << "address interrupts";
  EXPECT_EQ(reg(21), 2u) << "data interrupts";
  EXPECT_EQ(reg(22), 0xA5u);
}

// The client pins' bus error in dual mode (0x08AB b2): a stop in the middle of a byte sets it, a
// stop after a whole byte and its acknowledge does not.
TEST_F(TwiPrograms, DualModeStopInsideAByteIsABusErrorOfTheClientPins) {
  for (const bool cut_short : {true, false}) {
    SCOPED_TRACE(cut_short ? "stop after three bits" : "stop after the byte");
    load(kDualClient);
    TwoWireHost host(12);
    host.start();
    host.write(0x84);
    if (cut_short) host.bits(0xA0, 3);
    else host.write(0x5A);
    host.stop();
    bus->joinDual(host);
    runToBreak(400000);
    EXPECT_TRUE(host.done());
    EXPECT_EQ(reg(20), 1u);
    EXPECT_EQ(reg(25) & 0x01u, 0u) << "the stop seen";
    EXPECT_EQ(reg(25) & 0x04u, cut_short ? 0x04u : 0u) << "bus error";
  }
}

// SDA hold on the client's own pins in dual mode (0x08A1 b3:2), as on the host pins: the client,
// addressed for a read, sends 0x55 to the partner's host, and each of its data changes between
// the byte's bits lands the same number of main-clock cycles after the partner pulls the clock
// low: in the cycle of the fall with a hold of 0 or 1, 5 cycles after it with 2, 9 with 3. The
// host pins' hold field does not reach the client's pins.
TEST_F(TwiPrograms, DualModeSdaHoldDelaysTheClientsDataChangeAfterTheClockFalls) {
  struct Row {
    unsigned dual_hold, host_hold, after_fall;
  };
  const Row rows[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 5}, {3, 0, 9}, {0, 3, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE("client pins' hold " + std::to_string(r.dual_hold) + ", host pins' hold " +
                 std::to_string(r.host_hold));
    load(with(with(R"(
        rjump main
        .org 28
        rjump isr
        .org 0x100
main:   loadk r16, {host}
        store [0x08A0], r16     ; the host pins' hold
        loadk r16, {dual}
        store [0x08A1], r16     ; dual mode and the client pins' hold
        loadk r16, 0x84
        store [0x08AC], r16
        loadk r16, 0xC1
        store [0x08A9], r16
        loadk r20, 0
        sset  I
loop:   cmpk  r20, 2
        brclr Z, loop
        loadk r18, 0
drain:  inc   r18               ; the partner's acknowledge slot and stop
        cmpk  r18, 200
        brclr Z, drain
        break
isr:    load  r17, [0x08AB]
        skipset r17, 6
        rjump ack
        loadk r16, 0x55         ; addressed for a read: the byte to send
        store [0x08AD], r16
ack:    inc   r20
        loadk r16, 0x03
        store [0x08AA], r16
        ireturn)",
                   "host", r.host_hold << 2),
              "dual", r.dual_hold << 2 | 1u));
    TwoWireHost host(12);
    host.start();
    host.write(0x85);
    host.read(false);
    host.stop();
    bus->joinDual(host);
    runToBreak(400000);
    EXPECT_TRUE(host.done());
    ASSERT_EQ(host.bytes.size(), 1u);
    EXPECT_EQ(host.bytes[0], 0x55u);
    // The byte's bits follow falls 10 to 17 (the start's fall is the first, the address's
    // acknowledge follows the ninth); 0x55 changes the data after each of falls 11 to 17.
    const std::vector<DataChange> changes = dataChangesInLowPhases(bus->dual_scl, bus->dual_sda, 11, 17);
    ASSERT_EQ(changes.size(), 7u);
    for (const DataChange& c : changes) EXPECT_EQ(c.after_fall, r.after_fall);
  }
}

// Through the plug-ins, with no bus attached the lines read low: a start on the undetermined bus
// sets the bus error and the write flag at once; forced idle, the host waits for a high clock line
// and never starts.
class TwiWithoutBus : public kelto_a_parts::PartProgram {};

TEST_P(TwiWithoutBus, StartOnUndeterminedBusAndWaitOnIdle) {
  load(R"(
        loadk r16, 0x01
        store [0x08A3], r16
        loadk r16, 0xA0
        store [0x08A7], r16
        nop
        nop
        nop
        nop
        load  r0, [0x08A5]
        loadk r16, 0xFF
        store [0x08A5], r16     ; flags cleared
        loadk r16, 0x01
        store [0x08A5], r16     ; idle
        loadk r16, 0xA0
        store [0x08A7], r16
        loadk r18, 100
wait:   dec   r18
        brclr Z, wait
        load  r1, [0x08A5]
        break)");
  runToBreak();
  EXPECT_EQ(reg(0), 0x44u) << "write flag and bus error, bus undetermined";
  EXPECT_EQ(reg(1), 0x01u) << "idle, no flag: waiting";
}

INSTANTIATE_TEST_SUITE_P(Parts, TwiWithoutBus, ::testing::ValuesIn(kelto_a_parts::kParts), kelto_a_parts::partTestName);

}  // namespace
