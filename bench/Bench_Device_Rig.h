#pragma once

// The editor, the transport and the simulated synthesizer (with the timing
// of a real unit: line rate, processing time and the default packet delay)
// on the manual clock, in a home folder of their own: the device
// identified, the device object where a finished synchronisation leaves it,
// with the device's multisetup and the basic channel's program loaded. For
// the benchmarks of whole-device transfers.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "app/User_Interface.h"
#include "device/Emu_Messages.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "sim/Sim_Loopback.h"

// 31250 baud, ten bits a byte.
constexpr double line_bytes_per_second = 3125.0;

// Identification stops at the "Open device" dialog (the synchronisation is
// not the benchmarks' subject); problems go to standard error.
class Bench_UI : public User_Interface {
 public:
  bool open_device_dialog_shown() override { return true; }
  void status(const std::string& text) override {
    if (text == "Edit buffer synchronized.") ++programs_shown;
    if (text.rfind("***", 0) == 0) std::fprintf(stderr, "%s\n", text.c_str());
  }
  void alert(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  int programs_shown = 0;
};

class Bench_Device_Rig {
 public:
  Bench_Device_Rig(Bench_UI& screen, const Sim_Config& config, bool closed_loop) {
    base_ = (std::filesystem::temp_directory_path() / "tessaran-bench-XXXXXX").string();
    if (!mkdtemp(base_.data())) {
      base_.clear();
      return;
    }
    const std::string home = base_ + "/home";
    mkdir(home.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base_ + "/xdg").c_str(), 1);
    old_cwd_ = getcwd(nullptr, 0);
    if (chdir(home.c_str()) != 0) return;

    attach_screen(&screen);
    process_.set_scheduler(&clock);
    exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
    sync_log_clear();
    parts_ = std::make_unique<Parts>();
    parts_->driver = Loopback_Driver::create();
    parts_->sim = Sim_Loopback::install(*parts_->driver, config);
    parts_->sim->run_on(clock);
    parts_->link =
        std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{parts_->driver.get()}, &clock);
    process_.set_transport(Process::lent(parts_->link.get()));
    parts_->input.set_sysex_handler(&dispatch_sysex);
    parts_->input.attach(*parts_->link);
    parts_->link->open_output(0);
    parts_->link->open_input(0);
    process_.set_config_store(std::make_unique<Config_Store>(config.device_id));
    cfg->set(Option::output_port, 0);
    cfg->set(Option::input_port, 0);
    process_.replace_device().connect(true, config.device_id);
    clock.advance_until([] { return pxk->identity().rom(0) != nullptr; }, 10);
    // The built-in synthesizer's port has a configuration store of its own,
    // made when the device answered.
    cfg->set(Option::closed_loop_download, closed_loop ? 1 : 0);
    cfg->set(Option::closed_loop_upload, closed_loop ? 1 : 0);
    // Where a finished synchronisation leaves the device object.
    pxk->names().set_synced(true);
    request_setup_dump();
    ready_ = clock.advance_until([&] { return screen.programs_shown > 0; }, 10);
    clock.advance(3.0);  // the reply timer of that program runs out
  }

  ~Bench_Device_Rig() {
    process_.end_device();  // and the configuration store
    if (parts_) parts_->input.detach();
    process_.end_transport();
    parts_.reset();
    attach_screen(nullptr);
    process_.set_scheduler(nullptr);
    if (old_cwd_) {
      (void)!chdir(old_cwd_);
      std::free(old_cwd_);
    }
    std::error_code ec;
    if (!base_.empty()) std::filesystem::remove_all(base_, ec);
  }
  Bench_Device_Rig(const Bench_Device_Rig&) = delete;
  Bench_Device_Rig& operator=(const Bench_Device_Rig&) = delete;

  bool ready() const { return ready_; }
  // A folder for the benchmark's files; gone with the rig.
  const std::string& folder() const { return base_; }
  // The bytes of the messages that went the given way between from and to
  // (seconds of the clock), as the device recorded them.
  std::size_t device_bytes(Sim_Record_Entry::Direction direction, double from, double to) const {
    std::size_t n = 0;
    if (!parts_) return n;
    for (const Sim_Record_Entry& e : parts_->sim->device().record())
      if (e.direction == direction && e.time >= from && e.time <= to) n += e.bytes.size();
    return n;
  }

  Manual_Clock clock;

 private:
  // Made in this order, destroyed in the reverse one.
  struct Parts {
    std::unique_ptr<Loopback_Driver> driver;
    std::unique_ptr<Sim_Loopback> sim;
    std::unique_ptr<Midi_Link> link;
    Input_Processor input;
  };
  std::string base_;
  char* old_cwd_ = nullptr;
  bool ready_ = false;
  std::unique_ptr<Parts> parts_;
  Process process_;
};
