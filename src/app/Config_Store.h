#pragma once

#include <string>

#include "app/Side_Settings.h"

namespace Config_File {
struct Reading;
}

// Option numbers of the configuration store. Every other part of the program
// names an option through these.
namespace Option {
constexpr int output_port = 0;
constexpr int input_port = 1;
constexpr int controller_port = 2;
constexpr int controller_channel = 3;
constexpr int map_controller_channel = 4;
constexpr int device_id = 5;
constexpr int master_volume = 6;
constexpr int packet_delay = 7;
constexpr int closed_loop_upload = 8;
constexpr int closed_loop_download = 9;
constexpr int tooltips = 10;
constexpr int knob_drag_mode = 11;
constexpr int confirm_exit = 12;
constexpr int confirm_randomize = 13;
constexpr int confirm_dismiss = 14;
constexpr int envelope_shared_mode = 15;
constexpr int value_display_on_release = 16;
constexpr int log_out_sysex = 17;
constexpr int log_in_sysex = 18;
constexpr int log_out_events = 19;
constexpr int log_in_events = 20;
constexpr int window_width = 21;
constexpr int window_height = 22;
constexpr int background_red = 23;
constexpr int background2_red = 26;
constexpr int foreground_red = 29;
constexpr int selection_red = 32;
constexpr int inactive_red = 35;
constexpr int knob_colour = 38;
constexpr int knob_scale_colour = 39;
constexpr int count = 40;
}  // namespace Option

// The user's settings for one SysEx device id: 40 integer options and an
// export directory, kept in "<id>.cfg" in the configuration directory, with
// "default.cfg" naming the id used last, and the side settings (port names
// and whatever else the 40 options have no room for) in "<id>.side" beside
// them. Files are written only when the store is destroyed after a completed
// synchronisation, with one exception: a damaged "<id>.cfg" is copied aside
// and replaced at once by what could still be read from it.
//
// The built-in simulated synthesizer has a configuration directory of its
// own, builtin_synth_folder under the usual one, so that its settings and
// name caches never mix with those of a real device of the same id.
class Config_Store {
 public:
  static constexpr const char* builtin_synth_folder = "builtin-synth";

  // Creates the store for a device id; -1 means the id used last time.
  // builtin_synth: the store of the built-in simulated synthesizer.
  explicit Config_Store(int device_id, bool builtin_synth = false);
  // Saves the store when the device was synchronised (see set_synchronised).
  ~Config_Store();
  Config_Store(const Config_Store&) = delete;
  Config_Store& operator=(const Config_Store&) = delete;

  // Index 0-39; index 7 reads as the packet delay in milliseconds. Other
  // indexes read 0.
  int get(int index) const;
  // The value as stored, without the packet-delay conversion of get(7).
  int get_raw(int index) const;
  void set(int index, int value);
  int get_default(int index) const;
  int reset_to_default(int index);

  const char* directory() const { return directory_; }
  // The folder that holds "default.cfg": the portable folder when it is
  // there and writable, else the per-user one. The built-in simulated
  // synthesizer's folder lies below it; what every device shares (the
  // program library) lives here. Nothing is created or shown.
  static std::string configuration_directory();
  bool builtin_synth() const { return builtin_synth_; }

  // Settings beside the 40 options (keys: Side_Key), saved with them.
  Side_Settings& side() { return side_; }
  const Side_Settings& side() const { return side_; }
  // What went wrong reading the files (an unreadable "default.cfg", a
  // damaged side file), already written to standard error, for the status
  // line; empty when nothing. take_ clears it, so it is shown once.
  std::string take_load_report();
  const char* export_directory() const { return export_directory_; }
  bool set_export_directory(const char* path);

  // Pushes the values into the user interface.
  void apply(bool colours_only) const;

  // The device object marks the store as belonging to a synchronised device;
  // only such a store is written on destruction.
  void set_synchronised(bool synced) { synchronised_ = synced; }
  bool synchronised() const { return synchronised_; }
  // Writes "default.cfg", "<id>.cfg" and "<id>.side" now; false when any of
  // them could not be written. The warning names each such file with the
  // system's reason; it goes to standard error and into an alert, or, while
  // warnings are held, is kept for take_held_save_warnings().
  bool save();
  // The exit holds the warnings: an alert from the middle of its teardown
  // would wait on the user (or, leaving on a signal, on nobody) with the
  // device half closed. It shows them itself once it may.
  static void hold_save_warnings(bool held);
  // The warnings of the saves since they were held ("" when all went well).
  static std::string take_held_save_warnings();

  // 1 plus the weighted sum of the values, with weights 3, 4, 5, 6, 7, 3, ...
  static int checksum(const int* values);

 private:
  void set_defaults(int device_id);
  void load(int device_id);
  // An unreadable "default.cfg": the id of the newest "<id>.cfg" instead,
  // written back as a sound "default.cfg" (or the file removed when there
  // is none); -1 when nothing could be recovered.
  int recover_default_file(const std::string& path, const std::string& problem);
  // A damaged "<id>.cfg": the values that can still be read are taken, the
  // file is copied aside and rewritten, and a notice says so.
  void keep_what_can_be_read(const std::string& path, const std::string& text,
                             const Config_File::Reading& reading, int device_id);

  char directory_[1024] = {0};
  char export_directory_[1024] = {0};
  int defaults_[Option::count] = {0};
  int values_[Option::count] = {0};
  bool synchronised_ = false;
  bool builtin_synth_ = false;
  Side_Settings side_;
  std::string load_report_;
};
