/*
 * Feeds an Input_Processor from a fake ring and checks where each entry ends up: on a screen
 * control, in the SysEx dispatch, in the message log or in the sync log. The processor reaches the
 * ring, the dispatch and the controller map through three callbacks set by the fixture, so no link
 * or driver takes part. A test queues entries, calls process_midi_in itself and compares the
 * results. The cancel flag lives outside the fixture, which therefore clears it when it ends.
 */
#include "midi/Input_Processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "log_test_env.h"
#include "midi/Exchange_Flags.h"
#include "midi/Message_Log.h"
#include "midi/Sync_Log.h"

namespace {

// The input ring as Midi_Link hands it over: whole entries in order, nothing
// while transfer is disabled.
class Fake_Ring {
 public:
  // Returns false and leaves the entry untouched when the ring is empty or transfer is off; the
  // waiting entries then stay queued.
  bool read(Midi_Link::Input_Entry& entry) {
    if (!transfer || entries.empty()) return false;
    // These names refer into the front element of the deque, so pop_front may come only after the
    // bytes are copied.
    const auto& [is_sysex, bytes] = entries.front();
    entry.sysex = is_sysex;
    // A message longer than the entry's array is cut to its size, which keeps the copy below
    // within bounds.
    entry.length = std::min(bytes.size(), sizeof entry.bytes);
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(entry.length), entry.bytes);
    entries.pop_front();
    return true;
  }
  void sysex(const std::vector<uint8_t>& m) { entries.emplace_back(true, m); }
  // An event takes four bytes in the ring. The last is its source: 0 for the device, 1 for the
  // controller keyboard.
  void event(uint8_t status, uint8_t d1, uint8_t d2, uint8_t source) {
    entries.emplace_back(false, std::vector<uint8_t>{status, d1, d2, source});
  }
  std::size_t waiting() const { return entries.size(); }

  std::deque<std::pair<bool, std::vector<uint8_t>>> entries;
  bool transfer = true;
};

const std::vector<uint8_t> inquiry_reply = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x18, 0x04, 0x02,
                                            0x0A, 0x00, 0x30, 0x30, 0x30, 0x32, 0xF7};
const std::vector<uint8_t> emu_eof = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x7B, 0xF7};
const std::vector<uint8_t> roland = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x7f, 0xF7};

class Input : public ::testing::Test {
 protected:
  Input() {
    processor.set_reader([this](Midi_Link::Input_Entry& e) { return ring.read(e); });
    processor.set_sysex_handler(
        [this](const uint8_t* m, std::size_t n) { dispatched.emplace_back(m, m + n); });
    // Answers 0 for a controller without an assignment. The map is looked up at the time of the
    // call, so a test can replace controller_map without setting the callback again.
    processor.set_controller_lookup([this](int controller) {
      auto it = controller_map.find(controller);
      return it == controller_map.end() ? 0 : it->second;
    });
  }
  // The flag is shared through exchange(), so a test that stopped early with it set would make
  // later tests lose their input.
  ~Input() override { exchange().cancel_requested = false; }
  // Leaves out the calls by which the logs redraw themselves, so tests compare control movements
  // only. rfind with position 0 matches only at the start of the string.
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
  // Maps a controller number to an assignment. By the rows below, 1 and 12 move the sliders of
  // those numbers, while 13 and 14 switch footswitches 1 and 2.
  const std::map<int, int> realtime = {{7, 1}, {20, 12}, {66, 14}, {1, 13}};
  // The second argument of note_state tells the source and kind: the device gives 1 and -1, the
  // controller 2 for note on, -2 for velocity 0 and -3 for a real note off. Pitch bend joins two
  // 7-bit halves, low one first, so 0x00 and 0x40 give 64 * 128 = 8192. A footswitch counts as
  // pressed from 64 upwards.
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
    processor.process_midi_in();
    EXPECT_EQ(screen(), c.expected);
    // Events that move no control must be taken out of the ring too, or they would hold up what
    // follows.
    EXPECT_EQ(ring.waiting(), 0u);
  }
}

// The two events come from different sources yet share one count, IE.1 and IE.2. The program
// change is logged although it moves no control.
TEST_F(Input, EveryEventIsLoggedAfterRouting) {
  ring.event(0x90, 0x3C, 0x64, 1);
  ring.event(0xC0, 0x05, 0x00, 0);
  processor.process_midi_in();
  EXPECT_EQ(Log_Test_Env::log_text(),
            "\nNote on 60 velocity 100, channel 1  IE.1::903C64"
            "\nProgram change 5, channel 1  IE.2::C00500");
}

// SysEx messages and events are numbered separately, so the second message is I.2 even though a
// note lies between the two.
TEST_F(Input, SysexGoesToTheDispatchAndIntoTheLogInRingOrder) {
  ring.sysex(inquiry_reply);
  ring.event(0x90, 0x3C, 0x64, 0);
  ring.sysex(emu_eof);
  processor.process_midi_in();
  EXPECT_EQ(dispatched, (std::vector<std::vector<uint8_t>>{inquiry_reply, emu_eof}));
  EXPECT_EQ(Log_Test_Env::log_text(),
            "\nI.1::F07E1006021804020A0030303032F7\nNote on 60 velocity 100, channel 1  "
            "IE.1::903C64\nI.2::F0180F00557BF7");
  // The newest sample stands at the right edge of the scope, here the closing F7 of the last
  // message.
  EXPECT_EQ(message_log().scope(1).sample(Message_Log::scope_width - 1), 0xF7);
  EXPECT_EQ(sync_log_buffer().size(), 0u);
}

TEST_F(Input, ForeignSysexIsReportedInTheSyncLogOnly) {
  ring.sysex(roland);
  processor.process_midi_in();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(Log_Test_Env::log_text(), "");
  EXPECT_EQ(sync_log_buffer().text(),
            "\nA SysEx message of another manufacturer was ignored:\nF0411042127FF7\n");
  // The next E-mu message is still number 1.
  ring.sysex(emu_eof);
  processor.process_midi_in();
  EXPECT_EQ(Log_Test_Env::log_text(), "\nI.1::F0180F00557BF7");
}

// A cancelled exchange discards a single entry per call, so two queued messages need two calls,
// and neither is dispatched or logged. Once the flag is cleared, the next message is handled as
// usual.
TEST_F(Input, WhileCancellingOneMessagePerPollIsThrownAway) {
  exchange().cancel_requested = true;
  ring.sysex(emu_eof);
  ring.sysex(inquiry_reply);
  processor.process_midi_in();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(ring.waiting(), 1u);
  processor.process_midi_in();
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(ring.waiting(), 0u);
  EXPECT_EQ(Log_Test_Env::log_text(), "");
  exchange().cancel_requested = false;
  ring.sysex(emu_eof);
  processor.process_midi_in();
  EXPECT_EQ(dispatched.size(), 1u);
}

// The event is held back, not lost: it stays in the ring and moves its key on the first call after
// transfer is enabled.
TEST_F(Input, NothingIsReadWhileTransferIsDisabled) {
  ring.transfer = false;
  ring.event(0x90, 0x3C, 0x64, 0);
  processor.process_midi_in();
  EXPECT_EQ(ring.waiting(), 1u);
  EXPECT_TRUE(screen().empty());
  ring.transfer = true;
  processor.process_midi_in();
  EXPECT_EQ(screen(), (std::vector<std::string>{"note_state(60,1)"}));
}

// With the top bit cut off, 0xBC becomes 0x3C, which is key 60. For the pitch wheel, 0xFF becomes
// 127 and 0xC0 becomes 64, giving 64 * 128 + 127 = 8319.
TEST_F(Input, DataBytesAreCutToSevenBitsBeforeTheyReachAControl) {
  ring.event(0x90, 0xBC, 0xE4, 0);
  ring.event(0xE0, 0xFF, 0xC0, 0);
  processor.process_midi_in();
  EXPECT_EQ(screen(), (std::vector<std::string>{"note_state(60,1)", "set_pitch_wheel(8319)"}));
}

}  // namespace
