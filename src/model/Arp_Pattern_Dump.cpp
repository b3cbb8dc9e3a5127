/*
 * Keeps one received pattern dump as a private byte copy and reads everything else from it.
 * Construction fills in the number and name first, because announcing the pattern and showing it
 * both use them; without an image it stops before either. Step values are decoded from the copy on
 * each call, and resending transmits that same copy. The host and the view may both be null, and
 * each is tested before use.
 */
#include "model/Arp_Pattern_Dump.h"

#include <string>

#include "app/Context.h"
#include "app/Program_View.h"
#include "model/Dump_Bytes.h"
#include "model/Model_Host.h"
#include "model/Param.h"

namespace {

constexpr int first_type_value = -52;  // "End"
constexpr int max_offset = 48;

void show_pattern(const Arp_Pattern_Dump& p) {
  if (!program_view) return;
  std::string name(p.name(), Arp_Pattern_Dump::name_length);
  // For an all-blank name the search yields npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  name.erase(name.find_last_not_of(' ') + 1);
  program_view->show_arp_pattern(p.number(), name);
}

}  // namespace

Arp_Pattern_Dump::Step Arp_Pattern_Dump::decode_step(int value) {
  if (value >= -max_offset && value <= max_offset) return {key, value};
  // The distance from -52 is the Step_Type: -50 gives 2, rest.
  if (value >= first_type_value && value < -max_offset)
    return {static_cast<Step_Type>(value - first_type_value), 0};
  return {unchanged, 0};
}

Arp_Pattern_Dump::Arp_Pattern_Dump(unsigned length, const uint8_t* bytes) {
  if (bytes && length > 0) {
    length_ = length;
    bytes_.assign(bytes, bytes + length);
  }
  // Both number bytes must be present; a shorter image keeps number 0.
  if (length_ >= 8) number_ = Dump_Bytes::decode14(bytes_[6], bytes_[7]);
  // The name is 12 characters; the bytes after them belong to the steps.
  for (int i = 0; i < 16; ++i) {
    unsigned at = static_cast<unsigned>(name_offset + i);
    name_[i] = i < name_length && at < length_ ? static_cast<char>(bytes_[at] & 0x7F) : ' ';
  }
  name_[16] = '\0';
  if (!has_image()) return;
  // Only a user pattern can be edited on the device; announcing a sound
  // ROM's pattern number would point the edits at the user pattern of the
  // same number.
  if (model_host && rom_id() == 0) model_host->send_parameter(Param::pattern_number, number_);
  show_pattern(*this);
}

int Arp_Pattern_Dump::rom_id() const {
  if (length_ < 3) return 0;
  return Dump_Bytes::decode14(bytes_[length_ - 3], bytes_[length_ - 2]);
}

int Arp_Pattern_Dump::get_value(int id, int step) const {
  if (id < Param::step_type || id > Param::step_repeat || step < 0 || step >= steps)
    return Dump_Bytes::no_value;
  // Each value takes two bytes: id 787 of step 31 sits at 26 + 248 + 6 = 280.
  unsigned at = static_cast<unsigned>(step_offset + step_size * step + 2 * (id - Param::step_type));
  // The high byte must lie inside the image too.
  if (at + 1 >= length_) return Dump_Bytes::no_value;
  int v = Dump_Bytes::decode14(bytes_[at], bytes_[at + 1]);
  return id == Param::step_repeat ? v + 1 : v;
}

void Arp_Pattern_Dump::resend() const {
  if (!has_image()) return;
  if (model_host) model_host->send_sysex(bytes_.data(), static_cast<int>(length_));
  show_pattern(*this);
}
