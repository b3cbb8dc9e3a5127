#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "device/Exchange_Flags.h"
#include "midi/Sync_Log.h"
#include "support/Owner.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

// A recording user interface whose "Open device" dialog can be made to
// count as shown: identification then stops before synchronisation, which
// the user would start with the dialog's "Open" button.
class Device_UI : public Recording_UI {
 public:
  bool open_device_dialog_shown() override {
    Recording_UI::open_device_dialog_shown();
    return dialog_shown;
  }
  // Runs while an alert is up, as the toolkit's loop runs the user's
  // gestures and the timers until the alert is answered.
  void alert(const std::string& text) override {
    Recording_UI::alert(text);
    if (while_alert) while_alert(text);
  }
  bool dialog_shown = false;
  std::function<void(const std::string& text)> while_alert;
};

// The process-wide objects a device test needs: their owner, with a
// recording user interface and a manual clock as the scheduler, and a home
// and configuration folder of the test's own so that no configuration store
// touches the user's files. What the owner holds at the end (a device
// object, a store) ends first, while the rest is still there.
class Device_Env {
 public:
  Device_Env() {
    for (int i = 0; i < 2; ++i) {
      const char* v = std::getenv(saved_names_[i]);
      saved_set_[i] = v != nullptr;
      saved_[i] = v ? v : "";
    }
    home_ = tmp_.path() + "/home";
    mkdir(home_.c_str(), 0755);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmp_.path() + "/xdg").c_str(), 1);
    old_cwd_ = getcwd(nullptr, 0);
    if (chdir(home_.c_str()) != 0) std::abort();
    attach_screen(&rec);
    process.set_scheduler(&clock);
    exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
    sync_log_clear();
  }
  ~Device_Env() {
    process.end_objects();
    attach_screen(nullptr);
    process.set_scheduler(nullptr);
    exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
    if (old_cwd_) {
      (void)!chdir(old_cwd_);
      std::free(old_cwd_);
    }
    // The folders go with the environment: later tests of the same process
    // (and programs they start) find the ones that were there before.
    for (int i = 0; i < 2; ++i) {
      if (saved_set_[i])
        setenv(saved_names_[i], saved_[i].c_str(), 1);
      else
        unsetenv(saved_names_[i]);
    }
  }
  Device_Env(const Device_Env&) = delete;
  Device_Env& operator=(const Device_Env&) = delete;

  Device_UI rec;
  Manual_Clock clock;

 private:
  Temp_Dir tmp_;

 public:
  Process process;

 private:
  std::string home_;
  char* old_cwd_ = nullptr;
  const char* saved_names_[2] = {"HOME", "XDG_CONFIG_HOME"};
  std::string saved_[2];
  bool saved_set_[2] = {false, false};
};

// A copy of a message in a heap block of exactly its size, so that the
// address sanitizer catches any read past its end.
class Exact_Message {
 public:
  explicit Exact_Message(const std::vector<uint8_t>& bytes)
      : data_(new uint8_t[bytes.size()]), size_(bytes.size()) {
    std::memcpy(data_.get(), bytes.data(), bytes.size());
  }
  const uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  std::size_t size_;
};

#include "app/Config_Store.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "sim/Sim_Device.h"

// The editor's transport and a simulated synthesizer on one loopback port
// pair, both driven by the environment's manual clock: the link's 1 ms tick
// and the simulator's output run as clock tickers, and the 10 ms input poll
// hands every SysEx message to the dispatcher. Port index 0 is the
// simulator, for input and output alike.
class Sim_Rig {
 public:
  static constexpr const char* port_name = "Simulated PXK";

  explicit Sim_Rig(Device_Env& env, const Sim_Config& config = Sim_Config())
      : env_(env), driver_(Loopback_Driver::create()), sim(config) {
    port_ = driver_->add_port_pair(port_name);
    port_->set_receiver([this](const uint8_t* data, std::size_t length) {
      sim.receive(data, length, env_.clock.now());
    });
    sim_ticker_ = env_.clock.add_ticker([this](double now) {
      sim.poll(now, [this](const uint8_t* data, std::size_t length) { port_->send(data, length); });
    });
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver_.get()}, &env_.clock);
    link->set_input_handler([this] {
      Midi_Link::Input_Entry entry;
      while (link->read_input(entry))
        if (entry.sysex) dispatch_sysex(entry.bytes, entry.length);
    });
    env_.process.set_transport(Process::lent(link.get()));
  }
  ~Sim_Rig() {
    env_.process.end_transport();
    link.reset();
    env_.clock.remove_ticker(sim_ticker_);
  }
  Sim_Rig(const Sim_Rig&) = delete;
  Sim_Rig& operator=(const Sim_Rig&) = delete;

  bool open_ports() { return link->open_output(0) && link->open_input(0); }
  // Messages the simulator received since the last call.
  std::vector<std::vector<uint8_t>> take_received() {
    auto all = sim.received_messages();
    sim.clear_record();
    return all;
  }

 private:
  Device_Env& env_;
  std::unique_ptr<Loopback_Driver> driver_;
  std::shared_ptr<Loopback_Peer_Port> port_;
  int sim_ticker_ = 0;

 public:
  Sim_Device sim;
  std::unique_ptr<Midi_Link> link;
};
