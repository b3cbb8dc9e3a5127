#pragma once

// What the end-to-end tests of whole-device transfers share on top of
// Jack_Rig: the user's side that names the backup's file, name caches of an
// earlier day (only the multisetup names then come from the device), and
// the editor connected to the simulator and synchronised.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "support/Recording_UI.h"

// The file a backup asks for is the test's.
class Transfer_Jack_UI : public Recording_UI {
 public:
  std::string choose_save_file(const std::string& title, const std::string& suggested) override {
    Recording_UI::choose_save_file(title, suggested);
    return chosen;
  }
  std::string chosen;
};

class Transfer_Jack_Rig : public Jack_Rig<Transfer_Jack_UI> {
 protected:
  // The name caches of the simulator's ROM and of a user bank of
  // user_programs, unless a test wrote them already.
  static void write_earlier_caches(int user_programs) {
    struct stat st;
    if (stat("tessaran-config", &st) == 0) return;
    ASSERT_EQ(mkdir("tessaran-config", 0755), 0);
    write_cache("tessaran-config/n_prs_4", 512, "ROM prg");
    write_cache("tessaran-config/n_ins_4", 640, "ROM ins");
    write_cache("tessaran-config/n_arp_4", 20, "ROM arp");
    write_cache("tessaran-config/n_rff_4", 20, "ROM rff");
    write_cache("tessaran-config/n_prs_0_0", user_programs, "User prg");
    write_cache("tessaran-config/n_arp_0_0", 100, "User arp");
  }

  // A new device object connected to the simulator on out and in (closed
  // loop both ways), synchronised and with the basic channel's program
  // loaded.
  void connect_editor(int out, int in) {
    this->process.end_device();  // and its configuration store
    this->process.set_config_store(std::make_unique<Config_Store>(0));
    cfg->set(Option::output_port, out);
    cfg->set(Option::input_port, in);
    cfg->set(Option::closed_loop_download, 1);
    cfg->set(Option::closed_loop_upload, 1);
    rec.calls.clear();
    this->process.replace_device().connect(true, 0);
    bool identified = run_until([] { return pxk->identity().rom(0) != nullptr; }, 3.0);
    // A JACK connection made a moment ago may miss the first reply: the
    // user would choose the input port again, which inquires anew.
    for (int attempt = 0; attempt < 3 && !identified; ++attempt) {
      link->open_input(in);
      pxk->inquire(0);
      identified = run_until([] { return pxk->identity().rom(0) != nullptr; }, 3.0);
    }
    ASSERT_TRUE(identified) << diagnostics();
    ASSERT_TRUE(run_until([&] { return pxk->names().synced() && count(shown) >= 1; }, 60.0))
        << diagnostics();
    run_until([] { return false; }, 0.3);
  }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : rec.calls) n += c == call;
    return n;
  }
  std::string diagnostics() const {
    std::string calls;
    for (const std::string& c : rec.calls) calls += c + "\n";
    return calls + "simulator:\n" + sim.output();
  }

  const std::string shown = "status(Edit buffer synchronized.)";

 private:
  static void write_cache(const std::string& path, int count, const char* stem) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    for (int i = 0; i < count; ++i) {
      char record[32];  // 16 characters are written
      std::snprintf(record, sizeof record, "%-11s%05d", stem, i);
      std::fwrite(record, 1, 16, f);
    }
    std::fclose(f);
  }
};
