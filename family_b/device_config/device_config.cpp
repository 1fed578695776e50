// Device configuration: the variant outputs of the selected device (memory sizes, vector spacing,
// boot layout, identification word) and the masks and limits derived from them, with the expected
// digest of an erased memory and its comparison.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {

void Vsim_top::device_config_lookup() {
  const unsigned i = devcfg_index(devcfg_idx2, dev_sel, dev_sel_b);
  all_boot = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__all_boot[i];
  half_eeprom = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_eeprom[i];
  half_bootsize = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_bootsize[i];
  half_ram = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_ram[i];
  bigmem = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__bigmem[i];
  holdpc_fle2_qual = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__holdpc_fle2_qual[i];
  half_sp = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_sp[i];
  half_flash = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_flash[i];
  pc3bytes = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__pc3bytes[i];
  quarter_eeprom = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_eeprom[i];
  quarter_ram = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_ram[i];
  quarter_flash = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_flash[i];
  quarter_sp = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_sp[i];
  irq1wdadr = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__irq1wdadr[i];
  smallio = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__smallio[i];
  sp2bytes = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__sp2bytes[i];
  moncom_signature = __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__moncom_signature[i];

  eeprom_addr_mask = static_cast<decltype(eeprom_addr_mask)>(
      size_mask(kConfig.eeprom_addr_bits, half_eeprom, quarter_eeprom));
  sp_mask = static_cast<decltype(sp_mask)>(size_mask(kConfig.sp_bits, half_sp, quarter_sp));
  flash_size_mask = static_cast<decltype(flash_size_mask)>(pc_load_mask(kConfig.pc_bits, half_flash, quarter_flash));
  flash_size_fill = static_cast<decltype(flash_size_fill)>(
      (half_flash << (kConfig.pc_bits - 1)) | (quarter_flash << (kConfig.pc_bits - 2)));

  const unsigned f = bigmem << 2 | half_flash << 1 | quarter_flash;
  IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected =
      __Vtable5_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected[f];
  erase_crc_match = static_cast<uint8_t>(
      IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected == nvm_verify_sig);

  // First word of the controller's page and the last-page flag, by flash size.
  const unsigned page = nvm_page_num;
  if (quarter_flash)
    nvm_page_base = static_cast<uint16_t>((page << 5) & 0x7E0u);
  else if (half_flash)
    nvm_page_base = static_cast<uint16_t>(page << 5);
  else
    nvm_page_base = static_cast<uint16_t>(page << 6);
  const unsigned sizes = quarter_flash << 2 | half_flash << 1 | bigmem;
  nvm_last_page = static_cast<uint8_t>(page == ((quarter_flash || sizes == 0 || sizes == 2) ? 127u : 255u));
  advance(kMarkCorePaths);  // the core's memory and operand paths read the memory sizes
}

// The outputs are a function of the selects, the controller's page number and the verify digest
// alone, and no other step writes them: while those five stand as the last run read them, the outputs
// hold what a run would store. They stand from the end of the start-up until a self-programming
// operation moves the page number or the digest.
void Vsim_top::device_config_lookup_memo() {
  DeviceConfigMemo& m = m_deviceConfigMemo;
  const bool settled = m.ran && KELTO_B_DEVICE_CONFIG_MEMO(KELTO_B_MEMO_SAME)
                       (m.nvm_verify_sig == nvm_verify_sig || VL_UNLIKELY(m_deviceConfigSigDropped));
  if (settled && unitMemoSkips()) return;
  KELTO_B_DEVICE_CONFIG_MEMO(KELTO_B_MEMO_TAKE)
  m.nvm_verify_sig = nvm_verify_sig;
  m.ran = true;
  device_config_lookup();
  stirNvmMemos(false);  // the lock groups read the all-boot flag
  if (VL_UNLIKELY(settled)) unitMemoChecked();
}

}  // namespace kelto_b
