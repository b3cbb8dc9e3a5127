// The editor identifying the tessaran-sim program over a real JACK server:
// a configuration whose two device ports point at the simulator, the
// device object's automatic connection, and the device information shown.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Midi_Link.h"
#include "midi/Rtmidi_Driver.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

extern char** environ;

namespace {

using Wall = std::chrono::steady_clock;

// The "Open device" dialog counts as shown, so identification ends with the
// device information and the "Open" button made active, and no
// synchronisation starts by itself.
class Dialog_UI : public Recording_UI {
 public:
  bool open_device_dialog_shown() override {
    Recording_UI::open_device_dialog_shown();
    return true;
  }
};

std::string read_file(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Index of the JACK port of client whose name ends in suffix, or -1.
int port_index(const std::vector<std::string>& names, const std::string& client,
               const std::string& suffix) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (n.find("JACK: " + client) == 0 && n.size() > suffix.size() &&
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

class Identify_Jack_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "no private JACK server";
    const std::string sim = std::string(TESSARAN_BINARY_DIR) + "/tessaran-sim";
    struct stat st;
    if (stat(sim.c_str(), &st) != 0) GTEST_SKIP() << "tessaran-sim was not built";

    // The configuration lives in a folder of the test's own.
    setenv("HOME", tmp.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmp.path() + "/xdg").c_str(), 1);
    old_cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);

    client = "tsr-ident-" + std::to_string(getpid());
    std::vector<std::string> args = {sim,           "--system",   "jack",   "--client", client,
                                     "--device-id", "3",          "--roms", "3,4",      "--model",
                                     "15",          "--revision", "1.07",   "--log"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    sim_log = tmp.path() + "/sim.log";
    posix_spawn_file_actions_addopen(&actions, 1, sim_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ASSERT_EQ(posix_spawn(&sim_pid, sim.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    ui = &rec;
    scheduler = &clock;
  }
  void TearDown() override {
    delete pxk;
    pxk = nullptr;
    delete cfg;
    cfg = nullptr;
    midi = nullptr;
    link.reset();
    driver.reset();
    if (sim_pid > 0) {
      kill(sim_pid, SIGTERM);
      int status = 0;
      waitpid(sim_pid, &status, 0);
    }
    ui = nullptr;
    scheduler = nullptr;
    request_pending = reply_received = cancel_requested = false;
    if (old_cwd) {
      (void)!chdir(old_cwd);
      std::free(old_cwd);
    }
  }

  // Runs the editor's timeouts in step with the wall clock (the transport's
  // own thread moves the bytes) until done() holds or seconds have passed.
  template <typename Predicate>
  bool run_until(Predicate done, double seconds) {
    const auto start = Wall::now();
    const double base = clock.now();
    while (!done()) {
      const double elapsed = std::chrono::duration<double>(Wall::now() - start).count();
      if (elapsed > seconds) return false;
      if (base + elapsed > clock.now() + 0.001) clock.advance(base + elapsed - clock.now());
      std::this_thread::yield();
    }
    return true;
  }

  Temp_Dir tmp;
  char* old_cwd = nullptr;
  std::string client;
  std::string sim_log;  // what the simulator printed: its ports and every message
  pid_t sim_pid = -1;
  Dialog_UI rec;
  Manual_Clock clock;
  std::unique_ptr<Rtmidi_Driver> driver;
  std::unique_ptr<Midi_Link> link;
};

TEST_F(Identify_Jack_Test, TheEditorIdentifiesTheSimulatorAndShowsTheDeviceInformation) {
  // The simulator says "ready" once its ports exist.
  const auto deadline = Wall::now() + std::chrono::seconds(10);
  while (read_file(sim_log).find("tessaran-sim: ready") == std::string::npos &&
         Wall::now() < deadline)
    std::this_thread::yield();
  driver = std::make_unique<Rtmidi_Driver>("tessaran", std::vector<std::string>{"jack"});
  const int out_port = port_index(driver->output_names(), client, ":in");
  const int in_port = port_index(driver->input_names(), client, ":out");
  ASSERT_GE(out_port, 0) << "the simulator's input port did not appear";
  ASSERT_GE(in_port, 0) << "the simulator's output port did not appear";

  link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
  midi = link.get();
  link->set_input_handler([this] {
    Midi_Link::Input_Entry entry;
    while (link->read_input(entry))
      if (entry.sysex) dispatch_sysex(entry.bytes, entry.length);
  });

  // Start-up: a configuration for device 3 whose ports are the simulator's.
  cfg = new Config_Store(3);
  cfg->set(Option::output_port, out_port);
  cfg->set(Option::input_port, in_port);
  pxk = new PXK;
  pxk->connect(true, 3);

  auto configured_now = [&] { return rec.called("activate_open_button()"); };
  bool configured = run_until(configured_now, 3.0);
  // A JACK connection made a moment ago may not carry the very first reply;
  // the user would press "Update" in the dialog, which inquires again.
  for (int attempt = 0; attempt < 2 && !configured; ++attempt) {
    std::fprintf(stderr, "no device information yet; inquiring again\n");
    pxk->inquire(3);
    configured = run_until(configured_now, 3.0);
  }
  std::string calls;
  for (const std::string& c : rec.calls) calls += c + "\n";
  ASSERT_TRUE(configured) << "no hardware configuration arrived; ports " << out_port << "/"
                          << in_port << ", family " << pxk->family << "\n"
                          << calls << "simulator:\n"
                          << read_file(sim_log);
  EXPECT_TRUE(rec.called("select_output_port(" + std::to_string(out_port) + ")"));
  EXPECT_TRUE(rec.called("select_input_port(" + std::to_string(in_port) + ")"));
  EXPECT_EQ(pxk->family, 516);
  EXPECT_EQ(pxk->device_id, 3);
  ASSERT_EQ(pxk->rom_count, 2);
  const ROM* audity = pxk->rom(1);
  const ROM* composer = pxk->rom(2);
  ASSERT_TRUE(audity && composer);
  const std::string text =
      "Proteus 2500 (1.07) with 2 ROMs:\n * Audity: " + std::to_string(audity->get_attribute(2)) +
      " instr, " + std::to_string(audity->get_attribute(1)) +
      " prgs\n * Composer: " + std::to_string(composer->get_attribute(2)) + " instr, " +
      std::to_string(composer->get_attribute(1)) + " prgs";
  EXPECT_TRUE(rec.called("set_device_info(" + text + ")")) << text;
  EXPECT_FALSE(rec.called("show_open_device_dialog()"));
}

}  // namespace
