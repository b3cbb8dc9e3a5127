// The whole road of a program edit over a real JACK server at MIDI line
// rate, against the tessaran-sim program: connect, synchronise, load the
// basic channel's program, edit a parameter, store the program into a user
// location and read it back from the device.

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
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

extern char** environ;

namespace {

using Wall = std::chrono::steady_clock;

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

// A name cache of count blank-padded records.
void write_cache(const std::string& path, int count, const char* stem) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f) << path;
  for (int i = 0; i < count; ++i) {
    char record[17];
    std::snprintf(record, sizeof record, "%-11s%05d", stem, i);
    std::fwrite(record, 1, 16, f);
  }
  std::fclose(f);
}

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

class Program_Jack_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "no private JACK server";
    const std::string sim = std::string(TESSARAN_BINARY_DIR) + "/tessaran-sim";
    struct stat st;
    if (stat(sim.c_str(), &st) != 0) GTEST_SKIP() << "tessaran-sim was not built";

    // A portable configuration folder of the test's own. The sound ROM's
    // names and the user bank's were fetched on an earlier day; only the
    // multisetup names are synchronised from the device.
    setenv("HOME", tmp.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmp.path() + "/xdg").c_str(), 1);
    old_cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    ASSERT_EQ(mkdir("tessaran-config", 0755), 0);
    write_cache("tessaran-config/n_prs_4", 512, "ROM prg");
    write_cache("tessaran-config/n_ins_4", 640, "ROM ins");
    write_cache("tessaran-config/n_arp_4", 20, "ROM arp");
    write_cache("tessaran-config/n_rff_4", 20, "ROM rff");
    write_cache("tessaran-config/n_prs_0_0", 512, "User prg");
    write_cache("tessaran-config/n_arp_0_0", 100, "User arp");

    client = "tsr-prog-" + std::to_string(getpid());
    std::vector<std::string> args = {sim, "--system", "jack", "--client", client, "--log"};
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
  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : rec.calls) n += c == call;
    return n;
  }
  std::string diagnostics() const {
    std::string calls;
    for (const std::string& c : rec.calls) calls += c + "\n";
    return calls + "simulator:\n" + read_file(sim_log);
  }

  Temp_Dir tmp;
  char* old_cwd = nullptr;
  std::string client;
  std::string sim_log;
  pid_t sim_pid = -1;
  Recording_UI rec;
  Manual_Clock clock;
  std::unique_ptr<Rtmidi_Driver> driver;
  std::unique_ptr<Midi_Link> link;
};

TEST_F(Program_Jack_Test, AnEditedProgramIsStoredAndReadBackFromTheDevice) {
  int out_port = -1, in_port = -1;
  const auto deadline = Wall::now() + std::chrono::seconds(10);
  while ((out_port < 0 || in_port < 0) && Wall::now() < deadline) {
    driver = std::make_unique<Rtmidi_Driver>("tessaran", std::vector<std::string>{"jack"});
    out_port = port_index(driver->output_names(), client, ":in");
    in_port = port_index(driver->input_names(), client, ":out");
    std::this_thread::yield();
  }
  ASSERT_GE(out_port, 0) << "the simulator's input port did not appear";
  ASSERT_GE(in_port, 0) << "the simulator's output port did not appear";
  link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
  midi = link.get();
  link->set_input_handler([this] {
    Midi_Link::Input_Entry entry;
    while (link->read_input(entry))
      if (entry.sysex) dispatch_sysex(entry.bytes, entry.length);
  });

  // Connect: identification leads straight into synchronisation, whose end
  // loads the multisetup and the basic channel's program.
  cfg = new Config_Store(0);
  cfg->set(Option::output_port, out_port);
  cfg->set(Option::input_port, in_port);
  cfg->set(Option::closed_loop_download, 1);
  cfg->set(Option::closed_loop_upload, 1);
  pxk = new PXK;
  pxk->connect(true, 0);
  bool identified = run_until([] { return pxk->rom(0) != nullptr; }, 3.0);
  // A JACK connection made a moment ago may miss the very first reply, and
  // now and then the input's connection does not carry anything: the user
  // would choose the input port again in the dialog, which inquires anew.
  for (int attempt = 0; attempt < 3 && !identified; ++attempt) {
    std::fprintf(stderr, "not identified yet; choosing the input port again\n");
    link->open_input(in_port);
    pxk->inquire(0);
    identified = run_until([] { return pxk->rom(0) != nullptr; }, 3.0);
  }
  ASSERT_TRUE(identified) << "input ring: largest entry " << link->max_input_entry() << "\n"
                          << diagnostics();
  const std::string shown = "status(Edit buffer synchronized.)";
  ASSERT_TRUE(run_until([&] { return pxk->synced && count(shown) >= 1; }, 30.0)) << diagnostics();
  ASSERT_TRUE(pxk->edit_buffer);
  ASSERT_TRUE(pxk->setup);
  EXPECT_FALSE(rec.called("alert(Device did not respond to our request.)"));

  // Edit one layer parameter.
  Program_Dump& program = *pxk->edit_buffer;
  const int volume = program.get_value(Param::layer_volume, 1) == -10 ? -11 : -10;
  pxk->edit_parameter(Param::layer_volume, volume, 1);
  EXPECT_EQ(program.get_value(Param::layer_volume, 1), volume);
  EXPECT_TRUE(program.is_modified());
  const std::string name(program.name(), 16);

  // Store it into a user location other than the one on the channel.
  const int target = pxk->channel_program == 7 ? 8 : 7;
  pxk->copy(PXK::save_program, 0, target);
  ASSERT_TRUE(run_until([&] { return rec.called("status(Program saved.)"); }, 5.0))
      << diagnostics();
  EXPECT_FALSE(pxk->edit_buffer->is_modified());

  // Read it back: the channel's program becomes the stored one.
  run_until([] { return false; }, 0.2);
  if (pxk->channel_rom != 0) {
    pxk->edit_parameter(Param::channel_rom, 0, 0);
    const int before = count(shown);
    ASSERT_TRUE(run_until([&] { return count(shown) > before; }, 5.0)) << diagnostics();
  }
  const int before = count(shown);
  pxk->edit_parameter(Param::program_select, target, 0);
  ASSERT_TRUE(run_until([&] { return count(shown) > before; }, 5.0)) << diagnostics();
  ASSERT_TRUE(pxk->edit_buffer);
  EXPECT_EQ(pxk->edit_buffer->number(), target);
  EXPECT_EQ(pxk->edit_buffer->rom_id(), 0);
  EXPECT_EQ(pxk->edit_buffer->get_value(Param::layer_volume, 1), volume);
  EXPECT_EQ(std::string(pxk->edit_buffer->name(), 16), name);
  EXPECT_FALSE(rec.called("alert(Device did not respond to our request.)"));
}

}  // namespace
