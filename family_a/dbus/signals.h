// Signals of the data bus: masters, priority decode, address decode, write strobes and read paths.
#pragma once
#include <cstdint>

namespace kelto_a {

struct DbusSignals {
  uint8_t bus_cnt;  // 3 bits
  uint8_t bus_cnt_en;
  uint8_t bus_cnt_en_s1;
  uint64_t bus_data_word;  // 34 bits
  uint8_t bus_io_slot_sel;  // 6 bits
  uint8_t bus_io_unmapped;
  uint32_t bus_io_write;  // 31 bits
  uint32_t bus_periph_resp[13];  // 387 bits
  uint32_t bus_periph_word[42];  // 1333 bits
  uint32_t bus_resp_sysmgmt[4];  // 99 bits: element k (bits 9k+8..9k) is the read word of slot 8 + k; the read-word vector periph_rdata_vec and its upper word periph_rdata_mix are this array
  uint64_t dbusif_boot_fetch_req;  // 43 bits
  uint16_t dbusif_busy_by_master;  // 12 bits
  uint16_t dbusif_busy_by_slave;  // 12 bits
  uint8_t dbusif_const4;  // 4 bits
  uint64_t dbusif_const64;
  uint16_t dbusif_fetch_addr;
  uint64_t dbusif_fetch_port;  // 43 bits
  uint64_t dbusif_fetch_req;  // 43 bits
  uint8_t dbusif_flash_hit;  // 3 bits
  uint64_t dbusif_flash_port;  // 43 bits
  uint32_t dbusif_flash_port_resp;  // 18 bits
  uint8_t dbusif_flash_sel;
  uint8_t dbusif_grant0;  // 3 bits; registered grant of slave k's priority decoder (grant0..grant3)
  uint8_t dbusif_grant1;  // 3 bits
  uint8_t dbusif_grant2;  // 3 bits
  uint8_t dbusif_grant3;  // 3 bits
  uint16_t dbusif_grant_next;  // 12 bits
  uint16_t dbusif_grants;  // 12 bits; the four registered grants, slave k at bits 3k+2..3k
  uint8_t dbusif_io_busy;
  uint8_t dbusif_io_rd_req;
  uint16_t dbusif_io_resp;  // 9 bits
  uint8_t dbusif_io_spare;  // 3 bits
  uint8_t dbusif_io_wr_req;
  uint64_t dbusif_master_resp;  // 54 bits
  uint32_t dbusif_master_words[5];  // 129 bits
  uint64_t dbusif_nvm_port;  // 43 bits
  uint32_t dbusif_nvm_port_resp;  // 18 bits
  uint8_t dbusif_pend0;  // hold bit of slave k's decoder: its slave waited with an active word (pend0..pend3)
  uint8_t dbusif_pend1;
  uint8_t dbusif_pend2;
  uint8_t dbusif_pend3;
  uint32_t dbusif_port_words[17];  // 516 bits
  uint8_t dbusif_rd_pend;
  uint8_t dbusif_rdata;  // I/O read byte held by the I/O bus register
  uint16_t dbusif_sel_by_master;  // 12 bits
  uint16_t dbusif_sel_by_slave;  // 12 bits
  uint32_t dbusif_slave0_resp;  // 18 bits
  uint64_t dbusif_slave0_word;  // 43 bits
  uint32_t dbusif_slave1_resp;  // 18 bits
  uint64_t dbusif_slave1_word;  // 43 bits
  uint64_t dbusif_slave2_word;  // 43 bits
  uint64_t dbusif_slave3_word;  // 43 bits
  uint8_t dbusif_slave_busy[4];  // 4 x 3 bits
  uint8_t dbusif_slave_m2_active[4];  // 4 x 1 bits
  uint8_t dbusif_slave_req[4];  // 4 x 3 bits
  uint32_t dbusif_slave_resp[3];  // 72 bits
  uint8_t dbusif_slave_wait[4];  // 4 x 3 bits
  uint32_t dbusif_slave_words[6];  // 172 bits
  uint16_t dbusif_wait_by_master;  // 12 bits
  uint16_t dbusif_wait_by_slave;  // 12 bits
  uint16_t dbusif_wire_a;
  uint8_t i_dbusif__DOT__pridec__BRA__0__KET____DOT__i_sbus__DOT__master_next[4];  // 4 x 3 bits
  uint8_t i_dbusif__DOT__pridec__BRA__1__KET____DOT__i_sbus__DOT__master_next[4];  // 4 x 3 bits
  uint8_t i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next[4];  // 4 x 3 bits
  uint8_t i_dbusif__DOT__pridec__BRA__3__KET____DOT__i_sbus__DOT__master_next[4];  // 4 x 3 bits
  uint8_t periph_sel_group_const[4];  // 4 x 4 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t bus_cnt_next;  // 3 bits
  uint8_t bus_cnt_req;
  uint8_t bus_io_grant;  // 3 bits; one-hot master that owns the I/O bus register's access
  uint8_t dbusif_flash_rd_sel;  // the slave-3 read in flight is the flash port's
  uint8_t dbusif_io_rdata_hold_valid;  // dbusif_rdata answers the I/O port instead of the slot (never set)
  uint8_t dbusif_rd_count;  // 3 bits; outstanding I/O reads to latch into dbusif_rdata (none: reads answer from the slot)
  uint8_t dbusif_wire_b;

  // Not signals: the inputs bus_periph_word was last built from, so an unchanged access does not
  // rebuild the 43 slots: the word every slot carries but for its select, and the selected slot
  // (or 63 for none) plus one, 0 while the slots were never built.
  uint32_t bus_periph_common;
  uint8_t bus_periph_sel_slot;
  // Not a signal: the crossbar's inputs as its last run took them (dbusif_crossbar_inputs), 0 once
  // forgotten. The crossbar is the only writer of its outputs, so while they stand it is left out.
  uint64_t dbusif_xbar_key[4];
  // Not a signal: the response side's inputs as its last run took them (dbusif_responses_inputs), 0
  // once forgotten. The response side is the only writer of its outputs, so while they stand it is
  // left out.
  uint64_t dbusif_resp_key[10];
};

}  // namespace kelto_a
