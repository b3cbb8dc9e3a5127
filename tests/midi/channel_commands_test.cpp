/*
 * Runs each channel command through a Channel_Commands object whose sender only records, so no
 * link or port is needed. One table pairs a command with its label, the events it must send and
 * the screen calls it must make, and a single loop checks the rows in menu order. The recording
 * screen is attached for the length of a test, and its calls are cleared before each run so that a
 * row sees only its own.
 */
#include "midi/Channel_Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Context.h"
#include "support/Recording_UI.h"

namespace {

struct Sent {
  int status, data1, data2, channel;
  bool operator==(const Sent& o) const {
    return status == o.status && data1 == o.data1 && data2 == o.data2 && channel == o.channel;
  }
};

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as readable
// numbers instead of raw object bytes.
void PrintTo(const Sent& s, std::ostream* os) {
  *os << "(" << s.status << "," << s.data1 << "," << s.data2 << "," << s.channel << ")";
}

// Channels rise from 0 to 15, and comparing vectors is order-sensitive, so a command that walked
// the channels differently would fail.
std::vector<Sent> on_every_channel(int status, int data1, int data2) {
  std::vector<Sent> out;
  for (int channel = 0; channel < 16; ++channel) out.push_back({status, data1, data2, channel});
  return out;
}

const std::vector<std::string> keys_released = {"release_all_keys()"};
// 8192 is the middle of the 14-bit range 0 to 16383, so the pitch wheel goes to its centre while
// the other controls go to 0.
const std::vector<std::string> controls_reset = {"set_pitch_wheel(8192)", "set_mod_wheel(0)",
                                                 "set_footswitch(1,0)", "set_footswitch(2,0)",
                                                 "set_footswitch(3,0)"};

struct Case {
  Channel_Command command;
  const char* label;
  std::vector<Sent> sent;  // channel -1: the selected channel
  std::vector<std::string> screen;
};

class Channel_Commands_Test : public ::testing::Test {
 protected:
  void SetUp() override { attach_screen(&rec); }
  // The screen is attached by pointer and rec dies with the fixture, so it must be detached first.
  void TearDown() override { attach_screen(nullptr); }
  Recording_UI rec;
  Process process;
};

TEST_F(Channel_Commands_Test, EachCommandSendsItsEventsInOrderThenResetsTheScreen) {
  std::vector<Sent> kill;
  // All 128 note-ons come before the first note-off, 256 events in total. The velocity is 1
  // because a note-on with velocity 0 counts as a note-off in MIDI.
  for (int key = 0; key < 128; ++key) kill.push_back({0x90, key, 1, -1});
  for (int key = 0; key < 128; ++key) kill.push_back({0x80, key, 0, -1});

  const Case cases[] = {
      {Channel_Command::all_notes_off, "All notes off", {{0xB0, 123, 0, -1}}, keys_released},
      {Channel_Command::all_notes_off_all_channels, "All notes off (all channels)",
       on_every_channel(0xB0, 123, 0), keys_released},
      {Channel_Command::all_sound_off, "All sound off", {{0xB0, 120, 0, -1}}, keys_released},
      {Channel_Command::all_sound_off_all_channels, "All sound off (all channels)",
       on_every_channel(0xB0, 120, 0), keys_released},
      {Channel_Command::reset_controllers,
       "Reset all controllers",
       {{0xB0, 121, 0, -1}},
       controls_reset},
      {Channel_Command::reset_controllers_all_channels, "Reset all controllers (all channels)",
       on_every_channel(0xB0, 121, 0), controls_reset},
      {Channel_Command::kill_stale_sound, "Kill stale sound (last resort)", kill, keys_released},
  };
  // The loop below indexes the table by menu position, so a size mismatch has to stop the test
  // before cases[i] could read past the end.
  ASSERT_EQ(sizeof cases / sizeof cases[0],
            static_cast<std::size_t>(Channel_Commands::command_count));
  for (int i = 0; i < Channel_Commands::command_count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Channel_Commands::command_at(i), c.command) << "menu order";
    EXPECT_STREQ(Channel_Commands::label(c.command), c.label);
    std::vector<Sent> sent;
    Channel_Commands commands([&](int s, int d1, int d2, int ch) {
      sent.push_back({s, d1, d2, ch});
    });
    rec.calls.clear();
    commands.run(c.command);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(rec.calls, c.screen);
  }
}

}  // namespace
