// Analog comparator: result flop, edge catchers, synchronisers, interrupt flag and wake request.
#include "chip_common/wide_bits.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Comparator nets: the register clock, and the first five nets of clk_ccl.
constexpr unsigned kCmpRegs = net_base::clk_analog_cmp + net::clk_analog_cmp_regs;
constexpr unsigned kCmpClk = net_base::clk_ccl + net::analog_cmp_clk;
constexpr unsigned kCmpCatchA = net_base::clk_ccl + net::analog_cmp_rise_clk;
constexpr unsigned kCmpClrA = net_base::clk_ccl + net::clk_analog_cmp_a;
constexpr unsigned kCmpCatchB = net_base::clk_ccl + net::analog_cmp_fall_clk;
constexpr unsigned kCmpClrB = net_base::clk_ccl + net::clk_analog_cmp_b;

// Bits of the peripheral bus word read by the comparator's status write.
constexpr unsigned kBusAttrLsb = 1023, kBusWrite = 1032, kBusData = 1034;
constexpr uint8_t kStatusDirectWrite = 2;
// Bits of analog_cmp_status written here: the interrupt flag, the comparator state and a zero bit.
constexpr uint8_t kStatusFlag = 1u << 0, kStatusStateShift = 4, kStatusPassBits = 0x31;
constexpr unsigned kRstHoldClearBit = 7;
// Bit of analog_cmp_idle_mark: the status clock and the catchers' clock nets stand (registers.cpp).
constexpr uint8_t kIdleNets = 2;

}  // namespace

void Vsim_top::analog_cmp_result() {
  if (rise<kCmpRegs>())
    analog_cmp_out_raw = analog_cmp_config & 1u & (((analog_cmp_input_sel >> 7) & 1u) ^ analog_cmp_input_level);
}

void Vsim_top::analog_cmp_edge_catchers() {
  const uint8_t a_clk = rise<kCmpCatchA>(), a_clr = rise<kCmpClrA>();
  const uint8_t b_clk = rise<kCmpCatchB>(), b_clr = rise<kCmpClrB>();
  if (a_clk | a_clr | b_clk | b_clr) analog_cmp_idle_mark &= static_cast<uint8_t>(~kIdleNets);
  if (a_clk | a_clr) analog_cmp_catch_a = clk_ccl[net::clk_analog_cmp_a] ^ 1u;
  if (b_clk | b_clr) analog_cmp_catch_b = clk_ccl[net::clk_analog_cmp_b] ^ 1u;
  if (a_clk | a_clr | b_clk | b_clr) analog_cmp_edge = analog_cmp_catch_a | analog_cmp_catch_b;
}

// The interrupt flag and both synchronisers on the synchroniser clock, from the values before it.
void Vsim_top::analog_cmp_syncs() {
  const uint8_t clk_edge = rise<kCmpClk>();
  if (!(clk_edge | rise<net_base::rst_sys>())) return;
  analog_cmp_idle_mark &= static_cast<uint8_t>(~kIdleNets);  // the stages move: the status clock runs again
  uint8_t flag = analog_cmp_status & kStatusFlag;
  if (clk_edge) {
    const bool write = chip::get_bit(bus_periph_word, kBusWrite) && analog_cmp_status_sel;
    const bool data = chip::get_bit(bus_periph_word, kBusData);
    if (write && chip::get_field(bus_periph_word, kBusAttrLsb, 2) == kStatusDirectWrite)
      flag = data;
    else if (write && data)
      flag = 0;
    else if (analog_cmp_edge_sync2)
      flag = 1;
    if ((rst_status >> kRstHoldClearBit) & 1u) flag = 0;
  }
  if (rst_sys) {
    analog_cmp_out_sync1 = analog_cmp_out_sync2 = 0;
    analog_cmp_edge_sync1 = analog_cmp_edge_sync2 = 0;
  } else {
    analog_cmp_out_sync2 = analog_cmp_out_sync1;
    analog_cmp_out_sync1 = analog_cmp_out_raw;
    analog_cmp_edge_sync2 = analog_cmp_edge_sync1;
    analog_cmp_edge_sync1 = analog_cmp_edge;
  }
  analog_cmp_status = static_cast<uint8_t>((analog_cmp_status & ~kStatusPassBits) | flag |
                                           analog_cmp_out_sync2 << kStatusStateShift);
}

// The comparator's bit of the interrupt-request vector (vector 21): its flag AND its enable.
void Vsim_top::analog_cmp_irq_request() {
  if (!(rise<kCmpRegs>() | rise<kCmpClk>() | rise<net_base::rst_sys>())) return;
  constexpr unsigned kReqBit = 20;
  const uint64_t req = analog_cmp_status & kStatusFlag & analog_cmp_irq_en;
  irq_req_vec = (irq_req_vec & ~(uint64_t{1} << kReqBit)) | req << kReqBit;
}

// The comparator's bit of the wake vector: while the comparator runs and its interrupt is enabled,
// an edge caught or on its way through the synchronisers wakes the chip as well as the flag does,
// so a sleep entered between the edge and the flag still ends.
void Vsim_top::analog_cmp_wake_request() {
  constexpr unsigned kWakeBit = 20;
  const uint64_t wake = analog_cmp_run & analog_cmp_irq_en & 1u &
                        (analog_cmp_edge_sync2 | analog_cmp_edge | (analog_cmp_status & kStatusFlag));
  irq_wake_vec = (irq_wake_vec & ~(uint64_t{1} << kWakeBit)) | wake << kWakeBit;
}

void Vsim_top::pass_adc_2() {
  analog_cmp_syncs();
  analog_cmp_irq_request();
}

}  // namespace kelto_a
