// Routing of incoming SysEx to the device object's handlers under the
// exchange flags, and the sync-log reports of what cannot be used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Context.h"
#include "device/Emu_Messages.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Sync_Log.h"
#include "support/Owner.h"
#include "support/Recording_UI.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A device object that only records which handler was reached.
class Recording_PXK : public PXK {
 public:
  // None of these overrides calls the base class, so no real exchange moves on and the flags a
  // test reads afterwards were left by the dispatcher alone.
  void incoming_inquiry_data(const uint8_t*, std::size_t) override { calls.push_back("inquiry"); }
  void incoming_hardware_config(const uint8_t*, std::size_t) override {
    calls.push_back("hardware_config");
  }
  void incoming_generic_name(const uint8_t*, std::size_t) override { calls.push_back("name"); }
  void incoming_preset_dump(const uint8_t*, std::size_t length) override {
    // The length is recorded too, which shows that the whole message was handed on and not just
    // its data part.
    calls.push_back("preset_dump " + std::to_string(length));
  }
  void incoming_arp_dump(const uint8_t*, std::size_t) override { calls.push_back("arp_dump"); }
  void incoming_setup_dump(const uint8_t*, std::size_t) override { calls.push_back("setup_dump"); }
  void incoming_ACK(int packet) override { calls.push_back("ACK " + std::to_string(packet)); }
  void incoming_NAK(int packet) override { calls.push_back("NAK " + std::to_string(packet)); }
  std::vector<std::string> calls;
};

// Builds a message for device id 0. A total_length counts the closing F7: emu(0x0B, {1}, 28) pads
// its seven bytes with zeros to 27 and then adds F7. With 0 there is no padding.
Bytes emu(uint8_t command, Bytes args, std::size_t total_length = 0) {
  Bytes m = {0xF0, 0x18, 0x0F, 0x00, 0x55, command};
  m.insert(m.end(), args.begin(), args.end());
  if (total_length > 0) m.resize(total_length - 1, 0);
  m.push_back(0xF7);
  return m;
}

// A universal identity reply: it begins F0 7E and not F0 18 0F, so the dispatcher has to recognise
// it apart from the E-mu commands.
const Bytes inquiry_reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x18, 0x04, 0x04,
                             0x03, 0x00, 0x31, 0x2E, 0x30, 0x30, 0xF7};

// The state of request_pending and reply_received expected once the message has been handled.
struct Flags {
  bool pending;
  bool received;
};

struct Route_Case {
  const char* what;
  Bytes message;
  bool pending_before;
  bool synced;
  std::string expected_call;  // empty: no handler reached
  Flags after;
};

class Dispatch_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_screen(&rec);
    // Lent and not given, because the fixture itself holds the object; TearDown takes it back
    // before the members are destroyed.
    owner().set_device(Process::lent<PXK>(&device));
    // The exchange flags and the sync log are shared by the whole program, so what an earlier test
    // left there would change how messages are routed.
    exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
    sync_log_clear();
  }
  void TearDown() override {
    owner().set_device(Process::none<PXK>());
    attach_screen(nullptr);
    exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
  }
  // First: the device object starts an exchange of the owner's.
  Process process;
  Recording_UI rec;
  Recording_PXK device;
};

TEST_F(Dispatch_Test, EachCommandReachesItsHandlerUnderTheFlags) {
  // The cases run in pairs around one condition. Dumps and the hardware configuration need a
  // pending request, names do not, and ACK and NAK pass even when synchronised. For open-loop
  // program packets the length decides: 252 bytes is a short, last packet and completes the
  // request, 253 leaves it pending. A closed-loop packet of 40 bytes does not complete it.
  const Route_Case cases[] = {
      {"hardware config", emu(0x09, {0, 0, 4, 0}), true, false, "hardware_config", {false, false}},
      {"hardware config unasked", emu(0x09, {0, 0, 4, 0}), false, false, "", {false, false}},
      {"hardware config synced", emu(0x09, {0, 0, 4, 0}), true, true, "", {true, false}},
      {"name", emu(0x0B, {1}, 28), false, false, "name", {false, true}},
      {"name synced", emu(0x0B, {1}, 28), false, true, "", {false, false}},
      {"open-loop packet of 252",
       emu(0x10, {0x04, 7, 0}, 252),
       true,
       false,
       "preset_dump 252",
       {false, true}},
      {"open-loop packet of 253",
       emu(0x10, {0x04, 7, 0}, 253),
       true,
       false,
       "preset_dump 253",
       {true, false}},
      {"closed-loop packet",
       emu(0x10, {0x02, 1, 0}, 40),
       true,
       false,
       "preset_dump 40",
       {true, false}},
      {"program header unasked",
       emu(0x10, {0x03, 0x7F, 0x7F}, 36),
       false,
       false,
       "",
       {false, false}},
      {"program sub-command 05", emu(0x10, {0x05, 1, 0}, 40), true, false, "", {true, false}},
      {"arp dump", emu(0x18, {1, 0}, 40), true, false, "arp_dump", {false, true}},
      {"arp dump unasked", emu(0x18, {1, 0}, 40), false, false, "", {false, false}},
      {"setup dump", emu(0x1C, {}, 80), true, false, "setup_dump", {false, true}},
      {"setup dump unasked", emu(0x1C, {}, 80), false, false, "", {false, false}},
      {"eof", emu(0x7B, {}), true, false, "", {false, true}},
      {"remote 40", emu(0x40, {0x10}), true, false, "", {true, false}},
      {"status 70", emu(0x70, {}), true, false, "", {true, false}},
      {"nak", emu(0x7E, {3, 0}), false, true, "NAK 3", {false, false}},
      {"ack 300", emu(0x7F, {0x2C, 0x02}), false, true, "ACK 300", {false, false}},
      {"inquiry reply", inquiry_reply, false, false, "inquiry", {false, false}},
      {"inquiry reply synced", inquiry_reply, false, true, "", {false, false}},
  };
  for (const Route_Case& c : cases) {
    device.calls.clear();
    exchange().request_pending = c.pending_before;
    // Set again for each case, as the flags left by the one before would otherwise decide how this
    // message is routed.
    exchange().reply_received = false;
    device.names().set_synced(c.synced);
    dispatch_sysex(c.message.data(), c.message.size());
    EXPECT_EQ(device.calls, c.expected_call.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{c.expected_call})
        << c.what;
    EXPECT_EQ(exchange().request_pending, c.after.pending) << c.what;
    EXPECT_EQ(exchange().reply_received, c.after.received) << c.what;
  }
  // The log is not cleared between cases, so this covers all of them, including the messages that
  // were dropped without reaching a handler.
  EXPECT_EQ(sync_log_buffer().size(), 0u);  // all of these were understood
}

TEST_F(Dispatch_Test, DeviceCancelEndsTheRequestAndUnblocksInput) {
  exchange().request_pending = true;
  const Bytes m = emu(0x7D, {});
  dispatch_sysex(m.data(), m.size());
  // A cancel from the device finishes the exchange just as a reply would: nothing is pending any
  // more and the reply counts as received.
  EXPECT_FALSE(exchange().request_pending);
  EXPECT_TRUE(exchange().reply_received);
  EXPECT_TRUE(rec.called("status(Device sent CANCEL.)"));
  EXPECT_TRUE(rec.called("block_main_input(0)"));
}

TEST_F(Dispatch_Test, NothingReachesAHandlerWhileCancelRequested) {
  // Includes the device's own cancel, an unused command and a message of another manufacturer, so
  // status lines and log reports are shown to be held back as well as handlers.
  const Bytes messages[] = {emu(0x09, {0, 0, 4, 0}), emu(0x0B, {1}, 28), emu(0x10, {4, 7, 0}, 40),
                            emu(0x18, {1, 0}, 40),   emu(0x1C, {}, 80),  emu(0x7B, {}),
                            emu(0x7D, {}),           emu(0x7F, {0, 0}),  inquiry_reply,
                            emu(0x55, {}),           {0xF0, 0x43, 0xF7}};
  exchange().cancel_requested = true;
  exchange().request_pending = true;
  for (const Bytes& m : messages) dispatch_sysex(m.data(), m.size());
  EXPECT_TRUE(device.calls.empty());
  EXPECT_TRUE(exchange().request_pending);
  EXPECT_FALSE(exchange().reply_received);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(sync_log_buffer().size(), 0u);
}

TEST_F(Dispatch_Test, UnusableMessagesAreReportedInTheSyncLog) {
  struct Report {
    Bytes message;
    std::string text;
  };
  // Each report is a heading followed by the message in hex without spaces. The name message is
  // too short for its fields and counts as truncated, F0 18 0F F7 ends before any command, and the
  // last one does not begin with F0.
  const Report reports[] = {
      {{0xF0, 0x43, 0x10, 0x4C, 0xF7},
       "\nA SysEx message of another manufacturer was ignored:\nF043104CF7\n"},
      {emu(0x55, {0x01}),
       "\nAn E-mu message this editor does not use was ignored:\nF0180F00555501F7\n"},
      {emu(0x0B, {1, 2, 3}), "\nA truncated E-mu message was ignored:\nF0180F00550B010203F7\n"},
      {{0xF0, 0x18, 0x0F, 0xF7},
       "\nAn E-mu message this editor does not use was ignored:\nF0180FF7\n"},
      {{0x90, 0x3C, 0x64}, "\nA malformed SysEx message was ignored:\n903C64\n"},
  };
  for (const Report& r : reports) {
    sync_log_clear();
    device.calls.clear();
    // With a request pending, no message can be dropped merely for being unasked.
    exchange().request_pending = true;
    dispatch_sysex(r.message.data(), r.message.size());
    EXPECT_EQ(sync_log_buffer().text(), r.text);
    EXPECT_TRUE(device.calls.empty());
  }
}

TEST_F(Dispatch_Test, AMessageLongerThanTheTransportCarriesIsRefused) {
  exchange().request_pending = true;
  // One byte over the limit: 1025 is refused and 1024, tried below, is accepted.
  Bytes big = emu(0x1C, {}, 1025);
  dispatch_sysex(big.data(), big.size());
  EXPECT_TRUE(device.calls.empty());
  EXPECT_TRUE(exchange().request_pending);
  // A search with rfind from position 0 can match only at the start, so this compares the
  // beginning of the report without spelling out the long dump.
  EXPECT_EQ(
      sync_log_buffer().text().rfind("\nA malformed SysEx message was ignored:\nF0180F00551C", 0),
      0u);
  big.resize(1024);
  // Shortening the message cut off its F7, so the last byte is turned back into one.
  big.back() = 0xF7;
  dispatch_sysex(big.data(), big.size());
  // The request was left pending by the refusal, so the shorter dump gets through, and the single
  // entry shows that the first one never did.
  EXPECT_EQ(device.calls, std::vector<std::string>{"setup_dump"});
}

TEST_F(Dispatch_Test, WithoutADeviceObjectNothingIsCalled) {
  owner().set_device(Process::none<PXK>());
  exchange().request_pending = true;
  const Bytes m = emu(0x09, {0, 0, 4, 0});
  dispatch_sysex(m.data(), m.size());
  dispatch_sysex(inquiry_reply.data(), inquiry_reply.size());
  // With a device object the hardware configuration would have cleared this flag, so its staying
  // set shows that the message was dropped.
  EXPECT_TRUE(exchange().request_pending);
}

TEST(Emu_Parsers, GenericNameTypeIsTakenModuloFifteen) {
  // The type 16 becomes 1, as 16 % 15 is 1. The number comes low seven bits first: 5 + 1 * 128 =
  // 133.
  Bytes m = emu(0x0B, {16, 0x05, 0x01, 0x04, 0x00});
  const std::string name = "Bass:Round   01 ";
  // Goes in before the closing F7 and brings the message to its full 28 bytes; one byte less is
  // refused below.
  m.insert(m.end() - 1, name.begin(), name.end());
  Generic_Name n{};
  ASSERT_TRUE(parse_generic_name(m.data(), m.size(), n));
  EXPECT_EQ(n.type, 1);
  EXPECT_EQ(n.number, 133);
  EXPECT_EQ(n.rom, 4);
  EXPECT_EQ(std::string(n.name, 16), name);
  EXPECT_FALSE(parse_generic_name(m.data(), m.size() - 1, n));
  const Bytes ack = emu(0x7F, {0x2C, 0x02});
  EXPECT_EQ(parse_packet_number(ack.data(), ack.size()), 300);
  // The message has nine bytes, and 0x2C + 2 * 128 gives 300. Told that there are only eight, the
  // parser answers -1 in place of a packet number.
  EXPECT_EQ(parse_packet_number(ack.data(), 8), -1);
}

}  // namespace
