#pragma once

// Program images for the program library's window tests and benchmark: a
// whole dump as the device sends it (header, 255-byte packets with valid
// checksums), every parameter 0 but layer 1's instrument and its ROM, and
// the 16-character name given. The instrument number tells the sounds
// apart, so images of different numbers are different entries.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/Dump_Bytes.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

inline std::vector<uint8_t> library_program(const std::string& name, int rom, int instrument) {
  constexpr int length = Program_Dump::standard_length;
  constexpr int packet_size = 255;
  std::vector<uint8_t> b(static_cast<std::size_t>(length), 0);
  const uint8_t head[] = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x10, 0x01, 0x05, 0x00};
  std::copy(std::begin(head), std::end(head), b.begin());
  b[Program_Dump::header_size - 1] = 0xF7;
  int packet = 1;  // data packets count from 1, as the device numbers them
  for (int start = Program_Dump::header_size; start < length; start += packet_size, ++packet) {
    const int size = std::min(packet_size, length - start);
    const uint8_t ph[] = {0xF0,
                          0x18,
                          0x0F,
                          0x00,
                          0x55,
                          0x10,
                          0x02,
                          static_cast<uint8_t>(packet & 0x7F),
                          static_cast<uint8_t>(packet >> 7)};
    std::copy(std::begin(ph), std::end(ph), b.begin() + start);
    b[start + size - 1] = 0xF7;
  }
  std::string padded = name;
  padded.resize(Program_Dump::name_length, ' ');
  // The name record is the first 16 payload bytes of the first packet.
  std::memcpy(&b[Program_Dump::header_size + 9], padded.data(), Program_Dump::name_length);
  Program_Dump dump(length, b.data(), packet_size, false);
  dump.set_value(Param::instrument, instrument, 0);
  dump.set_value(Param::instrument_rom, rom, 0);
  dump.update_checksums();
  return std::vector<uint8_t>(dump.bytes(), dump.bytes() + dump.length());
}
