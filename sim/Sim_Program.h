#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The three program image forms the family sends: the standard 1607-byte
// image, the 1605-byte short form without the arpeggiator post-delay, and
// the 1615-byte extended form of the models with the extra controllers.
enum class Sim_Program_Form { standard, short_form, extended };

// One program as the device holds it: the exact bytes of its program dump,
// a 36-byte header message followed by data packets. The device reads and
// writes parameters in place, so an image is always a valid dump.
class Sim_Program {
 public:
  static constexpr int absent = -999;

  Sim_Program() = default;
  // An image of the form with every parameter 0, a blank name, valid packets.
  static Sim_Program blank(Sim_Program_Form form);
  // An image from received packets (header first, packets concatenated);
  // packet_size is the length of a full data packet. False when the bytes
  // cannot be a program image.
  static bool from_bytes(const uint8_t* bytes, std::size_t length, int packet_size,
                         Sim_Program& out);

  bool empty() const { return bytes_.empty(); }
  int length() const { return static_cast<int>(bytes_.size()); }
  int packet_size() const { return packet_size_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  Sim_Program_Form form() const { return form_; }

  // Data packets 1 … count (the header is packet 0).
  int data_packets() const;
  // The bytes of packet k (0 = header) as sent: byte 3 set to the device id
  // and byte 6 to the sub-command.
  std::vector<uint8_t> packet(int k, uint8_t sub_command, int device_id) const;

  // Parameter access by E-mu id; program-level ids ignore the layer.
  int get(int id, int layer = 0) const;
  bool set(int id, int value, int layer = 0);
  // Image offset of the parameter's low byte, 0 when absent.
  int offset_of(int id, int layer = 0) const;

  std::string name() const;  // the 16 name characters
  void set_name(const std::string& name);
  int number() const;
  int rom() const;
  void set_number(int number);
  void set_rom(int rom);

  // Extends the image by whole packets beyond the largest the family sends
  // (the oversized-dump fault). The result keeps valid packets.
  void grow(int extra_payload);

  void update_checksums();
  static uint8_t checksum(const uint8_t* data, std::size_t length);

 private:
  int payload_offset(int stream_position) const;
  int slot_of(int id, int layer) const;

  std::vector<uint8_t> bytes_;
  int packet_size_ = 255;
  Sim_Program_Form form_ = Sim_Program_Form::standard;
};
