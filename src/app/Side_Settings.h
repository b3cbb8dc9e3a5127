#pragma once

#include <string>
#include <utility>
#include <vector>

// Settings of one device that the 40-option file has no room for, kept in a
// small text file of our own beside it: one "key=value" line each, in the
// order they were first set. Keys are lower-case letters, digits and '_';
// a value is the rest of its line, taken as it is (port names keep their
// blanks). Keys this version does not know are kept and written back, so a
// newer version's settings survive a run of an older one.
//
// A file that does not read as such lines (an empty key, a line without '=',
// a NUL byte) is damaged: load() reports it on standard error and ignores all
// of it, and the next save() replaces it.
// The keys in use, in one place.
namespace Side_Key {
// The names of the ports options 0, 1 and 2 point at.
constexpr char output_port_name[] = "output_port_name";
constexpr char input_port_name[] = "input_port_name";
constexpr char controller_port_name[] = "controller_port_name";
// The synchronisation's windowed pacing (the "Fast synchronization" check).
constexpr char fast_sync[] = "fast_sync";
// The size of the windows and their text in percent (100-300), kept as the
// window size is; missing until the first exit, so that a first start picks
// it from the screen.
constexpr char size_percent[] = "size_percent";
// Every knob shows its value under its name ("Show values under knobs").
constexpr char show_values[] = "show_values";
}  // namespace Side_Key

class Side_Settings {
 public:
  // Reads path. A missing file is no settings and no fault. False when the
  // file is damaged or cannot be read (the settings are then empty and
  // report() says why).
  bool load(const std::string& path);
  // Replaces path with the settings (write-to-temporary-and-rename).
  // error, when given, gets the system's reason for a failure.
  bool save(const std::string& path, std::string* error = nullptr) const;
  // The line load() wrote to standard error; empty when the file was sound.
  const std::string& report() const { return report_; }

  bool has(const std::string& key) const;
  std::string get(const std::string& key, const std::string& fallback = "") const;
  // A decimal integer; fallback when the key is missing or holds no number.
  int get_int(const std::string& key, int fallback = 0) const;
  // "1"/"true"/"yes"/"on" or "0"/"false"/"no"/"off"; fallback otherwise.
  bool get_bool(const std::string& key, bool fallback = false) const;

  // False (nothing stored) for a key that is not a valid key, or a value
  // holding a line end or a NUL.
  bool set(const std::string& key, const std::string& value);
  bool set_int(const std::string& key, int value) { return set(key, std::to_string(value)); }
  bool set_bool(const std::string& key, bool value) { return set(key, value ? "1" : "0"); }
  void remove(const std::string& key);

  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  static bool valid_key(const std::string& key);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::string report_;
};
