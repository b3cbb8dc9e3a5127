#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "support/Temp_Dir.h"
#include "ui/Editor_UI.h"
#include "ui/Fl_Scheduler.h"
#include "ui/Program_Objects.h"

namespace {

// What the demo does, with the program's own objects, the toolkit's timeouts,
// the real MIDI timer thread and the built-in simulated synthesizer in real
// time: from an empty portable configuration it identifies the device,
// synchronises every name, loads the multisetup and the basic channel's
// program.
TEST(Demo, ReachesTheBasicChannelsProgramFromNothing) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Temp_Dir dir;
  ASSERT_EQ(mkdir((dir.path() + "/tessaran-config").c_str(), 0755), 0);
  const std::string old_cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());

  Fl_Scheduler fl_scheduler;
  scheduler = &fl_scheduler;
  Editor_UI editor;
  ui = &editor;
  cfg = new Config_Store(-1);
  pxk = new PXK();
  ASSERT_TRUE(Program_Objects::create_transport());
  Program_Objects::point_at_builtin_synth();
  EXPECT_GE(cfg->get(Option::output_port), 0);
  EXPECT_GE(cfg->get(Option::input_port), 0);
  pxk->connect(true, cfg->get(Option::device_id));

  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  while (!(pxk->synced && pxk->setup && pxk->edit_buffer) && seconds() < 120) Fl::wait(0.01);
  const bool loaded = pxk->synced && pxk->setup && pxk->edit_buffer;
  const int basic_channel = pxk->basic_channel;
  std::fprintf(stderr, "demo: synchronised and loaded in %.1f s\n", seconds());
  const std::string config_dir = cfg->directory();
  const bool user_names_cached = std::filesystem::exists(config_dir + "/n_prs_0_0");
  const bool rom_names_cached = std::filesystem::exists(config_dir + "/n_prs_4");

  Program_Objects::destroy_device_and_transport();
  ui = nullptr;
  scheduler = nullptr;
  std::filesystem::current_path(old_cwd);

  ASSERT_TRUE(loaded) << "the demo did not get to the basic channel's program";
  EXPECT_GE(basic_channel, 0);
  EXPECT_TRUE(user_names_cached);
  EXPECT_TRUE(rom_names_cached);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/tessaran-config/0.cfg"))
      << "the configuration of a synchronised device is saved";
}

}  // namespace
