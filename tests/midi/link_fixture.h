#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "midi/Midi_Logger.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

using Bytes = std::vector<uint8_t>;

// Records what Midi_Link reports to the message log.
class Recording_Logger : public Midi_Logger {
 public:
  void log_sysex(const uint8_t* message, std::size_t length, int direction) override {
    sysex.emplace_back(message, message + length);
    directions.push_back(direction);
  }
  void log_event_out(uint8_t status, uint8_t data1, uint8_t data2) override {
    events.push_back({status, data1, data2});
  }
  std::vector<Bytes> sysex;
  std::vector<int> directions;
  std::vector<Bytes> events;
};

// A link in manual tick mode on a loopback driver with two port pairs: the
// synthesizer ("synth", index 0) and a controller keyboard ("keys", index 1).
// Everything the link writes to the synthesizer is recorded in to_synth.
class Link_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_screen(&rec);
    process.set_scheduler(&clock);
    driver = Loopback_Driver::create();
    synth = driver->add_port_pair("synth");
    keys = driver->add_port_pair("keys");
    spare = driver->add_port_pair("spare");
    synth->set_receiver(
        [this](const uint8_t* d, std::size_t n) { to_synth.emplace_back(d, d + n); });
    spare->set_receiver(
        [this](const uint8_t* d, std::size_t n) { to_spare.emplace_back(d, d + n); });
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()}, &clock);
    link->set_logger(&logger);
    process.set_transport(Process::lent(link.get()));
  }

  void TearDown() override {
    link.reset();
    process.end_config_store();
    process.end_transport();
    process.set_scheduler(nullptr);
    attach_screen(nullptr);
  }

  // A configuration store in a folder of its own, for the controller options.
  void use_config(int controller_channel, bool map_channel) {
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/xdg").c_str(), 1);
    unsetenv("APPDATA");
    Config_Store& store = process.set_config_store(std::make_unique<Config_Store>(0));
    store.set(Option::controller_channel, controller_channel);
    store.set(Option::map_controller_channel, map_channel ? 1 : 0);
  }

  void connect() {
    ASSERT_TRUE(link->open_output(0));
    ASSERT_TRUE(link->open_input(0));
    ASSERT_TRUE(link->status().transfer_enabled);
  }

  // Everything in the input ring: SysEx messages as they are, events as
  // their four bytes.
  std::vector<Bytes> drain() {
    std::vector<Bytes> out;
    Midi_Link::Input_Entry entry;
    while (link->read_input(entry)) out.emplace_back(entry.bytes, entry.bytes + entry.length);
    return out;
  }

  Recording_UI rec;
  Manual_Clock clock;
  Temp_Dir home;
  std::unique_ptr<Loopback_Driver> driver;
  std::shared_ptr<Loopback_Peer_Port> synth, keys, spare;
  std::vector<Bytes> to_synth, to_spare;
  Recording_Logger logger;
  std::unique_ptr<Midi_Link> link;
  Process process;
};

// A SysEx message F0 <head...> then filler data bytes up to length, then F7.
inline Bytes sysex(Bytes head, std::size_t length) {
  Bytes m;
  m.reserve(length);
  m.push_back(0xF0);
  for (uint8_t b : head) m.push_back(b);
  for (uint8_t i = 0; m.size() < length - 1; ++i) m.push_back(i & 0x7F);
  m.push_back(0xF7);
  return m;
}
