#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "support/Temp_Dir.h"
#include "ui/Editor_UI.h"
#include "ui/Fl_Scheduler.h"
#include "ui/Program_Objects.h"

namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of a folder (not its subfolders) with its bytes.
std::map<std::string, std::string> files_of(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = read_all(entry.path().string());
  return files;
}

// What the demo does, with the program's own objects, the toolkit's timeouts,
// the real MIDI timer thread and the built-in simulated synthesizer in real
// time: from nothing of its own it identifies the device, synchronises every
// name, loads the multisetup and the basic channel's program. A real device
// with the same id (0) synchronised before: its configuration and name
// caches are neither read nor written by the demo, byte for byte.
TEST(Demo, ReachesTheBasicChannelsProgramAndLeavesARealDevicesFilesAlone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Temp_Dir dir;
  const std::string real_dir = dir.path() + "/tessaran-config";
  ASSERT_EQ(mkdir(real_dir.c_str(), 0755), 0);
  const std::string old_cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());

  // What a real device 0 left behind: its configuration as the store saves
  // it, and name caches of the names the demo's device uses too.
  {
    Config_Store real(0);
    real.set(Option::output_port, 0);
    real.set(Option::input_port, 0);
    real.set(Option::master_volume, 101);
    real.side().set(Side_Key::output_port_name, "JACK: real-synth:midi_in");
    real.side().set(Side_Key::input_port_name, "JACK: real-synth:midi_out");
    real.set_synchronised(true);
  }
  const char* const real_caches[] = {"n_prs_0_0", "n_arp_0_0", "n_set_0_0", "n_prs_4", "n_ins_4"};
  for (const char* name : real_caches) {
    std::ofstream out(real_dir + "/" + name, std::ios::binary);
    out << std::string(512, 'R') << name;
  }
  const std::map<std::string, std::string> real_files = files_of(real_dir);
  ASSERT_EQ(real_files.size(), 8u);  // the caches, 0.cfg, 0.side and default.cfg

  Process process;
  Fl_Scheduler fl_scheduler;
  process.set_scheduler(&fl_scheduler);
  Editor_UI editor;
  attach_screen(&editor);
  process.set_config_store(std::make_unique<Config_Store>(-1));
  process.replace_device();
  ASSERT_TRUE(Program_Objects::create_transport(process));
  Program_Objects::point_at_builtin_synth(process);
  EXPECT_TRUE(cfg->builtin_synth());
  EXPECT_EQ(cfg->get(Option::master_volume), 80) << "the real device's settings were read";
  EXPECT_GE(cfg->get(Option::output_port), 0);
  EXPECT_GE(cfg->get(Option::input_port), 0);
  pxk->connect(true, cfg->get(Option::device_id));

  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // About 30 s on an idle machine; a loaded one with two cores (the test
  // runner's other tests beside it) was seen past two minutes.
  while (!(pxk->names().synced() && pxk->images().setup() && pxk->images().edit_buffer()) &&
         seconds() < 240)
    Fl::wait(0.01);
  const bool loaded = pxk->names().synced() && pxk->images().setup() && pxk->images().edit_buffer();
  const int basic_channel = pxk->channel().basic_channel();
  std::fprintf(stderr, "demo: synchronised and loaded in %.1f s\n", seconds());
  const std::string config_dir = cfg->directory();
  const bool user_names_cached = std::filesystem::exists(config_dir + "/n_prs_0_0");
  const bool rom_names_cached = std::filesystem::exists(config_dir + "/n_prs_4");

  Program_Objects::destroy_device_and_transport(process);
  attach_screen(nullptr);
  process.set_scheduler(nullptr);
  std::filesystem::current_path(old_cwd);

  ASSERT_TRUE(loaded) << "the demo did not get to the basic channel's program";
  EXPECT_GE(basic_channel, 0);
  EXPECT_TRUE(user_names_cached);
  EXPECT_TRUE(rom_names_cached);
  const std::string own_dir = real_dir + "/" + Config_Store::builtin_synth_folder;
  EXPECT_EQ(config_dir, std::string("./tessaran-config/") + Config_Store::builtin_synth_folder);
  EXPECT_TRUE(std::filesystem::exists(own_dir + "/0.cfg"))
      << "the configuration of a synchronised device is saved";
  EXPECT_NE(read_all(own_dir + "/0.side").find("output_port_name=Simulated PXK (built-in)\n"),
            std::string::npos);
  EXPECT_TRUE(files_of(real_dir) == real_files) << "a file of the real device changed";
}

}  // namespace
