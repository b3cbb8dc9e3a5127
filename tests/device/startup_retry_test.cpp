// The requests of the start-up that the device must answer (the device
// inquiry, the hardware configuration, the multisetup after the
// synchronisation and the channel's program after it): each is tried three times, then the user is
// asked, and both answers lead somewhere.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "app/User_Interface.h"
#include "device/Emu_Protocol.h"
#include "model/Multisetup_Dump.h"
#include "support/Owner.h"

int sim_inquiry_key();

namespace {

using Bytes = std::vector<uint8_t>;

// Answers the question from the queue, after letting the test act (the
// device mended) at the moment the user reads it.
class Asking_UI : public Device_UI {
 public:
  int choice(const std::string& question, const std::string& b0, const std::string& b1,
             const std::string& b2) override {
    const int answer = Device_UI::choice(question, b0, b1, b2);
    if (on_question) on_question();
    return answer;
  }
  std::function<void()> on_question;
};

// One start-up request and the fault that keeps it from being answered.
struct Step_Case {
  const char* what;
  int silent;         // the request the device never answers, or -1
  int cancel;         // the request the device answers with CANCEL, or -1
  int inquiry_id;     // the id the inquiry reply gives, or -1 (the device's own)
  bool caches_first;  // the multisetup is asked for only when its names were cached
  int counted;        // E-mu command of the request, or inquiry_key
  int sent_per_try;   // the inquiry goes out twice each time
  const char* text;
};

const Step_Case step_cases[] = {
    {"inquiry_unanswered", sim_inquiry_key(), -1, -1, false, sim_inquiry_key(), 2,
     "The device did not answer the device inquiry after 3 tries.\nCheck that it is switched on, "
     "that its MIDI cables go both ways and that the MIDI ports chosen are the ones it is "
     "connected to; its SysEx device id must be 0."},
    {"inquiry_answered_by_another_id", -1, -1, 5, false, sim_inquiry_key(), 2,
     "The device inquiry for SysEx id 0 was answered by the device with id 5 (3 tries).\nSet the "
     "SysEx device id on the device to 0, or choose 5 as the ID in the Open device dialog."},
    {"hardware_configuration_unanswered", Cmd::hardware_config_request, -1, -1, false,
     Cmd::hardware_config_request, 1,
     "The device did not answer the hardware configuration request after 3 tries.\nCheck that it "
     "is switched on, that its MIDI cables go both ways and that its SysEx device id is 0."},
    {"hardware_configuration_refused", -1, Cmd::hardware_config_request, -1, false,
     Cmd::hardware_config_request, 1,
     "The device refused the hardware configuration request: it answered CANCEL to 3 of 3 "
     "tries.\nCheck that it is not busy (a menu open on its front panel, a transfer running), "
     "then retry."},
    {"multisetup_unanswered", Cmd::setup_dump_request, -1, -1, true, Cmd::setup_dump_request, 1,
     "The device did not send its multisetup after 3 tries.\nCheck that it is switched on, that "
     "its MIDI cables go both ways and that its SysEx device id is 0."},
    {"multisetup_refused", -1, Cmd::setup_dump_request, -1, true, Cmd::setup_dump_request, 1,
     "The device refused to send its multisetup: it answered CANCEL to 3 of 3 tries.\nCheck that "
     "it is not busy (a menu open on its front panel, a transfer running), then retry."},
    {"program_unanswered", Cmd::program_dump_request, -1, -1, true, Cmd::program_dump_request, 1,
     "The device did not send the program of channel 1 after 3 tries.\nCheck that it is "
     "switched on, that its MIDI cables go both ways and that its SysEx device id is 0."},
    {"program_refused", -1, Cmd::program_dump_request, -1, true, Cmd::program_dump_request, 1,
     "The device refused to send the program of channel 1: it answered CANCEL to 3 of 3 "
     "tries.\nCheck that it is not busy (a menu open on its front panel, a transfer running), "
     "then retry."},
};

Sim_Faults faults_of(const Step_Case& c) {
  Sim_Faults f;
  if (c.silent >= 0) f.silent_to.insert(c.silent);
  if (c.cancel >= 0) f.cancel.insert(c.cancel);
  f.inquiry_device_id = c.inquiry_id;
  return f;
}

void PrintTo(const Step_Case& c, std::ostream* os) { *os << c.what; }

class Startup_Step : public ::testing::TestWithParam<Step_Case> {
 protected:
  Startup_Step() {
    attach_screen(&asking);
    if (GetParam().caches_first) {
      rig.connect();
      EXPECT_TRUE(rig.run_sync());
      EXPECT_TRUE(pxk->names().synced());
      rig.drop_device();
    }
    rig.device().clear_record();
    rig.device().set_faults(faults_of(GetParam()));
  }
  ~Startup_Step() override { attach_screen(&rig.env.rec); }

  int requests() {
    const Step_Case& c = GetParam();
    if (c.counted == sim_inquiry_key()) return rig.received_universal(0x7E, 0x06);
    return rig.received_count(static_cast<uint8_t>(c.counted));
  }
  std::vector<std::string> questions() { return asking.starting_with("choice("); }
  std::string question() const {
    return std::string("choice(") + GetParam().text + "|Retry|Open device...|)";
  }
  // Runs until the user is asked (or gives up after a minute).
  bool run_to_question() {
    return rig.env.clock.advance_until([this] { return !questions().empty(); }, 60);
  }

  Asking_UI asking;  // outlives the rig, whose device object talks to it to the end
  Sync_Rig rig;
};

TEST_P(Startup_Step, ThreeTriesThenRetryAsksAgainAndTheStartUpCompletes) {
  const Step_Case& c = GetParam();
  asking.answers = {0};
  int sent_when_asked = -1;
  asking.on_question = [&] {
    sent_when_asked = requests();
    rig.device().set_faults(Sim_Faults());  // the user mends the device, then retries
  };
  rig.connect();
  ASSERT_TRUE(run_to_question());
  EXPECT_EQ(questions(), std::vector<std::string>{question()});
  EXPECT_EQ(sent_when_asked, 3 * c.sent_per_try);
  // One question about the step, not a "did not respond" for each try.
  EXPECT_TRUE(asking.starting_with("alert(").empty());
  // "Retry" sends the request again at once, and now the device answers.
  rig.env.clock.advance(0.005);
  EXPECT_EQ(requests(), 4 * c.sent_per_try);
  ASSERT_TRUE(rig.run_sync());
  EXPECT_TRUE(pxk->names().synced());
  ASSERT_NE(pxk->images().setup(), nullptr) << "the multisetup is taken over";
  EXPECT_EQ(questions().size(), 1u);
  EXPECT_EQ(requests(), 4 * c.sent_per_try);
}

TEST_P(Startup_Step, OpenDeviceShowsTheDialogWithTheText) {
  const Step_Case& c = GetParam();
  asking.answers = {1};
  rig.connect();
  const PXK* asked_by = pxk;
  ASSERT_TRUE(run_to_question());
  EXPECT_TRUE(asking.called("show_open_device_dialog()"));
  if (!c.caches_first) {
    // The device object stays, waiting for what the user does in the dialog.
    EXPECT_EQ(pxk, asked_by);
    EXPECT_TRUE(asking.called(std::string("set_device_info(") + c.text + ")"));
    rig.env.clock.advance(5.0);
    EXPECT_EQ(requests(), 3 * c.sent_per_try);
    EXPECT_EQ(questions().size(), 1u);
    return;
  }
  // A synchronised device object would take no inquiry from the dialog: a
  // new one asks the device who it is, with the dialog up.
  ASSERT_NE(pxk, nullptr);
  rig.env.clock.advance(0.005);
  EXPECT_FALSE(pxk->names().synced());
  EXPECT_TRUE(pxk->identity().inquiry_pending());
  EXPECT_EQ(rig.received_universal(0x7E, 0x06), 4);  // the start-up's, then the new object's
}

INSTANTIATE_TEST_SUITE_P(Requests, Startup_Step, ::testing::ValuesIn(step_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// A device that answers the inquiry for any device with an id it does not
// listen to: the editor takes that id, and the question about the hardware
// configuration names it.
TEST(Startup_Adopted_Id, TheHardwareQuestionNamesTheIdTheDeviceGave) {
  Device_Env env;
  Sim_Config config;
  config.faults.inquiry_device_id = 5;
  Sim_Rig rig(env, config);
  owner().set_config_store(std::make_unique<Config_Store>(-1));
  ASSERT_TRUE(rig.open_ports());
  owner().replace_device();
  env.rec.answers = {1};
  pxk->inquire(-1);
  ASSERT_TRUE(
      env.clock.advance_until([&] { return !env.rec.starting_with("choice(").empty(); }, 10.0));
  EXPECT_EQ(env.rec.starting_with("choice("),
            std::vector<std::string>{
                "choice(The device did not answer the hardware configuration request after 3 "
                "tries.\nCheck that it is switched on, that its MIDI cables go both ways and that "
                "its SysEx device id is 5.|Retry|Open device...|)"});
  int requests = 0;
  for (const Bytes& m : rig.take_received())
    if (m == Bytes{0xF0, 0x18, 0x0F, 0x05, 0x55, 0x0A, 0xF7}) ++requests;
  EXPECT_EQ(requests, 3);
  EXPECT_TRUE(env.rec.called("show_open_device_dialog()"));
  owner().end_device();  // and its configuration store
}

// The answer to an earlier try of the hardware configuration request may
// come late, after the synchronisation has started and asked for the
// multisetup: it is not taken, and neither is the flag of that request.
TEST(Startup_Late_Reply, ALateHardwareConfigurationLeavesTheSynchronisationAlone) {
  Sync_Rig rig;
  rig.connect();
  ASSERT_TRUE(rig.env.clock.advance_until(
      [] { return exchange().request_pending && pxk->identity().rom(0); }, 2.0));
  ASSERT_TRUE(rig.sync_running());
  const ROM* composer = pxk->identity().rom(1);
  const Bytes late = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x09, 0x00, 0x00, 0x04,
                      0x01, 0x00, 0x04, 0x00, 0x00, 0x08, 0x00, 0x0A, 0xF7};
  dispatch_sysex(late.data(), late.size());
  EXPECT_TRUE(exchange().request_pending) << "the multisetup is still waited for";
  EXPECT_EQ(pxk->identity().rom(1), composer);
  ASSERT_TRUE(rig.run_sync());
  EXPECT_TRUE(pxk->names().synced());
  EXPECT_NE(pxk->images().setup(), nullptr);
}

// With the "Open device" dialog up the user is choosing already: no
// question, the text goes into the dialog's information box.
TEST(Startup_Dialog, AFailedRequestIsReportedInTheDialogWithoutAQuestion) {
  Sim_Config config;
  config.faults.silent_to.insert(Cmd::hardware_config_request);
  Sync_Rig rig(config);
  rig.env.rec.dialog_shown = true;
  rig.connect();
  rig.env.clock.advance(5.0);
  EXPECT_TRUE(rig.env.rec.starting_with("choice(").empty());
  EXPECT_TRUE(rig.env.rec.called(
      "set_device_info(The device did not answer the hardware configuration request after 3 "
      "tries.\nCheck that it is switched on, that its MIDI cables go both ways and that its SysEx "
      "device id is 0.)"));
  EXPECT_EQ(rig.received_count(Cmd::hardware_config_request), 3);
  EXPECT_FALSE(exchange().request_pending) << "the last try is withdrawn";
  // "Update" asks again from the start.
  rig.device().set_faults(Sim_Faults());
  pxk->inquire(0);
  EXPECT_TRUE(rig.env.clock.advance_until([] { return pxk->identity().rom(0) != nullptr; }, 1.0));
  EXPECT_TRUE(rig.env.rec.called("activate_open_button()"));
}

// Only the start-up's program is tried again: a multisetup chosen later
// loads its channel's program as any program load does, and a lost reply
// is said at once.
TEST(Startup_Program, ALaterMultisetupsProgramIsNotTriedAgain) {
  Sync_Rig rig;
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(
      rig.env.clock.advance_until([] { return pxk->images().edit_buffer() != nullptr; }, 5.0));
  Sim_Faults silent;
  silent.silent_to.insert(Cmd::program_dump_request);
  rig.device().set_faults(silent);
  rig.device().clear_record();
  pxk->setups().select(3);
  rig.env.clock.advance(10.0);
  EXPECT_EQ(rig.received_count(Cmd::program_dump_request), 1);
  EXPECT_EQ(rig.env.rec.starting_with("alert(Device did not respond to our request.)").size(), 1u);
  EXPECT_TRUE(rig.env.rec.starting_with("choice(").empty());
}

// A device without sound ROMs still has its user bank, multisetups and user
// patterns: the editor synchronises them and loads the channel's program.
TEST(Startup_Without_Roms, TheUserBankIsSynchronisedAndAProgramLoaded) {
  Sim_Config config;
  config.roms = {};
  config.user_programs = 24;
  Sync_Rig rig(config);
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  EXPECT_TRUE(
      rig.env.rec.called("set_device_info(Proteus 2000 (2.20) with 0 ROMs:\nNo ROM installed)"));
  EXPECT_TRUE(rig.env.rec.starting_with("choice(").empty());
  ASSERT_TRUE(pxk->names().synced());
  EXPECT_EQ(pxk->identity().rom_count(), 0);
  EXPECT_EQ(Name_Cache::file_size(Name_Cache::user_path(rig.dir(), 1, 0)), 24 * 16L);
  EXPECT_NE(pxk->images().setup(), nullptr);
  EXPECT_TRUE(
      rig.env.clock.advance_until([] { return pxk->images().edit_buffer() != nullptr; }, 5.0));
}

// On a lossy line (a fifth of the device's messages lost) the replies this
// seed loses are those of the hardware configuration: it is asked for again,
// and the start-up goes on to the end without asking the user.
TEST(Startup_Loss, LostRepliesAreAskedForAgain) {
  Sim_Config config;
  config.faults.drop_share = 0.2;
  config.faults.drop_seed = 6;
  config.user_programs = 24;
  Sync_Rig rig(config);
  rig.connect();
  ASSERT_TRUE(rig.env.clock.advance_until([] { return pxk->identity().rom(0) != nullptr; }, 10.0));
  EXPECT_EQ(rig.received_universal(0x7E, 0x06), 2);
  EXPECT_GE(rig.received_count(Cmd::hardware_config_request), 2);
  ASSERT_TRUE(rig.run_sync());
  EXPECT_TRUE(rig.env.rec.starting_with("choice(").empty());
  EXPECT_TRUE(pxk->names().synced());
  EXPECT_NE(pxk->images().setup(), nullptr);
}

}  // namespace
