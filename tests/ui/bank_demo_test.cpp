// "Open bank as device..." in the program as it runs: the toolkit's
// timeouts, the real MIDI timer thread and the built-in simulated
// synthesizer in real time. A backup opens as the device, its names reach
// the lists, a program stored goes into the bank, and "Save bank" writes the
// file, the earlier one kept beside it.

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/File_Util.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "library/Device_Backup.h"
#include "library/Restore_Fixture.h"
#include "model/Bank_File.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "sim/Sim_Loopback.h"
#include "support/Temp_Dir.h"
#include "ui/Bank_Device.h"
#include "ui/Editor_UI.h"
#include "ui/Fl_Scheduler.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Notice_Screen.h"
#include "ui/Program_Objects.h"
#include "ui/Transfer_Screen.h"
#include "ui/widgets/Double_Window.h"

namespace {

constexpr const char* bank_name = "Proteus 2000 2026-12-22 1530.syx";

bool wait_for(const std::function<bool()>& done, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
      return false;
    Fl::wait(0.01);
  }
  return true;
}

TEST(Bank_Demo, ABackupOpensAsTheDeviceAndSavesBackToItsFile) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Temp_Dir dir;
  const std::string old_cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());

  // A whole backup of a Proteus 2000 with the Composer ROM (another seed
  // than the built-in synthesizer's own, so every name differs).
  Sim_Config source_config;
  source_config.seed = 7;
  Sim_State source(source_config);
  Bank_Builder backup;
  for (int n = 0; n < source.user_programs(); ++n) backup.program(source.program(0, n));
  for (int n = 0; n < source.setup_count(); ++n)
    backup.append(source.stored_setup(n).message(file_device_id));
  const std::string path = backup.write(dir, bank_name);

  Process process;
  Fl_Scheduler fl_scheduler;
  process.set_scheduler(&fl_scheduler);
  Editor_UI editor;
  attach_screen(&editor);
  process.set_config_store(std::make_unique<Config_Store>(-1));
  process.replace_device();
  ASSERT_TRUE(Program_Objects::create_transport(process));
  editor.main_window()->show();
  std::vector<std::string> notices;
  editor.notice_screen()->notice_seam = [&](const std::string& kind, const std::string& text) {
    notices.push_back(kind + ": " + text);
  };
  std::vector<std::string> questions;
  int answer = 0;
  editor.notice_screen()->answer_seam = [&](const std::string& q) {
    questions.push_back(q);
    return answer;
  };
  editor.transfer_screen()->file_chooser_seam = [&](const std::string&, const std::string&,
                                                    bool save) {
    return save ? std::string() : path;
  };

  const auto opened_at = std::chrono::steady_clock::now();
  editor.main().menu()->pick(Main_Menu::Item::open_bank);
  Bank_Device* bank = Bank_Device::current();
  ASSERT_TRUE(bank && bank->is_open());
  EXPECT_TRUE(questions.empty()) << questions.front();
  const bool loaded = wait_for(
      [] {
        return pxk && pxk->names().synced() && pxk->images().setup() &&
               pxk->images().edit_buffer() && !pxk->images().edit_buffer()->busy();
      },
      240);
  ASSERT_TRUE(loaded) << "the bank device did not get to the basic channel's program";
  std::fprintf(stderr, "bank device: synchronised and loaded in %.1f s\n",
               std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_at).count());
  EXPECT_TRUE(cfg->builtin_synth());
  // Once identified, the window says it is the file.
  EXPECT_EQ(std::string(editor.main_window()->label()),
            std::string("Bank: ") + bank_name + " - tessaran");
  const int last = source.user_programs() - 1;
  EXPECT_EQ(std::string(pxk->identity().rom(0)->get_name(1, last), 16),
            source.program(0, last).name());
  EXPECT_FALSE(bank->modified());

  // A program stored: the bank has changed, and leaving would ask.
  pxk->edit_parameter(Param::layer_volume, -7, 0);
  answer = 1;  // "Overwrite"
  ASSERT_TRUE(pxk->copies().store_to(Program_Copies::save_program, 20));
  ASSERT_TRUE(wait_for([bank] { return bank->modified(); }, 10));

  questions.clear();
  editor.main().menu()->pick(Main_Menu::Item::save_bank);
  ASSERT_TRUE(wait_for(
      [] { return Device_Backup::current() && !Device_Backup::current()->running(); }, 120));
  // (What the status line said is the manual clock's tests' to check: here
  // it may be gone before the loop looks.)
  EXPECT_FALSE(bank->modified());
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(notices.empty()) << notices.front();
  std::vector<unsigned char> earlier, now;
  ASSERT_TRUE(File_Util::read_file(path + ".bak", earlier));
  ASSERT_TRUE(File_Util::read_file(path, now));
  EXPECT_EQ(earlier, backup.file);
  Bank_File saved;
  ASSERT_TRUE(saved.read(path));
  bool found = false;
  for (const Bank_File::Item& item : saved.items()) {
    if (item.kind != Bank_File::Kind::program || item.number != 20) continue;
    found = true;
    auto lock = bank->synth().lock();
    const Sim_Program held = bank->synth().device().state().program(0, 20);
    Sim_Program written;
    ASSERT_TRUE(
        Sim_Program::from_bytes(item.bytes.data(), item.bytes.size(), held.packet_size(), written));
    EXPECT_EQ(payload(written), payload(held));
    EXPECT_EQ(written.get(Param::layer_volume, 0), -7);
  }
  EXPECT_TRUE(found);

  Device_Backup::abandon();
  Program_Objects::destroy_device_and_transport(process);
  attach_screen(nullptr);
  process.set_scheduler(nullptr);
  std::filesystem::current_path(old_cwd);
}

}  // namespace
