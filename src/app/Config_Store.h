#pragma once

#include <string>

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
// "default.cfg" naming the id used last. Files are written only when the
// store is destroyed after a completed synchronisation.
class Config_Store {
 public:
  // Creates the store for a device id; -1 means the id used last time.
  explicit Config_Store(int device_id);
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
  const char* export_directory() const { return export_directory_; }
  bool set_export_directory(const char* path);

  // Pushes the values into the user interface.
  void apply(bool colours_only) const;

  // The device object marks the store as belonging to a synchronised device;
  // only such a store is written on destruction.
  void set_synchronised(bool synced) { synchronised_ = synced; }
  bool synchronised() const { return synchronised_; }
  // Writes "default.cfg" and "<id>.cfg" now; false (with the warning shown)
  // when either could not be written.
  bool save();

  // 1 plus the weighted sum of the values, with weights 3, 4, 5, 6, 7, 3, ...
  static int checksum(const int* values);

 private:
  void set_defaults(int device_id);
  void load(int device_id);

  char directory_[1024] = {0};
  char export_directory_[1024] = {0};
  int defaults_[Option::count] = {0};
  int values_[Option::count] = {0};
  bool synchronised_ = false;
};
