#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "model/PWid.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

// A control that remembers what the model pushed into it.
class Fake_Widget : public PWid {
 public:
  void set_id(int new_id, int new_layer) override { bind_to_table(new_id, new_layer); }
  void set_value(int value) override {
    shown = value;
    ++pushes;
  }
  int get_value() override { return shown; }
  int shown = -999;
  int pushes = 0;
};

using Bytes = std::vector<uint8_t>;

// The editor (a PXK on Midi_Link) and the simulated synthesizer on the
// loopback driver, identified and with the device's multisetup and the basic
// channel's program loaded, all under the environment's manual clock.
// Synchronisation is left out: the object is marked synchronised, which is
// where a finished synchronisation leaves it before it loads the multisetup.
class Transfer_Rig {
 public:
  struct Options {
    bool closed_download = true;
    bool closed_upload = true;
    int packet_delay_choice = -1;  // item of the packet-delay choice; -1 the default
  };

  Transfer_Rig(Device_Env& env, const Sim_Config& config, const Options& options)
      : env_(env), rig(env, config) {
    env.process.set_config_store(std::make_unique<Config_Store>(config.device_id));
    cfg->set(Option::output_port, 0);
    cfg->set(Option::input_port, 0);
    cfg->set(Option::closed_loop_download, options.closed_download ? 1 : 0);
    cfg->set(Option::closed_loop_upload, options.closed_upload ? 1 : 0);
    cfg->set(Option::confirm_randomize, 0);
    if (options.packet_delay_choice >= 0)
      cfg->set(Option::packet_delay, options.packet_delay_choice);
    env.rec.dialog_shown = true;  // identification stops before synchronisation
    env.process.replace_device().connect(true, config.device_id);
    identified = env.clock.advance_until([] { return pxk->identity().rom(0) != nullptr; }, 1.0);
    env.clock.advance(0.05);
  }
  explicit Transfer_Rig(Device_Env& env, const Sim_Config& config = Sim_Config())
      : Transfer_Rig(env, config, Options()) {}
  ~Transfer_Rig() {
    env_.process.end_device();  // and the configuration store
    widget_table.clear();
  }
  Transfer_Rig(const Transfer_Rig&) = delete;
  Transfer_Rig& operator=(const Transfer_Rig&) = delete;

  PXK& device() { return *pxk; }

  // Loads the device's multisetup, which selects the basic channel and loads
  // its program; true when the program has been shown.
  bool load() {
    pxk->names().set_synced(true);
    request_setup_dump();
    return wait_shown(1);
  }
  // Waits until the program has been shown n times in all.
  bool wait_shown(int n, double seconds = 4.0) {
    return env_.clock.advance_until([&] { return shown() >= n; }, seconds);
  }
  int shown() const { return count("status(Edit buffer synchronized.)"); }
  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : env_.rec.calls) n += c == call;
    return n;
  }

  // What the editor sent since the last call (the simulator's record).
  std::vector<Bytes> sent() { return rig.take_received(); }

  bool identified = false;

 private:
  Device_Env& env_;

 public:
  Sim_Rig rig;
};

// Message helpers.
inline bool is_emu(const Bytes& m, uint8_t command) {
  return m.size() >= 7 && m[0] == 0xF0 && m[1] == 0x18 && m[2] == 0x0F && m[5] == command;
}
// A single parameter edit (F0 18 0F dd 55 01 02 id value F7).
inline bool is_parameter(const Bytes& m, int id) {
  return m.size() == 12 && is_emu(m, Cmd::parameter_edit) && m[6] == 2 && read14u(&m[7]) == id;
}
inline int parameter_value(const Bytes& m) { return read14(&m[9]); }
// The parameter edits among messages, as (id, value) pairs.
inline std::vector<std::pair<int, int>> parameters_in(const std::vector<Bytes>& messages) {
  std::vector<std::pair<int, int>> out;
  for (const Bytes& m : messages) {
    if (!is_emu(m, Cmd::parameter_edit) || m.size() < 8) continue;
    const int pairs = m[6] / 2;
    for (int i = 0; i < pairs && 11 + 4 * i < static_cast<int>(m.size()); ++i)
      out.push_back({read14u(&m[7 + 4 * i]), read14(&m[9 + 4 * i])});
  }
  return out;
}
inline int count_command(const std::vector<Bytes>& messages, uint8_t command) {
  int n = 0;
  for (const Bytes& m : messages) n += is_emu(m, command);
  return n;
}
