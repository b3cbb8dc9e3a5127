#include "model/Program_Dump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Keyboard_View.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "model/Dump_Bytes.h"
#include "model/Model_Host.h"
#include "model/Multisetup_Dump.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Program_File.h"
#include "model/Widget_Table.h"

namespace {

// Where each block of program parameters sits in the payload stream: slot
// k = base + id (+ E when the block follows the extension, - S when it
// follows parameter 1043, + 158 per layer for layer blocks). The name
// characters 899-914 are slots 0-15.
struct Slot_Block {
  int first;
  int last;
  int base;
  bool after_extension;
  // Ids beyond arp_post_delay move down one slot in the short form, which has no slot for it.
  bool after_short_form;
  bool per_layer;
};

constexpr int layer_slots = 158;

// In a standard dump, program cord id 931 gives slot 931 - 899 = 32. Layer cord id 1921 on layer 2
// gives 1921 - 1712 + 2 * 158 = 525, or 529 when the extension is there. A wrong base shifts a
// whole block onto its neighbours' bytes.
constexpr Slot_Block slot_blocks[] = {
    {Param::name_first, Param::program_cord_last, -899, false, false, false},
    {Param::extension_first, Param::extension_last, -899, false, false, false},
    {Param::arp_active, Param::arp_post_delay, -957, true, false, false},
    {Param::fx_first, Param::fx_last, -1066, true, true, false},
    {Param::link1_program, Param::program_last, -1178, true, true, false},
    {Param::layer_first, Param::instrument_rom, -1286, true, true, true},
    {Param::filter_type, Param::filter_q, -1383, true, true, true},
    {Param::lfo1_rate, Param::lfo2_sync, -1508, true, true, true},
    {Param::volume_envelope, Param::aux_envelope_repeat, -1626, true, true, true},
    {Param::layer_cord_first, Param::layer_cord_last, -1712, true, true, true},
};

// Ids that fall between the blocks give null, which locate reports as absent.
const Slot_Block* block_of(int id) {
  for (const Slot_Block& b : slot_blocks)
    if (id >= b.first && id <= b.last) return &b;
  return nullptr;
}

bool is_name_character(int id) { return id >= Param::name_first && id <= Param::name_last; }

std::string trimmed(const char* text, int count) {
  std::string s(text, static_cast<std::size_t>(count));
  // For text of spaces only, find_last_not_of returns npos; adding 1 wraps it to 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

Program_Dump::Program_Dump(int length, const uint8_t* bytes, int packet_size, Detached)
    : packet_size_(packet_size) {
  if (bytes && length >= header_size) {
    length_ = length;
    bytes_.assign(bytes, bytes + length);
  }
  if (length_ > standard_length) {
    extension_ = 4;
  } else if (length_ == short_form_length) {
    short_form_ = 1;
  }
  number_ = -1;
  read_name();
}

Program_Dump::Program_Dump(int length, const uint8_t* bytes, int packet_size, bool register_name)
    : Program_Dump(length, bytes, packet_size, Detached{}) {
  if (model_host) {
    number_ = model_host->selected_program();
    rom_id_ = model_host->selected_rom();
  }
  if (register_name && has_image() && rom_id_ == 0 && number_ >= 0 && model_host)
    model_host->register_user_program_name(number_, name_);
}

std::unique_ptr<Program_Dump> Program_Dump::clone() const {
  auto copy = std::make_unique<Program_Dump>(length_, has_image() ? bytes_.data() : nullptr,
                                             packet_size_, false);
  copy->source_ = source_;
  return copy;
}

void Program_Dump::read_name() {
  for (int i = 0; i < name_length; ++i) {
    // Absent characters become spaces, so the name is filled to 16 characters even without an
    // image.
    int v = get_value(Param::name_first + i, 0);
    name_[i] = v == Dump_Bytes::no_value ? ' ' : static_cast<char>(v);
  }
  name_[name_length] = '\0';
}

int Program_Dump::stream_offset(int position) const {
  // Each packet spends 11 bytes on framing. With 255-byte packets the payload is 244, so position
  // 243 is offset 288 and position 244 jumps to 45 + 0 + 255 = 300, the first payload byte of the
  // second packet.
  int payload = packet_size_ - packet_overhead;
  return name_offset + position % payload + (position / payload) * packet_size_;
}

bool Program_Dump::locate(int id, int layer, int& low, int& high) const {
  if (!has_image()) return false;
  // A packet must carry payload for the stream arithmetic to mean anything.
  if (packet_size_ <= packet_overhead) return false;
  if (is_name_character(id)) {
    // With the device's packets the name lies in the first packet at
    // 45 + index; the stream arithmetic gives the same and keeps an odd
    // packet size from writing over packet framing.
    low = stream_offset(id - Param::name_first);
    // A high offset of -1 tells get_value and set_value that this is a single-byte character.
    high = -1;
    return low < length_ - 3;
  }
  const Slot_Block* b = block_of(id);
  if (!b) return false;
  // Without the extension these ids have no slot; their computed slots would hold the parameters
  // that follow.
  if (id >= Param::extension_first && id <= Param::extension_last && extension_ == 0) return false;
  if (id == Param::arp_post_delay && short_form_ == 1) return false;
  // The layer is checked for layer blocks only, so program-level ids accept any layer number.
  if (b->per_layer && (layer < 0 || layer > 3)) return false;
  int k = b->base + id;
  if (b->after_extension) k += extension_;
  if (b->after_short_form) k -= short_form_;
  if (b->per_layer) k += layer_slots * layer;
  // The 16 name slots take one byte each and later slots two, hence the - 16. Slot 16 starts at
  // position 16, and slot 32 at 48, which is image offset 93 in the first packet.
  low = stream_offset(2 * k - 16);
  high = stream_offset(2 * k - 15);
  // Both bytes must lie before the final packet's checksum.
  return low < length_ - 3 && high < length_ - 2;
}

int Program_Dump::offset_of(int id, int layer) const {
  int low = 0, high = 0;
  // 0 can stand for "absent" because payload starts at offset 45, so no parameter lies there.
  return locate(id, layer, low, high) ? low : 0;
}

int Program_Dump::get_value(int id, int layer) const {
  int low = 0, high = 0;
  if (!locate(id, layer, low, high)) return Dump_Bytes::no_value;
  if (high < 0) return bytes_[low] & 0x7F;
  return Dump_Bytes::decode14(bytes_[low], bytes_[high]);
}

int Program_Dump::set_value(int id, int value, int layer) {
  int low = 0, high = 0;
  // Refusing no_value keeps the marker for an absent parameter from being stored as if it were
  // data.
  if (value == Dump_Bytes::no_value || !locate(id, layer, low, high)) return 0;
  if (high < 0) {
    // A name character: its single byte, never recorded for undo.
    uint8_t c = static_cast<uint8_t>(value & 0x7F);
    // The cached name_ is changed together with the byte, since the title and the exported file
    // name are built from name_.
    if (bytes_[low] == c) return 0;
    bytes_[low] = c;
    name_[id - Param::name_first] = static_cast<char>(c);
    modified_ = true;
    return 1;
  }
  uint8_t lo = 0, hi = 0;
  Dump_Bytes::encode14(value, lo, hi);
  // The encoded bytes are compared, so an unchanged value adds no undo entry and leaves the
  // modified flag alone.
  if (bytes_[low] == lo && bytes_[high] == hi) return 0;
  bool edit_all = model_host && model_host->edit_all_layers();
  // In edit-all-layers mode only the layer-0 write is recorded; a run of
  // changes to one parameter keeps the entry holding the value before it.
  if (!busy_ && (!edit_all || layer <= 0) && !history_.newest_is(id, layer)) record_undo(id, layer);
  bytes_[low] = lo;
  bytes_[high] = hi;
  modified_ = true;
  return 1;
}

void Program_Dump::set_name_part(const char* text, int part, int cursor) {
  if (!has_image()) return;
  const int first = part == 1 ? 4 : 0;
  const int width = part == 1 ? 12 : 3;
  char typed[12];
  std::size_t given = text ? std::strlen(text) : 0;
  bool corrected = false;
  for (int i = 0; i < width; ++i) {
    unsigned char c =
        static_cast<std::size_t>(i) < given ? static_cast<unsigned char>(text[i]) : ' ';
    if (c < 32 || c > 126) {
      c = '_';
      corrected = true;
    }
    typed[i] = static_cast<char>(c);
  }
  if (corrected && program_view)
    program_view->correct_name_input(part, trimmed(typed, width), cursor);
  bool changed = false;
  for (int i = 0; i < width; ++i) {
    int at = offset_of(Param::name_first + first + i, 0);
    if (at == 0) break;
    uint8_t c = static_cast<uint8_t>(typed[i]);
    if (bytes_[at] != c) {
      bytes_[at] = c;
      name_[first + i] = typed[i];
      changed = true;
    }
  }
  if (!changed) return;  // a key the full field could not take: nothing to tell the device
  modified_ = true;
  show_title();
  // The device gets every character of the part.
  if (model_host)
    for (int i = 0; i < width; ++i)
      model_host->send_parameter(Param::name_first + first + i,
                                 static_cast<unsigned char>(typed[i]));
}

void Program_Dump::set_number(int number) {
  number_ = number;
  rom_id_ = 0;
  if (number >= 0) source_.clear();
  if (!has_image()) return;
  Dump_Bytes::encode14(number, bytes_[7], bytes_[8]);
  bytes_[33] = 0;
  bytes_[34] = 0;
}

void Program_Dump::update_checksums() {
  if (!has_image() || packet_size_ <= packet_overhead) return;
  // Packets start right after the header and the last may be shorter, so its size is cut to what
  // remains.
  for (int start = header_size; start < length_; start += packet_size_) {
    int size = std::min(packet_size_, length_ - start);
    if (size < packet_overhead) break;
    int payload = size - packet_overhead;
    // The sum covers the payload only. In a 255-byte packet that is bytes 9 to 252, and the
    // checksum goes to byte 253, just before the closing F7.
    bytes_[start + size - 2] =
        Dump_Bytes::checksum(&bytes_[start + 9], static_cast<std::size_t>(payload));
  }
}

void Program_Dump::set_modified(bool flag) {
  if (flag) {
    modified_ = true;
    return;
  }
  modified_ = false;
  bool had_history = !history_.undo_list().empty() || !history_.redo_list().empty();
  history_.clear();
  if (had_history && program_view) {
    program_view->set_undo_active(false);
    program_view->set_redo_active(false);
  }
}

std::string Program_Dump::location_label() const {
  // Number -1 is the device's edit buffer: no location to print.
  if (!is_device_program()) return (source_.empty() ? std::string("Edit") : source_) + ":";
  char label[32];
  std::snprintf(label, sizeof label, "%02d.%03d.%d", rom_id_, number_ % 128, number_ / 128);
  return label;
}

void Program_Dump::show_title() const {
  if (!program_view) return;
  program_view->set_program_title(location_label() + " " + name_);
}

void Program_Dump::show_widget(int id, int layer) const {
  // Ids without a control are skipped, which lets show run over whole id ranges. An absent
  // parameter reaches its control as -999.
  if (PWid* w = widget_table.at(id, layer)) w->set_value(get_value(id, layer));
}

namespace {

// The ROM selectors, shown before the choosers that list their ROM's names.
constexpr int program_rom_selectors[] = {Param::arp_pattern_rom, Param::link1_rom,
                                         Param::link2_rom};

bool is_rom_selector(int id) {
  // riff_rom is kept out of the table because show handles it under a condition of its own.
  if (id == Param::riff_rom) return true;
  for (int r : program_rom_selectors)
    if (r == id) return true;
  return false;
}

bool is_effect(int id) { return id >= Param::fx_first && id <= Param::fx_last; }

// A range value the keyboard display can draw.
int range_value(int v) { return v == Dump_Bytes::no_value ? 25 : v; }

}  // namespace

void Program_Dump::show_key_ranges() const {
  if (!keyboard_view) return;
  constexpr int range_ids[3] = {Param::key_low, Param::velocity_low, Param::realtime_low};
  for (int layer = 0; layer < 4; ++layer)
    for (int mode = 0; mode < 3; ++mode) {
      int id = range_ids[mode];
      keyboard_view->set_keyboard_range(
          mode, layer, range_value(get_value(id, layer)), range_value(get_value(id + 1, layer)),
          range_value(get_value(id + 2, layer)), range_value(get_value(id + 3, layer)));
    }
  const Multisetup_Dump* setup = model_host ? model_host->multisetup() : nullptr;
  auto setup_value = [&](int id) { return setup ? setup->get_value(id, 0) : Dump_Bytes::no_value; };
  // Key mode rows 4-7: program arpeggiator, master arpeggiator, link 1, link 2.
  const int pairs[4][2] = {
      {get_value(Param::arp_key_low), get_value(Param::arp_key_high)},
      {setup_value(Param::master_arp_key_low), setup_value(Param::master_arp_key_high)},
      {get_value(Param::link1_key_low), get_value(Param::link1_key_high)},
      {get_value(Param::link2_key_low), get_value(Param::link2_key_high)}};
  for (int row = 0; row < 4; ++row)
    keyboard_view->set_keyboard_range(0, 4 + row, range_value(pairs[row][0]), 0,
                                      range_value(pairs[row][1]), 0);
  int t[4];
  for (int layer = 0; layer < 4; ++layer) {
    t[layer] = get_value(Param::layer_transpose, layer);
    if (t[layer] == Dump_Bytes::no_value) t[layer] = 0;
  }
  keyboard_view->set_keyboard_transposes(t[0], t[1], t[2], t[3]);
}

void Program_Dump::show_envelopes() const {
  if (!program_view) return;
  for (int layer = 0; layer < 4; ++layer)
    for (int e = 0; e < 3; ++e) {
      int mode_id = Param::volume_envelope + Param::envelope_stride * e;
      int values[12];
      for (int i = 0; i < 12; ++i) values[i] = get_value(mode_id + 1 + i, layer);
      int repeat = -1;
      if (e == 1) repeat = get_value(Param::filter_envelope_repeat, layer);
      if (e == 2) repeat = get_value(Param::aux_envelope_repeat, layer);
      program_view->set_envelope(layer, e, values, get_value(mode_id, layer), repeat);
    }
}

void Program_Dump::show() const {
  // 1. Title and name inputs.
  show_title();
  if (program_view) {
    program_view->set_category_label(location_label());
    program_view->highlight_program(rom_id_, is_device_program() ? number_ : -1);
    program_view->set_category_text(trimmed(name_, 3));
    program_view->set_name_text(trimmed(name_ + 4, 12));
  }
  // 2. ROM selectors first: each decides the name list of its chooser.
  for (int layer = 0; layer < 4; ++layer) show_widget(Param::instrument_rom, layer);
  if (short_form_ == 0) show_widget(Param::riff_rom, 0);
  for (int id : program_rom_selectors) show_widget(id, 0);
  // 3. Program-level parameters in ascending order (effects come last).
  for (int id = Param::controller_a; id <= Param::program_last; ++id)
    if (!is_rom_selector(id) && !is_effect(id)) show_widget(id, 0);
  // 4. Layer parameters, four layers per id.
  for (int id = Param::layer_first; id <= Param::layer_last; ++id) {
    if (id == Param::instrument_rom) continue;
    for (int layer = 0; layer < 4; ++layer) show_widget(id, layer);
  }
  // 5. and 6. The keyboard range display and the envelope editors.
  show_key_ranges();
  show_envelopes();
  // 7. In multi mode with the FX control channel at "Master" the effects
  // controls show the multisetup's master effects instead.
  const Multisetup_Dump* setup = model_host ? model_host->multisetup() : nullptr;
  bool master_fx = setup && setup->get_value(Param::midi_mode, 0) == 2 &&
                   setup->get_value(Param::fx_channel, 0) == -1;
  if (!master_fx)
    for (int id = Param::fx_first; id <= Param::fx_last; ++id) show_widget(id, 0);
  // 8.
  if (notices) {
    notices->status("Edit buffer synchronized.");
    program_view->block_main_input(false);
  }
}

bool Program_Dump::save_file() {
  // Without a configuration the directory is empty, and Program_File::save then refuses with an
  // alert.
  return Program_File::save(*this, cfg ? cfg->export_directory() : "");
}
