/*
 * Turns a menu choice into MIDI events and then brings the on-screen keyboard into line with them.
 * One table holds the text, controller, channel scope and screen reset of each command: menu
 * positions index it directly, commands are searched for in it. Running a command sends its events
 * through the callback first and touches the screen last, so they go out even when there is no
 * keyboard view.
 */
#include "midi/Channel_Commands.h"

#include "app/Context.h"
#include "app/Keyboard_View.h"
#include "midi/Channel_Messages.h"

namespace {

enum class Afterwards { release_keys, reset_controls };

struct Row {
  Channel_Command command;
  const char* label;
  uint8_t controller;  // the channel-mode controller sent, 0 for none
  bool all_channels;   // channels 1-16 in order, else the selected channel
  Afterwards afterwards;
};

// Row order is menu order, because command_at uses the index as the row number.
constexpr Row rows[] = {
    {Channel_Command::all_notes_off, "All notes off", Controller::all_notes_off, false,
     Afterwards::release_keys},
    {Channel_Command::all_notes_off_all_channels, "All notes off (all channels)",
     Controller::all_notes_off, true, Afterwards::release_keys},
    {Channel_Command::all_sound_off, "All sound off", Controller::all_sound_off, false,
     Afterwards::release_keys},
    {Channel_Command::all_sound_off_all_channels, "All sound off (all channels)",
     Controller::all_sound_off, true, Afterwards::release_keys},
    {Channel_Command::reset_controllers, "Reset all controllers", Controller::reset_all_controllers,
     false, Afterwards::reset_controls},
    {Channel_Command::reset_controllers_all_channels, "Reset all controllers (all channels)",
     Controller::reset_all_controllers, true, Afterwards::reset_controls},
    {Channel_Command::kill_stale_sound, "Kill stale sound (last resort)", 0, false,
     Afterwards::release_keys},
};

// Checks the number of rows only; a command listed twice would still compile and leave another
// without a row.
static_assert(sizeof rows / sizeof rows[0] == Channel_Commands::command_count,
              "one row per command");

const Row* find(Channel_Command command) {
  for (const Row& r : rows)
    if (r.command == command) return &r;
  return nullptr;
}

constexpr int selected_channel = -1;
constexpr int channel_count = 16;
constexpr int key_count = 128;
// The quietest note on: enough for the device to take the key over, so that
// the note off that follows ends whatever was stuck on it.
constexpr int kill_velocity = 1;
constexpr int footswitch_count = 3;

}  // namespace

Channel_Command Channel_Commands::command_at(int index) {
  // An index outside 0 to 6 gives the first row, so -1 and 7 both mean all_notes_off.
  if (index < 0 || index >= command_count) index = 0;
  return rows[index].command;
}

const char* Channel_Commands::label(Channel_Command command) {
  const Row* row = find(command);
  return row ? row->label : "";
}

void Channel_Commands::send(int status, int data1, int data2, int channel) {
  // Without a callback the event is dropped, yet run still resets the screen.
  if (sender_) sender_(status, data1, data2, channel);
}

void Channel_Commands::run(Channel_Command command) {
  const Row* row = find(command);
  if (!row) return;

  // 0 can mark "no controller" because controller 0 is bank select, which is no channel-mode
  // message.
  if (row->controller != 0) {
    if (row->all_channels)
      for (int channel = 0; channel < channel_count; ++channel)
        send(Midi_Status::control_change, row->controller, 0, channel);
    else
      send(Midi_Status::control_change, row->controller, 0, selected_channel);
  } else {
    // All 128 note ons go out before the first note off, 256 events in all, so the last event for
    // each key is a note off.
    for (int key = 0; key < key_count; ++key)
      send(Midi_Status::note_on, key, kill_velocity, selected_channel);
    for (int key = 0; key < key_count; ++key) send(Midi_Status::note_off, key, 0, selected_channel);
  }

  if (!keyboard_view) return;
  if (row->afterwards == Afterwards::release_keys) {
    keyboard_view->release_all_keys();
    return;
  }
  keyboard_view->set_pitch_wheel(pitch_wheel_centre);
  keyboard_view->set_mod_wheel(0);
  // Footswitches count from 1 here, as in the keyboard view's other caller, the input routing.
  for (int f = 1; f <= footswitch_count; ++f) keyboard_view->set_footswitch(f, false);
}
