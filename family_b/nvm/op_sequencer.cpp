// The NVM controller's operation sequencer, every pass: the operation latches (open while the
// controller accepts an operation), the next state formed twice (one-hot from `nvm_seq_state`, as a
// number from `nvm_ctl_state`; the clocked block takes it only where both agree) and the decodes of
// the current state.
#include <utility>

#include "family_b/nvm/op_sequencer.h"

namespace kelto_b {

void nvm_op_sequencer(Vsim_top& m) {
  const unsigned s = m.fle2wr_state;
  // At rest (state 0, nothing accepted) every output is constant: leave once they hold it.
  if (s == 0 && !m.fle2_op_start && m.nvm_seq_next == 1u && m.fle2_seq_out_r) return;

  // 1. Operation latches, transparent while an operation is accepted. The mode-1 command flags 0x40
  // and 0x42 come from the programming command decoder, which decodes nothing outside the programming
  // modes: they load 0.
  if (m.fle2_op_start) {
    m.fle2_op_erase_q = m.prog_op_erase;
    m.fle2_op_1c2_q = m.prog_op_1c2;
    m.fle2_op_040_q = m.prog_op_040;
    m.fle2_op_140_q = 0;
    m.fle2_op_142_q = 0;
    m.fle2_wr_lock_q = m.prog_wr_lock;
    m.fle2_wr_lock_any_q = m.prog_wr_lock_any;
    m.nvm_fuse_rd_hi_q = m.nvm_fuse_rd_hi;
    m.fle2_req_a_q = m.fle2_req_a;
    m.fle2_req_b_q = m.fle2_req_b;
    m.fle2_req_c_q = m.fle2_req_c;
    m.nvm_pend_d = m.fle2_req_d;
    m.fle2_req_e_q = m.fle2_req_e;
    m.fle2_req_f_q = m.fle2_req_f;
  }
  const bool erase = m.fle2_op_erase_q, in_e = m.fle2_seq_in_e, in_f = m.fle2_seq_in_f, in_g = m.fle2_seq_in_g;
  const bool in_h = m.fle2_seq_in_h;
  m.fle2_seq_back = static_cast<uint8_t>(m.fle2_seq_in_k && m.nvm_prog_mode &&
                                       (!m.fle2_seq_in_l || (m.prog_par_mode && (m.nvm_state_word & 1u))));
  m.fle2_req_any_q = static_cast<uint8_t>(m.fle2_req_a_q || m.fle2_req_b_q || m.fle2_req_c_q);
  m.fle2_ew_keep = static_cast<uint8_t>(m.fuse_ee_keep_latch && !m.fle2_op_1c2_q);
  m.fle2_start_plain = static_cast<uint8_t>(s == 0 && m.fle2_op_start && !erase && !m.nvm_prog_mode);
  const bool back = m.fle2_seq_back, any = m.fle2_req_any_q, plain = m.fle2_start_plain;

  // 2. Next state. `oh` is the state the one-hot term names, `num` the number term; they differ only
  // where state 7 ends an erase or a latched request b or c.
  auto next = [&](unsigned state) -> std::pair<unsigned, unsigned> {
    switch (state) {
      case 0: return !m.fle2_op_start ? std::pair{0u, 0u} : erase ? std::pair{2u, 2u} : std::pair{6u, 6u};
      case 1: return m.fle2_seq_in_c ? std::pair{12u, 12u} : m.fle2_seq_in_d ? std::pair{6u, 6u} : std::pair{1u, 1u};
      case 2: return m.fle2_seq_in_a ? std::pair{3u, 3u} : std::pair{2u, 2u};
      case 3: return m.fle2_seq_in_b ? std::pair{4u, 4u} : std::pair{3u, 3u};
      case 4: return {5u, 5u};
      case 5: return m.fle2_seq_in_a ? std::pair{5u, 5u} : std::pair{6u, 6u};
      case 6: return {7u, 7u};
      case 7:
        if (in_e) return {8u, 8u};
        if (in_f || !m.fle2_wait_done) return {7u, 7u};
        if (erase || m.fle2_req_b_q || m.fle2_req_c_q) return {7u, 12u};
        return {12u, 12u};
      case 8:
        if (erase && !in_g) return {13u, 13u};
        if (!in_g && m.fle2_req_a_q) return {9u, 9u};
        if (!in_g) return {12u, 12u};
        return back ? std::pair{6u, 6u} : std::pair{8u, 8u};
      case 9: return {10u, 10u};
      case 10: return in_e ? std::pair{11u, 11u} : std::pair{10u, 10u};
      case 11: return !in_g ? std::pair{12u, 12u} : back ? std::pair{9u, 9u} : std::pair{11u, 11u};
      case 12: return {0u, 0u};
      case 13: return {14u, 14u};
      case 14: return in_h ? std::pair{15u, 15u} : std::pair{13u, 13u};
      default:
        return (m.fle2_seq_in_i && !(m.fle2_seq_word == 0xFFFFu && m.fle2_seq_in_j)) ? std::pair{12u, 12u}
                                                                                : std::pair{9u, 9u};
    }
  };
  const uint16_t oh_state = m.fle2wr_state_oh;
  if (oh_state == 0) {
    m.nvm_seq_next = 0;
  } else {
    unsigned from = 0;
    while (!((oh_state >> from) & 1u)) ++from;
    m.nvm_seq_next = static_cast<uint16_t>(1u << next(from).first);
  }
  m.nvm_seq_next_idx = static_cast<uint8_t>(next(s).second);

  // 3. Decodes of the current state.
  const auto in = [s](unsigned a, unsigned b) { return s == a || s == b; };
  m.fle2_seq_active = static_cast<uint8_t>(s == 0 ? m.fle2_op_start != 0 : s != 12);
  m.fle2_seq_out_a = static_cast<uint8_t>(s == 3);
  m.fle2_seq_out_b = static_cast<uint8_t>(s >= 2 && s <= 4);
  m.fle2_seq_out_c = static_cast<uint8_t>(in(13, 14) || (s == 8 && erase));
  m.fle2_seq_out_d = static_cast<uint8_t>(s == 14);
  m.fle2_seq_out_e = static_cast<uint8_t>(s == 13 || (s == 14 && !in_h) || (s == 8 && erase));
  m.fle2_seq_out_f = static_cast<uint8_t>(s == 8 && erase);
  m.fle2_seq_out_g = static_cast<uint8_t>(in(7, 10));
  m.fle2_seq_out_h = static_cast<uint8_t>(in(8, 11) && in_g && back);
  m.fle2_seq_out_i = static_cast<uint8_t>(in(7, 10) && back);
  const bool start_or_1 = plain || s == 1;
  const bool keep = erase && !m.fle2_ew_keep;
  m.fle2_seq_out_j = static_cast<uint8_t>((start_or_1 && m.nvm_pend_d) || (in(6, 7) && (m.nvm_pend_d || erase)) ||
                                        (in(9, 10) && erase));
  m.fle2_seq_out_k = static_cast<uint8_t>((start_or_1 && any) || (in(6, 7) && (any || keep)) ||
                                        (in(9, 10) && (m.fle2_req_a_q || keep)));
  const bool pend_not_e = m.nvm_pend_d && !m.fle2_req_e_q;
  m.fle2_seq_out_l = static_cast<uint8_t>((start_or_1 && pend_not_e) ||
                                        ((in(6, 7) || (s == 8 && !erase)) && (m.fle2_req_c_q || pend_not_e)) ||
                                        ((s >= 9 && s <= 11) && !erase));
  m.fle2_seq_out_m = static_cast<uint8_t>(in(6, 7) && m.fle2_op_142_q);
  m.fle2_seq_out_n = static_cast<uint8_t>(in(6, 7) && m.fle2_op_140_q);
  m.fle2_seq_out_o = static_cast<uint8_t>(in(6, 7) && m.fle2_op_040_q);
  m.fle2_seq_out_p = static_cast<uint8_t>((in(6, 7) && (m.fle2_wr_lock_any_q || m.fle2_wr_lock_q)) || (in(9, 10) && erase));
  m.fle2_seq_out_q = static_cast<uint8_t>(in(9, 10) && erase);
  m.fle2_seq_out_r = static_cast<uint8_t>(!(in(1, 11) || (s == 8 && !erase) || (in(7, 10) && !in_e)));
  m.fle2_seq_out_s = static_cast<uint8_t>(!(s == 7 && !in_e && !in_f && !m.fle2_wait_done));
  const bool no_prog = !m.nvm_prog_mode;
  bool t = false;
  if (plain) t = true;
  else if (s == 1) t = !(m.fle2_seq_in_c || m.fle2_seq_in_d);
  else if (s == 6) t = no_prog;
  else if (s == 7) t = (!any || (!in_e && !in_f)) && no_prog;
  else if ((s == 8 && !erase) || (s >= 9 && s <= 11)) t = !(m.nvm_prog_mode || m.fle2_req_a_q);
  m.fle2_seq_out_t = static_cast<uint8_t>(t);
}

}  // namespace kelto_b
