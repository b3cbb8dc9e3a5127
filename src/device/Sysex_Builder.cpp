/*
 * Starts a message with its header; F0 is pushed directly because byte() would mask it to 70.
 */
#include "device/Sysex_Builder.h"

Sysex_Builder Sysex_Builder::emu(int device_id, uint8_t command) {
  Sysex_Builder b;
  b.bytes_.push_back(Emu::sysex_start);
  b.byte(Emu::manufacturer).byte(Emu::family).byte(device_id).byte(Emu::fixed).byte(command);
  return b;
}

Sysex_Builder Sysex_Builder::universal(uint8_t kind, int device_id) {
  Sysex_Builder b;
  b.bytes_.push_back(Emu::sysex_start);
  b.byte(kind).byte(device_id);
  return b;
}
