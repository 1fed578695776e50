// A test rig around the family B model that clocks the core directly: each CPU cycle runs the
// core's clocked steps and combinational blocks in the order of the evaluation pass (rising
// clock, then falling clock), without the clock system. Programs are words placed in flash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b::test {

class CpuRig {
 public:
  CpuRig() {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    configure();
  }
  ~CpuRig() { sim_test::set_sim_time(0.0); }

  Vsim_top& model() { return *m; }

  // The device-configuration outputs and latches of a full-size device with the fuses at rest,
  // as the system logic leaves them after start-up; interrupts may be accepted.
  void configure() {
    m->sp_mask = 0xFFF;
    m->moncom_off = 1;
  }

  void load(const std::vector<uint16_t>& words, unsigned at = 0) {
    for (size_t i = 0; i < words.size(); ++i) m->flash_words[at + i] = words[i];
  }

  // Combinational blocks of one pass. The rig calls the blocks and steps itself, not through the
  // pass that advances the change marks, so every mark is forgotten first.
  void settle() {
    for (int i = 0; i < 2; ++i) {
      m->forgetMarks();
      m->_combo__TOP__181(m->m_symsp);
      m->_combo__TOP__256(m->m_symsp);
      m->_combo__TOP__295(m->m_symsp);
      m->_combo__TOP__346(m->m_symsp);
      m->_combo__TOP__351(m->m_symsp);
    }
  }

  // One CPU cycle: the rising edge of the main, CPU and SRAM clocks, then the falling edge.
  void cycle() {
    m->forgetMarks();
    m->pc_register();
    m->_sequent__TOP__93(m->m_symsp);
    m->regfile_write_port();
    m->_combo__TOP__181(m->m_symsp);
    m->cpu_staging_regs();
    m->_combo__TOP__256(m->m_symsp);
    m->_combo__TOP__295(m->m_symsp);
    m->irq_vector_crc_end();
    m->_combo__TOP__346(m->m_symsp);
    m->_combo__TOP__351(m->m_symsp);
    m->irq_ack_decode();
    settle();
    m->hw_multiplier();
    m->sram_bank_ports();
    settle();
  }

  // Reset held for a few cycles, then released.
  void reset() {
    m->sys_reset = 1;
    settle();
    for (int i = 0; i < 3; ++i) cycle();
    m->sys_reset = 0;
    settle();
  }

  // One instruction step as the frame takes it: cycles until the core stands at an instruction
  // boundary again. Answers the cycles taken.
  unsigned step() {
    unsigned n = 0;
    do {
      cycle();
      ++n;
    } while (m->core_busy != 0 && n < 50);
    return n;
  }

  // Steps until the program counter reaches `pc` (word address); answers the steps taken.
  unsigned run_to(unsigned pc, unsigned limit = 1000) {
    unsigned n = 0;
    while (m->core_pc != pc && n < limit) {
      step();
      ++n;
    }
    return n;
  }

  uint8_t reg(unsigned r) const {
    const uint16_t p = m->core_regs[r >> 1];
    return static_cast<uint8_t>((r & 1) ? p >> 8 : p);
  }
  void set_reg(unsigned r, uint8_t v) {
    uint16_t& p = m->core_regs[r >> 1];
    p = static_cast<uint16_t>((r & 1) ? ((p & 0x00FF) | (v << 8)) : ((p & 0xFF00) | v));
  }
  uint8_t sram(unsigned data) const {
    const unsigned x = data - 0x100;
    const unsigned bank = (x >> 9) & 3, off = x & 0x1FF;
    switch (bank) {
      case 0: return m->sram_bank0[off];
      case 1: return m->sram_bank1[off];
      case 2: return m->sram_bank2[off];
      default: return m->sram_bank3[off];
    }
  }

 private:
  std::unique_ptr<Vsim_top> m;
};

}  // namespace kelto_b::test
