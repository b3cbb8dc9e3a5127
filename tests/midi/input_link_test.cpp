/*
 * Runs the input processor and the channel commands against a real Midi_Link, so that the screen,
 * the message log and the bytes at the synthesizer's end are checked together. Input goes from a
 * peer port through the link into the processor, which passes SysEx to the handler and shows notes
 * on the recording screen. Output goes from a command through send_event to the receiver that
 * fills to_synth. The link works on the manual clock's ticks, so a test acts, advances the clock
 * and only then looks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "log_test_env.h"
#include "midi/Channel_Commands.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Message_Log.h"
#include "midi/Midi_Link.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The input poll and the channel-mode commands on a real link, in manual
// tick mode over loopback ports: "synth" (index 0) plays the device, "keys"
// (index 1) a controller keyboard.
class Input_On_Link : public ::testing::Test {
 protected:
  Input_On_Link() {
    driver = Loopback_Driver::create();
    synth = driver->add_port_pair("synth");
    keys = driver->add_port_pair("keys");
    synth->set_receiver(
        [this](const uint8_t* d, std::size_t n) { to_synth.emplace_back(d, d + n); });
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()}, &env.clock);
    input.attach(*link);
    input.set_sysex_handler(
        [this](const uint8_t* m, std::size_t n) { dispatched.emplace_back(m, m + n); });
    EXPECT_TRUE(link->open_output(0));
    EXPECT_TRUE(link->open_input(0));
    EXPECT_TRUE(link->open_controller(1));
    // Drops whatever the set-up reported to the screen, so that a test finds only its own calls.
    env.rec.calls.clear();
  }
  // The processor lets go of the link before the link is destroyed. The link in turn holds plain
  // pointers to the driver and the clock, so it goes while both still exist.
  ~Input_On_Link() override {
    input.detach();
    link.reset();
  }

  Log_Test_Env env;
  std::unique_ptr<Loopback_Driver> driver;
  std::shared_ptr<Loopback_Peer_Port> synth;
  std::shared_ptr<Loopback_Peer_Port> keys;
  std::unique_ptr<Midi_Link> link;
  Input_Processor input;
  std::vector<Bytes> to_synth;
  std::vector<Bytes> dispatched;
};

TEST_F(Input_On_Link, DeviceAndControllerInputReachTheScreenAndTheLog) {
  const Bytes reply = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x18, 0x04, 0x02,
                       0x0A, 0x00, 0x30, 0x30, 0x30, 0x32, 0xF7};
  synth->send(reply);
  // Twenty milliseconds leave room for the message to be queued and for a 10 ms input poll to pick
  // it up. Advancing between the two sends also fixes their order in the log.
  env.clock.advance(0.02);
  keys->send({0x90, 0x3C, 0x64});
  env.clock.advance(0.02);

  EXPECT_EQ(dispatched, std::vector<Bytes>{reply});
  EXPECT_TRUE(env.rec.called("note_state(60,2)"));
  EXPECT_EQ(to_synth, std::vector<Bytes>{Bytes({0x90, 0x3C, 0x64})});  // forwarded
  EXPECT_EQ(
      Log_Test_Env::log_text(),
      "\nI.1::F07E1006021804020A0030303032F7\nNote on 60 velocity 100, channel 1  IE.1::903C64");
}

TEST_F(Input_On_Link, AllNotesOffOnAllChannelsSendsSixteenControlChangesInOrder) {
  Channel_Commands commands([this](int status, int d1, int d2, int channel) {
    link->send_event(status, d1, d2, channel);
  });
  commands.run(Channel_Command::all_notes_off_all_channels);
  env.clock.advance(0.001);

  std::vector<Bytes> expected;
  std::string lines;
  // The wire and the status digit count channels from 0, the log text from 1. Channel 9 gives the
  // bytes B9 7B 00 and a line with "channel 10", "OE.10" and "b97b00".
  for (int channel = 0; channel < 16; ++channel) {
    expected.push_back({static_cast<uint8_t>(0xB0 + channel), 0x7B, 0x00});
    char line[96];
    std::snprintf(line, sizeof line,
                  "\nController 123 All notes off := 0, channel %d  OE.%d::b%x7b00", channel + 1,
                  channel + 1, channel);
    lines += line;
  }
  EXPECT_EQ(to_synth, expected);
  EXPECT_EQ(Log_Test_Env::log_text(), lines);
  EXPECT_TRUE(env.rec.called("release_all_keys()"));
}

// The command passes no channel of its own, and the link fills in the basic channel: 0xB0 + 4 =
// 0xB4, logged as channel 5.
TEST_F(Input_On_Link, SelectedChannelCommandsGoOutOnTheBasicChannel) {
  link->set_basic_channel(4);
  Channel_Commands commands([this](int status, int d1, int d2, int channel) {
    link->send_event(status, d1, d2, channel);
  });
  commands.run(Channel_Command::all_notes_off);
  env.clock.advance(0.001);
  EXPECT_EQ(to_synth, std::vector<Bytes>{Bytes({0xB4, 0x7B, 0x00})});
  EXPECT_EQ(Log_Test_Env::log_text(),
            "\nController 123 All notes off := 0, channel 5  OE.1::b47b00");
}

}  // namespace
