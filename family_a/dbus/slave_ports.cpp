// Data-bus slave ports, in three steps. The requests: the NVM side's split into flash,
// register/row and fetch ports, the I/O port's response and its requests towards the I/O bus
// register, the fetch request past the crossbar to the boot ROM. The slave responses: the NVM
// ports' wait bits from the controller's ready terms and the four slave responses. The master
// responses: the responses returned to the three masters and the fetch response. The NVM
// controller's bus side reads the requests' port words and forms the ready terms the slave
// responses read; the crossbar's busy matrix reads the slave responses and feeds the master
// responses: the pass calls them in that order.
#include "family_a/dbus/bus_word.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

using namespace bus_word;

constexpr unsigned kMasters = 3, kSlaves = 4;
constexpr unsigned kIoSlots = 43, kIoSlotBits = 31, kIoRespBits = 9;
constexpr unsigned kIoSel = 8, kIoWe = 9;
constexpr uint16_t kFlashBase = 0x4000;

// I/O registers that a write reaches in one cycle, with the master held one cycle: 0x000-0x03F and
// 0x050-0x051.
bool one_cycle_range(uint16_t a) {
  const uint16_t io = a & 0xFFFu;
  return (io & 0xFC0u) == 0 || (io & 0xFFEu) == 0x050u;
}

}  // namespace

uint16_t Vsim_top::io_slot_response(unsigned slot) const {
  return slot < kIoSlots
             ? static_cast<uint16_t>(chip::get_field(bus_periph_resp, kIoRespBits * slot, kIoRespBits))
             : 0;
}

void Vsim_top::dbusif_slave_requests() {
  const uint64_t w3 = dbusif_slave3_word, w2 = dbusif_slave2_word;
  const uint64_t f = dbusif_fetch_req & kMask;
  const unsigned m3 = mid(w3);

  // NVM side of slave 3.
  const bool flash = m3 <= 2 && ((dbusif_flash_hit >> m3) & 1u);
  dbusif_flash_sel = flash;
  const bool nvm_rd = rd(w3) && m3 != 1;
  const uint64_t no_strobes = w3 & ~kStrobes;
  dbusif_flash_port =
      with_addr(no_strobes, static_cast<uint16_t>(addr(w3) - kFlashBase)) |
      (flash ? (w3 & kWrites) | uint64_t{nvm_rd} << kRd : 0);
  dbusif_nvm_port = no_strobes | (flash ? 0 : (w3 & kWrites) | uint64_t{nvm_rd} << kRd);
  dbusif_fetch_port = with_bit(f, kRd, m3 == 1 && rd(f) && !boot_attr(f));

  // I/O port. Only a selected slot can stall; an address outside every slot answers 0 at once.
  const uint32_t io = bus_io_write;
  const unsigned slot = bus_io_slot_sel;
  const bool slot_selected =
      slot < kIoSlots && chip::get_bit(bus_periph_word, kIoSlotBits * slot + kIoSel);
  const bool io_write = writes(w2);
  const bool held_write = ((io >> kIoWe) & 1u) && (io & kMidMask) == mid(w2);
  const bool short_range = one_cycle_range(addr(w2));
  const bool io_wait = (slot_selected && (io_slot_response(slot) & 1u)) ||
                       (io_write && short_range && !held_write);
  uint8_t io_data = 0;
  if (dbusif_io_rdata_hold_valid)
    io_data = dbusif_rdata;
  else if ((io >> kIoSel) & 1u)
    io_data = static_cast<uint8_t>(io_slot_response(slot) >> 1);
  dbusif_io_resp = static_cast<uint16_t>(io_data << 1 | uint16_t{io_wait});
  const uint8_t next2 = i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next[0];
  dbusif_io_rd_req = rd(w2);
  dbusif_io_busy = ((bus_io_grant & ~next2 & 7u) != 0 && next2 != 0) || io_wait;
  dbusif_io_wr_req = io_write && (!(short_range && held_write) || dbusif_io_busy);
  dbusif_io_spare = 0;

  // Fetches with the boot attribute read the boot ROM; the others the fetch port or slave 0.
  dbusif_boot_fetch_req = with_bit(f, kRd, rd(f) && boot_attr(f));
}

// The NVM ports' wait bits. The clocked read paths load the ports' response words too, so these
// bits are formed in every pass, outside the response side's key.
void Vsim_top::dbusif_port_waits() {
  const uint32_t flash_wait = (nvmctrl_flash_port_rdy | nvmctrl_flash_rdy_reg) & 1u;
  const uint32_t nvm_wait = (nvmctrl_nvm_port_rdy | nvmctrl_nvm_rdy_reg) & 1u;
  dbusif_flash_port_resp = static_cast<uint32_t>((dbusif_flash_port_resp & ~3u) | flash_wait << kRespWait);
  dbusif_nvm_port_resp = static_cast<uint32_t>((dbusif_nvm_port_resp & ~3u) | nvm_wait << kRespWait);
}

[[gnu::noinline]] void Vsim_top::dbusif_slave_responses() {
  const unsigned m3 = mid(dbusif_slave3_word);
  const uint32_t flash_wait = (dbusif_flash_port_resp >> kRespWait) & 1u;
  const uint32_t nvm_wait = (dbusif_nvm_port_resp >> kRespWait) & 1u;

  // Slave responses; the I/O port's as the request side formed it.
  const uint32_t io_data = (dbusif_io_resp >> 1) & 0xFFu, io_wait = dbusif_io_resp & 1u;
  const uint32_t io_resp = io_data << 10 | io_data << 2 | io_wait << 1;
  const uint32_t nvm_data =
      (dbusif_flash_rd_sel ? dbusif_flash_port_resp : dbusif_nvm_port_resp) & ~3u;
  // The fetch port's wait formed from its terms, which the NVM controller's strobes have just
  // formed (the packs store it in the read-word hold too, for the readers outside the pass).
  const bool nvm_side_wait = m3 == 1 ? dbusif_fetch_wait() : (flash_wait | nvm_wait) != 0;
  const uint32_t resp[kSlaves] = {dbusif_slave0_resp & 0x3FFFFu, dbusif_slave1_resp & 0x3FFFFu,
                                  io_resp, nvm_data | uint32_t{nvm_side_wait} << kRespWait};
  for (unsigned s = 0; s < kSlaves; ++s) chip::set_field(dbusif_slave_resp, kRespBits * s, kRespBits, resp[s]);
}

[[gnu::noinline]] void Vsim_top::dbusif_master_responses() {
  const uint64_t f = dbusif_fetch_req & kMask;

  // Master responses: stall bits from the matrices, read data from the slave granted last cycle.
  uint64_t master_resp = 0;
  for (unsigned m = 0; m < kMasters; ++m) {
    const bool busy = ((dbusif_busy_by_master >> (4 * m)) & 0xFu) != 0;
    const bool wait = ((dbusif_wait_by_master >> (4 * m)) & 0xFu) != 0;
    uint32_t data = 0;
    for (unsigned s = 0; s < kSlaves; ++s)
      if ((dbusif_grants >> (3 * s + m)) & 1u) {
        data = resp_data(static_cast<uint32_t>(chip::get_field(dbusif_slave_resp, kRespBits * s, kRespBits)));
        break;
      }
    const uint64_t r = uint64_t{data} << kRespDataLsb | uint64_t{busy} << 1 | uint64_t{wait};
    master_resp |= r << (kRespBits * m);
  }
  dbusif_master_resp = master_resp;

  // The fetch response: the boot ROM's for a fetch with the boot attribute (its data and wait),
  // else the fetch data with the fetch master's stall bits.
  const bool boot = boot_attr(f);
  const uint32_t stall = boot ? boot_rom_rdata & 3u : static_cast<uint32_t>((master_resp >> (kRespBits * 1)) & 3u);
  cpu_fetch_resp = uint32_t{dbusif_fetch_data(boot)} << kRespDataLsb | stall;
}

// The fetch response's data: the boot ROM's read word for a fetch with the boot attribute, else
// slave 0's read word or the NVM read hold's as the configuration bit chooses. Every word it reads
// stands before the CPU forms its fetch request, so the CPU takes its fetched word from here ahead of
// the request (cpu_fetched_word_wire) and the master responses form the fetch response from it
// after the crossbar.
uint16_t Vsim_top::dbusif_fetch_data(bool boot) const {
  if (boot) return resp_data(boot_rom_rdata);
  return sys_cfg_timer_cfg_bit ? resp_data(dbusif_slave0_resp) : resp_data(nvmctrl_rword_hold);
}

}  // namespace kelto_a
