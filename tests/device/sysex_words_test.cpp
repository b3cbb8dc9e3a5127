// The message log's words for the messages the editor and the device
// exchange, and the log lines they lead: words first, then the number and
// the bytes exactly as before.

#include "device/Sysex_Words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/Emu_Messages.h"
#include "midi/Message_Log.h"
#include "midi/log_test_env.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A generic-name reply: type, number, ROM id, 16 name characters.
Bytes name_reply(int type, int number, int rom, const char* name) {
  // Number and ROM id each go out as two 7-bit bytes, the low one first: number 2 becomes 02 00,
  // ROM 4 becomes 04 00. The high bytes are not masked, so arguments must stay within 0 to 16383
  // to keep every byte below 0x80.
  Bytes m = {0xF0,
             0x18,
             0x0F,
             0x00,
             0x55,
             0x0B,
             static_cast<uint8_t>(type),
             static_cast<uint8_t>(number & 0x7F),
             static_cast<uint8_t>(number >> 7),
             static_cast<uint8_t>(rom & 0x7F),
             static_cast<uint8_t>(rom >> 7)};
  // Copies sixteen characters without looking for a terminator, so the name must hold at least
  // that many. The table's "Pad:Warm Str 01 " needs its trailing space to fill the sixteenth
  // place.
  for (int i = 0; i < 16; ++i) m.push_back(static_cast<uint8_t>(name[i]));
  m.push_back(0xF7);
  return m;
}

// A program dump packet: sub-command, then a 14-bit number and some data.
Bytes dump_packet(uint8_t sub, int number) {
  // Number 7 is packed as 07 00 and 16383 as 7F 7F. The latter is -1 in 14 bits, which the table
  // expects to be worded as the edit buffer and not as a program number.
  return {0xF0,
          0x18,
          0x0F,
          0x00,
          0x55,
          0x10,
          sub,
          static_cast<uint8_t>(number & 0x7F),
          static_cast<uint8_t>((number >> 7) & 0x7F),
          0x01,
          0x02,
          0x03,
          0xF7};
}

TEST(Sysex_Words, EachKindOfMessageSaysWhatItIs) {
  // -6 is given here in its 14-bit form, 16384 - 6 = 16378, while the single-parameter case passes
  // plain -6. Both must be worded as -6 dB.
  const Parameter_Value two[] = {{1410, -6 + 16384}, {1537, 0}};
  struct Case {
    Bytes message;
    std::string words;
  } cases[] = {
      {Build::parameter(0, 1537, 158), "Parameter 1537 Filter type := Resonance/AcidRavage 12 REZ"},
      {Build::parameter(0, 1410, -6), "Parameter 1410 Layer volume := -6 dB"},
      {Build::parameters(0, two, 2),
       "Parameter 1410 Layer volume := -6 dB; Parameter 1537 Filter type := Lowpass/Classic 4 LPF"},
      {Build::parameter(0, 1999, 5), "Parameter 1999 := 5"},
      {Build::hardware_config_request(0), "Hardware configuration request"},
      {Build::name_request(0, 1, 12, 4), "Name request, program 12, ROM 4"},
      {name_reply(1, 2, 4, "Pad:Warm Str 01 "), "Name of program 2, ROM 4: \"Pad:Warm Str 01 \""},
      {Build::edit_buffer_request(0, true), "Edit buffer request (closed loop)"},
      {Build::program_request(0, 12, false), "Program dump request 12 (open loop)"},
      {dump_packet(0x01, 16383), "Program dump header, edit buffer (closed loop)"},
      {dump_packet(0x03, 7), "Program dump header, program 7 (open loop)"},
      {dump_packet(0x02, 3), "Program dump packet 3 (closed loop)"},
      {Build::arp_dump_request(0, 5, 4), "Arp pattern request 5, ROM 4"},
      {Build::setup_dump_request(0), "Multisetup request"},
      {Build::copy_arp_pattern(0, 2, 20, 4), "Copy arp pattern 2 of ROM 4 to user 20"},
      {Build::copy_program(0, -1, 9, 0), "Copy program -1 of ROM 0 to user 9"},
      {Build::copy_setup(0, 3, -1), "Copy multisetup 3 to -1"},
      {Build::ack(0, 3), "ACK packet 3"},
      {Build::nak(0, 4), "NAK packet 4"},
      {Build::eof(0), "End of file"},
      {Build::device_inquiry(127), "Device inquiry"},
      {{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x18, 0x04, 0x04, 0xF7}, "Device inquiry reply"},
      {Build::master_volume(0, 100), "Master volume 100"},
      {{0xF0, 0x18, 0x0F, 0x00, 0x55, 0x55, 0x01, 0xF7}, "E-mu message 55"},
      {{0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}, "SysEx of manufacturer 41"},
  };
  for (const Case& c : cases) {
    const std::string words = sysex_words(c.message.data(), c.message.size());
    // A search that may only match at position 0 makes this a prefix test: the expected words must
    // open the text, and whatever follows them is accepted.
    EXPECT_EQ(words.rfind(c.words, 0), 0u) << "got: " << words;
  }
}

// Words come first, the counter and the bytes follow unchanged.
TEST(Sysex_Words, LogLinesPutTheWordsBeforeTheUnchangedTrace) {
  Log_Test_Env env;
  // The describer is set on the log that message_log() hands out, so it is taken off again below
  // before the text is compared; left in place it would outlive this test.
  message_log().set_describer(&sysex_words);
  const Bytes edit = Build::parameter(0, 1410, -6);
  const Bytes ack = Build::ack(0, 3);
  message_log().log_sysex(edit.data(), edit.size(), 0);
  message_log().log_sysex(ack.data(), ack.size(), 1);
  message_log().set_describer(nullptr);
  // The last argument of log_sysex picks the letter, 0 for O and 1 for I, and each direction
  // counts for itself, so both lines carry 1. In the first trace 020B is 2 + 11 * 128 = 1410 and
  // 7A7F is 16378, the 14-bit form of -6.
  EXPECT_EQ(Log_Test_Env::log_text(),
            "\nParameter 1410 Layer volume := -6 dB  O.1::F0180F00550102020B7A7FF7"
            "\nACK packet 3  I.1::F0180F00557F0300F7");
}

}  // namespace
