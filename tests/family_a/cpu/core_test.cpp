// The CPU core running small programs: the CPU's own blocks and wiring, evaluated in the order of
// the evaluation pass, with a stand-in for the data bus that serves program words from a program
// array, data from the SRAM banks and the general-purpose registers over the single-cycle path.
// Instruction timing, calls and returns, addressing, skips and the protected-write window show here
// before the chip's clocks, reset network and bus logic drive the same functions.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

constexpr uint16_t kSramEnd = 0x4000;
constexpr uint16_t kGpioFirst = 0x1C;  // general-purpose registers, single-cycle slot 6

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    m->dbg_lock_ff2 = 0;  // fetch line off unless a test turns it on
    m->sys_cfg_flash_word_last = 0xFFFF;
    m->sys_cfg_ram_start = kConfig.sram_data_first;
    m->ocd_cpu_free = 1;  // the run control lets the CPU run
  }

  void load(const std::string& source) {
    tisk_asm::Options opt;
    program = tisk_asm::assemble(source, opt);
    flash.assign(65536, 0xFFFF);
    for (size_t i = 0; i < program.words.size(); ++i) flash[i] = program.words[i];
    reset();
  }

  void reset() {
    m->rst_status = 1u << 5 | 1u << 7;
    edge();
    m->rst_status = 0;
    fetch_word = 0;
    fetch_pending = false;
    data_byte = 0;
  }

  uint8_t reg(unsigned n) const { return static_cast<uint8_t>(chip::get_field(m->cpu_regs, 8 * n, 8)); }
  uint8_t sram(uint16_t a) const {
    const unsigned from_top = kSramEnd - 1u - a;
    const unsigned bank = from_top / 2048;
    const unsigned word = (a >> 1) & 0x3FF;
    const uint16_t w = bank == 0 ? m->sram_bank0_words[word]
                       : bank == 1 ? reinterpret_cast<const uint16_t*>(m->sram_bank1_words.data())[word]
                                   : reinterpret_cast<const uint16_t*>(m->sram_bank2_words.data())[word];
    return static_cast<uint8_t>(a & 1 ? w >> 8 : w);
  }
  void set_sram(uint16_t a, uint8_t v) {
    const unsigned bank = (kSramEnd - 1u - a) / 2048;
    const unsigned word = (a >> 1) & 0x3FF;
    uint16_t* w = bank == 0 ? &m->sram_bank0_words[word]
                  : bank == 1 ? reinterpret_cast<uint16_t*>(m->sram_bank1_words.data()) + word
                              : reinterpret_cast<uint16_t*>(m->sram_bank2_words.data()) + word;
    *w = static_cast<uint16_t>(a & 1 ? (*w & 0x00FF) | v << 8 : (*w & 0xFF00) | v);
  }

  // The combinational network of one cycle, in pass order (twice, so that values read before
  // their block computes them settle, as the passes between two CPU edges do).
  void settle() {
    for (int i = 0; i < 2; ++i) {
      m->cpu_operand_d_wires();
      m->cpu_operand_r_wires();
      m->cpu_bus_request_wires();
      m->cpu_data_address_wires();
      m->cpu_bus_word_wires();
      slot7_from_data_bus();
      m->gp_rdata2 = gpio_response();
      m->cpu_register_slot_wires();
      m->cpu_sio_path();
      m->cpu_skip_wires();
      m->cpu_iflag_wire();
      m->cpu_entry_wires();
      m->cpu_flow_line_wires();
      // The program word arrives on the fetch port's read hold (the configuration bit and the boot
      // attribute left clear), from which the CPU takes its fetched word and the bus its response.
      m->nvmctrl_rword_hold = fetch_pending ? uint32_t{fetch_word} << 2 : 0;
      m->cpu_fetched_word_wire();
      m->cpu_fetch_request_wires();
      m->cpu_fetch_resp = uint32_t{m->dbusif_fetch_data(false)} << 2;
      m->cpu_data_resp = static_cast<uint16_t>(data_byte << 2);
      m->cpu_fetch_stall_wires();
      m->cpu_result_wires();
    }
  }

  // A data-bus access to the CPU's own registers reaches slot 7 of the I/O bus.
  void slot7_from_data_bus() {
    const uint16_t a = static_cast<uint16_t>(m->bus_data_word >> 18);
    const bool rd = m->bus_data_word >> 9 & 1u, wr = m->bus_data_word >> 8 & 1u;
    uint32_t slot = 0;
    if ((rd || wr) && a >= 0x30 && a <= 0x3F)
      slot = uint32_t{a} << 19 | uint32_t(m->bus_data_word >> 10 & 0xFF) << 11 | uint32_t{rd} << 10 |
             uint32_t{wr} << 9 | 1u << 8;
    chip::set_field(m->bus_periph_word, 31 * 7, 31, slot);
  }

  uint16_t gpio_response() const {
    const uint32_t s = static_cast<uint32_t>(chip::get_field(m->cpu_sio_slots, 31 * 6, 31));
    if (!(s >> 8 & 1u)) return 0;
    return static_cast<uint16_t>(gpio[(s >> 19) & 3u] << 1);
  }

  // The rising CPU edge: the stand-in bus takes this cycle's requests, then the CPU's clocked
  // blocks run in pass order.
  void edge() {
    const uint32_t g = static_cast<uint32_t>(chip::get_field(m->cpu_sio_slots, 31 * 6, 31));
    const bool gpio_write = (g >> 8 & 1u) && (g >> 9 & 1u);
    const uint8_t gpio_data = static_cast<uint8_t>(g >> 11);
    const unsigned gpio_index = (g >> 19) & 3u;

    const uint16_t a = static_cast<uint16_t>(m->bus_data_word >> 18);
    const bool rd = m->bus_data_word >> 9 & 1u, wr = m->bus_data_word >> 8 & 1u;
    const uint8_t wdata = static_cast<uint8_t>(m->bus_data_word >> 10);
    uint8_t next_byte = data_byte;
    if (!(m->rst_status >> 5 & 1u)) {
      if (a >= kConfig.sram_data_first && a < kSramEnd) {
        if (wr) set_sram(a, wdata);
        if (rd) next_byte = sram(a);
      } else if (a >= 0x4000 && rd) {
        const uint16_t w = flash[(a - 0x4000u) >> 1];
        next_byte = static_cast<uint8_t>(a & 1 ? w >> 8 : w);
      } else if (rd && a >= kGpioFirst && a < kGpioFirst + 4) {
        next_byte = gpio[a - kGpioFirst];
      } else if (wr && a >= kGpioFirst && a < kGpioFirst + 4) {
        gpio[a - kGpioFirst] = wdata;
      }
    }
    const bool fetch = m->cpu_fetch_aux;
    const uint16_t fetch_addr = m->cpu_fetch_word_addr;

    m->cpu_execute_clock();
    m->cpu_fetch_decode_clock();
    m->cpu_clock_regs_edge();
    m->cpu_stall_wires();
    if (gpio_write) gpio[gpio_index] = gpio_data;

    fetch_pending = fetch;
    fetch_word = flash[fetch_addr];
    data_byte = next_byte;
  }

  // One CPU cycle; returns whether a new instruction entered the instruction register at its end.
  bool cycle() {
    settle();
    const bool loads = (m->cpu_fetch_valid && !m->cpu_stall) || (m->cpu_mem_access && !m->cpu_hold && m->cpu_fetch_valid);
    edge();
    ++cycles;
    return loads;
  }

  // Runs until the word at label `stop` is the executing instruction (a jump to itself ends every
  // program); returns the cycles taken. The first instruction starts after the refetch of word 0.
  unsigned run_to(const char* label, unsigned limit = 2000) {
    const uint16_t stop = static_cast<uint16_t>(program.label(label));
    const unsigned start = cycles;
    for (unsigned i = 0; i < limit; ++i) {
      cycle();
      if (m->cpu_instr_valid && m->cpu_exec_phase == 0 && m->cpu_pc == static_cast<uint16_t>(stop + 1) &&
          m->cpu_instr == flash[stop])
        return cycles - start;
    }
    ADD_FAILURE() << "did not reach " << label;
    return 0;
  }

  // Cycles from the start of the instruction at `from` to the start of the instruction at `to`.
  unsigned cycles_between(const char* from, const char* to) {
    run_to(from);
    return run_to(to);
  }

  std::unique_ptr<Vsim_top> m;
  tisk_asm::Program program;
  std::vector<uint16_t> flash;
  uint8_t gpio[4] = {};
  uint16_t fetch_word = 0;
  bool fetch_pending = false;
  uint8_t data_byte = 0;
  unsigned cycles = 0;
};

TEST_F(CoreTest, StraightCodeComputes) {
  load(R"(
        loadk r16, 0x12
        loadk r17, 0x34
        add r16, r17
        copy r2, r16
        inc r2
stop:   rjump stop
)");
  run_to("stop");
  EXPECT_EQ(reg(16), 0x46);
  EXPECT_EQ(reg(17), 0x34);
  EXPECT_EQ(reg(2), 0x47);
}

struct Timing {
  const char* name;
  const char* body;  // placed between the labels a and b
  unsigned cycles;
};

class TimingTest : public CoreTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(TimingTest, CyclesPerClass) {
  const Timing& t = GetParam();
  load(std::string(R"(
        loadk r16, 1
        loadk r17, 1
        loadk r26, 0x00
        loadk r27, 0x3C
        loadk r30, 0x00
        loadk r31, 0x00
        sclr Z
a:      )") + t.body + R"(
b:      nop
        nop
stop:   rjump stop
target: nop
        rjump b
func:    return
)");
  EXPECT_EQ(cycles_between("a", "b"), t.cycles) << t.name;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, TimingTest,
    ::testing::Values(Timing{"add", "add r16, r17", 1}, Timing{"load immediate", "loadk r18, 5", 1},
                      Timing{"pair add", "addw r26, 1", 2}, Timing{"multiply", "mulu r16, r17", 2},
                      Timing{"load via X", "load r18, [X]", 2}, Timing{"store via X", "store [X], r18", 1},
                      Timing{"program-memory load", "loadp r18, [Z]", 2}, Timing{"push", "push r16", 1},
                      Timing{"push, pop", "push r16\n pop r18", 3},
                      Timing{"direct load", "load r18, [0x3C00]", 3},
                      Timing{"direct store", "store [0x3C00], r18", 2},
                      Timing{"relative jump", "rjump b", 2}, Timing{"absolute jump", "jump b", 3},
                      Timing{"indirect jump", "loadk r30, lo(b)\n loadk r31, hi(b)\n jumpz", 4},
                      Timing{"call and return", "rcall func", 2 + 4},
                      Timing{"absolute call and return", "call func", 3 + 4},
                      Timing{"branch not taken", "brset Z, b", 1},
                      Timing{"branch taken", "brclr Z, b", 2},
                      Timing{"skip not taken", "skipclr r16, 0\n nop", 2},
                      Timing{"skip over one word", "skipset r16, 0\n nop", 2},
                      // As over one word: the skip's first cycle steps over both words.
                      Timing{"skip over two words", "skipset r16, 0\n jump stop", 2},
                      Timing{"compare and skip", "skipeq r16, r17\n nop", 2}),
    [](const ::testing::TestParamInfo<Timing>& i) {
      std::string n = i.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(CoreTest, CallPushesTheReturnAddressLowByteFirst) {
  load(R"(
        loadk r16, 0
        rcall func
back:   nop
stop:   rjump stop
func:    nop
        rjump stop
)");
  const uint16_t back = static_cast<uint16_t>(program.label("back"));
  run_to("stop");
  EXPECT_EQ(m->cpu_sp, 0x3FFD);
  EXPECT_EQ(sram(0x3FFF), back & 0xFF) << "low byte pushed first, at the top";
  EXPECT_EQ(sram(0x3FFE), back >> 8);
}

TEST_F(CoreTest, ReturnComesBack) {
  load(R"(
        rcall func
        loadk r20, 0x77
stop:   rjump stop
func:    loadk r21, 0x66
        return
)");
  run_to("stop");
  EXPECT_EQ(reg(20), 0x77);
  EXPECT_EQ(reg(21), 0x66);
  EXPECT_EQ(m->cpu_sp, 0x3FFF);
}

TEST_F(CoreTest, PointerAddressingModes) {
  load(R"(
        loadk r26, 0x00
        loadk r27, 0x3C
        loadk r16, 0xA1
        loadk r17, 0xA2
        store [X+], r16
        store [X+], r17
        load r18, [-X]
        loadk r28, 0x00
        loadk r29, 0x3C
        load r19, [Y+1]
        store [Y+5], r16
stop:   rjump stop
)");
  run_to("stop");
  EXPECT_EQ(sram(0x3C00), 0xA1);
  EXPECT_EQ(sram(0x3C01), 0xA2);
  EXPECT_EQ(reg(18), 0xA2);
  EXPECT_EQ(reg(26) | reg(27) << 8, 0x3C01);
  EXPECT_EQ(reg(19), 0xA2);
  EXPECT_EQ(sram(0x3C05), 0xA1);
}

TEST_F(CoreTest, ProgramMemoryLoadThroughTheDataWindow) {
  load(R"(
        loadk r30, lo(data * 2)
        loadk r31, hi(data * 2)
        loadp r16, [Z+]
        loadp r17, [Z+]
stop:   rjump stop
data:   .word 0xBEEF
)");
  run_to("stop");
  EXPECT_EQ(reg(16), 0xEF);
  EXPECT_EQ(reg(17), 0xBE);
}

TEST_F(CoreTest, IoBitSetClearAndSkip) {
  gpio[1] = 0x81;
  load(R"(
        ioset 0x1D, 2
        ioclr 0x1D, 0
        skipioset 0x1D, 2
        loadk r16, 1
        skipioclr 0x1D, 0
        loadk r17, 1
        ioread r18, 0x1D
stop:   rjump stop
)");
  run_to("stop");
  EXPECT_EQ(gpio[1], 0x84);
  EXPECT_EQ(reg(16), 0) << "skipped";
  EXPECT_EQ(reg(17), 0) << "skipped";
  EXPECT_EQ(reg(18), 0x84);
}

TEST_F(CoreTest, StoresToTwoBanksLandAtTheirOwnAddresses) {
  if (kConfig.sram_banks < 3) GTEST_SKIP() << "one bank in this build";
  load(R"(
        loadk r16, 0x11
        loadk r17, 0x22
        loadk r18, 0x33
        store [0x3800], r16
        store [0x3000], r17
        store [0x2800], r18
        load r19, [0x3000]
        store [0x2FFF], r19
stop:   rjump stop
)");
  run_to("stop");
  EXPECT_EQ(sram(0x3800), 0x11);
  EXPECT_EQ(sram(0x3000), 0x22);
  EXPECT_EQ(sram(0x2800), 0x33);
  EXPECT_EQ(sram(0x2FFF), 0x22);
}

TEST_F(CoreTest, StackPointerAndStatusRegisterWrites) {
  load(R"(
        loadk r16, 0x80
        iowrite 0x3D, r16
        loadk r16, 0x3E
        iowrite 0x3E, r16
        loadk r17, 0x55
        push r17
        ioread r20, 0x3D
        ioread r21, 0x3E
        loadk r16, 0x01
        iowrite 0x3F, r16
stop:   rjump stop
)");
  run_to("stop");
  EXPECT_EQ(sram(0x3E80), 0x55);
  EXPECT_EQ(reg(20), 0x7F);
  EXPECT_EQ(reg(21), 0x3E);
  EXPECT_EQ(m->cpu_sreg & 1, 1);
}

TEST_F(CoreTest, ProtectedWriteKeyOpensTheWindow) {
  load(std::string(R"(
        loadk r16, )") + std::to_string(kConfig.cpu_protect_keys[0]) + R"(
        iowrite 0x34, r16
        ioread r17, 0x34
        nop
        nop
        nop
        nop
        ioread r18, 0x34
stop:   rjump stop
)");
  run_to("stop");
  EXPECT_EQ(reg(17), 1) << "window open";
  EXPECT_EQ(reg(18), 0) << "closed after four starts";
}

// What the program counter shows at each instruction boundary (the frame's step ends there):
// one word past the instruction that is about to execute.
TEST_F(CoreTest, ProgramCounterAtInstructionBoundaries) {
  load(R"(
        nop
        rjump next
        nop
next:   rcall func
stop:   rjump stop
func:    return
)");
  std::vector<std::pair<uint16_t, uint16_t>> seen;  // (instruction address, PC)
  for (unsigned i = 0; i < 40 && seen.size() < 6; ++i) {
    cycle();
    if (m->cpu_instr_valid && m->cpu_exec_phase == 0) seen.emplace_back(static_cast<uint16_t>(m->cpu_pc - 1), m->cpu_pc);
  }
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen[0].second, 1);
  EXPECT_EQ(seen[1].second, 2);
  EXPECT_EQ(seen[2].second, program.label("next") + 1);
  EXPECT_EQ(seen[3].second, program.label("func") + 1);
  EXPECT_EQ(seen[4].second, program.label("stop") + 1);
}

TEST_F(CoreTest, InterruptEntryStacksTheNextInstructionAndRunsTheVector) {
  load(R"(
        sset I
        nop
        nop
        nop
stop:   rjump stop
        .org 0x10
isr:    loadk r20, 0x99
        rjump stop
)");
  m->irq_vec_in_boot = 1;
  m->irq_vector_addr = 0x10;
  unsigned entered = 0;
  for (unsigned i = 0; i < 60 && !entered; ++i) {
    if (m->cpu_sreg & 0x80) m->irq_cpu_req = 1;
    cycle();
    if (m->dbg_cpu_stall) {
      entered = cycles;
      m->irq_cpu_req = 0;
    }
  }
  ASSERT_NE(entered, 0u);
  run_to("stop");
  EXPECT_EQ(reg(20), 0x99);
  EXPECT_EQ(m->cpu_sp, 0x3FFD);
  const unsigned ret = sram(0x3FFF) | sram(0x3FFE) << 8;
  EXPECT_GE(ret, 1u);
  EXPECT_LE(ret, 4u) << "the instruction after the one the entry followed";
}

}  // namespace
}  // namespace kelto_a
