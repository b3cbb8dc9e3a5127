#pragma once

// A bank file made by the simulator's own encoders from a second simulated
// device (another seed, so every dump differs from what the device under
// test holds), and the editor connected to the device under test.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "device/Transfer_Rig.h"
#include "library/Device_Restore.h"
#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Pattern.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_State.h"
#include "support/Temp_Dir.h"

// Sub-commands and the device id a file carries: those of a closed-loop
// backup of a device with another id.
constexpr uint8_t file_header_sub = 0x01;
constexpr uint8_t file_data_sub = 0x02;
constexpr int file_device_id = 5;
constexpr int small_bank = 16;

inline Sim_Config small_device(uint64_t seed) {
  Sim_Config c;
  c.user_programs = small_bank;
  c.seed = seed;
  return c;
}

// The messages of a dump, one after another, as a file holds them.
class Bank_Builder {
 public:
  explicit Bank_Builder(uint64_t seed = 7) : source(small_device(seed)) {}

  Bank_Builder& program(const Sim_Program& p) {
    for (int k = 0; k <= p.data_packets(); ++k)
      append(p.packet(k, k == 0 ? file_header_sub : file_data_sub, file_device_id));
    return *this;
  }
  Bank_Builder& user_program(int n) { return program(source.program(0, n)); }
  Bank_Builder& setup(int n) {
    append(source.stored_setup(n).message(file_device_id));
    return *this;
  }
  Bank_Builder& pattern(int n, int rom = 0) {
    Sim_Pattern p;
    EXPECT_TRUE(source.pattern(n, rom, p));
    append(p.message(file_device_id));
    return *this;
  }
  Bank_Builder& append(const std::vector<uint8_t>& bytes) {
    file.insert(file.end(), bytes.begin(), bytes.end());
    return *this;
  }
  std::string write(const Temp_Dir& dir, const char* name = "bank.syx") const {
    const std::string path = dir.path() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(f);
    if (f) {
      std::fwrite(file.data(), 1, file.size(), f);
      std::fclose(f);
    }
    return path;
  }

  Sim_State source;
  std::vector<uint8_t> file;
};

// Programs compared packet by packet, the device id and sub-command set
// alike: what is left is what the device stores.
inline std::vector<std::vector<uint8_t>> payload(const Sim_Program& p) {
  std::vector<std::vector<uint8_t>> out;
  for (int k = 0; k <= p.data_packets(); ++k) out.push_back(p.packet(k, 0x02, 0));
  return out;
}

// The editor on the device under test, identified, synchronised and with
// its multisetup and the basic channel's program loaded.
class Restore_Test_Base : public ::testing::Test {
 protected:
  explicit Restore_Test_Base(bool closed_upload = true, const Sim_Config& device = small_device(1))
      : rig(env, device, options(closed_upload)) {}
  static Transfer_Rig::Options options(bool closed_upload) {
    Transfer_Rig::Options o;
    o.closed_upload = closed_upload;
    return o;
  }
  void SetUp() override {
    ASSERT_TRUE(rig.identified);
    ASSERT_TRUE(rig.load());
    env.clock.advance(0.5);
    env.rec.calls.clear();
    sim().clear_record();
  }
  void TearDown() override { Device_Restore::abandon(); }
  Sim_Device& sim() { return rig.rig.sim; }
  // Starts a restore of path, answering the questions with answers; true
  // when it ran to its end.
  bool restore(const std::string& path, std::vector<int> answers = {1}) {
    env.rec.answers.assign(answers.begin(), answers.end());
    if (!Device_Restore::restore_file(path)) return false;
    const bool ended =
        env.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 600.0);
    // The last message is still on its way to the device.
    env.clock.advance(0.1);
    return ended;
  }
  std::vector<std::string> messages() const { return env.rec.starting_with("message("); }
  // Dumps and copies the device received (what a restore sends).
  int received(uint8_t command) {
    int n = 0;
    for (const auto& m : sim().received_messages()) n += is_emu(m, command);
    return n;
  }

  Device_Env env;
  Transfer_Rig rig;
  Temp_Dir dir;
};
