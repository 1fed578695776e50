// The I/O register map of the debug-access port, checked against a table written here from the
// register descriptions: which addresses hold a register, which bits of each read back what a
// write stored, that no write reaches another register, the signals behind selected registers,
// and the registers with rules of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "family_a/model/Vsim_top.h"
#include "family_a/access/io_map.h"

namespace kelto_a {
namespace {

// The access-type codes passed to the peek and poke calls. The address sweep expects a register to
// answer alike under both.
constexpr uint32_t kData = 1, kIo = 4;
// Last address of the sweeps. The highest listed register is 0x100F, so 0x1010 to 0x10FF are swept
// too and must come back empty.
constexpr uint32_t kLast = 0x10FF;

// The addresses that hold a register, as ranges.
const std::vector<std::pair<uint32_t, uint32_t>> kRanges = {
    {0x0000, 0x0017}, {0x001C, 0x001F}, {0x0034, 0x0034}, {0x003D, 0x0042}, {0x0050, 0x0050}, {0x0060, 0x0064},
    {0x0070, 0x0076}, {0x0078, 0x007A}, {0x007C, 0x007D}, {0x0080, 0x0084}, {0x0088, 0x008B}, {0x0090, 0x0092},
    {0x00A0, 0x00A1}, {0x0100, 0x0101}, {0x0110, 0x0113}, {0x0120, 0x0122}, {0x0140, 0x014D}, {0x0150, 0x0153},
    {0x0155, 0x0155}, {0x0180, 0x0181}, {0x0190, 0x0197}, {0x01A0, 0x01B8}, {0x01C0, 0x01CC}, {0x0200, 0x0207},
    {0x0400, 0x040A}, {0x0410, 0x0417}, {0x0420, 0x042A}, {0x0430, 0x0437}, {0x0440, 0x044A}, {0x0450, 0x0457},
    {0x0460, 0x046A}, {0x0470, 0x0477}, {0x0480, 0x048A}, {0x0490, 0x0497}, {0x04A0, 0x04AA}, {0x04B0, 0x04B7},
    {0x0600, 0x0606}, {0x0608, 0x060D}, {0x0610, 0x0617}, {0x0680, 0x0682}, {0x0684, 0x0687}, {0x0800, 0x0809},
    {0x080B, 0x080E}, {0x0820, 0x0829}, {0x082B, 0x082E}, {0x0840, 0x0849}, {0x084B, 0x084E}, {0x0860, 0x0869},
    {0x086B, 0x086E}, {0x08A0, 0x08AF}, {0x08C0, 0x08C4}, {0x0A00, 0x0A07}, {0x0A09, 0x0A0C}, {0x0A0E, 0x0A0F},
    {0x0A20, 0x0A21}, {0x0A26, 0x0A2D}, {0x0A36, 0x0A3D}, {0x0A80, 0x0A81}, {0x0A84, 0x0A8D}, {0x0A90, 0x0A91},
    {0x0A94, 0x0A9D}, {0x0AA0, 0x0AA1}, {0x0AA4, 0x0AAD}, {0x0AB0, 0x0AB1}, {0x0AB4, 0x0ABD}, {0x0F00, 0x0F02},
    {0x0F05, 0x0F05}, {0x0F07, 0x0F08}, {0x0F0C, 0x0F0D}, {0x0F18, 0x0F19}, {0x0FF2, 0x0FF2}, {0x1000, 0x1004},
    {0x1006, 0x100F},
};
// These addresses count as registers and can be read, but a write to one must report zero bytes
// accepted and leave the signals alone. Each must also lie inside kRanges, or the two 476-entry
// counts stop agreeing.
const std::set<uint32_t> kReadOnly = {0x0040, 0x0063, 0x0141, 0x0151, 0x0F01, 0x0F19};

// Describes one register's read-back. Bits outside roundTrip are expected to keep the value they
// had before the first write, so a mask of 0 means the byte never moves, not that it reads zero.
struct Expect {
  uint8_t roundTrip = 0xFF;  // bits that read back what was written
  uint8_t inverted = 0;      // of those, bits that read back inverted
  bool setClear = false;     // a set or clear view: its own test
};

// What a write and a read-back of each address give, from the register descriptions.
std::map<uint32_t, Expect> expectations() {
  std::map<uint32_t, Expect> e;
  const auto put = [&e](uint32_t a, uint8_t rt, uint8_t inv = 0) { e[a] = Expect{rt, inv, false}; };
  const auto span = [&](uint32_t first, uint32_t last, uint8_t rt) {
    for (uint32_t a = first; a <= last; ++a) put(a, rt);
  };
  // Pins per port; the mask m keeps one bit per existing pin, so 6 pins give 0x3F, 4 give 0x0F and
  // 7 give 0x7F.
  const uint32_t pins[6] = {8, 6, 8, 8, 4, 7};
  for (uint32_t p = 0; p < 6; ++p) {
    const uint8_t m = static_cast<uint8_t>((1u << pins[p]) - 1);
    // Each port is seen twice: a four-byte group from address 0 and a 0x20-byte block from 0x0400.
    // Port 4, for example, has its groups at 0x0010 and 0x0480.
    const uint32_t fast = 4 * p, blk = 0x400 + 0x20 * p;
    span(fast, fast + 3, m);
    for (uint32_t k : {0u, 3u, 4u, 7u, 8u, 9u}) put(blk + k, m);
    // The result of writing a set or clear view depends on what the signal held before, so no
    // fixed mask can describe it.
    for (uint32_t k : {1u, 2u, 5u, 6u}) e[blk + k] = Expect{0, 0, true};
    put(blk + 10, 0x01);
    // Pin control registers exist for all eight positions of every port. A pin the port lacks gets
    // mask 0: the write is accepted but nothing reads back.
    for (uint32_t n = 0; n < 8; ++n) put(blk + 0x10 + n, n < pins[p] ? 0x8F : 0x00);
  }
  span(0x001C, 0x001F, 0xFF);
  put(0x0034, 0x07);
  span(0x003D, 0x003F, 0xFF);
  put(0x0041, 0x01); put(0x0042, 0x07); put(0x0050, 0x07);
  put(0x0060, 0x83); put(0x0061, 0x1F); put(0x0062, 0x01); put(0x0064, 0x01);
  put(0x0070, 0x02); put(0x0071, 0xFF); put(0x0072, 0x8F); put(0x0073, 0x07); put(0x0074, 0x02);
  put(0x0075, 0x8F); put(0x0076, 0x03); put(0x0078, 0x02); put(0x0079, 0x3F); put(0x007A, 0x03);
  put(0x007C, 0x37); put(0x007D, 0x87);
  put(0x0080, 0x1F); put(0x0081, 0x07); put(0x0082, 0x07); put(0x0083, 0x03); put(0x0084, 0xB7);
  put(0x0088, 0x03); put(0x0089, 0x07); put(0x008A, 0x01); put(0x008B, 0x01);
  put(0x0090, 0x01); put(0x0091, 0x7F); put(0x0092, 0x1F); put(0x00A0, 0x77); put(0x00A1, 0x07);
  // Only bit 7 of 0x0101 is stored. Its bit 0 reports synchronisation, as
  // SynchronisationStatusReadsInverted shows, so it cannot round-trip.
  put(0x0100, 0xFF); put(0x0101, 0x80);
  put(0x0110, 0x61); put(0x0111, 0x83); put(0x0112, 0x1F); put(0x0113, 0x1F);
  span(0x0120, 0x0122, 0xFF);
  put(0x0140, 0xF9); put(0x0142, 0x03); put(0x0143, 0x03); put(0x0144, 0xFF); put(0x0145, 0x01);
  put(0x0146, 0xFF); put(0x0147, 0x03); span(0x0148, 0x014D, 0xFF);
  put(0x0150, 0x79); put(0x0152, 0x01); put(0x0153, 0x01); put(0x0155, 0x01);
  span(0x0180, 0x0181, 0xFF); span(0x0190, 0x0197, 0xFF); span(0x01A0, 0x01B8, 0x0F);
  put(0x01C0, 0xFF);
  put(0x01C1, 0x0F); put(0x01C2, 0x0F);  // 4-bit sequencer controls of the logic block
  put(0x01C3, 0xFF); put(0x01C4, 0xFF); span(0x01C5, 0x01CC, 0xFF);
  put(0x0200, 0xFF); put(0x0201, 0x0F); put(0x0202, 0xFF); put(0x0203, 0x3F); put(0x0204, 0x07);
  put(0x0205, 0x0F); put(0x0206, 0x01); put(0x0207, 0x01);
  span(0x0600, 0x0606, 0xFF); span(0x0608, 0x060D, 0xFF); put(0x0610, 0xFF); put(0x0611, 0x03);
  span(0x0612, 0x0617, 0xFF); span(0x0680, 0x0682, 0xFF); span(0x0684, 0x0687, 0xFF);
  for (uint32_t b : {0x0800u, 0x0820u, 0x0840u, 0x0860u}) {
    put(b + 0x0, 0xFF);
    // Writing 0xFF therefore gives (0xFF ^ 0x04) & 0xC5 = 0xC1, and writing 0x00 gives 0x04,
    // before the baseline bits are added.
    put(b + 0x1, 0xC5, 0x04);  // b2 reads the stored bit inverted; b1 shows only with parity bit 1
    put(b + 0x2, 0xFF); put(b + 0x3, 0x01); put(b + 0x4, 0xFB);
    span(b + 0x5, b + 0x9, 0xFF);
    put(b + 0xB, 0x81); put(b + 0xC, 0x01); put(b + 0xD, 0xFF); put(b + 0xE, 0xFF);
  }
  put(0x08A0, 0x1F); put(0x08A1, 0x0F); put(0x08A2, 0x01); put(0x08A3, 0xDF); put(0x08A4, 0x0F);
  // 0x08AA has a third writable bit, bit 0, that is stored but reads as zero, hence 0x06 and not
  // 0x07.
  span(0x08A5, 0x08A8, 0xFF); put(0x08A9, 0xE7); put(0x08AA, 0x06); span(0x08AB, 0x08AE, 0xFF);
  put(0x08AF, 0x01);
  // 0x08C4 gets mask 0 because a write goes to the transmit byte while an unbuffered read returns
  // the received byte.
  put(0x08C0, 0x77); put(0x08C1, 0xC7); put(0x08C2, 0xF1); put(0x08C3, 0x31); put(0x08C4, 0x00);
  put(0x0A00, 0x0F); put(0x0A01, 0x7F); put(0x0A02, 0x77); put(0x0A03, 0x01); span(0x0A04, 0x0A07, 0x0F);
  put(0x0A09, 0x07); put(0x0A0A, 0x1F); put(0x0A0B, 0x73); put(0x0A0C, 0x73); put(0x0A0E, 0x01);
  put(0x0A0F, 0xFF); span(0x0A20, 0x0A21, 0xFF); span(0x0A26, 0x0A2D, 0xFF); span(0x0A36, 0x0A3D, 0xFF);
  for (uint32_t b : {0x0A80u, 0x0A90u, 0x0AA0u, 0x0AB0u}) {
    // Bits 1 and 2 of the second register are left out of 0x71 because a write keeps only the low
    // bit of the timer mode.
    put(b + 0x0, 0x51); put(b + 0x1, 0x71); put(b + 0x4, 0x51);
    span(b + 0x5, b + 0x8, 0x01); span(b + 0x9, b + 0xD, 0xFF);
  }
  put(0x0F00, 0xFF); put(0x0F02, 0x01); put(0x0F05, 0xC9); put(0x0F07, 0xFF); put(0x0F08, 0xFF);
  put(0x0F0C, 0x1F); put(0x0F0D, 0x03); put(0x0F18, 0xFF); put(0x0FF2, 0x02);
  put(0x1000, 0x1F); put(0x1001, 0x03); put(0x1002, 0xC7); put(0x1003, 0x01); put(0x1004, 0x01);
  span(0x1006, 0x1009, 0xFF); put(0x100A, 0x0F); put(0x100B, 0x01); span(0x100C, 0x100E, 0xFF);
  put(0x100F, 0x1F);
  // Mask 0 makes the round-trip test expect the baseline byte after each refused write. These
  // entries also bring the map up to the full register count.
  for (uint32_t a : kReadOnly) e[a] = Expect{0, 0, false};
  return e;
}

// Gives each test a new model and reaches its registers only through the port's peek and poke
// calls, while store() opens the signals behind them for presetting and checking.
class IoMap : public ::testing::Test {
 protected:
  void SetUp() override {
    top = std::make_unique<Vsim_top>("TOP");
    // The scope must name the current model before any peek or poke is made. TearDown resets it
    // while the model still exists, so it is not left pointing at a destroyed one.
    Verilated::dpiScope(top->dpiScope());
  }
  void TearDown() override { Verilated::dpiScope(nullptr); }

  // The count goes in as the one byte requested and comes back as the number delivered, 0 where no
  // register exists. Data starts as 0xDEADBEEF so that a call which leaves it unwritten fails the
  // checks on the upper bits.
  uint32_t read(uint32_t a, uint32_t* count = nullptr, uint32_t type = kData) {
    uint32_t n = 1, data = 0xDEADBEEF;
    top->dpiPeekMemory(&a, &n, &type, &data, 0);
    if (count) *count = n;
    return data;
  }
  // Returns how many bytes were accepted: 1 for a writable register, 0 for a read-only or empty
  // address.
  uint32_t write(uint32_t a, uint32_t data, uint32_t type = kData) {
    uint32_t n = 1;
    top->dpiPokeMemory(&a, &n, &type, &data, 0);
    return n;
  }
  // The index in the result equals the address, which lets callers look up baseline[a] directly.
  // Empty addresses contribute a zero byte.
  std::vector<uint32_t> readAll() {
    std::vector<uint32_t> bytes;
    for (uint32_t a = 0; a <= kLast; ++a) bytes.push_back(read(a));
    return bytes;
  }
  SignalStore& store() { return *top; }

  std::unique_ptr<Vsim_top> top;
};

TEST_F(IoMap, ExactlyTheListedAddressesHoldARegister) {
  std::set<uint32_t> listed;
  for (const auto& [first, last] : kRanges)
    for (uint32_t a = first; a <= last; ++a) listed.insert(a);
  // Overlapping ranges would collapse in the set, so the fixed total catches a duplicated or
  // dropped entry in kRanges. The same total is checked against the expectations map.
  ASSERT_EQ(listed.size(), 476u);
  for (uint32_t a = 0; a <= kLast; ++a) {
    for (uint32_t type : {kData, kIo}) {
      uint32_t count = 0;
      const uint32_t data = read(a, &count, type);
      EXPECT_EQ(count, listed.count(a)) << std::hex << a;
      // A register may fill only the low byte of the word, so the upper 24 bits must be zero; at
      // an empty address the whole word must be.
      EXPECT_EQ(data & (listed.count(a) ? ~0xFFu : ~0u), 0u) << std::hex << a;
    }
    // Odd addresses are written with the I/O type and even ones with the data type, so both types
    // are exercised with a single write per address.
    const uint32_t accepted = write(a, 0, a & 1 ? kIo : kData);
    EXPECT_EQ(accepted, listed.count(a) && !kReadOnly.count(a) ? 1u : 0u) << std::hex << a;
  }
}

TEST_F(IoMap, WritesReadBackThroughTheirFields) {
  const auto expect = expectations();
  ASSERT_EQ(expect.size(), 476u);
  // Taken once, before any write. Registers tested earlier stay at their last pattern, 0x5A, so
  // bits outside a mask must also be unaffected by those earlier writes.
  const std::vector<uint32_t> baseline = readAll();
  for (const auto& [a, e] : expect) {
    if (e.setClear) continue;
    // All ones and all zeros expose stuck bits; the complementary pair 0xA5 and 0x5A exposes bits
    // that are swapped or tied to a neighbour.
    for (uint32_t pattern : {0xFFu, 0x00u, 0xA5u, 0x5Au}) {
      write(a, pattern);
      // For 0x0801 and pattern 0xA5, the inversion gives 0xA1 and the mask 0xC5 leaves 0x81; the
      // bits in 0x3A then come from the baseline.
      const uint32_t want = (((pattern ^ e.inverted) & e.roundTrip) | (baseline[a] & ~e.roundTrip)) & 0xFF;
      EXPECT_EQ(read(a), want) << std::hex << "address " << a << " pattern " << pattern;
    }
  }
}

// Writing every bit of one register changes no other register's byte, apart from the views
// that name the same signal.
TEST_F(IoMap, NoWriteReachesAnotherRegister) {
  // Maps an address to the addresses allowed to change with it. Every member of a group gets the
  // full group, so the permission holds in both directions.
  std::map<uint32_t, std::set<uint32_t>> views;
  const auto group = [&views](std::initializer_list<uint32_t> addresses) {
    for (uint32_t a : addresses) views[a] = std::set<uint32_t>(addresses);
  };
  for (uint32_t p = 0; p < 6; ++p) {
    const uint32_t fast = 4 * p, blk = 0x400 + 0x20 * p;
    // Both port views of a signal belong together: the first byte of the short group shares its
    // signal with offsets 0 to 3 of the block, the second with offsets 4 to 7.
    group({fast + 0, blk + 0, blk + 1, blk + 2, blk + 3});
    group({fast + 1, blk + 4, blk + 5, blk + 6, blk + 7});
    group({fast + 2, blk + 8});
    group({fast + 3, blk + 9});
  }
  group({0x0A04, 0x0A05});
  group({0x0A06, 0x0A07});
  group({0x0A0B, 0x0A0C});

  // The second model serves only as storage for a snapshot of the signals.
  const auto saved = std::make_unique<Vsim_top>("TOP");
  std::memcpy(static_cast<SignalStore*>(saved.get()), &store(), sizeof(SignalStore));
  const std::vector<uint32_t> baseline = readAll();
  for (const auto& [first, last] : kRanges) {
    for (uint32_t a = first; a <= last; ++a) {
      write(a, 0xFF);
      // A full sweep follows each write, about two million reads in all (476 registers times 4352
      // addresses).
      const std::vector<uint32_t> after = readAll();
      for (uint32_t b = 0; b <= kLast; ++b) {
        if (b == a || after[b] == baseline[b]) continue;
        // An address outside every group gets an empty set from the map lookup, so any change
        // elsewhere fails.
        EXPECT_TRUE(views[a].count(b)) << std::hex << "writing " << a << " changed " << b;
      }
      // Restoring the signals after each write keeps the baseline valid; otherwise the change made
      // by one register would be blamed on the next.
      std::memcpy(&store(), static_cast<SignalStore*>(saved.get()), sizeof(SignalStore));
    }
  }
}

// The signal behind selected registers of every module.
TEST_F(IoMap, RegistersStoreIntoTheirSignals) {
  const struct {
    uint32_t address;
    uint8_t data;
    bool (*check)(const SignalStore&);
  } cases[] = {
      {0x0004, 0xFF, [](const SignalStore& s) { return s.port[1].dir_bits == 0x3F; }},
      {0x0012, 0xFF, [](const SignalStore& s) { return s.port[4].in_bits == 0x0F; }},
      {0x0488, 0x0A, [](const SignalStore& s) { return s.port[4].in_bits == 0x0A; }},
      {0x04A8, 0xFF, [](const SignalStore& s) { return s.port[5].in_bits == 0x7F; }},
      {0x04B6, 0x8D,
       [](const SignalStore& s) {
         // 0x04B6 controls pin 6 of port 5. The low three bits of 0x8D, value 5, land at 3 * 6 =
         // 18 in pin_sense, while bits 3 and 7 set bit 6 (0x40) of pullup and invert.
         return s.port[5].pin_sense == (5u << 18) && s.port[5].pullup == 0x40 && s.port[5].invert == 0x40;
       }},
      {0x0413, 0x07, [](const SignalStore& s) { return s.port[0].pin_sense == (7u << 9); }},
      {0x003E, 0x12, [](const SignalStore& s) { return s.cpu_sp == 0x1200; }},
      {0x0075, 0x8A,
       [](const SignalStore& s) {
         return s.osc_settings == ((0xAu << io_map::kOsc75Low) | (1u << io_map::kOsc75B7));
       }},
      {0x0079, 0x3F, [](const SignalStore& s) { return s.osc_settings == (0x3Fu << io_map::kOsc79Low); }},
      {0x007D, 0x82,
       [](const SignalStore& s) {
         return s.osc_settings == ((1u << io_map::kOsc7dB1) | (1u << io_map::kOsc7dB7)) && s.clkctrl_osc7d_b0 == 0;
       }},
      {0x0121, 0xC3, [](const SignalStore& s) { return s.crc_ctrl_word == 0xC300; }},
      {0x0149, 0x34, [](const SignalStore& s) { return s.rtc_count == 0x3400; }},
      {0x0181, 0x81, [](const SignalStore& s) { return s.event_sys_sw_event == 0x8100; }},
      {0x0195, 0x66, [](const SignalStore& s) { return s.event_sys_chan[5].gen == 0x66; }},
      {0x01B8, 0x09, [](const SignalStore& s) { return s.event_sys_user[24].chan == 0x09; }},
      {0x01C4, 0x44, [](const SignalStore& s) { return s.ccl_seq_ctrl3 == 0x44; }},
      {0x01CC, 0xAB, [](const SignalStore& s) { return s.ccl_lut_cfg[1] == 0xAB000000u && s.ccl_lut_cfg[0] == 0; }},
      {0x0847, 0x30, [](const SignalStore& s) { return s.usart[2].parity_mode == 3; }},
      {0x0864, 0x80, [](const SignalStore& s) { return s.usart[3].rx_done_flag == 1; }},
      {0x0825, 0x03, [](const SignalStore& s) { return s.usart[1].de_mode == 3; }},
      {0x0A2B, 0x9C, [](const SignalStore& s) { return s.wave_timer_cmp1 == 0x9C00; }},
      {0x0A3C, 0x9C, [](const SignalStore& s) { return s.wave_timer_cmp2_buf == 0x009C; }},
      {0x0AAA, 0x21, [](const SignalStore& s) { return s.timcapt[2].count == 0x0021; }},
      {0x0ABD, 0x21, [](const SignalStore& s) { return s.timcapt[3].capt_cmp == 0x2100; }},
      {0x0F00, 0x80, [](const SignalStore& s) { return s.sys_cfg_reg0_b7 == 1 && s.sys_cfg_reg0_b0 == 0; }},
      {0x1007, 0x5E, [](const SignalStore& s) { return s.nvmctrl_data == 0x5E00; }},
      {0x1009, 0x5E, [](const SignalStore& s) { return s.nvmctrl_addr == 0x5E00; }},
      {0x100F, 0x04, [](const SignalStore& s) { return s.nvmctrl_reg_f_b2 == 1; }},
      {0x100E, 0x1C,
       [](const SignalStore& s) { return s.nvmctrl_reg_e_b2 == 1 && s.nvmctrl_reg_e_b3 == 1 && s.nvmctrl_reg_e_b4 == 1; }},
  };
  for (const auto& c : cases) {
    // Each case needs a new model because many checks compare a whole signal, including the bits
    // the write should not touch. Calling SetUp again replaces the model and moves the scope to
    // it.
    SetUp();
    ASSERT_EQ(write(c.address, c.data), 1u) << std::hex << c.address;
    EXPECT_TRUE(c.check(store())) << std::hex << c.address;
  }
}

TEST_F(IoMap, SetAndClearViewsOfThePorts) {
  store().port[0].dir_bits = 0xA0;
  // Writing ones here adds them: 0xA0 | 0x0F = 0xAF. The same byte through 0x0402 removes them
  // again, and reading either view returns the current direction bits.
  EXPECT_EQ(write(0x0401, 0x0F), 1u);
  EXPECT_EQ(store().port[0].dir_bits, 0xAF);
  EXPECT_EQ(read(0x0401), 0xAFu);
  EXPECT_EQ(read(0x0402), 0xAFu);
  EXPECT_EQ(write(0x0402, 0x0F), 1u);
  EXPECT_EQ(store().port[0].dir_bits, 0xA0);
  // Unlike its two neighbours, this view stores the byte as it stands, replacing 0xA0 with 0x0F.
  EXPECT_EQ(write(0x0403, 0x0F), 1u);
  EXPECT_EQ(store().port[0].dir_bits, 0x0F);

  store().port[1].out_bits = 0x01;
  EXPECT_EQ(write(0x0425, 0xFF), 1u);  // only the port's six pins exist
  EXPECT_EQ(store().port[1].out_bits, 0x3F);
  // Clears bits 5 and 0: 0x3F & ~0x21 = 0x1E, which the short group's 0x0005 must then show as
  // well.
  EXPECT_EQ(write(0x0426, 0x21), 1u);
  EXPECT_EQ(store().port[1].out_bits, 0x1E);
  EXPECT_EQ(read(0x0005), 0x1Eu);

  store().port[0].flag_bits = 0x00;
  EXPECT_EQ(write(0x0409, 0xFF), 1u);  // flags take the byte, they are not cleared by ones
  EXPECT_EQ(store().port[0].flag_bits, 0xFF);
  EXPECT_EQ(write(0x0409, 0x00), 1u);
  EXPECT_EQ(store().port[0].flag_bits, 0x00);
}

TEST_F(IoMap, PinControlOfMissingPinsHoldsNothing) {
  const auto saved = std::make_unique<Vsim_top>("TOP");
  std::memcpy(static_cast<SignalStore*>(saved.get()), &store(), sizeof(SignalStore));
  // Pins 6 and 7 of port 1, 4 to 7 of port 4, and 7 of port 5. The accesses still count as one
  // byte, yet the store must stay identical.
  for (uint32_t a : {0x0436u, 0x0437u, 0x0494u, 0x0495u, 0x0496u, 0x0497u, 0x04B7u}) {
    uint32_t count = 0;
    EXPECT_EQ(read(a, &count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(write(a, 0xFF), 1u);
  }
  EXPECT_EQ(std::memcmp(static_cast<SignalStore*>(saved.get()), &store(), sizeof(SignalStore)), 0);
}

TEST_F(IoMap, ReadOnlyRegistersRefuseWrites) {
  const auto saved = std::make_unique<Vsim_top>("TOP");
  std::memcpy(static_cast<SignalStore*>(saved.get()), &store(), sizeof(SignalStore));
  for (uint32_t a : kReadOnly) EXPECT_EQ(write(a, 0xFF), 0u) << std::hex << a;
  EXPECT_EQ(std::memcmp(static_cast<SignalStore*>(saved.get()), &store(), sizeof(SignalStore)), 0);

  store().reset_ctrl_cause = 0x2A;
  EXPECT_EQ(read(0x0040), 0x2Au);
  store().clkctrl_switch_busy = 1;
  // The done flag shows inverted in bit 1: status 0xA0 plus busy in bit 0 reads 0xA1 while done is
  // 1, and 0xA3 once it is 0.
  store().clkctrl_presc_done = 1;
  store().clkctrl_status = 0xA0;
  EXPECT_EQ(read(0x0063), 0xA1u);
  store().clkctrl_presc_done = 0;
  EXPECT_EQ(read(0x0063), 0xA3u);
  store().sys_cfg_revision = 0x17;
  EXPECT_EQ(read(0x0F01), 0x17u);
  EXPECT_EQ(read(0x0F19), 0u);
  store().ocd_msg_full = 1;
  EXPECT_EQ(read(0x0F19), 1u);
}

TEST_F(IoMap, SynchronisationStatusReadsInverted) {
  store().rtc_ctrl_synced = store().rtc_count_synced = store().rtc_period_synced = store().rtc_cmp_synced = 1;
  EXPECT_EQ(read(0x0141), 0x00u);
  // A count bit is raised by either cause, a stale count or a missing synchronisation. With both
  // count and compare unsynchronised the byte is 0x02 | 0x08 = 0x0A.
  store().rtc_count_stale = 1;
  EXPECT_EQ(read(0x0141), 0x02u);
  store().rtc_count_synced = 0;
  store().rtc_count_stale = 0;
  store().rtc_cmp_synced = 0;
  EXPECT_EQ(read(0x0141), 0x0Au);
  store().rtc_periodic_synced = 0;
  EXPECT_EQ(read(0x0151), 0x01u);

  store().wdt_sync_done = 0;
  EXPECT_EQ(write(0x0101, 0x81), 1u);
  EXPECT_EQ(store().wdt_lock, 1);
  EXPECT_EQ(store().wdt_sync_done, 0) << "only the lock bit is written";
  // Bit 0 reads 1 because wdt_sync_done is 0, not because a 1 was written there; setting the flag
  // drops it to 0x80.
  EXPECT_EQ(read(0x0101), 0x81u);
  store().wdt_sync_done = 1;
  EXPECT_EQ(read(0x0101), 0x80u);
}

TEST_F(IoMap, SerialPortReceiveHighByte) {
  EXPECT_EQ(write(0x0801, 0x04), 1u);
  EXPECT_EQ(store().usart[0].rx_word, 0x400);
  EXPECT_EQ(read(0x0801) & 0x04, 0u);
  // The low three bits go to rx_word bits 8 to 10, so 3 gives 0x300; bits 7 and 6 account for
  // rx_valid and bit 11 (0x800). Bit 2 was written as 0 and therefore reads as 1 in 0xC5.
  EXPECT_EQ(write(0x0801, 0xC3), 1u);
  EXPECT_EQ(store().usart[0].rx_word, 0xB00);
  EXPECT_EQ(store().usart[0].rx_valid, 1);
  EXPECT_EQ(read(0x0801), 0xC5u) << "b1 hidden while parity bit 1 is clear";
  store().usart[0].parity_mode = 2;
  EXPECT_EQ(read(0x0801), 0xC7u);
  store().usart[0].rx_word = 0x0FF;
  EXPECT_EQ(read(0x0800), 0xFFu);
}

TEST_F(IoMap, CaptureTimerModeKeepsOnlyItsLowBit) {
  // Presetting mode bits 1 and 2 proves that the write clears them instead of merely leaving them
  // out: 6 becomes 1, and 7 becomes 0 below.
  store().timcapt[0].mode = 6;
  EXPECT_EQ(write(0x0A81, 0x07), 1u);
  EXPECT_EQ(store().timcapt[0].mode, 1);
  EXPECT_EQ(read(0x0A81), 0x01u);
  store().timcapt[3].mode = 7;
  EXPECT_EQ(write(0x0AB1, 0x70), 1u);
  EXPECT_EQ(store().timcapt[3].mode, 0);
  EXPECT_EQ(store().timcapt[3].out_en, 1);
}

TEST_F(IoMap, AdcResultBytesAlsoStoreTheResult) {
  EXPECT_EQ(write(0x0610, 0x55), 1u);
  EXPECT_EQ(store().adc0_bus_result_lo, 0x55);
  EXPECT_EQ(store().adc0_result, 0x0055);
  EXPECT_EQ(read(0x0610), 0x55u);
  // The result has ten bits, so only the low two bits of the high byte are kept, and the 0x55
  // written before stays in place.
  EXPECT_EQ(write(0x0611, 0xFF), 1u);
  EXPECT_EQ(store().adc0_result, 0x0355);
  EXPECT_EQ(store().adc0_bus_result_hi, 0x03);
  EXPECT_EQ(read(0x0611), 0x03u);
}

TEST_F(IoMap, ExternalBreakBitsActTogether) {
  // One register bit drives three signals, so the sum of 3 means that all of them were set.
  // Writing 0xFE clears all three because only bit 0 counts.
  EXPECT_EQ(write(0x0F02, 0x01), 1u);
  EXPECT_EQ(store().ocd_ext_break + store().ocd_ext_break_b1_wr + store().ocd_ext_break_b2_wr, 3);
  EXPECT_EQ(write(0x0F02, 0xFE), 1u);
  EXPECT_EQ(store().ocd_ext_break + store().ocd_ext_break_b1_wr + store().ocd_ext_break_b2_wr, 0);
  store().ocd_ext_break_b2_wr = 1;
  EXPECT_EQ(read(0x0F02), 1u);
}

TEST_F(IoMap, SerialPeripheralBufferedViews) {
  store().spi0_rx_data = 0x11;
  EXPECT_EQ(write(0x08C4, 0x22), 1u);
  EXPECT_EQ(store().spi0_tx_data, 0x22);
  EXPECT_EQ(read(0x08C4), 0x11u) << "unbuffered: the received byte";
  store().spi0_buffered = 1;
  EXPECT_EQ(read(0x08C4), 0x22u);

  store().spi0_buffered = 0;
  // With buffering off, the read shows this flag in bit 6 and hides the stored bit 7, giving 0x40.
  // Turning buffering on makes the same state read 0x80.
  store().spi0_tx_done_flag = 1;
  EXPECT_EQ(write(0x08C3, 0x80), 1u);
  EXPECT_EQ(store().spi0_flag7_wr, 1);
  EXPECT_EQ(store().spi0_flag6_wr, 0);
  EXPECT_EQ(store().spi0_tx_done_flag, 1);
  EXPECT_EQ(read(0x08C3), 0x40u);
  store().spi0_buffered = 1;
  EXPECT_EQ(read(0x08C3), 0x80u);
}

TEST_F(IoMap, ClientCommandStoresAnUnshownBit) {
  EXPECT_EQ(write(0x08AA, 0x07), 1u);
  EXPECT_EQ(store().twi0_client_cmd_b0, 1);
  EXPECT_EQ(read(0x08AA), 0x06u);
}

TEST_F(IoMap, PartialFieldsKeepTheOtherSignalBits) {
  // Bit 5 lies outside the five-bit field of 0x0112, so it is preset here to show that it survives
  // both a write of all ones and one of all zeros.
  store().irq_level0_priority_ptr = 0x20;
  EXPECT_EQ(write(0x0112, 0xFF), 1u);
  EXPECT_EQ(store().irq_level0_priority_ptr, 0x3F);
  EXPECT_EQ(write(0x0112, 0x00), 1u);
  EXPECT_EQ(store().irq_level0_priority_ptr, 0x20);
  EXPECT_EQ(write(0x0148, 0x12), 1u);
  EXPECT_EQ(write(0x0149, 0x34), 1u);
  EXPECT_EQ(store().rtc_count, 0x3412);
  store().usart[0].rx_word = 0x0A5;
  EXPECT_EQ(write(0x0801, 0x00), 1u);
  EXPECT_EQ(store().usart[0].rx_word, 0x0A5) << "the low byte is 0x0800's";
}

}  // namespace
}  // namespace kelto_a
