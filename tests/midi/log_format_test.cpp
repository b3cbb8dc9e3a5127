/*
 * Pins down the exact text that Message_Log and the sync log produce, and how Text_Buffer reports
 * its changes. A logged message passes its kind's switch, takes the next number of that kind, and
 * is appended as a line that starts with a newline; old text is cut from the front when the buffer
 * grows too long. Both logs are shared by the whole process, so the Log_Format tests rely on
 * Log_Test_Env to empty them and turn the switches on. Scrolling is observed through the calls
 * recorded by the user interface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_test_env.h"
#include "midi/Message_Log.h"
#include "midi/Sync_Log.h"
#include "midi/Text_Buffer.h"

namespace {

// A device's reply to the universal inquiry.
const std::vector<uint8_t> inquiry_reply = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x18, 0x04, 0x02,
                                            0x0A, 0x00, 0x30, 0x30, 0x30, 0x32, 0xF7};
// An E-mu hardware-configuration request for device 0.
const std::vector<uint8_t> hw_request = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x0A, 0xF7};

// GoogleTest builds a new fixture for each test, so numbering starts at 1 and no recorded calls
// are left over.
class Log_Format : public ::testing::Test {
 protected:
  Log_Test_Env env;
};

// The four kinds count separately, and direction 1 is input, 0 output. Only outgoing events use
// lowercase hex. Channels are shown from 1, so status 0xB4 gives channel 5, and a pitch bend of 7F
// 7F is 127 * 128 + 127 = 16383.
TEST_F(Log_Format, LinesOfEachKindWithTheirCountersAndCase) {
  Message_Log& log = message_log();
  log.log_sysex(inquiry_reply.data(), inquiry_reply.size(), 1);
  log.log_event_out(0xB4, 0x7B, 0x00);
  log.log_event_in(0x90, 0x3C, 0x64);
  log.log_sysex(hw_request.data(), hw_request.size(), 0);
  log.log_event_out(0xBA, 0x0A, 0x7F);
  log.log_event_in(0xEF, 0x7F, 0x7F);
  log.log_sysex(inquiry_reply.data(), inquiry_reply.size(), 1);

  EXPECT_EQ(Log_Test_Env::log_text(),
            "\nI.1::F07E1006021804020A0030303032F7"
            "\nController 123 All notes off := 0, channel 5  OE.1::b47b00"
            "\nNote on 60 velocity 100, channel 1  IE.1::903C64"
            "\nO.1::F0180F00550AF7"
            "\nController 10 Pan := 127, channel 11  OE.2::ba0a7f"
            "\nPitch bend 16383, channel 16  IE.2::EF7F7F"
            "\nI.2::F07E1006021804020A0030303032F7");
}

TEST_F(Log_Format, EachSwitchSilencesItsKindWithoutUsingUpNumbers) {
  struct Case {
    int option;
    const char* expected_after_switching_on;
  };
  const Case cases[] = {
      {Option::log_in_sysex, "\nI.1::F0180F00550AF7"},
      {Option::log_out_sysex, "\nO.1::F0180F00550AF7"},
      {Option::log_in_events, "\nController 123 All notes off := 0, channel 1  IE.1::B07B00"},
      {Option::log_out_events, "\nController 123 All notes off := 0, channel 1  OE.1::b07b00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Restarts the numbers. The silent round below must not use one up, or the line expected after
    // switching on would carry 2 instead of 1.
    message_log().reset();
    // Needed in every round, because the previous case left its own switch on.
    Log_Test_Env::set_log_switches(false, false, false, false);
    auto write_all_kinds = [] {
      message_log().log_sysex(hw_request.data(), hw_request.size(), 1);
      message_log().log_sysex(hw_request.data(), hw_request.size(), 0);
      message_log().log_event_in(0xB0, 0x7B, 0x00);
      message_log().log_event_out(0xB0, 0x7B, 0x00);
    };
    write_all_kinds();
    EXPECT_EQ(Log_Test_Env::log_text(), "");
    cfg->set(c.option, 1);
    write_all_kinds();
    // All four kinds were written again, so a single line also proves that the switch lets no
    // other kind through.
    EXPECT_EQ(Log_Test_Env::log_text(), c.expected_after_switching_on);
  }
}

// Every channel event says what it is before its number and bytes.
TEST_F(Log_Format, EventsAreNamedInWords) {
  // The less obvious cases: a note on with velocity 0 is called a note off, a controller without a
  // known name shows only its number, and pitch bend puts data 2 in the high seven bits, so 00 40
  // is 64 * 128 = 8192.
  struct Case {
    uint8_t status, data1, data2;
    const char* words;
  } cases[] = {
      {0x80, 60, 64, "Note off 60 velocity 64, channel 1"},
      {0x93, 61, 100, "Note on 61 velocity 100, channel 4"},
      {0x93, 61, 0, "Note off 61, channel 4"},
      {0xA1, 62, 5, "Key pressure 62 := 5, channel 2"},
      {0xB0, 7, 100, "Controller 7 Volume := 100, channel 1"},
      {0xB2, 74, 3, "Controller 74 := 3, channel 3"},
      {0xB0, 121, 0, "Controller 121 Reset all controllers := 0, channel 1"},
      {0xCF, 127, 0, "Program change 127, channel 16"},
      {0xD0, 9, 0, "Channel pressure 9, channel 1"},
      {0xE0, 0x00, 0x40, "Pitch bend 8192, channel 1"},
      {0xF8, 0, 0, "System message F8"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Message_Log::event_words(c.status, c.data1, c.data2), c.words);
}

TEST_F(Log_Format, ClearEmptiesTheTextButNumbersGoOn) {
  message_log().log_event_in(0x90, 0x3C, 0x64);
  // Unlike reset(), this keeps the counters, so the next event is number 2.
  message_log().clear();
  EXPECT_EQ(Log_Test_Env::log_text(), "");
  message_log().log_event_in(0x90, 0x3C, 0x64);
  EXPECT_EQ(Log_Test_Env::log_text(), "\nNote on 60 velocity 100, channel 1  IE.2::903C64");
}

TEST_F(Log_Format, GrowthPastTheLimitDropsTheOldestTextFirst) {
  // Lines of a 1000-byte message, each numbered so that the survivors can be
  // told apart.
  std::vector<uint8_t> message(1000, 0x11);
  message.front() = 0xF0;
  message.back() = 0xF7;
  Message_Log& log = message_log();
  std::string written;
  std::size_t trims = 0;
  std::size_t line_length = 0;
  // The log may hold at most trim_threshold characters, so writing three trim amounts beyond that
  // forces at least three trims.
  while (written.size() <= Message_Log::trim_threshold + 3 * Message_Log::trim_amount) {
    const std::size_t before = log.text().size();
    log.log_sysex(message.data(), message.size(), 0);
    const std::size_t after = log.text().size();
    // A trim hides the growth, so its amount is added back. The first line has 6 + 2000 = 2006
    // characters; with a trim of 10240 the size would fall by 8234, and 10240 - 8234 gives 2006
    // again. This works because a line is shorter than one trim.
    line_length = after + (after < before ? Message_Log::trim_amount : 0) - before;
    // Trimming cuts the front, so the new line is whole at the end and can be copied from there.
    written += log.text().text().substr(log.text().size() - line_length);
    if (after < before + line_length) ++trims;
    ASSERT_LE(log.text().size(), Message_Log::trim_threshold);
  }
  EXPECT_GE(trims, 3u);
  // What is left is exactly the newest part of everything written, cut at a
  // multiple of 10240 characters from the start.
  const std::size_t removed = written.size() - log.text().size();
  EXPECT_EQ(removed % Message_Log::trim_amount, 0u);
  EXPECT_EQ(removed / Message_Log::trim_amount, trims);
  EXPECT_EQ(log.text().text(), written.substr(removed));
}

// The argument follows the lock: off, on and off again across the three events gives 1, 0, 1.
TEST_F(Log_Format, ScrollLockKeepsTheViewWhereItIs) {
  message_log().log_event_in(0x90, 0x3C, 0x64);
  message_log().set_scroll_lock(true);
  message_log().log_event_in(0x80, 0x3C, 0x00);
  message_log().set_scroll_lock(false);
  message_log().log_event_in(0x90, 0x3D, 0x64);
  EXPECT_EQ(env.rec.starting_with("message_log_show_end"),
            (std::vector<std::string>{"message_log_show_end(1)", "message_log_show_end(0)",
                                      "message_log_show_end(1)"}));
}

TEST(Text_Buffer_Mirror, ListenerSeesEveryChangeSoAWindowCanFollow) {
  Text_Buffer buffer(64);
  std::string mirror;
  // The deletion is applied before the insertion, both at the same offset, as a window following
  // the buffer would do.
  buffer.set_listener([&](std::size_t at, const std::string& inserted, std::size_t deleted) {
    mirror.erase(at, deleted);
    mirror.insert(at, inserted);
  });
  buffer.append("hello ");
  buffer.append(std::string("world"));
  buffer.append("");
  // "hello world" becomes "llo world" here, and the next call cuts it to "llo". The last remove
  // must not report offset 7, since erase on the three-character mirror would throw.
  buffer.remove(0, 2);
  buffer.remove(3, 1000);  // clipped at the end
  buffer.remove(7, 9);     // beyond the end: nothing
  EXPECT_EQ(buffer.text(), "llo");
  EXPECT_EQ(mirror, buffer.text());
  buffer.clear();
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_EQ(mirror, "");
}

TEST_F(Log_Format, SyncLogTakesTextFormattedTextAndHexAndFollowsTheEnd) {
  const uint8_t bytes[] = {0xF0, 0x41, 0x0a, 0xF7};
  sync_log("Synchronizing (packet delay ");
  sync_logf("%d ms)\n\n", 25);
  sync_log_hex(bytes, sizeof bytes);
  // Long enough to show that formatted text is not cut to a short fixed length.
  const std::string long_name(600, 'x');
  sync_logf("<%s>", long_name.c_str());
  EXPECT_EQ(sync_log_buffer().text(),
            "Synchronizing (packet delay 25 ms)\n\nF0410AF7<" + long_name + ">");
  // One call for each of the four writes, whichever function made them.
  EXPECT_EQ(env.rec.starting_with("sync_log_show_end").size(), 4u);
  sync_log_clear();
  EXPECT_EQ(sync_log_buffer().size(), 0u);
}

}  // namespace
