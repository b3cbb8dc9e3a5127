#pragma once

#include <cstdint>
#include <vector>

// The byte image of one arpeggiator pattern dump, exactly as received. The
// image itself is never edited: step and name edits go to the device as
// parameter edits, and the stored bytes serve to restore steps and to send
// the whole pattern back ("RESET").
class Arp_Pattern_Dump {
 public:
  static constexpr int steps = 32;
  static constexpr int name_offset = 14;
  static constexpr int name_length = 12;
  static constexpr int step_offset = 26;
  static constexpr int step_size = 8;

  // What a step's type-or-offset value (784) selects.
  enum Step_Type { end = 0, skip = 1, rest = 2, tie = 3, key = 4, unchanged = -1 };
  struct Step {
    Step_Type type;
    int offset;  // the key offset of a "Key" step, else 0
  };
  // The texts of the step types, in Step_Type order.
  static constexpr const char* type_names[5] = {"End", "Skip", "Rest", "Tie", "Key"};
  // -52 ... -49 select End, Skip, Rest and Tie; -48 ... 48 a Key step with
  // that offset; anything else leaves the type as it is.
  static Step decode_step(int value);

  // Copies the image, takes the pattern number and name from it, tells the
  // device to edit that pattern (769 := number; user patterns only) and
  // opens the pattern editor.
  Arp_Pattern_Dump(unsigned length, const uint8_t* bytes);

  bool has_image() const { return !bytes_.empty(); }
  unsigned length() const { return length_; }
  int number() const { return number_; }
  // The twelve name characters, padded with blanks to 16 characters.
  const char* name() const { return name_; }
  const uint8_t* bytes() const { return bytes_.data(); }
  // The pattern's ROM id, from the two bytes before the final F7.
  int rom_id() const;

  // Step values of ids 784-787 for step 0-31; the repeat (787) reads as
  // shown, one more than stored. -999 for anything else.
  int get_value(int id, int step) const;
  // Sends the stored bytes back unchanged and shows the pattern again.
  void resend() const;

 private:
  unsigned length_ = 0;
  int number_ = 0;
  char name_[20] = {0};
  std::vector<uint8_t> bytes_;
};
