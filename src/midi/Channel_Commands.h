#pragma once

#include <functional>

// The channel-mode commands of the MIDI menu. Each sends its events through
// send_event and then resets what the screen shows (keys released, or wheels
// and footswitches back at rest).
enum class Channel_Command {
  all_notes_off,
  all_notes_off_all_channels,
  all_sound_off,
  all_sound_off_all_channels,
  reset_controllers,
  reset_controllers_all_channels,
  kill_stale_sound,
};

class Channel_Commands {
 public:
  // send_event(status, data 1, data 2, channel): channel 0-15, or -1 for the
  // selected (basic) channel.
  using Event_Sender = std::function<void(int status, int data1, int data2, int channel)>;

  // The commands in menu order, for building the menu.
  static constexpr int command_count = 7;
  static Channel_Command command_at(int index);
  // The menu text of a command.
  static const char* label(Channel_Command command);

  explicit Channel_Commands(Event_Sender sender) : sender_(std::move(sender)) {}

  void run(Channel_Command command);

 private:
  void send(int status, int data1, int data2, int channel);

  Event_Sender sender_;
};
