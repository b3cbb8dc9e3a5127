#pragma once

// The editor with a synchronised device object and the simulated
// synthesizer on the loopback driver (device/Transfer_Rig.h), and what a
// backup needs around it: a user interface that names the file and can
// press Cancel, and the simulator's own images to compare the file with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/Transfer_Rig.h"
#include "library/Device_Backup.h"
#include "model/Bank_File.h"
#include "model/Param.h"
#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Pattern.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"

// The user's side of a backup: the file chosen, and Cancel pressed once the
// progress window has shown cancel_at (an item text such as "Program 3 of 6").
class Backup_UI : public Device_UI {
 public:
  std::string choose_save_file(const std::string& title, const std::string& suggested) override {
    Device_UI::choose_save_file(title, suggested);
    if (files_named++ == 0) return chosen;
    if (cancel_later) return "";
    return chosen_later.empty() ? chosen : chosen_later;
  }
  void show_progress(const std::string& title, const std::string& item, int done,
                     int total) override {
    Device_UI::show_progress(title, item, done, total);
    if (!cancel_at.empty() && item == cancel_at) cancel_pressed = true;
  }
  bool progress_cancelled() override { return cancel_pressed; }

  std::string chosen;
  std::string chosen_later;   // the file named when asked again, if set
  bool cancel_later = false;  // the chooser closed without a file when asked again
  int files_named = 0;
  std::string cancel_at;
  bool cancel_pressed = false;
};

class Backup_Rig {
 public:
  static constexpr int user_programs = 6;
  static constexpr int setups = 64;  // a Proteus 2000

  Backup_Rig(Device_Env& env, Sim_Config config, bool closed_loop)
      : env_(env), t(env, with_bank(config), options(closed_loop)) {
    loaded = t.load();
    // The user interface of the backup records into the environment's list.
    attach_screen(&backup_ui);
    backup_ui.dialog_shown = true;
    backup_ui.chosen = dir_.path() + "/backup.syx";
    initial_setup = current_setup();
  }
  ~Backup_Rig() {
    Device_Backup::abandon();
    attach_screen(&env_.rec);
  }
  Backup_Rig(const Backup_Rig&) = delete;
  Backup_Rig& operator=(const Backup_Rig&) = delete;

  // Starts a backup and runs the clock until it has ended; true when it
  // started and ended.
  bool run(double max_seconds = 900) {
    if (!Device_Backup::start()) {
      for (const std::string& c : backup_ui.calls) ADD_FAILURE() << c;
      return false;
    }
    const bool ended = env_.clock.advance_until(
        [] { return Device_Backup::current() && !Device_Backup::current()->running(); },
        max_seconds);
    // The last messages queued reach the device.
    env_.clock.advance(0.5);
    return ended;
  }
  Device_Backup& backup() { return *Device_Backup::current(); }
  const std::string& file() const { return backup_ui.chosen; }
  const std::string& folder() const { return dir_.path(); }

  Sim_Device& sim() { return t.rig.sim; }
  // The device's current multisetup as it would send it.
  Bytes current_setup() { return state().current_setup().message(device_id()); }
  Sim_State& state() { return t.rig.sim.state(); }
  int device_id() { return state().device_id(); }

  // The device's own dumps, as its encoders make them.
  Bytes program_dump(int number, bool closed) {
    const Sim_Program p = state().program(0, number);
    Bytes all;
    for (int k = 0; k <= p.data_packets(); ++k) {
      const uint8_t sub = k == 0 ? (closed ? 0x01 : 0x03) : (closed ? 0x02 : 0x04);
      Bytes packet = p.packet(k, sub, device_id());
      all.insert(all.end(), packet.begin(), packet.end());
    }
    return all;
  }
  // A stored multisetup as the device sends it once loaded: the copy
  // command is followed by the packet delay, which it keeps.
  Bytes setup_dump(int number) {
    Sim_Multisetup s = state().stored_setup(number);
    s.set(Param::packet_delay, cfg->get(Option::packet_delay));
    return s.message(device_id());
  }
  Bytes pattern_dump(int number) {
    Sim_Pattern p;
    if (!state().pattern(number, 0, p)) return {};
    return p.message(device_id());
  }

  Backup_UI backup_ui;
  Bytes initial_setup;
  bool loaded = false;

 private:
  static Sim_Config with_bank(Sim_Config c) {
    c.user_programs = user_programs;
    return c;
  }
  static Transfer_Rig::Options options(bool closed_loop) {
    Transfer_Rig::Options o;
    o.closed_download = closed_loop;
    o.closed_upload = closed_loop;
    return o;
  }
  Device_Env& env_;
  Temp_Dir dir_;

 public:
  Transfer_Rig t;
};
