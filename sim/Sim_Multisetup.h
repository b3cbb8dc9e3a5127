#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One multisetup as the device holds it: the exact bytes of its multisetup
// dump (command 1C). The header carries seven block sizes k0 … k6 and the
// parameters follow in slots of two bytes.
class Sim_Multisetup {
 public:
  static constexpr int absent = -999;
  // The device's block sizes: master settings (with the multisetup number in
  // slot 19), MIDI settings, master effects, master arpeggiator plus the
  // three global channels, a reserved block, the channel count and the slots
  // per channel. They give the long 690-byte form.
  static constexpr int k_sizes[7] = {20, 27, 16, 24, 95, 16, 9};
  static constexpr int number_offset = 74;

  Sim_Multisetup();  // all parameters 0, blank name
  // A multisetup dump sent to the device. The device takes only dumps of its
  // own layout (same length and block sizes): anything else would put its
  // parameters in the wrong slots. False when refused.
  static bool from_message(const std::vector<uint8_t>& message, Sim_Multisetup& out);
  bool empty() const { return bytes_.empty(); }
  int length() const { return static_cast<int>(bytes_.size()); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The dump as sent: byte 3 set to the device id, trailing checksum updated.
  std::vector<uint8_t> message(int device_id) const;

  int get(int id, int channel = 0) const;
  bool set(int id, int value, int channel = 0);
  int offset_of(int id, int channel = 0) const;

  std::string name() const;
  void set_name(const std::string& name);
  int number() const { return bytes_[number_offset]; }
  void set_number(int n) { bytes_[number_offset] = static_cast<uint8_t>(n & 0x7F); }

 private:
  int k(int i) const;
  std::vector<uint8_t> bytes_;
};
