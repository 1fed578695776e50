// Signals of the CRC scan.
#pragma once
#include <cstdint>

namespace kelto_a {

struct CrcSignals {
  uint8_t crc_at_end;
  uint8_t crc_cpu_hold;
  uint16_t crc_ctrl_word;
  uint8_t crc_ctrl_wr;
  uint8_t crc_dbg_strobe;
  uint8_t crc_done_strobe;
  uint8_t crc_enable;
  uint8_t crc_hi_byte;
  uint8_t crc_lock_on_err;
  uint8_t crc_nmi_req;
  uint8_t crc_out_bit;
  uint8_t crc_reset;
  uint16_t crc_resp;  // 9 bits
  uint8_t crc_scan_byte;
  uint8_t crc_scan_clk_en;
  uint8_t crc_scan_clk_req;
  uint16_t crc_scan_end;
  uint16_t crc_scan_next;
  uint16_t crc_scan_next_copy;
  uint16_t crc_scan_start;
  uint8_t crc_scan_state_mem;
  uint8_t crc_scan_xor;
  uint8_t crc_scan_zero;
  uint8_t crc_sel_q;
  uint8_t crc_state;  // 2 bits
  uint8_t crc_state3;
  uint8_t crc_state_dec;  // 3 bits
  uint8_t crc_status;  // 2 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t crc_err_lock;
  uint8_t crc_load_start;
  uint8_t crc_restart;
  uint8_t crc_scan_busy_b;
  uint8_t crc_scan_data;
};

}  // namespace kelto_a
