#pragma once

// Request messages as the editor sends them, and readers of the replies as
// the editor reads them, written out byte by byte so the tests do not lean
// on the simulator's own encoders.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Sim_Device.h"

using Bytes = std::vector<uint8_t>;

inline uint8_t lo(int n) { return static_cast<uint8_t>((n < 0 ? n + 16384 : n) & 0x7F); }
inline uint8_t hi(int n) { return static_cast<uint8_t>(((n < 0 ? n + 16384 : n) >> 7) & 0x7F); }
inline int u14(const Bytes& m, std::size_t at) { return m[at] + 128 * m[at + 1]; }
inline int s14(const Bytes& m, std::size_t at) {
  int v = u14(m, at);
  return v > 8191 ? v - 16384 : v;
}

inline Bytes emu_msg(int dd, uint8_t cmd, Bytes args = {}) {
  Bytes m;
  m.reserve(7 + args.size());
  for (uint8_t b :
       {uint8_t{0xF0}, uint8_t{0x18}, uint8_t{0x0F}, static_cast<uint8_t>(dd), uint8_t{0x55}, cmd})
    m.push_back(b);
  for (uint8_t b : args) m.push_back(b);
  m.push_back(0xF7);
  return m;
}
inline Bytes inquiry(int dd) { return {0xF0, 0x7E, static_cast<uint8_t>(dd), 0x06, 0x01, 0xF7}; }
inline Bytes hw_request(int dd = 0) { return emu_msg(dd, 0x0A); }
inline Bytes name_request(int type, int number, int rom, int dd = 0) {
  return emu_msg(dd, 0x0C, {static_cast<uint8_t>(type), lo(number), hi(number), lo(rom), hi(rom)});
}
inline Bytes arp_request(int number, int rom, int dd = 0) {
  return emu_msg(dd, 0x19, {lo(number), hi(number), lo(rom), hi(rom)});
}
inline Bytes setup_request(int dd = 0) { return emu_msg(dd, 0x1D); }
inline Bytes edit_buffer_request(bool closed, int dd = 0) {
  return emu_msg(dd, 0x11, {static_cast<uint8_t>(closed ? 0x02 : 0x04), 0x7F, 0x7F, 0, 0});
}
inline Bytes param(int id, int value, int dd = 0) {
  return emu_msg(dd, 0x01, {0x02, lo(id), hi(id), lo(value), hi(value)});
}
inline Bytes params(const std::vector<std::pair<int, int>>& pairs, int dd = 0) {
  Bytes args = {static_cast<uint8_t>(2 * pairs.size())};
  for (auto [id, v] : pairs) {
    args.push_back(lo(id));
    args.push_back(hi(id));
    args.push_back(lo(v));
    args.push_back(hi(v));
  }
  return emu_msg(dd, 0x01, args);
}
inline Bytes ack(int k, int dd = 0) { return emu_msg(dd, 0x7F, {lo(k), hi(k)}); }
inline Bytes nak(int k, int dd = 0) { return emu_msg(dd, 0x7E, {lo(k), hi(k)}); }
inline Bytes eof(int dd = 0) { return emu_msg(dd, 0x7B); }
inline Bytes copy3(uint8_t cmd, int a, int b, int c, int dd = 0) {
  return emu_msg(dd, cmd, {lo(a), hi(a), lo(b), hi(b), lo(c), hi(c)});
}
inline Bytes copy_setup(int source, int target, int dd = 0) {
  return emu_msg(dd, 0x2C, {lo(source), hi(source), lo(target), hi(target)});
}

// The checksum of a program data packet: complement of the sum of bytes
// 9 … length−3, low 7 bits.
inline uint8_t packet_checksum(const Bytes& p) {
  unsigned sum = 0;
  for (std::size_t i = 9; i + 2 < p.size(); ++i) sum += p[i];
  return static_cast<uint8_t>(~sum & 0x7F);
}

inline bool is_emu(const Bytes& m, uint8_t cmd) {
  return m.size() >= 7 && m[0] == 0xF0 && m[1] == 0x18 && m[2] == 0x0F && m[4] == 0x55 &&
         m[5] == cmd && m.back() == 0xF7;
}

// Drives a device with the timing model off: each request is answered at
// once, at a time that moves on by a millisecond per exchange.
struct Sim_Driver {
  Sim_Device device;
  double now = 0.0;

  explicit Sim_Driver(const Sim_Config& config = Sim_Config()) : device(config) {}

  std::vector<Bytes> ask(const Bytes& m) {
    device.receive(m, now);
    auto out = device.take(now);
    now += 0.001;
    return out;
  }
  Bytes one(const Bytes& m) {
    auto out = ask(m);
    return out.size() == 1 ? out[0] : Bytes{};
  }
  // The whole edit buffer image, downloaded open loop.
  Bytes edit_buffer_image() {
    Bytes image;
    for (const Bytes& p : ask(edit_buffer_request(false, device.state().device_id())))
      image.insert(image.end(), p.begin(), p.end());
    return image;
  }
};

// Image offset of a program parameter's low byte in a 255-byte-packet image,
// from the slot table: slot k → stream 2k−16 → offset 45 + s mod 244 + 255·(s div 244).
inline int program_offset(int slot) {
  int s = 2 * slot - 16;
  return 45 + s % 244 + (s / 244) * 255;
}
inline int image_value(const Bytes& image, int slot) {
  int s = 2 * slot - 16;
  int lo_at = 45 + s % 244 + (s / 244) * 255;
  int hi_at = 45 + (s + 1) % 244 + ((s + 1) / 244) * 255;
  int v = image[lo_at] + 128 * image[hi_at];
  return v > 8191 ? v - 16384 : v;
}
