#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Undo_History.h"

// The byte image of one program dump exactly as the device sent it: a
// 36-byte header message followed by data packets of packet_size bytes
// (the last one shorter), each with its own checksum. This class is the only
// place that knows where each program parameter lives inside the image, and
// it keeps the image a valid dump at all times, so that uploading, saving
// and reverting can use the bytes directly.
//
// Parameters are addressed by (id, layer); absent parameters read as -999
// and ignore writes. The payloads of all packets form one stream: the 16
// name characters, then two bytes (low 7 bits first) per parameter slot.
class Program_Dump {
 public:
  static constexpr int header_size = 36;
  static constexpr int name_offset = 45;  // first payload byte of packet 0
  static constexpr int name_length = 16;
  static constexpr int packet_overhead = 11;  // 9 header bytes, checksum, F7
  // The three dump forms, told apart by their length.
  static constexpr int short_form_length = 1605;
  static constexpr int standard_length = 1607;
  static constexpr int extended_length = 1615;
  // A received dump of this size or more is not a program.
  static constexpr int max_length = 1616;

  // Copies the image (no image when bytes is null or too short to hold the
  // header). The number and ROM id are those of the program selected on the
  // device; with register_name a user program's name also goes into the
  // user-program name table.
  Program_Dump(int length, const uint8_t* bytes, int packet_size, bool register_name);
  // The image alone, without asking which program is selected (number() is
  // -1): for reading images on a thread other than the GUI thread, where
  // the device may not be asked.
  struct Detached {};
  Program_Dump(int length, const uint8_t* bytes, int packet_size, Detached);
  Program_Dump(const Program_Dump&) = delete;
  Program_Dump& operator=(const Program_Dump&) = delete;

  // A fresh image with the same bytes (its history starts empty).
  std::unique_ptr<Program_Dump> clone() const;

  bool has_image() const { return !bytes_.empty(); }
  int length() const { return length_; }
  int packet_size() const { return packet_size_; }
  int number() const { return number_; }
  int rom_id() const { return rom_id_; }
  const char* name() const { return name_; }
  int extension() const { return extension_; }
  int short_form() const { return short_form_; }
  const uint8_t* bytes() const { return bytes_.data(); }

  // The stored value, or -999 when there is no image or the parameter is
  // absent. Name characters read as single bytes. The first form reads
  // layer 0; layers are ignored for program-level ids.
  int get_value(int id) const { return get_value(id, 0); }
  int get_value(int id, int layer) const;
  // Image offset of the parameter's low byte; 0 when absent.
  int offset_of(int id, int layer) const;
  bool present(int id, int layer) const { return offset_of(id, layer) != 0; }

  // Writes a value: 1 when the image changed, 0 when the parameter is absent
  // or already holds it. Records the old value for undo (see the .cpp for
  // the conditions) and sets modified.
  int set_value(int id, int value, int layer);
  // Writes the name proper (part 1, characters 4-15) or the category
  // (part 0, characters 0-2) as typed into its input, then sends every
  // character of the part to the device. Characters that cannot be part of a
  // name become "_" and the input is corrected, its cursor kept at cursor.
  void set_name_part(const char* text, int part, int cursor);
  // Renumbers the image: number, ROM id 0, and both in the header. A stored
  // program is a device program again: the source is forgotten.
  void set_number(int number);
  // Where a program that is no device location came from ("File",
  // "Library", "Random"); empty for a program of the device.
  void set_source(const std::string& source) { source_ = source; }
  const std::string& source() const { return source_; }
  // True when the image is a program the device holds at number of rom_id.
  bool is_device_program() const { return source_.empty() && number_ >= 0; }
  // What the program display and the category label call the program:
  // "%02d.%03d.%d" (ROM, number in bank, bank) for a device program, else
  // the source and a colon ("File:"), or "Edit:" for the device's edit
  // buffer itself.
  std::string location_label() const;
  // Recomputes the checksum of every packet, the last shorter one included.
  void update_checksums();

  bool is_modified() const { return modified_; }
  // true marks the image modified; false clears it and empties the history.
  void set_modified(bool flag);
  // While busy, changes are written without being recorded for undo.
  bool busy() const { return busy_; }
  void set_busy(bool flag) { busy_ = flag; }

  // Pushes the whole image into the editor: title and name inputs, every
  // bound control through widget_table (ROM selectors before the choosers
  // that list their names), the keyboard range display, the envelope
  // editors, the effects unless the multisetup owns them; then reports
  // "Edit buffer synchronized." and lets the editor take input again.
  void show() const;
  // Show's keyboard-range and envelope steps alone (after undo, redo and
  // layer copies).
  void show_key_ranges() const;
  void show_envelopes() const;

  // Undo and redo of this image's recorded changes.
  void record_undo(int id, int layer) { history_.record(*this, id, layer); }
  void undo() { history_.undo(*this); }
  void redo() { history_.redo(*this); }
  Undo_History& history() { return history_; }
  const Undo_History& history() const { return history_; }

  // Exports the image into the configured export directory (asks before
  // overwriting); true when the file was written.
  bool save_file();

 private:
  // Image offsets of the parameter's two bytes (low, high); false when the
  // parameter is absent. Name characters have only a low byte.
  bool locate(int id, int layer, int& low, int& high) const;
  int stream_offset(int position) const;
  void read_name();
  void show_title() const;
  void show_widget(int id, int layer) const;

  int length_ = 0;
  int packet_size_ = 0;
  int number_ = 0;
  int rom_id_ = 0;
  char name_[name_length + 1] = {0};
  std::string source_;
  int extension_ = 0;
  int short_form_ = 0;
  bool modified_ = false;
  std::vector<uint8_t> bytes_;
  Undo_History history_;
  bool busy_ = false;
};
