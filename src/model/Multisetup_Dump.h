#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The byte image of the device's current multisetup (global, MIDI, master
// effects, master arpeggiator and per-channel settings) exactly as received.
// Parameters take two bytes each (low 7 bits first) from offset 36; where a
// block starts follows from the seven counts k0 ... k6 in the header. There
// is no undo and no modified flag for multisetups.
class Multisetup_Dump {
 public:
  static constexpr int counts = 7;
  static constexpr int parameter_offset = 36;
  static constexpr int name_offset = 20;
  static constexpr int name_length = 16;
  static constexpr int number_offset = 74;  // the multisetup's own number (388)
  // Images of this length or more carry the MIDI settings 411-414.
  static constexpr int long_form_length = 690;

  // Copies the image (no image when bytes is null). A dump whose MIDI block
  // shares bytes with the multisetup number is kept; its parameters follow
  // the counts.
  Multisetup_Dump(int length, const uint8_t* bytes);
  // Whether the MIDI block reaches the multisetup number (k0 of 19 or less).
  bool overlaps_number() const;
  // One sync-log line about such an overlap (nothing otherwise); the device
  // object writes it once per dump received, however many copies it makes.
  void note_overlap() const;

  bool has_image() const { return !bytes_.empty(); }
  int length() const { return length_; }
  const uint8_t* bytes() const { return bytes_.data(); }
  int long_form() const { return long_form_; }
  int count(int i) const { return i >= 0 && i < counts ? k_[i] : 0; }

  // The stored value, -999 when absent. channel (0-15) is used by the
  // per-channel ids 130-138 only.
  int get_value(int id, int channel) const;
  // 1 when the image changed. 388 stores its low byte and returns 0.
  int set_value(int id, int value, int channel);
  // Image offset of the low byte; 0 when absent.
  int offset_of(int id, int channel) const;

  // Pushes the image into the controls bound to multisetup ids (after a
  // multisetup dump has arrived).
  void show() const;

  // A name for storing: padded with blanks to 16 characters, every
  // character outside 32-126 replaced by a blank. True when a character had
  // to be replaced (the name input then shows the corrected name).
  static bool clean_name(const char* text, char out[name_length + 1]);

 private:
  bool locate(int id, int channel, int& low, bool& single) const;

  int length_ = 0;
  std::vector<uint8_t> bytes_;
  int long_form_ = 0;
  int k_[counts] = {0};
};
