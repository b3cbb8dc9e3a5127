// "Restore device..." in the real editor: the File menu's entry, the
// question in the toolkit's own dialog (with a screenshot), the progress
// window while it runs, the report, and the refusal without a device.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "app/Notices.h"
#include "library/Device_Restore.h"
#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_State.h"
#include "support/Temp_Dir.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Progress_Window.h"

namespace {

// Searches depth first and returns the first button with this label, or null. A widget that has
// the label but is no button does not end the search. Labels may be null, so that is tested before
// the comparison.
Fl_Button* button_labelled(Fl_Group* g, const std::string& label) {
  for (int i = 0; i < g->children(); ++i) {
    Fl_Widget* w = g->child(i);
    if (w->label() && label == w->label()) {
      if (Fl_Button* b = dynamic_cast<Fl_Button*>(w)) return b;
    }
    if (Fl_Group* inner = w->as_group())
      if (Fl_Button* b = button_labelled(inner, label)) return b;
  }
  return nullptr;
}

// While the toolkit's question is open: a picture of it, then its answer.
struct Question_Taker {
  // The label of the button to press, exactly as the dialog shows it.
  std::string answer;
  bool pictured = false;
  bool answered = false;
  // Static because the toolkit's timers take a plain function and a data pointer. The object
  // behind the pointer must live until the timer has fired for the last time or been removed.
  static void take(void* data) {
    Question_Taker* t = static_cast<Question_Taker*>(data);
    Fl_Window* w = Fl::modal();
    if (!w) {
      // The question is not up yet: look again in 50 milliseconds.
      Fl::repeat_timeout(0.05, take, data);
      return;
    }
    // The picture comes before the press, which ends the question.
    t->pictured = write_screenshot(w, "restore_question");
    if (Fl_Button* b = button_labelled(w, t->answer)) {
      b->do_callback();
      t->answered = true;
    } else {
      // Without this a wrong label would leave the question open and the test waiting in it.
      // answered stays false, so the test fails instead.
      w->hide();
    }
  }
};

class Restore_Window_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    // Two programs and a multisetup of another device.
    Sim_Config other;
    other.seed = 7;
    Sim_State source(other);
    for (int n : {3, 4}) {
      programs.push_back(source.program(0, n));
      // The reference lasts until the next push_back, which may move the programs; it is used
      // within this pass alone.
      const Sim_Program& p = programs.back();
      // Packet 0 is the header and the data packets count from 1, hence the <=: a program with 7
      // data packets adds 8 messages to the file.
      for (int k = 0; k <= p.data_packets(); ++k) append(p.packet(k, k ? 0x02 : 0x01, 0));
    }
    setup = source.stored_setup(6);
    append(setup.message(0));
    // And one that has no user location: the question names it.
    Sim_Program edit = source.program(0, 5);
    // This program goes into the file but not into the programs list, and the report expected
    // below still counts 2 programs, not 3.
    edit.set_number(-1);
    for (int k = 0; k <= edit.data_packets(); ++k) append(edit.packet(k, k ? 0x02 : 0x01, 0));
    path = tmp.path() + "/bank.syx";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    // Stands in for the file chooser: it notes what was asked and answers with the file just
    // written. Like the notice seam below, it holds a pointer to this fixture.
    editor->transfer_screen()->file_chooser_seam = [this](const std::string& title,
                                                          const std::string& directory, bool save) {
      asked.push_back(title + "|" + directory + (save ? "|save" : "|open"));
      return path;
    };
    editor->notice_screen()->notice_seam = [this](const std::string& kind,
                                                  const std::string& text) {
      notices.push_back(kind + ": " + text);
    };
  }
  void TearDown() override {
    // A test that stops at a failed assertion can leave a restore running. It is ended before the
    // base class takes down what it works on.
    Device_Restore::abandon();
    Synced_Editor_Test::TearDown();
  }
  void append(const std::vector<uint8_t>& m) { file.insert(file.end(), m.begin(), m.end()); }
  Progress_Window& progress() { return *editor->transfer_screen()->progress_window(); }

  Temp_Dir tmp;
  std::vector<uint8_t> file;
  std::vector<Sim_Program> programs;
  Sim_Multisetup setup;
  std::string path;
  std::vector<std::string> asked;
  std::vector<std::string> notices;
};

TEST_F(Restore_Window_Test, TheFileMenuOffersItAfterBackUp) {
  const Fl_Menu_Item* items = editor->main().menu()->menu();
  int backup_at = -1;
  // The item without a label ends the menu. backup_at stays -1 if the entry is not found, and the
  // assertion below stops before it is used as an index.
  for (int i = 0; i < editor->main().menu()->size() && items[i].label(); ++i)
    if (std::string(items[i].label()) == "Back up device...") backup_at = i;
  ASSERT_GE(backup_at, 0);
  const Fl_Menu_Item& next = items[backup_at + 1];
  ASSERT_TRUE(next.label());
  EXPECT_STREQ(next.label(), "Restore device...");
  // The divider flag draws a line under this entry, which closes the group.
  EXPECT_TRUE(next.flags & FL_MENU_DIVIDER);
}

TEST_F(Restore_Window_Test, TheQuestionComesFirstAndRestoreWritesTheFile) {
  struct Case {
    const char* answer;
    bool restored;
  } cases[] = {{"Cancel", false}, {"Restore", true}};
  for (const Case& c : cases) {
    asked.clear();
    notices.clear();
    Question_Taker taker{c.answer};
    // Set before the menu entry is picked, because pick() does not return until the question is
    // answered; the timer fires inside the question's own event loop.
    Fl::add_timeout(0.05, &Question_Taker::take, &taker);
    editor->main().menu()->pick(Main_Menu::Item::restore_device);
    // If no question came up, the timer is still repeating and points at taker, which ends with
    // this pass.
    Fl::remove_timeout(&Question_Taker::take, &taker);
    EXPECT_TRUE(taker.pictured);
    ASSERT_TRUE(taker.answered) << c.answer;
    EXPECT_EQ(asked, (std::vector<std::string>{std::string("Restore device|") +
                                               cfg->export_directory() + "|open"}));
    // "Cancel" must leave nothing running, while "Restore" has just begun, since the manual clock
    // has not moved yet.
    EXPECT_EQ(Device_Restore::running() != nullptr, c.restored);
    if (!c.restored) continue;
    ASSERT_TRUE(progress().shown());
    EXPECT_STREQ(progress().window()->label(), "Restoring device");
    EXPECT_TRUE(write_screenshot(progress().window(), "restore_progress"));
    // The restore advances with the manual clock, so 30 is the limit in that clock's seconds and
    // not real waiting time.
    ASSERT_TRUE(
        rig->env.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 30));
    // The progress window gets a little more time to close and the report to arrive after the
    // restore itself has ended.
    rig->env.clock.advance(0.2);
    EXPECT_FALSE(progress().shown());
    EXPECT_EQ(notices,
              (std::vector<std::string>{"message: Restored 2 programs and 1 multisetup."}));
  }
  // What the device holds now is the file's.
  const Sim_State& dev = rig->state();
  // Spot checks: one data packet of each program and the whole multisetup, compared with the
  // source they were written from.
  EXPECT_EQ(dev.program(0, 3).packet(2, 0x02, 0), programs[0].packet(2, 0x02, 0));
  EXPECT_EQ(dev.program(0, 4).packet(7, 0x02, 0), programs[1].packet(7, 0x02, 0));
  EXPECT_EQ(dev.stored_setup(6).message(0), setup.message(0));
}

TEST_F(Restore_Window_Test, WithoutASynchronisedDeviceNothingStarts) {
  // The device stays connected; the missing synchronisation alone has to stop the restore, and
  // before the file chooser is asked.
  pxk->names().set_synced(false);
  editor->main().menu()->pick(Main_Menu::Item::restore_device);
  EXPECT_EQ(editor->status_text(), "*** Must be connected.");
  EXPECT_TRUE(asked.empty());
}

}  // namespace
