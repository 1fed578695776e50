// Data-bus interface request register with the peripheral-bus port fields, grant state and read
// latch; the bus-clock counter with its enable synchroniser; the SRAM front end's address word.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

constexpr unsigned kClkSramMix = net_base::clk_isynt_misc + net::clk_sram_mix;
constexpr unsigned kBus = net_base::clk_isynt_bus;
// The port carries a 12-bit data-space address.
constexpr uint16_t kPortAddrMask = 0xFFF;

// Fields of the request register bus_io_write (31 bits).
constexpr unsigned kIoAddr = 19, kIoWdata = 11, kIoRe = 10, kIoWe = 9, kIoAttr = 6, kIoProt = 2;
constexpr uint32_t kIoWriteMask = (1u << 31) - 1;
// Requester type (bits 1:0) and select (bit 8) survive the reset.
constexpr uint32_t kIoWriteKeptInReset = 0x103;
// Fields of the master request word.
constexpr unsigned kReqProtBit = 88, kReqAttrLsb = 92, kReqWriteLsb = 94, kReqReadBit = 96;
constexpr unsigned kReqDataLoLsb = 97, kReqDataHiLsb = 105, kReqAddrLsb = 113, kReqStateBit = 139;
// Window-load request: load strobe and the index field.
constexpr unsigned kBootLoadBit = 10, kBootIndexLsb = 28;
// Bit of the masters' request bitmap that marks decoder k's master pending.
constexpr unsigned kPendBit[4] = {1, 19, 37, 55};
// Read-data array of the register blocks: 43 entries of 9 bits, data in bits 8:1.
constexpr unsigned kRdataEntries = 43, kRdataEntryBits = 9;
constexpr unsigned kBusCntBits = 3;
// Bits of the master request word folded into the SRAM front end's address word.
constexpr unsigned kSramMixLsb = 11, kSramMixWidth = 21;
constexpr uint16_t kSramMixAddrMask = 0x7FF;

}  // namespace

// --- Data-bus request register and peripheral-bus port -------------------------------------------

// The boot ROM read index of the request register: the window load on the same edge reads the new
// index, so this part runs before it.
void Vsim_top::boot_rom_index_register() {
  if (!rise<net_base::clk_boot_rom_load>()) return;
  if ((rst_status >> 7) & 1u)
    boot_rom_index = 0;
  else if ((dbusif_boot_fetch_req >> kBootLoadBit) & 1u)
    boot_rom_index = static_cast<uint16_t>((dbusif_boot_fetch_req >> kBootIndexLsb) & 0x1FFu);
}

void Vsim_top::dbus_request_register() {
  if (!rise<net_base::clk_boot_rom_load>()) return;
  if ((rst_status >> 7) & 1u) {
    dbusif_grant0 = dbusif_grant1 = dbusif_grant2 = dbusif_grant3 = 0;
    dbusif_grants = 0;
    dbusif_pend0 = dbusif_pend1 = dbusif_pend2 = dbusif_pend3 = 0;
    dbusif_flash_rd_sel = dbusif_rdata = bus_io_grant = dbusif_rd_pend = 0;
    bus_io_write &= kIoWriteKeptInReset;
    port_mirror();
    return;
  }
  const uint32_t* req = dbusif_slave_words;
  dbusif_grant0 = i_dbusif__DOT__pridec__BRA__0__KET____DOT__i_sbus__DOT__master_next[0] & 7u;
  dbusif_grant1 = i_dbusif__DOT__pridec__BRA__1__KET____DOT__i_sbus__DOT__master_next[0] & 7u;
  dbusif_grant2 = i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next[0] & 7u;
  dbusif_grant3 = i_dbusif__DOT__pridec__BRA__3__KET____DOT__i_sbus__DOT__master_next[0] & 7u;
  dbusif_grants = static_cast<uint16_t>(dbusif_grant0 | dbusif_grant1 << 3 | dbusif_grant2 << 6 |
                                        dbusif_grant3 << 9);
  auto pend = [this](unsigned k, uint64_t master_word) -> uint8_t {
    return chip::get_bit(dbusif_slave_resp, kPendBit[k]) && ((master_word >> 8) & 7u) != 0;
  };
  dbusif_pend0 = pend(0, dbusif_slave0_word);
  dbusif_pend1 = pend(1, dbusif_slave1_word);
  dbusif_pend2 = pend(2, dbusif_slave2_word);
  dbusif_pend3 = pend(3, dbusif_slave3_word);
  if (chip::get_bit(req, kReqStateBit))
    dbusif_flash_rd_sel = ((dbusif_flash_port >> 10) & 1u) & dbusif_flash_sel;
  if (dbusif_rd_pend && ((bus_io_write >> kIoRe) & 1u)) {
    const unsigned entry = bus_io_slot_sel;
    dbusif_rdata =
        entry < kRdataEntries
            ? static_cast<uint8_t>(chip::get_field(bus_periph_resp, entry * kRdataEntryBits + 1, 8))
            : 0;
  }
  const bool write = chip::get_field(req, kReqWriteLsb, 2) != 0;
  const bool read = chip::get_bit(req, kReqReadBit);
  uint32_t io = bus_io_write;
  if (write || read) {
    dbusif_rd_pend = (dbusif_rd_count & 7u) != 0;
    const uint32_t addr = static_cast<uint32_t>(chip::get_field(req, kReqAddrLsb, 12));
    io = (io & ~(0xFFFu << kIoAddr)) | addr << kIoAddr;
    io = (io & ~(1u << kIoProt)) | static_cast<uint32_t>(chip::get_bit(req, kReqProtBit))
                                       << kIoProt;
    io = (io & ~(3u << kIoAttr)) | static_cast<uint32_t>(chip::get_field(req, kReqAttrLsb, 2))
                                       << kIoAttr;
    if (write) {
      const unsigned lsb = (addr & 1u) ? kReqDataHiLsb : kReqDataLoLsb;
      io = (io & ~(0xFFu << kIoWdata)) | static_cast<uint32_t>(chip::get_field(req, lsb, 8))
                                             << kIoWdata;
    }
  }
  const bool rd = dbusif_io_rd_req != 0, wr = dbusif_io_wr_req != 0;
  bus_io_grant = (rd || wr) ? static_cast<uint8_t>((dbusif_grant_next >> 6) & 7u) : 0;
  io = (io & ~(1u << kIoRe | 1u << kIoWe)) | uint32_t{rd} << kIoRe | uint32_t{wr} << kIoWe;
  bus_io_write = io & kIoWriteMask;
  port_mirror();
}

// The port fields that the request register loads, as the register blocks read them.
void Vsim_top::port_mirror() {
  const uint32_t io = bus_io_write;
  port_addr = static_cast<uint16_t>((io >> kIoAddr) & 0xFFFu);
  port_wdata = static_cast<uint8_t>((io >> kIoWdata) & 0xFFu);
  port_re = (io >> kIoRe) & 1u;
  port_we = (io >> kIoWe) & 1u;
  port_attr = (io >> kIoAttr) & 3u;
  port_prot = (io >> kIoProt) & 1u;
}

bool Vsim_top::bus_port_write(uint16_t addr) const {
  return port_sel && port_we && (port_addr & kPortAddrMask) == addr;
}

// --- Bus-clock counter and SRAM front end
// ---------------------------------------------------------

void Vsim_top::bus_clock_counter() {
  if (rise<kBus + net::clk_bus_sync>() | rise<net_base::rst_dbg_status>()) {
    const bool clr = rst_dbg_status != 0;
    bus_cnt_en = clr ? 0 : bus_cnt_en_s1;
    bus_cnt_en_s1 = clr ? 0 : (rst_dbg | bus_cnt_req) & 1u;
  }
  const uint32_t raw = rising_bits<kBus + net::clk_bus_cnt0, kBusCntBits>();
  const uint32_t clocked = bus_cnt_en ? raw : raw & ~1u;
  if (clk_isynt_bus[net::rst_bus_cnt] && (raw | rise<kBus + net::rst_bus_cnt>()))
    bus_cnt = 0;
  else if (clocked)
    bus_cnt = static_cast<uint8_t>((bus_cnt & ~clocked) | (bus_cnt_next & clocked));
}

void Vsim_top::sram_mix_flop() {
  if (!rise<kClkSramMix>()) return;
  const uint32_t req =
      static_cast<uint32_t>(chip::get_field(dbusif_slave_words, kSramMixLsb, kSramMixWidth));
  sram_mix_word =
      static_cast<uint16_t>(req ^ (sram_bank_req & 7u) ^ (sram_addr & kSramMixAddrMask));
}

}  // namespace kelto_a
