// The initial block of the first evaluation: what the chip holds at time zero beyond the power-up
// zeros. The non-volatile memories and the NVM controller's memory-port registers start erased
// (all ones), the clock inputs count their first half period from the time of the first evaluation,
// the tick operation gets its main-oscillator half periods, and the counters and port input
// registers start at 0, and the boot routine's constant table is filled in. Runs once per model,
// before the first settle pass.
#include "family_a/memories/boot_rom_image.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Simulated time of the first evaluation: the frame advances time by this much before it.
constexpr double kFirstEvalTime = 10.0;

// Main-oscillator half periods, selected by the oscillator control word.
constexpr double kOscHalfPeriod[4] = {41.67, 31.25, 25.0, 20.83};

template <class Array, class Value>
void fill(Array& a, Value v) {
  for (auto& e : a) e = v;
}

}  // namespace

void Vsim_top::_initial__TOP__1(Syms*) {
  // Erased program flash; the fill's loop index is left one past the last word.
  flash_fill_value = 0xFFFF;
  for (flash_loop_index = 0; flash_loop_index < flash_words.size(); ++flash_loop_index)
    flash_words[flash_loop_index] = flash_fill_value;
  fill(flash_page_buf, uint16_t{0xFFFF});
  fill(eeprom_bytes, uint8_t{0xFF});
  fill(sig_row, uint16_t{0xFFFF});
  fill(info_row, uint8_t{0xFF});
  fill(fuse_bytes, uint8_t{0xFF});
  fill(user_row, uint8_t{0xFF});

  // NVM controller memory port: erased read data, idle page buffer.
  nvmctrl_mem_rdata = 0xFF;
  nvmctrl_mem_rword = 0xFFFF;
  nvmctrl_timer = 0;
  nvmctrl_pb_state = 1;  // idle
  nvmctrl_pb_ready_a = 1;
  nvmctrl_pb_ready_b = 1;
  nvm_ee_wr = 0;
  nvmctrl_timer_clear = 0;

  for (Port& p : port) p.in_bits = 0;
  cycle_counter = 0;
  lifetime_counter = 0;

  sim_clk_t_last0 = kFirstEvalTime;
  sim_clk_t_last1 = kFirstEvalTime;
  sim_clk_t_last23 = kFirstEvalTime;
  sim_clk_t_last4 = kFirstEvalTime;
  for (unsigned i = 0; i < 4; ++i) sim_osc_half_period[i] = kOscHalfPeriod[i];

  // The boot routine's table holds the routine last word first (entry 0 is its last word); the
  // window load reverses it again, so the routine starts at 0x1800.
  const std::size_t last = boot_rom_words.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    boot_rom_words[i] = boot_routine::words[last - i];
    boot_rom_word_valid[i] = boot_routine::valid[last - i];
  }
  boot_rom_window_stale = 1;
}

}  // namespace kelto_a
