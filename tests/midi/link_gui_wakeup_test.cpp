#include "midi/Gui_Wakeup.h"
#include "midi/link_fixture.h"

// The woken GUI: with a wake-up set, the GUI thread reads the input ring when
// the timer says there is input, instead of every 10 ms. The manual clock
// runs the timer's tick here, so the wake-ups come on the test's thread and
// the test answers them as the toolkit's event loop would.

namespace {

const Bytes emu5 = {0xF0, 0x18, 0x0F, 0x05, 0x55, 0x01, 0x02, 0x03, 0xF7};
const Bytes emu5b = {0xF0, 0x18, 0x0F, 0x05, 0x55, 0x04, 0x05, 0x06, 0xF7};
const Bytes emu5c = {0xF0, 0x18, 0x0F, 0x05, 0x55, 0x07, 0x08, 0x09, 0xF7};

class Counting_Wakeup : public Gui_Wakeup {
 public:
  void wake() override { ++wakes; }
  int wakes = 0;
};

class Woken_Link_Test : public Link_Test {
 protected:
  void SetUp() override {
    Link_Test::SetUp();
    ASSERT_TRUE(link->set_gui_wakeup(&gui));
    link->set_input_handler([this] {
      ++runs;
      Midi_Link::Input_Entry entry;
      for (int n = 0; n != per_run && link->read_input(entry); ++n)
        read.emplace_back(entry.bytes, entry.bytes + entry.length);
      if (after_run) after_run();
    });
    connect();
    link->store_device_id(5);
  }

  // Sends a message from the synthesizer and lets the timer queue it.
  void arrive(const Bytes& message) {
    synth->send(message);
    clock.advance(0.002);
  }

  Counting_Wakeup gui;
  int runs = 0;
  int per_run = -1;  // entries the handler reads per run; -1 all
  std::function<void()> after_run;
  std::vector<Bytes> read;
};

}  // namespace

TEST_F(Woken_Link_Test, InputIsReadWhenTheGuiIsWokenAndNoPollRunsMeanwhile) {
  // Without input only the look at the MIDI systems comes, four times a
  // second (the poll ran 91 times in this time).
  clock.advance(0.9);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(gui.wakes, 0);

  arrive(emu5);
  EXPECT_EQ(gui.wakes, 1);
  EXPECT_TRUE(read.empty()) << "read before the GUI thread was woken";
  link->take_woken_input();
  EXPECT_EQ(read, (std::vector<Bytes>{emu5}));
}

// Under traffic the handler runs at most every 10 ms, as the poll did, and
// the timer does not wake the GUI for every message of a run still due.
TEST_F(Woken_Link_Test, WakeUpsWithinTenMillisecondsOfARunAreReadTogether) {
  clock.advance(0.3);
  arrive(emu5);
  link->take_woken_input();
  ASSERT_EQ(read, (std::vector<Bytes>{emu5}));

  arrive(emu5b);
  ASSERT_EQ(gui.wakes, 2);
  link->take_woken_input();
  EXPECT_EQ(read.size(), 1u) << "ran again within 10 ms";
  arrive(emu5c);
  EXPECT_EQ(gui.wakes, 2) << "woken again while a run was due";
  const int before = runs;
  clock.advance(0.006);  // 10 ms after the first run
  EXPECT_EQ(runs, before + 1);
  EXPECT_EQ(read, (std::vector<Bytes>{emu5, emu5b, emu5c}));
}

// A run that leaves entries in the ring (a cancelled transfer throws away
// one message a run) is followed by the next 10 ms later, without input.
TEST_F(Woken_Link_Test, WhatARunLeavesIsReadTenMillisecondsLater) {
  clock.advance(0.3);
  per_run = 1;
  synth->send(emu5);
  synth->send(emu5b);
  synth->send(emu5c);
  clock.advance(0.005);  // the timer takes one message a tick
  link->take_woken_input();
  EXPECT_EQ(read, (std::vector<Bytes>{emu5}));
  clock.advance(0.01);
  EXPECT_EQ(read, (std::vector<Bytes>{emu5, emu5b}));
  clock.advance(0.01);
  EXPECT_EQ(read, (std::vector<Bytes>{emu5, emu5b, emu5c}));
  EXPECT_EQ(gui.wakes, 1);
}

// Input queued between the handler's last look at the ring and the GUI
// thread going back to sleep wakes it again.
TEST_F(Woken_Link_Test, InputArrivingAfterTheDrainWakesTheGuiAgain) {
  clock.advance(0.3);
  after_run = [this] {
    after_run = nullptr;
    synth->send(emu5b);
    link->tick();
  };
  arrive(emu5);
  link->take_woken_input();
  ASSERT_EQ(read, (std::vector<Bytes>{emu5}));
  EXPECT_EQ(gui.wakes, 2);
  clock.advance(0.01);
  link->take_woken_input();
  EXPECT_EQ(read, (std::vector<Bytes>{emu5, emu5b}));
}

TEST_F(Woken_Link_Test, TheWakeUpChangesOnlyWhileNoPortIsOpen) {
  Counting_Wakeup other;
  EXPECT_FALSE(link->set_gui_wakeup(&other));
  arrive(emu5);
  EXPECT_EQ(gui.wakes, 1);
  EXPECT_EQ(other.wakes, 0);
}
