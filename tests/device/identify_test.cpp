// The device object's reading of the inquiry reply and the hardware
// configuration, fed directly with the bytes a device sends (good and bad).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "midi/Sync_Log.h"
#include "support/Owner.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes inquiry_reply(int device, int family, int member, const char* version = "1.00") {
  // Numbers are split into seven-bit halves, low half first, because SysEx data bytes must stay
  // below 0x80: family 516 is 4 * 128 + 4 and becomes 04 04. The version must have at least four
  // characters, as exactly four are read.
  return {0xF0,
          0x7E,
          static_cast<uint8_t>(device),
          0x06,
          0x02,
          0x18,
          static_cast<uint8_t>(family & 0x7F),
          static_cast<uint8_t>(family >> 7),
          static_cast<uint8_t>(member & 0x7F),
          static_cast<uint8_t>(member >> 7),
          static_cast<uint8_t>(version[0]),
          static_cast<uint8_t>(version[1]),
          static_cast<uint8_t>(version[2]),
          static_cast<uint8_t>(version[3]),
          0xF7};
}

struct Rom_Info {
  int id, programs, instruments;
};

// claimed: the ROM count byte; roms: the descriptions the message holds.
Bytes hardware_config(int user_programs, int claimed, const std::vector<Rom_Info>& roms) {
  // The count byte comes from claimed and not from the size of roms, so a test can build a message
  // whose count disagrees with its contents. 512 user programs are written as 00 04.
  Bytes m = {0xF0,
             0x18,
             0x0F,
             0x00,
             0x55,
             0x09,
             0x00,
             static_cast<uint8_t>(user_programs & 0x7F),
             static_cast<uint8_t>(user_programs >> 7),
             static_cast<uint8_t>(claimed),
             0x00};
  for (const Rom_Info& r : roms) {
    // Each ROM takes six bytes, two per value with the low half first: 1280 instruments become 00
    // 0A.
    for (int v : {r.id, r.programs, r.instruments}) {
      m.push_back(static_cast<uint8_t>(v & 0x7F));
      m.push_back(static_cast<uint8_t>((v >> 7) & 0x7F));
    }
  }
  m.push_back(0xF7);
  return m;
}

// Hands messages straight to the device object's handlers, with no simulator or ports between, so
// malformed bytes arrive exactly as written.
class Identify_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    owner().set_config_store(std::make_unique<Config_Store>(0));
    device = std::make_unique<PXK>();
    // The process only borrows the device; the fixture's unique_ptr remains the owner and destroys
    // it.
    owner().set_device(Process::lent<PXK>(device.get()));
  }
  void TearDown() override {
    device.reset();  // destroys the configuration store too
    // The lent pointer refers to a destroyed object after the reset, so it is replaced at once.
    owner().set_device(Process::none<PXK>());
    owner().end_config_store();
  }
  void feed_config(const Bytes& m) {
    Exact_Message exact(m);
    device->incoming_hardware_config(exact.data(), exact.size());
  }
  void identify_as(int member, const char* version = "1.00") {
    // Puts the device in the state of having asked id 0, which is the id the reply below carries.
    device->identity().set_inquiry_pending(true);
    device->identity().set_device_id(0);
    Exact_Message reply(inquiry_reply(0, 516, member, version));
    device->incoming_inquiry_data(reply.data(), reply.size());
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(device->identity().family(), 516);
  }
  Device_Env env;
  std::unique_ptr<PXK> device;
};

TEST_F(Identify_Test, DeviceInformationForNoneOneAndTwoRoms) {
  struct Case {
    std::vector<Rom_Info> roms;
    std::string text;
    bool synchronises;
  };
  // The singular "ROM" belongs to a count of one only; zero and two both take the plural.
  const Case cases[] = {
      // The user bank alone is still worth synchronising.
      {{}, "Proteus 2000 (1.00) with 0 ROMs:\nNo ROM installed", true},
      {{{4, 1024, 1280}},
       "Proteus 2000 (1.00) with 1 ROM:\n * Composer: 1280 instr, 1024 prgs",
       true},
      {{{3, 512, 640}, {4, 1024, 1280}},
       "Proteus 2000 (1.00) with 2 ROMs:\n * Audity: 640 instr, 512 prgs\n * Composer: 1280 instr, "
       "1024 prgs",
       true},
  };
  // Once is enough: the identity stays while the loop feeds one hardware configuration after
  // another. Member 3 and version 1.00 supply the "Proteus 2000 (1.00)" in the texts.
  identify_as(3);
  for (const Case& c : cases) {
    env.rec.calls.clear();
    // Forgets the start made by the previous case, so that started() answers for this one.
    device->names().forget_start();
    // This text must be gone afterwards. The rfind below may match at position 0 only, so it
    // returns 0 just when the log opens with the new text, whatever follows.
    sync_log("left over from before\n");
    feed_config(hardware_config(512, static_cast<int>(c.roms.size()), c.roms));
    EXPECT_TRUE(env.rec.called("set_device_info(" + c.text + ")")) << c.text;
    // The sync log starts afresh with the same text (synchronisation may add to it).
    EXPECT_EQ(sync_log_buffer().text().rfind(
                  "tessaran v2.0.1 on Linux\nClosed loop up/down 1/1\n\n" + c.text + "\n\n", 0),
              0u)
        << sync_log_buffer().text();
    EXPECT_EQ(device->names().started(), c.synchronises) << c.text;
    EXPECT_EQ(device->identity().rom_count(), c.roms.size());
    // Sound ROMs are numbered from 1, as slot 0 is the user bank; the first description in the
    // message is therefore rom(1).
    for (std::size_t i = 0; i < c.roms.size(); ++i) {
      ASSERT_NE(device->identity().rom(static_cast<int>(i + 1)), nullptr);
      EXPECT_EQ(device->identity().rom(static_cast<int>(i + 1))->get_attribute(0), c.roms[i].id);
      EXPECT_EQ(device->identity().rom_id(i + 1), c.roms[i].id);
    }
  }
  // The user bank is a ROM object too, with id 0 and the 512 programs from the message header.
  ASSERT_NE(device->identity().rom(0), nullptr);
  EXPECT_EQ(device->identity().rom(0)->get_attribute(1), 512);
  EXPECT_EQ(device->identity().user_program_count(), 512);
  EXPECT_EQ(device->identity().rom_id(0), 0);
}

TEST_F(Identify_Test, WithTheOpenDeviceDialogShownTheUserStartsSynchronisation) {
  // Has to be set before the hardware configuration arrives, because that is when synchronisation
  // would otherwise start by itself.
  env.rec.dialog_shown = true;
  identify_as(3);
  feed_config(hardware_config(512, 1, {{4, 1024, 1280}}));
  EXPECT_TRUE(env.rec.called("activate_open_button()"));
  EXPECT_FALSE(device->names().started());
}

TEST_F(Identify_Test, MoreThanFourRomsUseTheFirstFourAndReportTheRest) {
  identify_as(3);
  feed_config(
      hardware_config(512, 6, {{2, 1, 1}, {3, 2, 2}, {4, 3, 3}, {5, 4, 4}, {6, 5, 5}, {7, 6, 6}}));
  // Ids 2 to 5 are kept, so slot 4 holds id 5. The log names the others by their place in the
  // message: the fifth has id 6, the sixth id 7.
  EXPECT_EQ(device->identity().rom_count(), 4);
  EXPECT_EQ(device->identity().rom(4)->get_attribute(0), 5);
  const std::string& log = sync_log_buffer().text();
  EXPECT_NE(log.find("with 4 ROMs:"), std::string::npos);
  EXPECT_NE(log.find("Sound ROM 5 (B3, id 6) ignored"), std::string::npos) << log;
  EXPECT_NE(log.find("Sound ROM 6 (XL-1, id 7) ignored"), std::string::npos) << log;
}

TEST_F(Identify_Test, ARomCountBeyondTheMessageReadsOnlyWhatIsThere) {
  identify_as(3);
  // Three ROMs are claimed but six bytes of description follow, enough for one; the count kept is
  // what was read, not what was claimed.
  feed_config(hardware_config(512, 3, {{4, 1024, 1280}}));
  EXPECT_EQ(device->identity().rom_count(), 1);
  EXPECT_NE(sync_log_buffer().text().find("lists 3 sound ROMs but describes only 1"),
            std::string::npos);
  // Half a ROM description is not a ROM.
  Bytes half = hardware_config(512, 1, {{4, 1024, 1280}});
  // Removes the last three data bytes but leaves the closing F7, so three of the ROM's six bytes
  // remain.
  half.erase(half.end() - 4, half.end() - 1);
  feed_config(half);
  EXPECT_EQ(device->identity().rom_count(), 0);
  EXPECT_FALSE(device->identity().rom(1));
  // Too short to hold even the counts: ignored.
  const Bytes stub = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x09, 0x00, 0x00, 0xF7};
  // Empties the slot filled by the messages above; otherwise the check could not tell an ignored
  // stub from one that was read. The stub ends before the high half of the program count and the
  // ROM count.
  device->identity().set_rom(0, nullptr);
  feed_config(stub);
  EXPECT_FALSE(device->identity().rom(0));
}

TEST_F(Identify_Test, InquiryRepliesThatAreNotOursLeaveTheDeviceUnidentified) {
  struct Case {
    const char* what;
    int asked;
    Bytes reply;
    bool synced;
  };
  Bytes truncated = inquiry_reply(0, 516, 3);
  // Of the 15 bytes, the first eight and the F7 remain: the family is intact, but member and
  // version are missing.
  truncated.erase(truncated.begin() + 8, truncated.end() - 1);
  const Case cases[] = {
      {"other family", 0, inquiry_reply(0, 515, 3), false},
      {"other device", 5, inquiry_reply(6, 516, 3), false},
      {"truncated", 0, truncated, false},
      {"while synchronised", 0, inquiry_reply(0, 516, 3), true},
      {"reply in the name of every device", 127, inquiry_reply(127, 516, 3), false},
  };
  // Nothing resets the family between cases: it remains -1 as long as no reply is accepted, so a
  // wrongly accepted one would fail the later cases too.
  for (const Case& c : cases) {
    device->identity().set_device_id(static_cast<signed char>(c.asked));
    // With an inquiry open in every case, the refusal has to come from the reply itself or from
    // the synced flag. In the last case even the ids match, but 127 addresses every device and
    // cannot be adopted as one device's own.
    device->identity().set_inquiry_pending(true);
    device->names().set_synced(c.synced);
    Exact_Message m(c.reply);
    device->incoming_inquiry_data(m.data(), m.size());
    EXPECT_EQ(device->identity().family(), -1) << c.what;
    // The inquiry stays open, so a refused reply does not end the wait for the right one.
    EXPECT_TRUE(device->identity().inquiry_pending()) << c.what;
    EXPECT_EQ(device->identity().device_id(), c.asked) << c.what;
  }
}

TEST_F(Identify_Test, ModelFeatures) {
  // The fourth version character is the control code 1, which is not printable and must come out
  // as a question mark.
  identify_as(2, "2.1\x01");
  EXPECT_EQ(std::string(device->identity().os_version()), "2.1?");
  EXPECT_EQ(device->identity().member(), 2);
  for (const char* call : {"set_audition_available(0)", "set_riff_controls_active(0)",
                           "set_arp_post_delay_shown(0)", "set_arp_pre_delay_label(Delay)"})
    EXPECT_TRUE(env.rec.called(call)) << call;
  // Drops the calls made for member 2, so the second round is judged by its own.
  env.rec.calls.clear();
  device->identity().set_inquiry_pending(true);
  // The same device object now reads member 25, which turns the features on. The text below has no
  // model name for it and shows the number in hexadecimal, 25 being 19.
  Exact_Message reply(inquiry_reply(0, 516, 25));
  device->incoming_inquiry_data(reply.data(), reply.size());
  for (const char* call : {"set_audition_available(1)", "set_riff_controls_active(1)",
                           "set_arp_post_delay_shown(1)", "set_arp_pre_delay_label(Pre D)"})
    EXPECT_TRUE(env.rec.called(call)) << call;
  feed_config(hardware_config(512, 0, {}));
  EXPECT_TRUE(
      env.rec.called("set_device_info(Unknown (19) (1.00) with 0 ROMs:\nNo ROM installed)"));
}

TEST_F(Identify_Test, ANewDeviceObjectClearsAStaleRequest) {
  exchange().request_pending = true;
  // Resetting first matters: a plain assignment would build the new object before destroying the
  // old one. The request flag is reached through exchange(), not through the device, and so can
  // outlast it.
  device.reset();
  device = std::make_unique<PXK>();
  EXPECT_FALSE(exchange().request_pending);
}

}  // namespace
