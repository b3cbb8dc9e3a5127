#include "midi/Gui_Wakeup.h"
#include "midi/link_fixture.h"
#include "support/Troubled_Driver.h"

TEST_F(Link_Test, PortChoicesThatConflictOrAreOutOfRange) {
  use_config(16, true);
  connect();  // synth: output 0, input 0
  rec.calls.clear();

  EXPECT_FALSE(link->open_controller(0));
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"message(Ctrl-port must be different from In-port)"}));

  ASSERT_TRUE(link->open_controller(1));
  EXPECT_TRUE(link->status().forwarding_enabled);
  rec.calls.clear();
  EXPECT_FALSE(link->open_input(1));
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"message(In-port must be different from Ctrl-port.)"}));
  EXPECT_EQ(link->input_port(), 0);

  // Out of range: false, and nothing shown.
  rec.calls.clear();
  EXPECT_FALSE(link->open_output(3));
  EXPECT_FALSE(link->open_output(-1));
  EXPECT_FALSE(link->open_input(7));
  EXPECT_FALSE(link->open_controller(-2));
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(link->output_port(), 0);
  EXPECT_TRUE(link->status().transfer_enabled);

  // The port already open.
  EXPECT_TRUE(link->open_output(0));
  EXPECT_TRUE(link->open_input(0));

  // Choosing the open controller port again disconnects it.
  EXPECT_FALSE(link->open_controller(1));
  EXPECT_EQ(link->controller_port(), -1);
  EXPECT_FALSE(link->status().forwarding_enabled);
  EXPECT_TRUE(link->status().transfer_enabled);
  keys->send({0x90, 0x3C, 0x64});
  clock.advance(0.005);
  EXPECT_TRUE(to_synth.empty());
}

TEST_F(Link_Test, TransferNeedsBothDevicePorts) {
  EXPECT_FALSE(link->output_open());
  ASSERT_TRUE(link->open_input(0));
  EXPECT_TRUE(link->input_open());
  EXPECT_FALSE(link->status().transfer_enabled);
  EXPECT_TRUE(link->status().timer_started);
  ASSERT_TRUE(link->open_output(0));
  EXPECT_TRUE(link->status().transfer_enabled);
}

TEST_F(Link_Test, ChangingTheOutputSendsEverythingQueuedToTheOldPortFirst) {
  connect();
  const Bytes m = sysex({0x18, 0x0F, 0x7F, 0x55, 0x10}, 600);
  ASSERT_EQ(link->send_sysex(m.data(), m.size()), 1);
  ASSERT_EQ(link->send_sysex(m.data(), m.size()), 1);
  link->send_event(0x90, 60, 100, 0);
  ASSERT_TRUE(link->open_output(2));  // quiesce, then switch
  EXPECT_EQ(to_synth, (std::vector<Bytes>{m, m, {0x90, 60, 100}}));
  EXPECT_TRUE(to_spare.empty());
  EXPECT_TRUE(link->status().transfer_enabled);
  link->send_event(0x80, 60, 0, 0);
  clock.advance(0.001);
  EXPECT_EQ(to_spare, (std::vector<Bytes>{{0x80, 60, 0}}));
  EXPECT_EQ(to_synth.size(), 3u);
}

TEST_F(Link_Test, ChangingTheInputKeepsWhatAlreadyArrived) {
  connect();
  link->store_device_id(5);
  const Bytes a = {0xF0, 0x18, 0x0F, 0x05, 0x55, 0x7B, 0xF7};
  synth->send(a);
  clock.advance(0.001);
  // Half a message from the old port is forgotten with the port change.
  synth->send({0xF0, 0x18, 0x0F, 0x05, 0x55});
  clock.advance(0.001);
  ASSERT_TRUE(link->open_input(2));
  spare->send({0x01, 0x02, 0xF7});
  spare->send(a);
  clock.advance(0.003);
  EXPECT_EQ(drain(), (std::vector<Bytes>{a, a}));
}

TEST_F(Link_Test, DestructionWaitsForQueuedOutput) {
  connect();
  const Bytes m = sysex({0x18, 0x0F, 0x7F, 0x55, 0x10}, 500);
  link->send_sysex(m.data(), m.size());
  link->send_event(0xB0, 121, 0, 0);
  link.reset();
  process.end_transport();
  EXPECT_EQ(to_synth, (std::vector<Bytes>{m, {0xB0, 121, 0}}));
  EXPECT_EQ(clock.pending(), 0u);
  clock.advance(0.01);  // the ticker is gone as well
}

struct Forward_Case {
  const char* name;
  int midi_mode;
  bool map;
  Bytes from_keyboard;
  Bytes to_device;
  Bytes queued;  // the input ring entry: status, data 1, data 2, source 1
};

TEST_F(Link_Test, ControllerEventsAreForwardedAndRemappedToTheBasicChannel) {
  const Forward_Case cases[] = {
      {"multi, mapping on", 2, true, {0x90, 0x3C, 0x64}, {0x92, 0x3C, 0x64}, {0x92, 0x3C, 0x64, 1}},
      {"poly, mapping on", 1, true, {0xB5, 0x07, 0x10}, {0xB2, 0x07, 0x10}, {0xB2, 0x07, 0x10, 1}},
      {"mode not yet known",
       255,
       true,
       {0xE0, 0x00, 0x40},
       {0xE2, 0x00, 0x40},
       {0xE2, 0x00, 0x40, 1}},
      {"omni: left alone", 0, true, {0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x64, 1}},
      {"mapping off", 2, false, {0x91, 0x3C, 0x64}, {0x91, 0x3C, 0x64}, {0x91, 0x3C, 0x64, 1}},
      {"program change", 2, true, {0xC7, 0x05}, {0xC2, 0x05}, {0xC2, 0x05, 0x00, 1}},
  };
  for (const Forward_Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.reset();
    process.end_config_store();
    use_config(16, c.map);
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()}, &clock);
    connect();
    ASSERT_TRUE(link->open_controller(1));
    link->set_basic_channel(2);
    link->set_midi_mode(c.midi_mode);
    to_synth.clear();
    keys->send(c.from_keyboard);
    clock.advance(0.001);
    EXPECT_EQ(to_synth, (std::vector<Bytes>{c.to_device}));
    EXPECT_EQ(drain(), (std::vector<Bytes>{c.queued}));
  }
}

TEST_F(Link_Test, ControllerInputPassesOnlyChannelMessagesOfItsChannel) {
  use_config(4, false);
  connect();
  ASSERT_TRUE(link->open_controller(1));
  // Real time, SysEx and system common never reach the device.
  keys->send({0xF8, 0xFE, 0xFA});
  keys->send({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  keys->send({0xF2, 0x01, 0x02, 0xF3, 0x05});
  // Channel 4 passes, other channels not (option 3 = 4).
  keys->send({0x94, 0x3C, 0x64, 0x90, 0x3D, 0x64});
  // Running status and a clock inside a message.
  keys->send({0xB4, 0x07, 0xF8, 0x10, 0x0A, 0x40});
  // The status 0xB4 stays in force after the first pair, so 0x0A, 0x40 becomes a second message,
  // and the 0xF8 between 0x07 and 0x10 is skipped without breaking that pair.
  clock.advance(0.01);
  EXPECT_EQ(to_synth,
            (std::vector<Bytes>{{0x94, 0x3C, 0x64}, {0xB4, 0x07, 0x10}, {0xB4, 0x0A, 0x40}}));

  // 16 lifts the channel restriction, so channel 0 now passes; the setter also writes the choice
  // to the store.
  link->set_controller_channel(16);
  EXPECT_EQ(cfg->get(Option::controller_channel), 16);
  to_synth.clear();
  keys->send({0x90, 0x3D, 0x64});
  clock.advance(0.002);
  EXPECT_EQ(to_synth, (std::vector<Bytes>{{0x90, 0x3D, 0x64}}));
}

TEST_F(Link_Test, ControllerWithoutDeviceInputIsNotForwarded) {
  use_config(16, true);
  ASSERT_TRUE(link->open_output(0));
  ASSERT_TRUE(link->open_controller(1));
  keys->send({0x90, 0x3C, 0x64});
  clock.advance(0.005);
  // Transfer is disabled without the device input, yet the note is kept for later.
  EXPECT_TRUE(to_synth.empty());
  // Once all three are open, what the keyboard played meanwhile follows, in order.
  ASSERT_TRUE(link->open_input(0));
  keys->send({0x80, 0x3C, 0x00});
  clock.advance(0.003);
  EXPECT_EQ(to_synth, (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0x00}}));
}

// "Map to Basic Channel" is taken from the options when the controller port
// opens, also when the device output opens only after it.
TEST_F(Link_Test, ControllerOpenedBeforeTheOutputKeepsTheMappingOption) {
  use_config(16, false);
  ASSERT_TRUE(link->open_controller(1));
  EXPECT_FALSE(link->status().map_controller_channel);
  connect();
  link->set_basic_channel(2);
  link->set_midi_mode(2);
  keys->send({0x90, 0x3C, 0x64});
  clock.advance(0.002);
  EXPECT_EQ(to_synth, (std::vector<Bytes>{{0x90, 0x3C, 0x64}}));
}

namespace {

// A GUI thread that the problems must reach without a wake-up.
class Idle_Gui : public Gui_Wakeup {
 public:
  void wake() override {}
};

}  // namespace

// A MIDI system that lists no ports says why in the status line: at once
// (a JACK server that does not answer), or, when it goes away while the
// program runs, at the poll's next look, once. The same whether the GUI
// thread polls or is woken by input.
TEST(Link_Problems_Test, AMidiSystemWithoutPortsSaysWhyInTheStatusLine) {
  Recording_UI rec;
  Manual_Clock clock;
  Process process;
  attach_screen(&rec);
  process.set_scheduler(&clock);
  auto loopback = Loopback_Driver::create();
  auto synth = loopback->add_port_pair("synth");
  Troubled_Driver jack;
  Idle_Gui gui;
  for (Gui_Wakeup* wakeup : {static_cast<Gui_Wakeup*>(nullptr), static_cast<Gui_Wakeup*>(&gui)}) {
    SCOPED_TRACE(wakeup ? "woken" : "polled");
    rec.calls.clear();
    jack.said = {"JACK: the JACK server does not answer."};
    Midi_Link link({&jack, loopback.get()}, &clock);
    ASSERT_TRUE(link.set_gui_wakeup(wakeup));
    EXPECT_TRUE(rec.called("status(*** JACK: the JACK server does not answer.)"));
    EXPECT_TRUE(rec.called("show_port_problems(JACK: the JACK server does not answer.)"));
    ASSERT_TRUE(link.open_output(0));
    ASSERT_TRUE(link.open_input(0));
    rec.calls.clear();
    clock.advance(1.0);
    EXPECT_TRUE(rec.starting_with("status(").empty()) << "said again";

    jack.said.push_back("JACK: the JACK server has gone away.");
    testing::internal::CaptureStderr();
    clock.advance(1.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "*** JACK: the JACK server has gone away.\n");
    EXPECT_EQ(rec.starting_with("status("),
              std::vector<std::string>{"status(*** JACK: the JACK server has gone away.)"});
    EXPECT_EQ(link.port_problems(), jack.said);
    EXPECT_EQ(rec.starting_with("show_port_problems("),
              std::vector<std::string>{
                  "show_port_problems(JACK: the JACK server does not answer. JACK: the JACK server "
                  "has gone away.)"});

    // The server back: the port list no longer says it is gone.
    rec.calls.clear();
    jack.said.clear();
    clock.advance(1.0);
    EXPECT_EQ(rec.starting_with("show_port_problems("),
              std::vector<std::string>{"show_port_problems()"});
  }
  process.set_scheduler(nullptr);
  attach_screen(nullptr);
}
