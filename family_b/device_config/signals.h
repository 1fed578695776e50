// Device-configuration outputs selected by the device-select inputs.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

// Selects and the values they select sit side by side: device_config_lookup forms one table index
// from devcfg_idx2, dev_sel and dev_sel_b and rewrites every other field from it.
struct DeviceConfigSignals {
  chip::store_t<1> all_boot;
  chip::store_t<1> bigmem;
  chip::store_t<kConfig.dev_sel_bits> dev_sel;
  chip::store_t<1> dev_sel_b;
  chip::store_t<1> devcfg_idx2;
  chip::store_t<1> half_bootsize;
  chip::store_t<1> half_eeprom;
  // Sets the page step too: page 3 starts at word 96 with this flag, at 192 without it, unless
  // quarter_flash, which is tested first, is set.
  chip::store_t<1> half_flash;
  chip::store_t<1> half_ram;
  chip::store_t<1> half_sp;
  // While set, the next program counter repeats the current one, ahead of core_pc_hold and reset;
  // only a byte write through pc_byte_sel still changes it.
  chip::store_t<1> holdpc_fle2_qual;
  chip::store_t<1> irq1wdadr;
  chip::store_t<16> moncom_signature;
  chip::store_t<1> pc3bytes;
  chip::store_t<1> quarter_eeprom;
  chip::store_t<1> quarter_flash;
  chip::store_t<1> quarter_ram;
  chip::store_t<1> quarter_sp;
  chip::store_t<1> smallio;
  chip::store_t<1> sp2bytes;
};

}  // namespace kelto_b
