#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One arpeggiator pattern as the device sends it (command 18): number, name,
// 32 steps of four 14-bit values, and the ROM id before F7.
class Sim_Pattern {
 public:
  static constexpr int length = 285;
  static constexpr int name_offset = 14;
  static constexpr int steps_offset = 26;
  static constexpr int step_values = 4;  // type or key offset, velocity, duration, repeat
  static constexpr int step_end = -52;

  Sim_Pattern();  // number 0, ROM 0, blank name, every step "End"
  // A pattern dump sent to the device; false when it is not one of its length.
  static bool from_message(const std::vector<uint8_t>& message, Sim_Pattern& out);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The dump as sent: byte 3 set to the device id.
  std::vector<uint8_t> message(int device_id) const;

  int number() const;
  void set_number(int n);
  int rom() const;
  void set_rom(int rom);
  std::string name() const;  // 12 characters
  void set_name(const std::string& name);
  void set_name_char(int index, char c);
  // value: 0 type or key offset, 1 velocity, 2 duration, 3 repeat (stored 0–31)
  int step(int n, int value) const;
  void set_step(int n, int value, int v);

 private:
  std::vector<uint8_t> bytes_;
};
