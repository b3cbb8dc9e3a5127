#pragma once

#include <cstddef>
#include <cstdint>

// The encodings every dump image shares: signed 14-bit values as two 7-bit
// groups, low group first, and the 7-bit packet checksum.
namespace Dump_Bytes {

// The marker for a value that is not there (absent parameter, empty control).
constexpr int no_value = -999;

// low + 128 * high; values above 8191 are negative (v - 16384).
inline int decode14(uint8_t low, uint8_t high) {
  int v = (low & 0x7F) + 128 * (high & 0x7F);
  return v > 8191 ? v - 16384 : v;
}

// The 14-bit form of a value: negative values are stored as v + 16384. Values
// outside -8192 ... 16383 keep only their low 14 bits.
inline int to_unsigned14(int value) {
  if (value < 0) value += 16384;
  return value & 0x3FFF;
}

inline void encode14(int value, uint8_t& low, uint8_t& high) {
  int v = to_unsigned14(value);
  low = static_cast<uint8_t>(v & 0x7F);
  high = static_cast<uint8_t>(v >> 7);
}

// The complement of the 7-bit sum of the payload bytes.
inline uint8_t checksum(const uint8_t* payload, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += payload[i];
  return static_cast<uint8_t>(~sum & 0x7F);
}

}  // namespace Dump_Bytes
