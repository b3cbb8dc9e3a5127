#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "midi/Message_Log.h"
#include "midi/Sync_Log.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

// The owner of the process objects with a recording user interface, a
// manual clock and a configuration store of its own (in a temporary home, so nothing of the user's
// is touched), with every log switch on and both logs empty.
class Log_Test_Env {
 public:
  Log_Test_Env() {
    const std::string home = tmp_.path() + "/home";
    const std::string work = tmp_.path() + "/work";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(work);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmp_.path() + "/xdg").c_str(), 1);
    old_cwd_ = getcwd(nullptr, 0);
    if (chdir(work.c_str()) != 0) std::abort();
    attach_screen(&rec);
    process_.set_scheduler(&clock);
    process_.set_config_store(std::make_unique<Config_Store>(-1));
    set_log_switches(true, true, true, true);
    message_log().reset();
    sync_log_clear();
    rec.calls.clear();
  }
  ~Log_Test_Env() {
    message_log().reset();
    sync_log_clear();
    process_.end_config_store();
    process_.set_scheduler(nullptr);
    attach_screen(nullptr);
    if (old_cwd_) {
      (void)!chdir(old_cwd_);
      std::free(old_cwd_);
    }
  }
  Log_Test_Env(const Log_Test_Env&) = delete;
  Log_Test_Env& operator=(const Log_Test_Env&) = delete;

  static void set_log_switches(bool in_sysex, bool out_sysex, bool in_events, bool out_events) {
    cfg->set(Option::log_in_sysex, in_sysex);
    cfg->set(Option::log_out_sysex, out_sysex);
    cfg->set(Option::log_in_events, in_events);
    cfg->set(Option::log_out_events, out_events);
  }
  static const std::string& log_text() { return message_log().text().text(); }

  Recording_UI rec;
  Manual_Clock clock;

 private:
  Temp_Dir tmp_;
  char* old_cwd_ = nullptr;
  Process process_;
};
