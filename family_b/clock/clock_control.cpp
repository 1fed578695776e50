// Clock-source and prescaler control: the effective clock-select code from the low fuse, the
// oscillator selects with the start-up delay code they imply, the fuse-dependent reset value of the
// prescale register, the prescaler's tap, the keep requests and the source enables.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

// Clock-select code that a detected crystal failure forces: the fast internal source.
constexpr uint8_t kSelFailSafe = 13;
// With the divide fuse programmed the prescale register's stored 0 reads and acts as 3 (divide by 8).
constexpr uint8_t kDivFuseXor = 3;

// Start-up delay code by clock-select code and start-up bits (bits 5..4 of the low fuse latch).
constexpr uint8_t kStartupCode[16][4] = {
    {28, 20, 4, 27}, {19, 3, 26, 18}, {28, 20, 4, 27}, {19, 3, 26, 18},  // 0..3
    {28, 20, 4, 27}, {19, 3, 26, 18}, {28, 20, 4, 27}, {19, 3, 26, 18},  // 4..7
    {28, 20, 4, 27}, {19, 3, 26, 18}, {29, 29, 21, 5}, {27, 27, 19, 3},  // 8..11
    {24, 24, 16, 0}, {24, 24, 16, 0}, {28, 20, 4, 27}, {24, 24, 16, 0},  // 12..15
};

// One-hot tap of the prescaler chain by bits 2..0 of the active select.
constexpr uint8_t kPrescTap[8] = {0x40, 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20};

// The prescaler chain over the next value of the toggle stages, by the tap's bits 0..5 and the
// next value's bits 0..6: stage k takes the next value's bit k + 1 where bit k of the tap is set,
// else stage k - 1 (stage 0 the next value's bit 0).
constexpr uint8_t presc_chain(unsigned tap, unsigned next) {
  unsigned chain = ((tap & 1u) ? (next >> 1) : next) & 1u;
  for (unsigned k = 1; k < 6; ++k) {
    const unsigned stage = ((tap >> k) & 1u) ? (next >> (k + 1)) & 1u : (chain >> (k - 1)) & 1u;
    chain |= stage << k;
  }
  return static_cast<uint8_t>(chain);
}
// Every chain, one byte for each tap (64) and next value (128): index tap << 7 | next.
struct PrescChainTable {
  uint8_t chain[64 * 128];
  constexpr PrescChainTable() : chain{} {
    for (unsigned i = 0; i < 64 * 128; ++i) chain[i] = presc_chain(i >> 7, i & 0x7Fu);
  }
};
constexpr PrescChainTable kPrescChain{};

}  // namespace

void Vsim_top::clock_select_nets() {
  const uint8_t code = xosc_fail_flag ? kSelFailSafe : static_cast<uint8_t>(fuse_low_latch & 0xFu);
  clk_sel_code = code;
  clk_div_fuse = static_cast<uint8_t>(bit(fuse_low_latch, 7) | xosc_fail_flag);
  const uint8_t x = clk_div_fuse ? kDivFuseXor : 0;
  clk_prescale_ps = static_cast<uint8_t>(clk_prescale_ps_wr ^ x);
  clk_prescale_act = static_cast<uint8_t>(clk_prescale_ps_prev ^ x);

  // The prescaler's tap (its chain is formed in every pass, from the divider's next value).
  clk_presc_tap = kPrescTap[clk_prescale_act & 7u];

  // Oscillator selects and start-up code; every select rests in the test and programming modes
  // (test mode 4 forces the crystal select).
  const bool modes = tc_par_prog || tc_test3_on || tc_test5_on || icrcgen_request;
  const bool crystal = code <= 7 || code == 14;
  osc_sel_a = static_cast<uint8_t>(!modes && code == 13);
  osc_sel_b = static_cast<uint8_t>(!modes && code == 15);
  osc_sel_c = static_cast<uint8_t>(!modes && (code == 8 || code == 9));
  osc_sel_d = static_cast<uint8_t>(!modes && code == 12);
  osc_sel_e = static_cast<uint8_t>(!modes && (code == 10 || code == 11));
  osc_sel_f = static_cast<uint8_t>((!modes && crystal) || (modes && tc_test4_act));
  startup_time_code = modes ? 0 : kStartupCode[code][(fuse_low_latch >> 4) & 3u];

  // Keep requests.
  // A build without the debug monitor reads high-fuse bit 6 as its JTAG enable: no monitor keeps
  // the clock running there.
  if constexpr (kConfig.has_moncom)
    moncom_en = static_cast<uint8_t>(bit(fuse_high_latch, 6) & ~moncom_active & ((lock_prog_bits & 3u) == 0));
  else
    moncom_en = 0;
  clk_keep_run = static_cast<uint8_t>(moncom_en | clk_keep_b | clk_keep_c | clk_keep_d | seq_tim2_run |
                                      seq_ptc_clk_req);
  // The sequencer lets the system clock stop, unless a serial port asks for its clock: a start bit
  // that arms the port's start-frame detection restarts the fast source in power-down.
  const uint8_t stop_ok = static_cast<uint8_t>(nvm_pagewrite_b & ~usart_req_any & 1u);
  clk_keep = static_cast<uint8_t>((~stop_ok & 1u) | clk_keep_run);
  osc_lf_async = static_cast<uint8_t>(tim2_async & nvm_q20);

  // Source requests; source 0 is the fast internal source.
  const uint8_t por = nvm_reset;
  osc_sel_mid = static_cast<uint8_t>(osc_sel_a | osc_sel_d);
  osc_req_a = static_cast<uint8_t>(tc_par_prog | clk_hold_req | (osc_sel_a & clk_keep));
  osc_aux_req = static_cast<uint8_t>(osc_sel_mid & osc_lf_async & tim2_ext_clk);
  osc_req_b = static_cast<uint8_t>(tc_par_prog | (osc_sel_b & clk_keep) | osc_aux_req);
  osc_lf_path = static_cast<uint8_t>(osc_sel_mid & osc_lf_async & ~tim2_ext_clk & ~pc_load_hold & 1u);
  osc_req_e = static_cast<uint8_t>(~por & ((osc_sel_e & clk_keep) | osc_lf_path) & 1u);
  osc_req_f = static_cast<uint8_t>(~por & osc_sel_f & clk_keep & 1u);
  osc_lf_req = static_cast<uint8_t>(~por & (((osc_sel_c | osc_sel_e | osc_sel_f) & clk_keep) | osc_lf_path) & 1u);
  osc_mode = osc_lf_req ? 2 : osc_req_b ? 1 : 0;

  // Further clock nets.
  const unsigned low = fuse_low_latch & 0xFu;
  const bool ext_or_pin = low == 0xF || (low >> 1) == 4;
  clk_sel_nocfd_direct = static_cast<uint8_t>(!cfd && (!bit(fuse_low_latch, 3) || ext_or_pin));
  clk_deep_stop = static_cast<uint8_t>(nvm_in_prog & ~moncom_en & 1u);
  wake_hold_n = static_cast<uint8_t>(!((nvm_reset_req && sleep_bod_gate && !sleep_tim2_sync_run) || sys_reset));
  ptc_clk_req_b = static_cast<uint8_t>(bit(ptc_reg_e0, 1) && power_state_next != 20);
  clk_ctl_req = static_cast<uint8_t>(tc_par_prog | (~por & (sleep_bod_gate | clk_ctl_hold | seq_ptc_clk_req) & 1u));
}

// The select nets behind their marks (kClockSelectMarks): no other step writes them, and every field
// they read is written by a step that advances a mark of theirs when it stores a different value, by
// a marked call that advances one whenever it runs, by the host (which forgets every mark), or is one
// of the fields formed in every pass that the call compares itself. While those stand the outputs
// hold what a run would store. A run that moves what the clock controller reads of them advances the
// clock inputs' mark; every run advances the pin takeover's.
void Vsim_top::clock_select_nets_marked() {
  uint64_t clock_seen = 0;
  markedCall<MarkedTaken::kAsLeft>(
      m_marked.clock_select, kClockSelectMarks, [&] { return clockSelectInputs(); },
      [&] {
        clock_seen = clockSelectView();
        clock_select_nets();
      },
      [&] {
        if (clockSelectView() != clock_seen) advance(kMarkClockInputs);  // the clock controller's inputs moved
        advance(kMarkPinInputs);  // the pin takeover reads the oscillator mode and the monitor's enable
        restNoteTim2Permit();  // timer 2's permit reads two of the selects
        // The core's stage reads the monitor's enable, the power sequencer the start-up time code.
        if (outputsMoved(kKeptClockSelect, uint64_t{moncom_en} | uint64_t{startup_time_code} << 8)) {
          advance(kMarkCoreDecode);
          advance(kMarkPowerInputs);
        }
        return true;
      });
}

// Every pass: the select nets (left out while their inputs stand), then the nets that read what moves
// in every pass or that another step writes too: the prescaler chain over the divider's next value,
// the prescale write data, the fast source's enable bit, the crystal monitor's sync clock from the
// pin and its gated slow clock.
void Vsim_top::clock_control() {
  clock_select_nets_marked();
  const uint8_t x = clk_div_fuse ? kDivFuseXor : 0;
  clk_prescale_wdata = static_cast<uint8_t>((io_wr_data & 0xFu) ^ x);

  // Chain over the next value of the prescaler's toggle stages.
  if (tc_test4_act && (clk_prescale_act & 7u) == 0) {
    clk_presc_chain = static_cast<uint8_t>((clk_presc_chain & 0x3Eu) | bit(src_div_next, 0));
  } else {
    clk_presc_chain = kPrescChain.chain[(clk_presc_tap & 0x3Fu) << 7 | (src_div_next & 0x7Fu)];
  }

  clk_src_en = static_cast<uint8_t>((clk_src_en & 6u) | osc_req_a);
  // The crystal clock net the failure monitor watches: the external clock pin, a constant 1 for the
  // two codes whose source is held, and no edges for a crystal this model does not oscillate.
  const unsigned low = fuse_low_latch & 0xFu;
  xosc_sync_clk = static_cast<uint8_t>((bit(port[kPortB].pins, 6) && low == 0xF) || (low >> 1) == 4);
  clk_xosc_mon_gated = static_cast<uint8_t>(~wake_hold_n & ~clk_xosc_mon & 1u);
}

}  // namespace kelto_b
