#pragma once

#include <cstdint>
#include <vector>

#include "device/Emu_Protocol.h"

using Sysex_Message = std::vector<uint8_t>;

// Assembles one SysEx message byte by byte. Every byte between F0 and F7 is
// masked to 7 bits, so no builder can put a status byte inside a message.
class Sysex_Builder {
 public:
  // F0 18 0F dd 55 cc
  static Sysex_Builder emu(int device_id, uint8_t command);
  // F0 kind dd (kind 7E non-real-time, 7F real-time)
  static Sysex_Builder universal(uint8_t kind, int device_id);

  Sysex_Builder& byte(int b) {
    bytes_.push_back(static_cast<uint8_t>(b & 0x7F));
    return *this;
  }
  // A 14-bit number, low 7 bits first; negative numbers as n + 16384.
  Sysex_Builder& number14(int n) {
    bytes_.push_back(lo7(n));
    bytes_.push_back(hi7(n));
    return *this;
  }
  // Appends F7 and hands over the message.
  Sysex_Message end() {
    bytes_.push_back(Emu::sysex_end);
    return std::move(bytes_);
  }

 private:
  Sysex_Builder() { bytes_.reserve(32); }
  Sysex_Message bytes_;
};
