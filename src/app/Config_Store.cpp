/*
 * Holds the settings of one device in memory and keeps them in a configuration directory:
 * default.cfg names the device, "<id>.cfg" has the option values and the export folder,
 * "<id>.side" the contents of side_. Construction picks the directory, sets the defaults and loads
 * over them, in that order, because each step uses the result of the one before. Changes made with
 * set() stay in memory until save(), which the destructor calls for a synchronised store. apply()
 * pushes the values to settings_view. That pointer and notices may be null, and both are tested
 * before use.
 */
#include "app/Config_Store.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Config_File.h"
#include "app/Context.h"
#include "app/File_Util.h"
#include "app/Notices.h"
#include "app/Settings_View.h"
namespace {

// The theme colours (23-37) are set so that the light text stands at least
// 4.5:1 on the background and on the selection colour: a grey-green and a
// blue of the same hue, dark enough for it.
constexpr int factory_defaults[Option::count] = {
    -1,  -1,  -1,  0,   1,   -1,  80,  -1,  1,  1,    // 0-9 (5 is replaced by the id)
    1,   3,   0,   1,   1,   0,   1,   1,   1,  0,    // 10-19 (11: knobs drag both ways)
    0,   845, 620, 105, 112, 108, 41,  48,  51, 243,  // 20-29
    243, 227, 55,  112, 171, 241, 241, 217, 2,  2,    // 30-39
};

// Relative to the working directory, so where the program is started decides whether this folder
// is found.
const char* const portable_directory = "./tessaran-config";
const char* const check_file = ".___tssrnchck";

// destination must have room for 1024 bytes: longer text is cut to 1023 and the terminator takes
// the last one.
void copy_text(char* destination, const std::string& text) {
  std::size_t n = text.size() < 1023 ? text.size() : 1023;
  std::memcpy(destination, text.data(), n);
  destination[n] = '\0';
}

// Without notices the text is dropped, which is why some callers also print to stderr.
void show_alert(const std::string& text) {
  if (notices) notices->alert(text);
}

// The per-user folder the configuration directory lives in.
std::string application_data_directory() {
#ifdef _WIN32
  const char* appdata = std::getenv("APPDATA");
  return appdata ? appdata : "";
#else
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // An XDG_CONFIG_HOME that is set but empty counts as unset, as the XDG base directory rules have
  // it.
  if (xdg && *xdg) return xdg;
  std::string home = File_Util::home_directory();
  return home.empty() ? std::string() : home + "/.config";
#endif
}

// "20270101-031540": when a damaged file was put aside.
std::string local_time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  // The stamp takes 15 characters and a terminator. strftime returns 0 when it fails and leaves
  // the buffer unspecified, hence the fixed "0".
  return std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) ? text : "0";
}

// On failure text keeps what it held before.
bool read_text_file(const std::string& path, std::string& text) {
  std::vector<unsigned char> bytes;
  if (!File_Util::read_file(path, bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// Where "default.cfg" lives: "./tessaran-config" when that folder exists
// and can be written (a portable installation), else the per-user folder.
struct Directory_Choice {
  std::string path;
  bool portable = false;
  // Stays at failed when the folder does not exist, so portable_exists must be consulted to tell
  // the two cases apart.
  File_Util::Write_Test portable_test = File_Util::Write_Test::failed;
  bool portable_exists = false;
};

// Probes the disk on each call and remembers nothing, so two calls can differ if the folder or its
// permissions change in between. It creates no configuration directory; the constructor does that.
Directory_Choice choose_directory() {
  Directory_Choice c;
  c.portable_exists = File_Util::directory_exists(portable_directory);
  if (c.portable_exists) {
    c.portable_test = File_Util::write_test(std::string(portable_directory) + "/" + check_file);
    c.portable = c.portable_test == File_Util::Write_Test::ok;
  }
  c.path =
      c.portable ? std::string(portable_directory) : application_data_directory() + "/tessaran";
  return c;
}

}  // namespace

// Gives the base directory. A store for the built-in synthesizer works in a subfolder of it, which
// is not added here.
std::string Config_Store::configuration_directory() { return choose_directory().path; }

int Config_Store::checksum(const int* values) {
  // Signed 32-bit arithmetic with wrap-around, computed unsigned so that an
  // extreme hand-edited value cannot overflow.
  uint32_t sum = 1;
  for (int i = 0; i < Option::count; ++i)
    sum += static_cast<uint32_t>(i % 5 + 3) * static_cast<uint32_t>(values[i]);
  return static_cast<int>(sum);
}

// Problems with folders are reported but do not stop construction; the store then goes on with its
// defaults and whatever it can load.
Config_Store::Config_Store(int device_id, bool builtin_synth) : builtin_synth_(builtin_synth) {
  // The export directory starts as the user's profile folder.
  std::string profile = File_Util::home_directory();
  if (!File_Util::directory_exists(profile)) {
    show_alert("Directory must exist.");
  } else {
    switch (File_Util::write_test(profile + "/" + check_file)) {
      case File_Util::Write_Test::ok:
        copy_text(export_directory_, profile);
        break;
      case File_Util::Write_Test::access_denied:
        show_alert("You don't have write permission at " + profile + ".");
        break;
      case File_Util::Write_Test::failed:
        // No alert for a failure other than missing permission; export_directory_ simply keeps its
        // initial content.
        break;
    }
  }

  // Asked once and kept, so that the path, the labels and the warning below all follow from the
  // same probe.
  const Directory_Choice choice = choose_directory();
  if (choice.portable) {
    copy_text(directory_, choice.path);
    if (settings_view) settings_view->show_portable_labels(true);
  } else if (choice.portable_exists &&
             choice.portable_test == File_Util::Write_Test::access_denied) {
    show_alert("You don't have write permission at ./tessaran-config/.");
  }
  // A separate test and not an else, because a portable folder that exists but cannot be written
  // must also end up with the per-user directory.
  if (!choice.portable) {
    if (settings_view) settings_view->show_portable_labels(false);
    const std::string& dir = choice.path;
    copy_text(directory_, dir);
    std::string error;
    if (!File_Util::make_directories(dir, error)) {
      std::string text = "Could not create configuration directory:\n" + dir + " - " + error + "\n";
      show_alert(text);
      std::fputs(text.c_str(), stderr);
    }
  }

  // The subfolder gives the built-in synthesizer its own default.cfg and per-device files, apart
  // from those of real devices.
  if (builtin_synth_) {
    std::string dir = std::string(directory_) + "/" + builtin_synth_folder;
    copy_text(directory_, dir);
    std::string error;
    if (!File_Util::make_directories(dir, error)) {
      std::string text = "Could not create configuration directory:\n" + dir + " - " + error + "\n";
      show_alert(text);
      std::fputs(text.c_str(), stderr);
    }
  }

  // load() starts by copying defaults_ into values_, so the defaults must be in place first.
  set_defaults(device_id);
  load(device_id);
}

// The swap empties the stored report, so a second call returns an empty string.
std::string Config_Store::take_load_report() {
  std::string report;
  report.swap(load_report_);
  return report;
}

// Picks a replacement id from the per-device files, rewrites or removes default.cfg and returns
// the id, or -1 when no file qualifies. The id is returned even if the rewrite failed, so this run
// still gets its device.
int Config_Store::recover_default_file(const std::string& path, const std::string& problem) {
  // "default.cfg" and "<id>.cfg" are written together, so the newest
  // per-device file names the device used last.
  namespace fs = std::filesystem;
  std::error_code ec;
  int newest_id = -1;
  fs::file_time_type newest_time{};
  // A directory error ends the search without an exception, and the best candidate found so far
  // still counts.
  for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    int id = -1;
    char rest = 0;
    // The scan alone would accept "5.cfg.broken-20270101-031540", a name that
    // keep_what_can_be_read() produces: it yields 5 and 'g' as well. Comparing with the rebuilt
    // name refuses that one and also "05.cfg".
    if (name.size() > 4 && std::sscanf(name.c_str(), "%d.cf%c", &id, &rest) == 2 && rest == 'g' &&
        name == std::to_string(id) + ".cfg" && id >= 0 && id <= 126) {
      std::error_code time_ec;
      const auto t = fs::last_write_time(it->path(), time_ec);
      if (!time_ec && (newest_id < 0 || t > newest_time)) {
        newest_id = id;
        newest_time = t;
      }
    }
  }
  bool replaced;
  if (newest_id >= 0) {
    // Same form as save() writes: the id and one blank.
    const std::string text = std::to_string(newest_id) + " ";
    replaced = File_Util::write_atomically(path, text.data(), text.size());
  } else {
    // With no id to offer the bad file is removed, so that the next start does not stumble over it
    // again.
    replaced = std::remove(path.c_str()) == 0;
  }
  std::string report = "*** " + path + " " + problem + "; ";
  if (newest_id >= 0)
    report += "using device " + std::to_string(newest_id) + ", the last one saved.";
  else
    report += "no device to use.";
  if (!replaced) report += " It could not be replaced.";
  std::fprintf(stderr, "%s\n", report.c_str());
  // Replaces any earlier report; load() appends the one about the side file afterwards.
  load_report_ = report;
  return newest_id;
}

// Touches defaults_ alone; values_ change when load() or reset_to_default() copies from it.
void Config_Store::set_defaults(int device_id) {
  for (int i = 0; i < Option::count; ++i) defaults_[i] = factory_defaults[i];
  defaults_[Option::device_id] = device_id;
}

// An id of -1 asks for the device named in default.cfg; any other id is used directly and
// default.cfg is not read.
void Config_Store::load(int device_id) {
  std::string text;
  const std::string default_path = std::string(directory_) + "/default.cfg";
  if (device_id == -1 && File_Util::file_exists(default_path)) {
    // A sound file holds one id (-1 to 126) and blanks; anything else was
    // damaged, and is replaced rather than leaving the program without its
    // device and without a word.
    int id = -1, extra = 0;
    if (!read_text_file(default_path, text)) {
      device_id = recover_default_file(default_path, "cannot be read");
    } else {
      Config_File::Number_Reader reader(text);
      // The second read must fail: "5 " passes, "5 7" does not. "5x" would pass that test too, so
      // the character check is what refuses it.
      if (reader.read(id) && id >= -1 && id <= 126 && !reader.read(extra) &&
          text.find_first_not_of("-0123456789 \t\r\n") == std::string::npos)
        device_id = id;
      else
        device_id = recover_default_file(default_path, "is damaged");
    }
  }

  // device_id is settled by now. It can still be -1, in which case the names are "-1.side" and
  // "-1.cfg".
  if (!side_.load(std::string(directory_) + "/" + std::to_string(device_id) + ".side"))
    load_report_ += (load_report_.empty() ? "" : "\n") + side_.report();

  // The defaults go in first because the paths below may replace all, some or none of them.
  for (int i = 0; i < Option::count; ++i) values_[i] = defaults_[i];
  std::string path = std::string(directory_) + "/" + std::to_string(device_id) + ".cfg";
  // No readable file, as for a device used for the first time, leaves the defaults standing.
  if (!read_text_file(path, text)) return;

  const Config_File::Reading reading = Config_File::read(text, device_id);
  switch (reading.verdict) {
    // A folder refused by set_export_directory() leaves the one chosen in the constructor.
    case Config_File::Verdict::intact:
      // An empty line is an export directory that was never set: nothing to check.
      if (reading.has_export_line && !reading.export_line.empty())
        set_export_directory(reading.export_line.c_str());
      // A matching checksum is the whole test here; the ranges in Config_File.cpp are applied to
      // damaged files only.
      for (int i = 0; i < Option::count; ++i) values_[i] = reading.values[i];
      return;
    case Config_File::Verdict::other_format:
      if (reading.has_export_line && !reading.export_line.empty())
        set_export_directory(reading.export_line.c_str());
      if (notices)
        notices->message(
            "Configuration format changed, using default values.\nSorry for the inconvenience.");
      // With the file gone the next start takes the defaults without repeating the message. The
      // export folder taken over above is in memory only until save() writes it.
      std::remove(path.c_str());
      return;
    case Config_File::Verdict::damaged:
      keep_what_can_be_read(path, text, reading, device_id);
      return;
  }
}

// Expects values_ to hold the defaults already, as load() leaves them, and overlays the readable
// ones.
void Config_Store::keep_what_can_be_read(const std::string& path, const std::string& text,
                                         const Config_File::Reading& reading, int device_id) {
  for (int i = 0; i < Option::count; ++i)
    if (reading.readable[i]) values_[i] = reading.values[i];
  // The file's name says whose settings these are.
  values_[Option::device_id] = device_id;
  // The export folder is checked quietly: the notice below says what was kept.
  bool export_kept = false;
  if (reading.has_export_line && !reading.export_line.empty() &&
      File_Util::directory_exists(reading.export_line) &&
      File_Util::write_test(reading.export_line + "/" + check_file) == File_Util::Write_Test::ok) {
    copy_text(export_directory_, reading.export_line);
    export_kept = true;
  }

  // The damaged file stays beside the repaired one, for the user to look
  // at; the repaired one is written at once, so that the next start reads
  // what was kept even if this run never saves.
  const std::string base = path + ".broken-" + local_time_stamp();
  std::string copy = base;
  // Two repairs in one second would share a stamp, so the names go on as base-2, base-3 and so
  // forth, up to base-99.
  for (int n = 2; File_Util::file_exists(copy) && n < 100; ++n)
    copy = base + "-" + std::to_string(n);
  const bool copied = File_Util::write_atomically(copy, text.data(), text.size());
  if (copied) {
    // The original is overwritten only once its copy exists; otherwise the user's sole record of
    // the old settings would be lost.
    const std::string repaired = Config_File::text_of(values_, export_directory_);
    File_Util::write_atomically(path, repaired.data(), repaired.size());
  }

  std::string notice = "The configuration file\n" + path + "\nis damaged. ";
  notice += copied
                ? "A copy of it was kept as\n" + copy + "\n"
                : std::string("No copy of it could be written beside it; it was left as it is.\n");
  const int n = reading.readable_count;
  const std::string total = std::to_string(Option::count);
  if (n == Option::count)
    notice += "\nAll " + total + " settings could still be read and were kept";
  else if (n == 0)
    notice += "\nNone of its " + total + " settings could be read: all are back to their defaults";
  else
    notice += "\n" + std::to_string(n) + " of its " + total +
              " settings could still be read and were kept; the others are back to their defaults";
  // The sentences above have no full stop, so this line must close them in either case.
  notice += export_kept ? ". Its export folder was kept." : ".";
  std::fprintf(stderr, "tessaran: %s is damaged; %d of %d settings kept.\n", path.c_str(), n,
               Option::count);
  if (notices) notices->show_notice(notice);
}

// A store that was not synchronised is dropped without saving, and values set in it are lost
// unless save() was called.
Config_Store::~Config_Store() {
  if (synchronised_) save();
}

// The packet delay is stored as a menu item and returned as ten times its square: items 0 to 4
// give 0, 10, 40, 90 and 160. Use get_raw() for the item itself. An index out of range gives 0.
int Config_Store::get(int index) const {
  if (index < 0 || index >= Option::count) return 0;
  if (index == Option::packet_delay) {
    int v = values_[index];
    return 10 * v * v;
  }
  return values_[index];
}

int Config_Store::get_raw(int index) const {
  return index < 0 || index >= Option::count ? 0 : values_[index];
}

// An index out of range is ignored, but the value is stored unchecked, so callers must keep it
// within the option's range.
void Config_Store::set(int index, int value) {
  if (index >= 0 && index < Option::count) values_[index] = value;
}

int Config_Store::get_default(int index) const {
  return index < 0 || index >= Option::count ? 0 : defaults_[index];
}

// Returns the stored form, so for the packet delay this is the item and not the product get()
// computes.
int Config_Store::reset_to_default(int index) {
  if (index < 0 || index >= Option::count) return 0;
  values_[index] = defaults_[index];
  return values_[index];
}

// A null path is treated as an empty one. When the folder is refused the previous export folder
// stays in force; a test that fails for a reason other than permission returns false without an
// alert.
bool Config_Store::set_export_directory(const char* path) {
  std::string p = path ? path : "";
  if (!File_Util::directory_exists(p)) {
    show_alert("Directory must exist.");
    return false;
  }
  auto test = File_Util::write_test(p + "/" + check_file);
  if (test == File_Util::Write_Test::ok) {
    copy_text(export_directory_, p);
    return true;
  }
  if (test == File_Util::Write_Test::access_denied)
    show_alert("You don't have write permission at " + p + ".");
  return false;
}

// Held warnings belong to the process, not to one store: the stores the
// program ends with are saved one after the other while they are held.
void Config_Store::hold_save_warnings(bool held) {
  // Ending the hold does not show or clear what was collected; take_held_save_warnings() fetches
  // it.
  if (Process* process = Process::current()) process->save_warnings().held = held;
}

// Swapping leaves the process with an empty text, so each warning is handed out once.
std::string Config_Store::take_held_save_warnings() {
  std::string text;
  if (Process* process = Process::current()) text.swap(process->save_warnings().text);
  return text;
}

// Tries all three files even after a failure and returns true only if each was written, so one
// warning can list every path that failed.
bool Config_Store::save() {
  std::string dir = directory_;
  // The file names follow the current device id option, not the id the store was loaded with:
  // after set() changes it, the settings go to the other device's files.
  int id = values_[Option::device_id];
  // Each file that could not be written, with the system's reason.
  std::string failures;
  auto note = [&failures](bool ok, const std::string& path, const std::string& reason) {
    if (!ok) failures += "\n" + path + ": " + reason;
    return ok;
  };
  std::string reason;
  std::string default_text = std::to_string(id) + " ";
  const std::string default_path = dir + "/default.cfg";
  // note() takes reason by reference and so reads it after the write has filled it in, whichever
  // argument is evaluated first.
  bool ok = note(
      File_Util::write_atomically(default_path, default_text.data(), default_text.size(), reason),
      default_path, reason);

  const std::string text = Config_File::text_of(values_, export_directory_);
  const std::string path = dir + "/" + std::to_string(id) + ".cfg";
  // note() stands left of && on purpose: with ok first, an earlier failure would skip this write.
  ok =
      note(File_Util::write_atomically(path, text.data(), text.size(), reason), path, reason) && ok;
  const std::string side_path = dir + "/" + std::to_string(id) + ".side";
  ok = note(side_.save(side_path, &reason), side_path, reason) && ok;
  if (!ok) {
    const std::string warning = "Warning:\nCould not write the config file." + failures;
    std::fprintf(stderr, "%s\n", warning.c_str());
    Process* process = Process::current();
    // While warnings are held the text is collected, one warning per failed save, instead of
    // raising an alert; stderr gets it either way.
    if (process && process->save_warnings().held) {
      std::string& held = process->save_warnings().text;
      held += (held.empty() ? "" : "\n") + warning;
    } else
      show_alert(warning);
  }
  return ok;
}

void Config_Store::apply(bool colours_only) const {
  if (!settings_view) return;
  // Each entry names the first of three consecutive options, read as red, green and blue, so those
  // options must stay adjacent and in that order.
  static constexpr struct {
    int colour_index;
    int first_option;
  } colours[] = {{49, Option::background_red},
                 {7, Option::background2_red},
                 {0, Option::foreground_red},
                 {15, Option::selection_red},
                 {8, Option::inactive_red}};
  for (const auto& c : colours)
    settings_view->set_colour(c.colour_index, values_[c.first_option], values_[c.first_option + 1],
                              values_[c.first_option + 2]);
  // A theme outside 0 to 4 becomes 2, the factory default of both knob options. An intact file or
  // set() can bring in such a value.
  auto theme = [](int v) { return v >= 0 && v <= 4 ? v : 2; };
  settings_view->set_knob_colours(theme(values_[Option::knob_colour]),
                                  theme(values_[Option::knob_scale_colour]));
  if (colours_only) return;

  settings_view->set_envelope_shared_mode(values_[Option::envelope_shared_mode]);
  // -1 means no device is known, so the fields are left as they are.
  if (values_[Option::device_id] != -1)
    settings_view->set_device_id_fields(values_[Option::device_id]);
  settings_view->set_master_volume(values_[Option::master_volume]);
  settings_view->set_controller_channel_choice(values_[Option::controller_channel]);
  settings_view->set_map_controller(values_[Option::map_controller_channel] != 0);
  // The view gets the stored item, not the result of get(). The factory value -1 selects nothing
  // and leaves the present choice.
  if (values_[Option::packet_delay] != -1)
    settings_view->set_packet_delay_choice(values_[Option::packet_delay]);
  settings_view->set_confirmations(values_[Option::confirm_exit] != 0,
                                   values_[Option::confirm_randomize] != 0,
                                   values_[Option::confirm_dismiss] != 0);
  settings_view->set_knob_drag_mode(values_[Option::knob_drag_mode]);
  settings_view->set_closed_loop(values_[Option::closed_loop_upload] != 0,
                                 values_[Option::closed_loop_download] != 0);
  settings_view->set_export_directory_field(export_directory_);
  // This and the other side_ settings live outside the numbered options; the second argument is
  // what applies when the key has no value.
  settings_view->set_fast_sync_field(side_.get_bool(Side_Key::fast_sync, false));
  settings_view->set_show_values(side_.get_bool(Side_Key::show_values, false));
  settings_view->set_tooltips(values_[Option::tooltips] != 0);
  settings_view->set_value_display_on_release(values_[Option::value_display_on_release] != 0);
  settings_view->set_log_switches(
      values_[Option::log_out_sysex] != 0, values_[Option::log_in_sysex] != 0,
      values_[Option::log_out_events] != 0, values_[Option::log_in_events] != 0);
  settings_view->set_size_percent(side_.get_int(Side_Key::size_percent, 0));
  settings_view->resize_main_window(values_[Option::window_width], values_[Option::window_height]);
}
