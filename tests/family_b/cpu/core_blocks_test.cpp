// Blocks of the core driven one at a time as the pass drives them: the multiplier, the status
// register and stack pointer rules of the clocked core, the SRAM bank decode, the boot-section
// decode, the interrupt priority, and the I/O bus address, masking and write selects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "family_b/cpu/decode_tables.h"
#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class CoreBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    m->sp_mask = 0xFFF;
  }
  void TearDown() override {
    m.reset();
    sim_test::set_sim_time(0.0);
  }
  // Decode `word` in cycle `busy` as the pre-decode block does.
  void decode(uint16_t word, unsigned busy = 0) {
    m->core_instr = word;
    m->core_busy = static_cast<uint8_t>(busy);
    m->cpu_predecode();
  }
  std::unique_ptr<Vsim_top> m;
};

// The pre-decode keeps decoded words in slots chosen by the word: whatever words came before (a
// slot's earlier word, the masked word of a held cycle), every word in every cycle class decodes as
// the decode functions say, and the memory and operand paths and the result stage take the selects
// the functions give. Each word is taken twice, in counting order and in a scattered order that
// lands it in slots other words have filled.
TEST_F(CoreBlocks, PreDecodeOfEveryWordEqualsTheDecodeFunctionsInAnyOrder) {
  using namespace cpu_decode;
  m->core_cycle_hold = 0;
  unsigned bad = 0;
  for (const unsigned stride : {1u, 40503u})
    for (unsigned n = 0; n < 0x10000; ++n) {
      const auto w = static_cast<uint16_t>(n * stride);
      for (const unsigned busy : {0u, 1u, 2u, 3u}) {
        decode(w, busy);
        const uint32_t k = op_class(w), a = op_attr(w);
        const bool ext = op_ext(w) != 0;
        const bool ok = m->core_op_class == k && m->core_op_attr == a && m->core_op_ext == ext &&
                        m->core_ptr_offset == pointer_offset(a, w) &&
                        (m->core_ctrl_vec & ~(uint32_t{7} << 19)) == control_word(k, a, ext, busy, w) &&
                        m->core_path_sel == path_selects(k, a, ext, busy, w) &&
                        m->core_result_sel == result_selects(k, a, ext, busy, w);
        if (!ok && ++bad <= 5) ADD_FAILURE() << std::hex << "word 0x" << w << " cycle " << busy;
      }
    }
  EXPECT_EQ(bad, 0u);
}

// The six multiplies over every operand pair: the product of the operands read signed or
// unsigned as the form says, doubled for the fractional forms, and bit 15 of the plain product.
TEST_F(CoreBlocks, MultiplierSixFormsOverAllOperandPairs) {
  struct Form {
    const char* what;
    uint16_t word;
    bool a_signed, b_signed, frac;
  };
  const Form forms[] = {{"unsigned", 0x9C00, false, false, false}, {"signed", 0x0200, true, true, false},
                        {"signed by unsigned", 0x0300, true, false, false},
                        {"fractional unsigned", 0x0308, false, false, true},
                        {"fractional signed", 0x0380, true, true, true},
                        {"fractional signed by unsigned", 0x0388, true, false, true}};
  for (const Form& f : forms) {
    decode(f.word);
    unsigned bad = 0;
    for (unsigned a = 0; a < 256; ++a)
      for (unsigned b = 0; b < 256; ++b) {
        m->core_opa = static_cast<uint16_t>(0xAB00 | a);
        m->core_opb = static_cast<uint16_t>(0xCD00 | b);
        m->hw_multiplier();
        const int32_t x = f.a_signed ? static_cast<int8_t>(a) : static_cast<int32_t>(a);
        const int32_t y = f.b_signed ? static_cast<int8_t>(b) : static_cast<int32_t>(b);
        const uint32_t p = static_cast<uint32_t>(x * y);
        const uint16_t expect = static_cast<uint16_t>(f.frac ? p << 1 : p);
        if (m->mul_result != expect || m->mul_bit15 != ((p >> 15) & 1)) ++bad;
      }
    EXPECT_EQ(bad, 0u) << f.what;
  }
  // Outside its first cycle a multiply keeps the latched operands.
  decode(0x9C00);
  m->core_opa = 3, m->core_opb = 5;
  m->hw_multiplier();
  decode(0x9C00, 1);
  m->core_opa = 7;
  m->hw_multiplier();
  EXPECT_EQ(m->mul_result, 15);
}

// Status bits 0..6: the arithmetic result, a write of 0x5F, a set/clear instruction, the bit
// store into T; two sources at once give 0. Bit 7: an acknowledge clears it even when set.
TEST_F(CoreBlocks, StatusRegisterSelectCodes) {
  Vsim_top::CpuCoreNext n{};
  m->core_sreg = 0x00;
  m->core_mem_sel = 0x03;  // carry and zero from the result
  m->core_flags_next = 0x03;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sreg, 0x03);
  m->io_wsel_5f = 1;  // and a write of the status register at once: both bits 0
  m->io_wr_data = 0x0F;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sreg & 0x0F, 0x0C);
  m->core_mem_sel = 0;
  m->io_wsel_5f = 0;
  decode(0x9468);  // set T
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sreg, 0x40);
  m->core_sreg = 0x61;  // and the result's flags select T too: T is 0, the bits no source selects kept
  m->core_mem_sel = 0x40;
  m->core_flags_next = 0x7F;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sreg, 0x21);
  m->core_sreg = 0x00;
  m->core_mem_sel = 0;
  decode(0xFA03);  // bit store: T := bit 3 of r0
  m->core_opa = 0x08;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sreg, 0x40);
  m->irq_i_next = 1;  // set I in the cycle of an acknowledge: cleared
  m->irq_ack = 1;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sreg & 0x80, 0);
}

TEST_F(CoreBlocks, StackPointerResetWritesAndStall) {
  Vsim_top::CpuCoreNext n{};
  // Reset: the top of the SRAM of the configured size (full, half, quarter).
  const uint16_t top = kConfig.build == 3 ? 0x4FF : 0x8FF;
  m->sys_reset = 1;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sp, top);
  m->half_sp = 1;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sp, 0xFF + (top - 0xFF) / 2);
  m->half_sp = 0;
  m->quarter_sp = 1;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sp, 0xFF + (top - 0xFF) / 4);
  m->quarter_sp = 0;
  m->sys_reset = 0;
  m->sp_mask = 0x7FF;
  m->core_sp = 0x4FF;
  m->io_wsel_5e = 1;
  m->io_wr_data = 0x0F;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sp, 0x7FF);
  m->core_wait_ext = 1;  // a held core masks the pointer and drops the write
  m->core_sp = 0xFFF;
  m->cpu_core_next(n);
  EXPECT_EQ(n.core_sp, 0x7FF);
}

TEST_F(CoreBlocks, DataAddressAndBankDecode) {
  struct Case {
    uint16_t addr;
    bool smallio, half_ram;
    bool io;
    unsigned bank, offset;
  };
  const Case cases[] = {{0x0FF, false, false, true, 3, 0x1FF}, {0x0FF, true, false, false, 3, 0x1FF},
                        {0x2FF, false, false, false, 0, 0x1FF}, {0x300, false, false, false, 1, 0},
                        {0x8FF, false, true, true, 3, 0x1FF},   {0x060, true, false, false, 3, 0x160}};
  decode(0x9000, 1);  // a direct load in its data cycle reads the address from its second word
  for (const Case& c : cases) {
    m->core_instr2 = c.addr;
    m->smallio = c.smallio;
    m->half_ram = c.half_ram;
    m->cpu_memory_path();
    EXPECT_EQ(m->core_io_rd, c.io) << std::hex << c.addr;
    EXPECT_EQ(m->sram_addr, c.offset) << std::hex << c.addr;
    const uint8_t re_n[4] = {m->sram_bank0_re_n, m->sram_bank1_re_n, m->sram_bank2_re_n, m->sram_bank3_re_n};
    for (unsigned b = 0; b < 4; ++b) EXPECT_EQ(re_n[b], !(b == c.bank && !c.io)) << std::hex << c.addr << " bank " << b;
  }
  m->sys_reset = 1;  // no bank is read or written in reset
  m->cpu_memory_path();
  EXPECT_EQ(m->sram_bank3_re_n, 1);
}

// The high fuse as the host writes it (stored inverted): the reset vector and the boot section.
TEST_F(CoreBlocks, BootSectionFromTheHighFuse) {
  if (kConfig.build != 2) GTEST_SKIP() << "kelto_b2's flash size";
  struct Case {
    uint8_t host_fuse;
    uint16_t reset_vector;
    uint8_t bootmask;
  };
  const Case cases[] = {{0xD9, 0x0000, 0x0F}, {0xD8, 0x3800, 0x0F}, {0xDE, 0x3F00, 0x01}};
  for (const Case& c : cases) {
    m->fuse_high_latch = static_cast<uint8_t>(~c.host_fuse);
    m->boot_section_decode();
    EXPECT_EQ(m->core__DOT__apc__DOT__np__DOT__nxpcreset, c.reset_vector) << std::hex << int(c.host_fuse);
    EXPECT_EQ(m->io__DOT__iflshifrww__DOT__pc_bootmask, c.bootmask) << std::hex << int(c.host_fuse);
  }
  for (auto [pc, in_boot] : {std::pair<uint16_t, bool>{0x3F00, true}, {0x3FFF, true}, {0x3EFF, false}}) {
    m->core_pc_load = pc;
    m->boot_section_decode();
    EXPECT_EQ(m->iflshifrww_addr_in_boot, in_boot) << std::hex << pc;
    EXPECT_EQ(m->iflshifrww_addr_in_app, !in_boot) << std::hex << pc;
  }
  // Vectors moved to the boot section: the section start ORed into the vector address.
  m->fuse_high_latch = static_cast<uint8_t>(~0xDC);  // boot-size code 1
  m->irq_vector_addr = 2;
  m->boot_reset_sel = 1;
  m->boot_section_decode();
  EXPECT_EQ(m->core_irq_vector, 0x3E02);
  m->boot_reset_sel = 0;
  m->boot_section_decode();
  EXPECT_EQ(m->core_irq_vector, 2);
}

TEST_F(CoreBlocks, LowestPendingVectorWins) {
  if (kConfig.build != 2) GTEST_SKIP() << "kelto_b2's vector table";
  m->wdt_irq_req = 1;
  m->usart[0].rxc_irq = 1;
  m->irq_request_vector();
  EXPECT_EQ(m->irq_next_vector, 6);
  m->wdt_irq_req = 0;
  m->usart[0].rxc_irq = 0;
  m->tim0_ovf_flag = 1, m->tim0_ovf_ie = 1;
  m->tim16[kTimer4].ovf_flag = 1, m->tim16[kTimer4].ovf_ie = 1;
  m->irq_request_vector();
  EXPECT_EQ(m->irq_next_vector, 16);
  m->tim0_ovf_ie = 0;  // a flag without its enable requests nothing
  m->irq_request_vector();
  EXPECT_EQ(m->irq_next_vector, 44);
  m->nvm_busy = 1;  // EEPROM ready waits for the controller
  m->eeprom_ctrl_b3 = 1;
  m->tim16[kTimer4].ovf_flag = 0;
  m->irq_request_vector();
  EXPECT_EQ(m->irq_next_vector, 0);
  m->nvm_busy = 0;
  m->irq_request_vector();
  EXPECT_EQ(m->irq_next_vector, 22);
}

// Every source of the build requests its own vector's bit and no other, and only with every part
// of its term set (a flag without its enable requests nothing); a source the build gives no vector
// requests nothing.
TEST_F(CoreBlocks, EachSourceRequestsItsOwnVectorBitAndOnlyWithItsWholeTerm) {
  using namespace irq_sources;
  using Part = std::function<void(Vsim_top&, unsigned)>;
  auto bits = [](auto field, unsigned b) {
    return Part([field, b](Vsim_top& t, unsigned on) {
      t.*field = static_cast<std::remove_reference_t<decltype(t.*field)>>(on ? (t.*field | (1u << b)) : 0);
    });
  };
  auto tim16 = [](unsigned k, Source first) {
    std::vector<std::pair<Source, std::vector<Part>>> rows;
    rows.push_back({first, {[k](Vsim_top& t, unsigned on) { t.tim16[k].capt_flag = on; },
                            [k](Vsim_top& t, unsigned on) { t.tim16[k].capt_ie = on; }}});
    for (unsigned c = 0; c < 2; ++c)
      rows.push_back({static_cast<Source>(first + 1 + c),
                      {[k, c](Vsim_top& t, unsigned on) { t.tim16[k].cmp_flags = static_cast<uint8_t>(on << c); },
                       [k, c](Vsim_top& t, unsigned on) { t.tim16[k].cmp_ie = static_cast<uint8_t>(on << c); }}});
    rows.push_back({static_cast<Source>(first + 3), {[k](Vsim_top& t, unsigned on) { t.tim16[k].ovf_flag = on; },
                                                     [k](Vsim_top& t, unsigned on) { t.tim16[k].ovf_ie = on; }}});
    return rows;
  };
  auto usart = [](unsigned k, Source rx, Source start) {
    std::vector<std::pair<Source, std::vector<Part>>> rows;
    rows.push_back({rx, {[k](Vsim_top& t, unsigned on) { t.usart[k].rxc_irq = on; }}});
    rows.push_back({static_cast<Source>(rx + 1), {[k](Vsim_top& t, unsigned on) { t.usart[k].dre = on; },
                                                  [k](Vsim_top& t, unsigned on) { t.usart[k].ctrl_b = on << 5; }}});
    rows.push_back({static_cast<Source>(rx + 2), {[k](Vsim_top& t, unsigned on) { t.usart[k].status = on << 6; },
                                                  [k](Vsim_top& t, unsigned on) { t.usart[k].ctrl_b = on << 6; }}});
    std::vector<Part> start_parts{[k](Vsim_top& t, unsigned on) { t.usart[k].start_irq = on; }};
    if (k == 0 && kConfig.has_dev_sel_b) start_parts.push_back([](Vsim_top& t, unsigned on) { t.dev_sel_b = on; });
    rows.push_back({start, start_parts});
    return rows;
  };
  auto spi = [](unsigned k) {
    return std::vector<Part>{[k](Vsim_top& t, unsigned on) { t.spi[k].status = static_cast<uint8_t>(on << 7); },
                             [k](Vsim_top& t, unsigned on) { t.spi[k].ctrl = static_cast<uint8_t>(on << 7); }};
  };
  std::vector<std::pair<Source, std::vector<Part>>> rows = {
      {kExt0, {bits(&Vsim_top::ext_irq_req, 0)}},
      {kExt1, {bits(&Vsim_top::ext_irq_req, 1)}},
      {kExt2, {bits(&Vsim_top::ext_irq_req, 2)}},
      {kWdt, {[](Vsim_top& t, unsigned on) { t.wdt_irq_req = on; }}},
      {kTim2A, {[](Vsim_top& t, unsigned on) { t.tim2_irq_a = on; }}},
      {kTim2B, {[](Vsim_top& t, unsigned on) { t.tim2_irq_b = on; }}},
      {kTim2Ovf, {[](Vsim_top& t, unsigned on) { t.tim2_irq_ovf = on; }}},
      {kTim0A, {[](Vsim_top& t, unsigned on) { t.tim0_cmp_a_flag = on; },
                [](Vsim_top& t, unsigned on) { t.tim0_cmp_a_ie = on; }}},
      {kTim0B, {[](Vsim_top& t, unsigned on) { t.tim0_cmp_b_flag = on; },
                [](Vsim_top& t, unsigned on) { t.tim0_cmp_b_ie = on; }}},
      {kTim0Ovf, {[](Vsim_top& t, unsigned on) { t.tim0_ovf_flag = on; },
                  [](Vsim_top& t, unsigned on) { t.tim0_ovf_ie = on; }}},
      {kSpi0, spi(0)},
      {kSpi1, spi(1)},
      {kAdc, {bits(&Vsim_top::adc_ctrl_a, 4), bits(&Vsim_top::adc_ctrl_a, 3)}},
      {kEeReady, {[](Vsim_top& t, unsigned on) { t.eeprom_ctrl_b3 = on; }}},
      {kAnalogCmp, {bits(&Vsim_top::analog_cmp_flag_ie, 0), bits(&Vsim_top::analog_cmp_flag_ie, 1)}},
      {kTwi0, {[](Vsim_top& t, unsigned on) { t.i2c[0].irq = on; }}},
      {kTwi1, {[](Vsim_top& t, unsigned on) { t.i2c[1].irq = on; }}},
      {kSpmReady, {[](Vsim_top& t, unsigned on) { t.spm_ctrl_b7 = on; }}},
      {kXoscFail, {[](Vsim_top& t, unsigned on) { t.xosc_ctrl_b0 = on; },
                   [](Vsim_top& t, unsigned on) { t.xosc_fail_status = on; }}},
      {kPtc0, {bits(&Vsim_top::ptc_irq_req, 0)}},
      {kPtc1, {bits(&Vsim_top::ptc_irq_req, 1)}},
  };
  for (unsigned g = 0; g < 5; ++g) rows.push_back({static_cast<Source>(kPc0 + g), {bits(&Vsim_top::ext_irq_pc_req, g)}});
  for (auto& more : {tim16(kTimer1, kTim1Capt), tim16(kTimer3, kTim3Capt), tim16(kTimer4, kTim4Capt),
                     usart(0, kUsart0Rx, kUsart0Start), usart(1, kUsart1Rx, kUsart1Start),
                     usart(2, kUsart2Rx, kUsart2Start)})
    rows.insert(rows.end(), more.begin(), more.end());
  ASSERT_EQ(rows.size(), static_cast<size_t>(kSourceCount));

  m->irq_request_vector();
  ASSERT_EQ(m->irq_req_vec, 0u);
  for (const auto& [source, parts] : rows) {
    const bool has_group = source < kPc0 || source > kPc4 || source - kPc0 < static_cast<int>(kConfig.pc_groups);
    const uint8_t v = vector_of(source);
    const uint64_t want = v != 0 && has_group ? uint64_t{1} << (v - 1) : 0;
    for (const Part& p : parts) p(*m, 1);
    m->irq_request_vector();
    EXPECT_EQ(m->irq_req_vec, want) << "source " << int{source};
    EXPECT_EQ(m->irq_next_vector, want ? v : 0) << "source " << int{source};
    for (const Part& p : parts) p(*m, 0);
    if (parts.size() > 1) {
      for (const Part& p : parts) {
        p(*m, 1);
        m->irq_request_vector();
        EXPECT_EQ(m->irq_req_vec, 0u) << "source " << int{source} << " with a part of its term";
        p(*m, 0);
      }
    }
  }
}

TEST_F(CoreBlocks, GlobalEnableWaitsOneInstruction) {
  decode(0x9478);  // set I: the next value is 1, but no interrupt in this cycle
  m->irq_request_vector();
  EXPECT_EQ(m->irq_i_next, 1);
  EXPECT_EQ(m->irq_global_en, 0);
  m->core_sreg = 0x80;
  decode(0x94F8);  // clear I: none in its cycle either
  m->irq_request_vector();
  EXPECT_EQ(m->irq_global_en, 0);
}

TEST_F(CoreBlocks, IoAddressReadMaskAndWriteSelects) {
  decode(0x9000, 1);  // direct load of 0x125: only the low byte is decoded
  m->core_daddr = 0x125;
  m->core_io_rd = 1;
  m->io_address_decode();
  EXPECT_EQ(m->io_addr, 0x05);
  decode(0xB409);  // I/O input of bus address 0x29: data 0x49, no register there
  m->io_address_decode();
  EXPECT_EQ(m->io_addr, 0x29);
  m->watch_io_k2 = 1;
  m->io_read_ports_early();
  m->io_read_ports_late();
  EXPECT_EQ(m->io_rd_data, 0);
  // A bit set on the timer 0 flags reads them as 0, so the write-back clears no other flag.
  m->tim0_ovf_flag = 1;
  m->tim0_cmp_b_flag = 1;
  decode(0x9A00 | (0x15 << 3) | 1);
  m->io_address_decode();
  m->io_read_ports_early();
  m->io_read_ports_late();
  EXPECT_EQ(m->io_rd_data, 0);
  decode(0xB000 | (0x10 << 5) | 0x5);  // the same register through an I/O input
  m->io_address_decode();
  m->io_read_ports_early();
  m->io_read_ports_late();
  EXPECT_EQ(m->io_rd_data, 0x05);
  // Reset: the strobe is held, every select with the reset term is 1, the others 0.
  m->watch_io_k2 = 0;
  m->sys_reset = 1;
  decode(0);
  m->io_write_side();
  EXPECT_EQ(m->watch_io_k1, 1);
  EXPECT_EQ(m->io_wsel_44, 1);
  EXPECT_EQ(m->io_wsel_5f, 1);
  EXPECT_EQ(m->io_wsel_3f, 0);
  EXPECT_EQ(m->io_wsel_b0, 0);
  EXPECT_EQ(m->io_wr_data, 0);
  // Only the units of the build have selects: kelto_b3 has no timers 3 and 4.
  EXPECT_EQ(m->io_wsel_90, kConfig.has_timer3);
  EXPECT_EQ(m->io_wsel_a2, kConfig.has_timer4);
  EXPECT_EQ(m->io_wsel_80, 1);
  // The EEPROM address is not written while a write is in progress.
  m->sys_reset = 0;
  m->core_io_wr = 1;
  m->io_addr = 0x21;
  m->io_write_side();
  EXPECT_EQ(m->io_wsel_41, 1);
  m->eeprom_ctrl_b01 = 2;
  m->io_write_side();
  EXPECT_EQ(m->io_wsel_41, 0);
  // The second two-wire interface's and SPI's selects, where the build has them.
  for (const unsigned a : {0xDBu, 0xDCu, 0xAEu}) {
    SCOPED_TRACE(a);
    m->io_addr = static_cast<uint8_t>(a);
    m->io_write_side();
    const uint8_t v = a == 0xDB ? m->io_wsel_db : a == 0xDC ? m->io_wsel_dc : m->io_wsel_ae;
    EXPECT_EQ(v, a == 0xAE ? kConfig.spi_ports > 1 : kConfig.twi_ports > 1);
  }
}

}  // namespace
}  // namespace kelto_b
