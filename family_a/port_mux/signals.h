// Signals of the port multiplexer: pin routing of the peripherals.
#pragma once
#include <cstdint>

namespace kelto_a {

struct PortMuxSignals {
  uint8_t port_mux_ccl_route;  // 4 bits
  uint8_t port_mux_event_out_alt_pins;  // 6 bits
  uint8_t port_mux_event_out_pins;  // 6 bits
  uint8_t port_mux_event_out_route;
  uint8_t port_mux_pf_level;  // the debug pin's level, F6 or F2 by the break route (ocd_ext_break_in, dbg_port_pin_level)
  uint8_t port_mux_pf_level_gated;
  uint8_t port_mux_rdata;
  uint8_t port_mux_reg6;
  uint8_t port_mux_reg7;
  uint8_t port_mux_sel[8];  // register selects of 0x05E0 + k (port_mux_sel0 .. port_mux_sel7)
  uint8_t port_mux_spi_pins0;  // the SPI's pin position 0 is in use (spi0_route_pos0; pins 1, 2 alike)
  uint8_t port_mux_spi_pins1;
  uint8_t port_mux_spi_pins2;
  uint8_t port_mux_tc_sel0;
  uint8_t port_mux_tc_sel1;
  uint8_t port_mux_tc_sel2;
  uint8_t port_mux_timcapt_route;  // 4 bits
  uint8_t port_mux_twi_spi_route;  // 6 bits
  uint8_t port_mux_usart_route;
  uint8_t port_mux_wave_hi_porta;  // 3 bits
  uint8_t port_mux_wave_hi_portb;  // 3 bits
  uint8_t port_mux_wave_hi_portc;  // 3 bits
  uint8_t port_mux_wave_hi_portd;  // 3 bits
  uint8_t port_mux_wave_hi_porte;  // 3 bits
  uint8_t port_mux_wave_hi_portf;  // 3 bits
  uint8_t port_mux_wave_lo_porta;  // 3 bits
  uint8_t port_mux_wave_lo_portb;  // 3 bits
  uint8_t port_mux_wave_lo_portc;  // 3 bits
  uint8_t port_mux_wave_lo_portd;  // 3 bits
  uint8_t port_mux_wave_lo_porte;  // 3 bits
  uint8_t port_mux_wave_lo_portf;  // 3 bits
  uint8_t port_mux_wave_route;  // 3 bits
};

}  // namespace kelto_a
