#include "model/Multisetup_Dump.h"

#include <cstring>

#include "app/Context.h"
#include "app/Keyboard_View.h"
#include "model/Dump_Bytes.h"
#include "model/Model_Host.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Widget_Table.h"

namespace {

// Which count sums a block's slots start after: slot = k0 + ... + k(n-1)
// + id + base. Per-channel ids add k6 * channel.
struct Setup_Block {
  int first;
  int last;
  int counts_before;  // how many of k0, k1, ... precede the block
  int base;
};

constexpr Setup_Block setup_blocks[] = {
    {Param::bpm, 260, 0, -257},
    {Param::master_bend_range, Param::edit_all_layers, 0, -260},
    {271, Param::master_riff, 0, -260},
    {Param::midi_mode, Param::mode_change, 1, -385},
    {Param::realtime_controller_first, Param::long_form_last, 1, -388},
    {Param::master_fx_first, Param::master_fx_last, 2, -513},
    {Param::master_arp_first, Param::master_arp_last, 3, -641},
    {Param::basic_channel, Param::tempo_channel, 3, -118},
};

// The per-channel settings: 130-135, 137, 138 (136 is not in the image).
bool is_channel_id(int id) {
  return id >= Param::channel_first && id <= Param::channel_last && id != 136;
}

bool is_name_id(int id) { return id >= Param::setup_name_first && id <= Param::setup_name_last; }

}  // namespace

Multisetup_Dump::Multisetup_Dump(int length, const uint8_t* bytes) {
  if (bytes && length > 0) {
    length_ = length;
    bytes_.assign(bytes, bytes + length);
  }
  long_form_ = length_ >= long_form_length ? 4 : 0;
  for (int i = 0; i < counts; ++i) {
    int at = 6 + 2 * i;
    // The counts occupy bytes 6 to 19, low 7 bits first. In a dump too short to hold one, that
    // count stays 0.
    if (at + 1 < length_) k_[i] = (bytes_[at] & 0x7F) + 128 * (bytes_[at + 1] & 0x7F);
  }
}

// With k0 of 19 or less the MIDI settings reach the byte that holds the
// multisetup number. Such a dump is still usable: the counts decide where the
// parameters are, and the number stays where it always is.
bool Multisetup_Dump::overlaps_number() const { return has_image() && k_[0] <= 19; }

void Multisetup_Dump::note_overlap() const {
  if (overlaps_number() && model_host)
    model_host->sync_log("Multisetup dump: the MIDI settings (k0 = " + std::to_string(k_[0]) +
                         ") overlap the multisetup number at byte 74.\n");
}

bool Multisetup_Dump::locate(int id, int channel, int& low, bool& single) const {
  if (!has_image()) return false;
  single = false;
  if (is_name_id(id)) {
    single = true;
    low = id - (Param::setup_name_first - name_offset);
  } else if (id == Param::setup_number) {
    single = true;
    low = number_offset;
  } else if (is_channel_id(id)) {
    if (channel < 0 || channel > 15) return false;
    // The channel blocks follow the first five counted blocks and k6 is the slots per channel:
    // with k6 at 9, a setting of channel 3 lies 27 slots, or 54 bytes, behind that of channel 0.
    int slot = k_[0] + k_[1] + k_[2] + k_[3] + k_[4] + k_[6] * channel + id - Param::channel_first;
    low = parameter_offset + 2 * slot;
  } else {
    const Setup_Block* found = nullptr;
    for (const Setup_Block& b : setup_blocks)
      if (id >= b.first && id <= b.last) found = &b;
    if (!found) return false;
    if (id >= Param::long_form_first && id <= Param::long_form_last && long_form_ == 0)
      return false;
    // For id 271 the base is -260 and no counts are added, so the slot is 11 and the value sits in
    // bytes 58 and 59.
    int slot = found->base + id;
    for (int i = 0; i < found->counts_before; ++i) slot += k_[i];
    low = parameter_offset + 2 * slot;
  }
  // Wrong counts can point past the end. This bound keeps both bytes of a value in front of the
  // image's last byte, so callers may use low + 1 unchecked.
  return low > 0 && low < length_ - 2;
}

int Multisetup_Dump::offset_of(int id, int channel) const {
  int low = 0;
  bool single = false;
  return locate(id, channel, low, single) ? low : 0;
}

int Multisetup_Dump::get_value(int id, int channel) const {
  int low = 0;
  bool single = false;
  if (!locate(id, channel, low, single)) return Dump_Bytes::no_value;
  if (single) return bytes_[low] & 0x7F;
  return Dump_Bytes::decode14(bytes_[low], bytes_[low + 1]);
}

int Multisetup_Dump::set_value(int id, int value, int channel) {
  int low = 0;
  bool single = false;
  if (value == Dump_Bytes::no_value || !locate(id, channel, low, single)) return 0;
  int v = Dump_Bytes::to_unsigned14(value);
  if (id == Param::setup_number) {
    bytes_[low] = static_cast<uint8_t>(v & 0x7F);
    return 0;
  }
  if (single) {
    uint8_t c = static_cast<uint8_t>(v & 0x7F);
    if (bytes_[low] == c) return 0;
    bytes_[low] = c;
    return 1;
  }
  // The value is split into two 7-bit bytes: 300 becomes 44 and 2. Comparing both first lets an
  // unchanged value return 0.
  uint8_t lo = static_cast<uint8_t>(v & 0x7F), hi = static_cast<uint8_t>(v >> 7);
  if (bytes_[low] == lo && bytes_[low + 1] == hi) return 0;
  bytes_[low] = lo;
  bytes_[low + 1] = hi;
  return 1;
}

void Multisetup_Dump::show() const {
  int channel = model_host ? model_host->current_channel() : 0;
  int mode = get_value(Param::midi_mode, channel);
  int fx = get_value(Param::fx_channel, channel);
  if (model_host) model_host->remember_midi_mode(mode, fx);
  auto push = [&](int id) {
    if (PWid* w = widget_table.at(id, 0)) w->set_value(get_value(id, channel));
  };
  // The pattern ROM first: it decides the master pattern browser's list.
  push(Param::master_arp_pattern_rom);
  const bool multi = mode == 2;
  for (int id = multi ? Param::fx_channel : Param::tempo_channel; id <= Param::step_repeat; ++id) {
    if (id >= Param::master_fx_first && id <= Param::master_fx_last) continue;
    if (id == Param::master_arp_pattern_rom) continue;
    push(id);
  }
  if (multi && fx == -1)
    for (int id = Param::master_fx_first; id <= Param::master_fx_last; ++id) push(id);
  // The master arpeggiator's key range in the keyboard range display.
  if (keyboard_view) {
    int low = get_value(Param::master_arp_key_low, channel);
    int high = get_value(Param::master_arp_key_high, channel);
    keyboard_view->set_keyboard_range(0, 5, low == Dump_Bytes::no_value ? 25 : low, 0,
                                      high == Dump_Bytes::no_value ? 25 : high, 0);
  }
}

// Null gives 16 blanks. Padding a short name or cutting a long one does not count as a correction;
// only a replaced character among the first 16 does.
bool Multisetup_Dump::clean_name(const char* text, char out[name_length + 1]) {
  std::size_t given = text ? std::strlen(text) : 0;
  bool corrected = false;
  for (int i = 0; i < name_length; ++i) {
    unsigned char c =
        static_cast<std::size_t>(i) < given ? static_cast<unsigned char>(text[i]) : ' ';
    if (c < 32 || c > 126) {
      c = ' ';
      corrected = true;
    }
    out[i] = static_cast<char>(c);
  }
  out[name_length] = '\0';
  return corrected;
}
