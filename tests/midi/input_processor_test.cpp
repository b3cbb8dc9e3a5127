#include "midi/Input_Processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "log_test_env.h"
#include "midi/Message_Log.h"
#include "midi/Sync_Log.h"

namespace {

// The input ring as the timer thread fills it: whole entries, bytes in order.
class Fake_Ring : public Input_Source {
 public:
  bool transfer_enabled() const override { return transfer; }
  bool timer_running() const override { return timer; }
  std::size_t read_space() const override { return bytes.size(); }
  std::size_t peek(uint8_t* d, std::size_t n) const override {
    n = std::min(n, bytes.size());
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(n), d);
    return n;
  }
  std::size_t read(uint8_t* d, std::size_t n) override {
    n = peek(d, n);
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(n));
    return n;
  }

  void sysex(const std::vector<uint8_t>& m) {
    bytes.push_back(0xF0);
    bytes.push_back(static_cast<uint8_t>(m.size() / 128));
    bytes.push_back(static_cast<uint8_t>(m.size() % 128));
    bytes.insert(bytes.end(), m.begin(), m.end());
  }
  void event(uint8_t status, uint8_t d1, uint8_t d2, uint8_t source) {
    bytes.insert(bytes.end(), {status, d1, d2, source});
  }

  std::deque<uint8_t> bytes;
  bool transfer = true;
  bool timer = true;
};

const std::vector<uint8_t> inquiry_reply = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x18, 0x04, 0x02,
                                            0x0A, 0x00, 0x30, 0x30, 0x30, 0x32, 0xF7};
const std::vector<uint8_t> emu_eof = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x7B, 0xF7};
const std::vector<uint8_t> roland = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x7f, 0xF7};

class Input : public ::testing::Test {
 protected:
  Input() : processor(&ring) {
    processor.set_sysex_handler(
        [this](const uint8_t* m, std::size_t n) { dispatched.emplace_back(m, m + n); });
    processor.set_controller_lookup([this](int controller) {
      auto it = controller_map.find(controller);
      return it == controller_map.end() ? 0 : it->second;
    });
  }
  std::vector<std::string> screen() const {
    std::vector<std::string> out;
    for (const auto& c : env.rec.calls)
      if (c.rfind("message_log", 0) != 0 && c.rfind("redraw_scope", 0) != 0 &&
          c.rfind("sync_log", 0) != 0)
        out.push_back(c);
    return out;
  }

  Log_Test_Env env;
  Fake_Ring ring;
  Input_Processor processor;
  std::vector<std::vector<uint8_t>> dispatched;
  std::map<int, int> controller_map;
};

struct Route_Case {
  const char* what;
  uint8_t status, data1, data2, source;
  std::map<int, int> controller_map;
  std::vector<std::string> expected;
};

TEST_F(Input, ChannelEventsMoveTheirControlsByTheRoutingTable) {
  const std::map<int, int> none;
  const std::map<int, int> realtime = {{7, 1}, {20, 12}, {66, 14}, {1, 13}};
  const Route_Case cases[] = {
      {"controller note on", 0x90, 60, 100, 1, none, {"note_state(60,2)"}},
      {"device note on", 0x93, 60, 100, 0, none, {"note_state(60,1)"}},
      {"controller note on, velocity 0", 0x90, 60, 0, 1, none, {"note_state(60,-2)"}},
      {"device note on, velocity 0", 0x90, 60, 0, 0, none, {"note_state(60,-1)"}},
      {"controller note off", 0x80, 61, 64, 1, none, {"note_state(61,-3)"}},
      {"device note off", 0x8F, 61, 64, 0, none, {"note_state(61,-1)"}},
      {"pitch bend centre", 0xE0, 0x00, 0x40, 1, none, {"set_pitch_wheel(8192)"}},
      {"pitch bend top", 0xE5, 0x7F, 0x7F, 0, none, {"set_pitch_wheel(16383)"}},
      {"pitch bend bottom", 0xE5, 0x00, 0x00, 0, none, {"set_pitch_wheel(0)"}},
      {"modulation", 0xB0, 1, 33, 1, none, {"set_mod_wheel(33)"}},
      {"channel volume", 0xB2, 7, 100, 1, none, {"set_channel_volume(100)"}},
      {"pan", 0xB0, 10, 64, 0, none, {"set_channel_pan(64)"}},
      {"volume assigned to A", 0xB0, 7, 100, 1, realtime, {"set_controller_slider(1,100)"}},
      {"modulation assigned to footswitch 1", 0xB0, 1, 127, 1, realtime, {"set_footswitch(1,1)"}},
      {"controller on L", 0xB0, 20, 5, 0, realtime, {"set_controller_slider(12,5)"}},
      {"footswitch 2 at 63", 0xB0, 66, 63, 1, realtime, {"set_footswitch(2,0)"}},
      {"footswitch 2 at 64", 0xB0, 66, 64, 1, realtime, {"set_footswitch(2,1)"}},
      {"pan still its own with a map", 0xB0, 10, 0, 1, realtime, {"set_channel_pan(0)"}},
      {"unassigned controller", 0xB0, 64, 127, 1, realtime, {}},
      {"program change", 0xC0, 5, 0, 1, none, {}},
      {"channel pressure", 0xD0, 90, 0, 0, none, {}},
      {"key pressure", 0xA0, 60, 90, 0, none, {}},
  };
  for (const Route_Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.rec.calls.clear();
    controller_map = c.controller_map;
    ring.event(c.status, c.data1, c.data2, c.source);
    processor.poll();
    EXPECT_EQ(screen(), c.expected);
    EXPECT_EQ(ring.read_space(), 0u);
  }
}

TEST_F(Input, EveryEventIsLoggedAfterRouting) {
  ring.event(0x90, 0x3C, 0x64, 1);
  ring.event(0xC0, 0x05, 0x00, 0);
  processor.poll();
  EXPECT_EQ(Log_Test_Env::log_text(), "\nIE.1::903C64\nIE.2::C00500");
}

TEST_F(Input, SysexGoesToTheDispatchAndIntoTheLogInRingOrder) {
  ring.sysex(inquiry_reply);
  ring.event(0x90, 0x3C, 0x64, 0);
  ring.sysex(emu_eof);
  processor.poll();
  EXPECT_EQ(dispatched, (std::vector<std::vector<uint8_t>>{inquiry_reply, emu_eof}));
  EXPECT_EQ(Log_Test_Env::log_text(),
            "\nI.1::F07E1006021804020A0030303032F7\nIE.1::903C64\nI.2::F0180F00557BF7");
  EXPECT_EQ(message_log().scope(1).sample(Message_Log::scope_width - 1), 0xF7);
  EXPECT_EQ(sync_log_buffer().size(), 0u);
}

TEST_F(Input, ForeignSysexIsReportedInTheSyncLogOnly) {
  ring.sysex(roland);
  processor.poll();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(Log_Test_Env::log_text(), "");
  EXPECT_EQ(sync_log_buffer().text(),
            "\nprocess_midi_in: Received unknown sysex:\nF0411042127FF7\n");
  // The next E-mu message is still number 1.
  ring.sysex(emu_eof);
  processor.poll();
  EXPECT_EQ(Log_Test_Env::log_text(), "\nI.1::F0180F00557BF7");
}

TEST_F(Input, WhileCancellingOneMessagePerPollIsThrownAway) {
  bool cancelling = true;
  processor.set_cancel_check([&] { return cancelling; });
  ring.sysex(emu_eof);
  ring.sysex(inquiry_reply);
  processor.poll();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(ring.read_space(), 3 + inquiry_reply.size());
  processor.poll();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(ring.read_space(), 0u);
  EXPECT_EQ(Log_Test_Env::log_text(), "");
  cancelling = false;
  ring.sysex(emu_eof);
  processor.poll();
  EXPECT_EQ(dispatched.size(), 1u);
}

TEST_F(Input, NothingIsReadWhileTransferIsDisabled) {
  ring.transfer = false;
  ring.event(0x90, 0x3C, 0x64, 0);
  processor.poll();
  EXPECT_EQ(ring.read_space(), 4u);
  EXPECT_TRUE(screen().empty());
  ring.transfer = true;
  processor.poll();
  EXPECT_EQ(screen(), (std::vector<std::string>{"note_state(60,1)"}));
}

TEST_F(Input, DamagedEntriesNeitherOverreadNorStallTheInput) {
  // An entry whose body has not all arrived is left for a later poll.
  ring.bytes = {0xF0, 0x00, 0x07, 0xF0, 0x18};
  processor.poll();
  EXPECT_EQ(ring.read_space(), 5u);
  ring.bytes.insert(ring.bytes.end(), {0x0F, 0x00, 0x55, 0x7B, 0xF7});
  processor.poll();
  EXPECT_EQ(dispatched, (std::vector<std::vector<uint8_t>>{emu_eof}));

  // A header claiming more than any message can hold is dropped with a note,
  // together with what the ring holds of its body; entries written after it
  // are read normally.
  ring.bytes = {0xF0, 0x7F, 0x7F, 0xF0, 0x18, 0xF7};
  processor.poll();
  EXPECT_EQ(ring.read_space(), 0u);
  EXPECT_NE(sync_log_buffer().text().find("Dropped an incoming sysex entry of 16383 bytes"),
            std::string::npos);
  env.rec.calls.clear();
  ring.event(0x90, 0x3C, 0x64, 1);
  processor.poll();
  EXPECT_EQ(screen(), (std::vector<std::string>{"note_state(60,2)"}));

  // Half an event waits for its other half; out-of-range data bytes are cut
  // to seven bits before they reach a control.
  ring.bytes = {0x90, 0xBC};
  processor.poll();
  EXPECT_EQ(ring.read_space(), 2u);
  env.rec.calls.clear();
  ring.bytes.insert(ring.bytes.end(), {0x64, 0x00});
  processor.poll();
  EXPECT_EQ(screen(), (std::vector<std::string>{"note_state(60,1)"}));
}

TEST_F(Input, PollRunsEveryTenMillisecondsWhileTheTimerRuns) {
  processor.start();
  env.clock.advance(0.001);
  ring.event(0x90, 0x3C, 0x64, 0);
  env.clock.advance(0.008);
  EXPECT_EQ(ring.read_space(), 4u);  // the next poll is due at 10 ms
  env.clock.advance(0.001);
  EXPECT_EQ(ring.read_space(), 0u);

  ring.timer = false;
  env.clock.advance(0.02);
  EXPECT_FALSE(env.clock.has_timeout(process_midi_in, &processor));
  ring.event(0x90, 0x3C, 0x64, 0);
  env.clock.advance(0.05);
  EXPECT_EQ(ring.read_space(), 4u);

  ring.timer = true;
  processor.start();
  env.clock.advance(0.001);
  EXPECT_EQ(ring.read_space(), 0u);
  processor.stop();
  EXPECT_FALSE(env.clock.has_timeout(process_midi_in, &processor));
}

}  // namespace
