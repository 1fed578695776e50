// States of the NVM controller's machines and the command codes, shared by its sources.
#pragma once
#include <cstdint>

namespace kelto_a::nvm {

enum CmdState : uint8_t {
  kStart = 0, kIdle = 1, kCheckWrite = 2, kRunOwn = 3, kRunHold = 4, kCheckErase = 5,
  kCheckEraseWrite = 6, kEraseDone = 7, kCheckAfterErase = 8, kRowSeq = 9, kChipErase = 11,
  kRowNext = 14, kRowWrite = 15, kRowSel = 16, kRowSelHold = 17, kEeErase = 18, kDirect = 19,
  kExtWait = 20, kExtHold = 21, kExtBack = 22, kClose = 23, kReload = 24, kReloadWait = 25,
  kCmdWait = 26, kCmdGo = 27
};
enum Cmd : uint8_t {
  kCmdNone = 0x00, kCmdWritePage = 0x01, kCmdErasePage = 0x02, kCmdEraseWritePage = 0x03,
  kCmdRowSeq = 0x04, kCmdChipErase = 0x05, kCmdEeErase = 0x06, kCmdRows = 0x07, kCmdDirect = 0x10,
  kCmdReload = 0x11
};
// Codes the state machine waits for in the count handshake.
constexpr uint8_t kWaitStart = 8, kWaitDefault = 5, kWaitShort = 4, kWaitExt = 2, kWaitReload = 3;

// Page sequencer states.
enum PseqState : uint8_t {
  kPsStart = 0, kPsIdle = 1, kPsEeBuf = 2, kPsEeBlank = 3, kPsFlBuf = 4, kPsFlBlank = 5, kPsErase = 6
};

}  // namespace kelto_a::nvm
