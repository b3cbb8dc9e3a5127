#include "model/Program_File.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/File_Util.h"
#include "app/Midi_Status.h"
#include "app/Notices.h"
#include "app/Transfer_View.h"
#include "model/Dump_Bytes.h"
#include "model/Dump_Protocol.h"
#include "model/Model_Host.h"
#include "model/Program_Arrivals.h"
#include "model/Program_Dump.h"

namespace {

// Longest full path, in bytes, that save accepts.
constexpr std::size_t max_path = 1023;
// The size limits follow the shortest and longest dump forms, 1605 and 1615 bytes.
constexpr int smallest_file = Program_Dump::short_form_length;
constexpr int largest_file = Program_Dump::extended_length;

// A SysEx message as the device takes it: F0, data bytes below 80, F7. A
// status byte inside a packet would end the message early on the device.
bool is_message(const uint8_t* m, int size) {
  if (size < 2 || m[0] != Dump_Protocol::sysex_start || m[size - 1] != Dump_Protocol::sysex_end)
    return false;
  for (int i = 1; i < size - 1; ++i)
    if (!Midi_Status::is_data(m[i])) return false;
  return true;
}

bool unusable_in_file_name(unsigned char c) {
  // Control characters, DEL and bytes from 128 up are refused on every platform; the punctuation
  // below only on Windows.
  if (c < 32 || c >= 127) return true;
  if (c == '/' || c == '\\') return true;
#ifdef _WIN32
  for (char bad : {'<', '>', ':', '"', '|', '?', '*'})
    if (c == static_cast<unsigned char>(bad)) return true;
#endif
  return false;
}

void say(const std::string& text) {
  if (notices) notices->status(text);
}

constexpr const char* write_failed = "Could not write the file.\nDo you have permission to write?";

// "No" first: Enter keeps the file that is there. The question names the
// file, and "No" says that nothing was written.
bool overwrite_agreed(const std::string& path) {
  if (notices && notices->choice("Overwrite existing file?\n" + path, "No", "Overwrite", "") == 1)
    return true;
  say("Not exported: " + path + " kept as it was.");
  return false;
}

bool has_syx_extension(const std::string& path) {
  const std::string ext = std::filesystem::path(path).extension().string();
  return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 's' && (ext[2] | 0x20) == 'y' &&
         (ext[3] | 0x20) == 'x';
}

// Recomputes the checksums and writes the image whole; the status line names
// the file written.
bool write(Program_Dump& dump, const std::string& path) {
  dump.update_checksums();
  if (!File_Util::write_atomically(path, dump.bytes(), static_cast<std::size_t>(dump.length()))) {
    if (notices) notices->alert(write_failed);
    return false;
  }
  say("Program file saved: " + path);
  return true;
}

// A device to import into, and no unsaved edit the user wants to keep: with
// unsaved edits the question is asked, "Cancel" first.
bool ready_to_import(const std::string& question, const char* go_on) {
  if (!model_host || !model_host->multisetup()) {
    say("*** Must be connected.");
    return false;
  }
  Program_Dump* current = model_host->edit_buffer();
  return !current || !current->is_modified() ||
         (notices && notices->choice(question, "Cancel", go_on, "") == 1);
}

bool ready_to_import() {
  return ready_to_import("Unsaved changes will be lost! Continue import?", "Continue");
}

std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

namespace Program_File {

std::string file_name(const char* name) {
  std::string s;
  for (int i = 0; i < Program_Dump::name_length && name && name[i]; ++i) s += name[i];
  // Padding to 16 characters first makes sure that position 3 exists, even for a null or very
  // short name.
  s.resize(Program_Dump::name_length, ' ');
  // The underscore joins category and name: "bas Sub" becomes "bas_Sub.syx". It also means the
  // trimming below cannot empty the string.
  s[3] = '_';
  s.erase(s.find_last_not_of(' ') + 1);
  for (char& c : s)
    if (unusable_in_file_name(static_cast<unsigned char>(c))) c = '_';
  return s + ".syx";
}

bool save(Program_Dump& dump, const std::string& directory) {
  if (!dump.has_image()) {
    say("*** Nothing to export.");
    return false;
  }
  std::string path = directory + "/" + file_name(dump.name());
  if (directory.empty() || path.size() > max_path) {
    if (notices) notices->alert(write_failed);
    return false;
  }
  if (File_Util::file_exists(path) && !overwrite_agreed(path)) return false;
  return write(dump, path);
}

bool export_edit_buffer(Program_Dump* edit_buffer) {
  if (!edit_buffer || !edit_buffer->has_image()) {
    say("*** Nothing to export.");
    return false;
  }
  return edit_buffer->save_file();
}

bool export_edit_buffer_as(Program_Dump* edit_buffer) {
  if (!edit_buffer || !edit_buffer->has_image()) {
    say("*** Nothing to export.");
    return false;
  }
  if (!transfer_view) return false;
  const std::string directory = cfg ? cfg->export_directory() : "";
  const std::string proposed =
      (directory.empty() ? std::string() : directory + "/") + file_name(edit_buffer->name());
  std::string path = transfer_view->choose_save_file("Export program as", proposed);
  if (path.empty()) return false;
  // The chooser asked about the name the user typed; a name without the
  // extension gets it, and that file was not asked about yet.
  if (!has_syx_extension(path)) {
    path += ".syx";
    if (File_Util::file_exists(path) && !overwrite_agreed(path)) return false;
  }
  if (path.size() > max_path) {
    notices->alert(write_failed);
    return false;
  }
  return write(*edit_buffer, path);
}

bool import_chosen_file() {
  // Not connected: say so before the user looks for a file.
  if (!model_host || !model_host->multisetup()) {
    say("*** Must be connected.");
    return false;
  }
  if (!transfer_view) return false;
  const std::string path =
      transfer_view->choose_open_file("Import program", cfg ? cfg->export_directory() : "");
  if (path.empty()) return false;
  return import_file(path);
}

Verdict check(const uint8_t* b, std::size_t length, int& packet_size) {
  // The packet size may be used only when the verdict is ok or bad_checksum; an unsupported dump
  // can leave either 0 or a size here.
  packet_size = 0;
  if (!b || length < static_cast<std::size_t>(smallest_file) ||
      length > static_cast<std::size_t>(largest_file))
    return Verdict::unsupported;
  // Byte 3 is not compared with anything, though is_message still requires it to be below 80.
  if (b[0] != Dump_Protocol::sysex_start || b[1] != Dump_Protocol::manufacturer ||
      b[2] != Dump_Protocol::family || b[4] != Dump_Protocol::fixed ||
      b[length - 1] != Dump_Protocol::sysex_end)
    return Verdict::unsupported;
  const int n = static_cast<int>(length);
  const int header = Program_Dump::header_size;
  if (!is_message(b, header)) return Verdict::unsupported;
  // The first data packet ends at the first F7 after its own F0.
  int end = header + 1;
  while (end < n && b[end] != Dump_Protocol::sysex_end) ++end;
  // The header ends at index 35. If the first packet's F7 is at 290, the size is 290 - 35 = 255.
  // The search cannot run off the end, because the last byte is known to be F7.
  int p = end - (header - 1);
  // A packet that cannot even hold its framing is no packet; neither is a
  // final fragment too short for one.
  const int overhead = Program_Dump::packet_overhead;
  // For 1607 bytes and 255-byte packets, 1571 % 255 leaves a last packet of 41 bytes. A rest of 0
  // means the last packet is a full one.
  int rest = (n - header) % p;
  if (p <= overhead || (rest > 0 && rest < overhead)) return Verdict::unsupported;
  packet_size = p;
  // A wrong sum does not stop the loop, so bad framing in a later packet still makes the dump
  // unsupported.
  bool sums_ok = true;
  for (int start = header; start < n; start += p) {
    int size = start + p <= n ? p : rest;
    // Each packet goes to the device as a message of its own.
    if (!is_message(b + start, size)) return Verdict::unsupported;
    int payload = size - overhead;
    if (Dump_Bytes::checksum(b + start + 9, static_cast<std::size_t>(payload)) !=
        b[start + 9 + payload])
      sums_ok = false;
  }
  return sums_ok ? Verdict::ok : Verdict::bad_checksum;
}

bool import_bytes(const uint8_t* bytes, std::size_t length, const std::string& source) {
  int packet_size = 0;
  Verdict v = check(bytes, length, packet_size);
  if (v == Verdict::unsupported) {
    say("*** File format unsupported.");
    return false;
  }
  if (v == Verdict::bad_checksum) {
    // "No" first: the cautious answer is the default one.
    int answer = notices
                     ? notices->choice(
                           "Checksum test failed! Import anyway?\nNote: This may work and cause "
                           "exceptional results.",
                           "No", "Import", "")
                     : 0;
    if (answer != 1) {
      say("File failed checksum test.");
      return false;
    }
  }
  if (!model_host) return false;
  say("Uploading...");
  const int n = static_cast<int>(length);
  auto edit = std::make_unique<Program_Dump>(n, bytes, packet_size, false);
  auto revert = std::make_unique<Program_Dump>(n, bytes, packet_size, false);
  // The device's edit buffer, ROM 0; the program display names where the
  // program came from instead of a location.
  edit->set_number(-1);
  edit->set_source(source);
  revert->set_source(source);
  Program_Dump* uploaded = edit.get();
  model_host->replace_program(std::move(edit), std::move(revert));
  model_host->upload(*uploaded);
  model_host->on_program_loaded();
  return true;
}

bool import_image(const uint8_t* bytes, std::size_t length, const std::string& name) {
  const Program_Dump* current = model_host ? model_host->edit_buffer() : nullptr;
  const std::string edited = current ? trimmed(current->name()) : std::string();
  const std::string question = "Load " + (name.empty() ? std::string("this program") : name) +
                               " into the device's edit buffer?\nThe unsaved changes to " +
                               (edited.empty() ? std::string("the program there") : edited) +
                               " will be lost.";
  if (!ready_to_import(question, "Load")) return false;
  return import_bytes(bytes, length, "Library");
}

bool import_file(const std::string& path) {
  if (!ready_to_import()) return false;
  const char* open_failed =
      "Could not open the file. Do you have read permissions?\nNote: You can only drop a single "
      "file.";
  std::error_code ec;
  std::FILE* f =
      std::filesystem::is_regular_file(path, ec) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!f) {
    if (notices) notices->alert(open_failed);
    return false;
  }
  // The length decides before anything is read: a large file dropped by
  // mistake is refused without loading it.
  long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  if (size < 0) {
    std::fclose(f);
    if (notices) notices->alert(open_failed);
    return false;
  }
  if (size < smallest_file || size > largest_file) {
    std::fclose(f);
    say("*** File format unsupported.");
    return false;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::rewind(f);
  bool read = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!read) {
    if (notices) notices->alert(open_failed);
    return false;
  }
  if (!import_bytes(bytes.data(), bytes.size(), "File")) return false;
  program_arrived(bytes.data(), bytes.size(), Program_Origin::file, path);
  return true;
}

}  // namespace Program_File
