#pragma once

// What the parts of the synchronisation's timer step share: its pacing
// constants, the labels of its lists and the small helpers of the progress
// window and the sync log. Only the Sync_Step sources include it.

#include <cstddef>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Sync_View.h"
#include "device/Emu_Protocol.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "midi/Exchange_Flags.h"
#include "midi/Midi_Filter.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"

namespace sync_step {

inline constexpr double tick_seconds = 0.01;
inline constexpr int wait_ticks = 50;  // 0.5 s without a reply ends a wait
// Windowed pacing runs more often and reads the input itself, so that a
// reply is followed by the next request within a couple of milliseconds
// (patterns and multisetup names go one at a time: there every
// millisecond between reply and request is a millisecond of idle line).
inline constexpr double fast_tick_seconds = 0.002;
inline constexpr int fast_wait_ticks = 250;  // the same 0.5 s
inline constexpr int batch_size = 12;
inline constexpr double batch_pause = 0.12;  // seconds after each batch, plus the packet delay
inline constexpr double step_pause_seconds =
    0.5;  // seconds after each fetched step, plus the packet delay
// Windowed pacing: never more name requests outstanding than one batch
// would leave with the device.
inline constexpr std::size_t window = batch_size;
// Three tries in all for a name, a pattern or a dump: the first and two more.
inline constexpr int tries = 3;
// A list is asked for in three rounds, and in more (up to this many) while
// the rounds still bring names in.
inline constexpr int max_rounds = 8;
// The device does not report how many patterns and riffs a sound ROM has.
inline constexpr int estimated_patterns = 300;
inline constexpr int estimated_riffs = 1000;
inline constexpr int last_step = Name_Type::riff;
inline constexpr int max_label = 63;
// Numbers listed in the sync log for a list left incomplete.
inline constexpr std::size_t logged_numbers = 200;

struct Step_Label {
  int step;
  const char* label;
};
// Short enough that "Syncing <the longest ROM name> <label> names..." fits
// the progress bar.
inline constexpr Step_Label step_labels[] = {
    {Name_Type::program, "preset"},
    {Name_Type::instrument, "instrument"},
    {Name_Type::arp_pattern, "arp (estimated)"},
    {Name_Type::riff, "riff (estimated)"},
};

// The kinds of names in the closing report.
struct Kind_Name {
  int step;
  const char* name;
};
inline constexpr Kind_Name kind_names[] = {
    {Name_Type::program, "program"},
    {Name_Type::instrument, "instrument"},
    {Name_Type::arp_pattern, "arpeggiator pattern"},
    {Name_Type::riff, "riff"},
};

inline const char* step_label(int step) {
  for (const Step_Label& s : step_labels)
    if (s.step == step) return s.label;
  return "";
}

inline const char* kind_name(int step) {
  for (const Kind_Name& k : kind_names)
    if (k.step == step) return k.name;
  return "";
}

// How the log names a list: "Program names of ROM Composer", "Arp pattern
// names of the user bank".
inline std::string list_title(int step, int slot, const std::string& rom_name) {
  std::string kind = step == Name_Type::arp_pattern ? "arp pattern" : kind_name(step);
  if (!kind.empty()) kind[0] = static_cast<char>(kind[0] - 'a' + 'A');
  return kind + " names of " + (slot == 0 ? std::string("the user bank") : "ROM " + rom_name);
}

// A sound ROM's patterns and riffs are fetched until their list ends: the
// device does not say how many there are.
inline bool count_unknown(int step, int slot) {
  return step == Name_Type::riff || (step == Name_Type::arp_pattern && slot > 0);
}

inline double packet_delay_seconds() { return cfg ? cfg->get(Option::packet_delay) / 1000.0 : 0.0; }

inline int configured_device_id() { return cfg ? cfg->get(Option::device_id) : -1; }

inline void show_progress(int value) {
  if (sync_view) sync_view->set_sync_progress_value(value);
}

inline void set_progress(const char* label, int maximum) {
  if (!sync_view) return;
  sync_view->set_sync_progress_label(label);
  sync_view->set_sync_progress_maximum(maximum);
  sync_view->set_sync_progress_value(0);
}

inline void show_sync_window(Sync_State& s) {
  if (s.window_shown) return;
  s.window_shown = true;
  if (sync_view) sync_view->show_sync_window();
}

// A dump that never came must not keep the request open: every later
// request (the multisetup and the program at the end) would be refused.
inline void withdraw_dump_request(const char* what) {
  exchange().request_pending = false;
  sync_logf("\nNo %s arrived within the wait; the request is withdrawn.\n", what);
}

inline std::string numbers_text(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size() && i < logged_numbers; ++i)
    text += " " + std::to_string(numbers[i]);
  if (numbers.size() > logged_numbers) text += " ...";
  return text;
}

}  // namespace sync_step
