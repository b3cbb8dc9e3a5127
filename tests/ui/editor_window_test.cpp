// The main window on its own: tabs and faces, panels, status line timing,
// edit-all display, the b key, file drops and the ways out.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "app/User_Interface.h"
#include "device/Transfer_Rig.h"
#include "library/Device_Restore.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_State.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"
#include "ui/Audition.h"
#include "ui/Editor_UI.h"
#include "ui/Effects_Panel.h"
#include "ui/Exit_Actions.h"
#include "ui/File_Imports.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Name_Bar.h"
#include "ui/Notice_Screen.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Screen.h"
#include "ui/Question_Dialog.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Main.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Value_Input.h"

namespace {

// The editor under a manual clock, without a device.
class Window_Test : public ::testing::Test {
 protected:
  Process process;
  // GoogleTest runs TearDown() even when SetUp() skips, so without a display the test body is left
  // out but the teardown still happens, with editor null.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // The clock goes in before the editor is built and comes out after it is destroyed, so the
    // editor does not exist without the manual scheduler.
    owner().set_scheduler(&clock);
    editor = std::make_unique<Editor_UI>();
    attach_screen(editor.get());
    editor->main_window()->show();
    Fl::check();
  }
  void TearDown() override {
    if (editor) editor->main_window()->hide();
    editor.reset();
    attach_screen(nullptr);
    // The clock is a member of the fixture and dies with it, so the owner must let go of its
    // address here.
    owner().set_scheduler(nullptr);
  }
  Tab_Row& tabs() { return *editor->main().tab_row(); }
  // Presses a tab button as the user does.
  void press(int tab) {
    // do_callback() runs a callback without changing the state of the button, so the row is told
    // first which tab is down and the callback then acts on it.
    tabs().press_tab(tab);
    tabs().tab[tab]->do_callback();
  }
  // Setting value() does not run the callback in FLTK. The new value goes in first because a
  // toggle's callback reads the state after the click.
  void flip(Fl_Button* b) {
    b->value(b->value() ? 0 : 1);
    b->do_callback();
  }
  // visible() is the widget's own flag and ignores its parents, so a widget inside a hidden group
  // can still count as shown.
  bool shown(Fl_Widget* w) { return w->visible() != 0; }

  // Declared before the editor so that it is destroyed after it.
  Manual_Clock clock;
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Window_Test, StartsOnTheMainTabWithTheProgramPanelAndValueBox) {
  EXPECT_EQ(editor->main().current_tab(), 0);
  // Tab 5 is the program tab. It stands as the tab before although nothing has been pressed yet.
  EXPECT_EQ(editor->main().previous_tab(), 5);
  EXPECT_TRUE(shown(editor->main().main_editor()));
  EXPECT_FALSE(editor->main().main_editor()->master_face_shown());
  EXPECT_TRUE(shown(editor->main().lower_panel()));
  EXPECT_FALSE(shown(editor->main().setup_panel()));
  EXPECT_TRUE(shown(editor->main().value_box()));
  EXPECT_FALSE(shown(editor->main().minipiano_box()));
  EXPECT_FALSE(editor->main().undo_button()->active());
  EXPECT_FALSE(editor->main().redo_button()->active());
  EXPECT_FALSE(shown(editor->main().drop_box()));
}

TEST_F(Window_Test, AltDigitsSoloTheVoicesAndTheOtherTabsKeepTheirAltKeys) {
  // Alt+1 goes to the solo button of voice 1 (which, without a device,
  // puts itself back), not to the "Voice &1" tab; Main and Program keep
  // their Alt keys.
  struct Key {
    int key;
    const char* text;
    int tab;  // the tab shown after the key
  } keys[] = {{'g', "g", 5}, {'1', "1", 5}, {'a', "a", 0}};
  Fl::e_x = Fl::e_y = 1;  // the pointer over the menu bar
  // The order of the keys matters: Alt+g leads to tab 5, so Alt+1 has to leave 5 in place, where a
  // jump to the voice 1 tab would give 1. Alt+a then shows that the keys still change tabs.
  for (const Key& k : keys) {
    // handle() receives just the event number. Key, text, length and modifiers are read from these
    // FLTK statics, so they must be set before the call.
    Fl::e_keysym = k.key;
    Fl::e_text = const_cast<char*>(k.text);
    Fl::e_length = 1;
    Fl::e_state = FL_ALT;
    EXPECT_EQ(editor->main_window()->handle(FL_SHORTCUT), 1) << k.text;
    EXPECT_EQ(editor->main().current_tab(), k.tab) << k.text;
  }
  // The event statics outlive the test, and a later one would otherwise see Alt still held down.
  Fl::e_state = 0;
}

// Tab numbers are one above the voice index, so tab 2 shows voice_editor(1). Pressing 1 and then 2
// makes 1 the tab before, and the second press of 2 returns to it. The lower panel is away on a
// voice tab and comes back on the program tab.
TEST_F(Window_Test, PressingTheShownTabAgainGoesBackToTheOneBefore) {
  press(1);
  EXPECT_TRUE(shown(editor->main().voice_editor(0)));
  press(2);
  EXPECT_TRUE(shown(editor->main().voice_editor(1)));
  EXPECT_FALSE(shown(editor->main().voice_editor(0)));
  press(2);  // again
  EXPECT_EQ(editor->main().current_tab(), 1);
  EXPECT_TRUE(shown(editor->main().voice_editor(0)));
  EXPECT_FALSE(shown(editor->main().voice_editor(1)));
  EXPECT_FALSE(shown(editor->main().lower_panel()));
  press(5);
  EXPECT_TRUE(shown(editor->main().program_editor()));
  EXPECT_TRUE(shown(editor->main().lower_panel()));
  // The row keeps its own idea of the pressed button, which has to agree with the page that is
  // shown.
  EXPECT_EQ(tabs().pressed_tab(), 5);
}

TEST_F(Window_Test, MasterFaceComesUpOnTheMainTabAndStaysDownWhenReleasedElsewhere) {
  press(3);
  flip(tabs().master);  // down while Voice 3 is shown
  EXPECT_EQ(editor->main().current_tab(), 0);
  EXPECT_TRUE(editor->main().main_editor()->master_face_shown());
  EXPECT_TRUE(shown(editor->main().setup_panel()));
  EXPECT_FALSE(shown(editor->main().lower_panel()));
  press(5);
  EXPECT_FALSE(shown(editor->main().setup_panel()));
  flip(tabs().master);  // released while the program tab is shown
  EXPECT_EQ(editor->main().current_tab(), 0);
  // flip() has just set this button to 0, so a value of 1 means that its callback pressed it
  // again: away from the main tab, a release brings the master face up instead of dropping it.
  EXPECT_TRUE(tabs().master->value());
  EXPECT_TRUE(editor->main().main_editor()->master_face_shown());
  EXPECT_TRUE(shown(editor->main().setup_panel()));
  // With the master face up, a press of the shown tab takes the face away and does not go back to
  // the tab before, which would have been 5.
  press(0);  // the shown tab again with the master face: back to the channel face
  EXPECT_EQ(editor->main().current_tab(), 0);
  EXPECT_FALSE(tabs().master->value());
  EXPECT_FALSE(editor->main().main_editor()->master_face_shown());
  EXPECT_TRUE(shown(editor->main().lower_panel()));
}

TEST_F(Window_Test, TheKeybButtonOpensTheKeyboardWindow) {
  ASSERT_FALSE(editor->keyboard_window()->shown());
  tabs().keyboard->do_callback();
  Fl::check();
  EXPECT_TRUE(editor->keyboard_window()->shown());
  editor->keyboard_window()->hide();
}

TEST_F(Window_Test, CopyThenSaveKeepsTheFilterSavedOnceAndReleasingRestoresIt) {
  Program_Panel& p = *editor->main().program_panel();
  p.filter->value("Pad");
  flip(p.copy);
  EXPECT_STREQ(p.filter->value(), "");
  EXPECT_STREQ(p.group->label(), "TARGET");
  EXPECT_FALSE(p.rom->active());
  // Save is pressed while Copy is still down and the filter field is already empty. If the filter
  // were stored a second time here, the empty text would replace "Pad" and the release below could
  // not bring it back.
  flip(p.save);
  EXPECT_FALSE(p.copy->value());
  EXPECT_EQ(editor->status_text(), "Hint: Give me a name over there --->");
  flip(p.save);  // released
  EXPECT_STREQ(p.filter->value(), "Pad");
  EXPECT_STREQ(p.group->label(), "PROGRAM");
  EXPECT_TRUE(p.rom->active());
}

TEST_F(Window_Test, LinksFaceComesUpOnTheProgramTab) {
  editor->main().menu()->pick(Main_Menu::Item::window_links);
  EXPECT_EQ(editor->main().current_tab(), 5);
  EXPECT_TRUE(editor->main().program_editor()->links_face_shown());
  editor->main().menu()->pick(Main_Menu::Item::window_program);  // shown again: links released
  EXPECT_FALSE(tabs().links->value());
  EXPECT_FALSE(editor->main().program_editor()->links_face_shown());
  // Picking the page that is already shown with its links face up just drops the face. The tab
  // stays 5 and does not return to 0, the one before.
  EXPECT_EQ(editor->main().current_tab(), 5);
}

TEST_F(Window_Test, PanelKeyAndButtonsSwapTheirBoxes) {
  // The two boxes are known by their position in the group, so this test depends on the order in
  // which the panel's children are added.
  Fl_Group* lower = editor->main().lower_panel();
  Fl_Widget* program_panel = lower->child(0);
  Fl_Widget* effects_panel = lower->child(1);
  // A plain key without modifiers goes straight to the window's handler. The key swaps the boxes
  // one way and the panels button below swaps them back.
  Fl::e_keysym = 'f';
  Fl::e_state = 0;
  editor->main_window()->handle(FL_KEYBOARD);
  EXPECT_TRUE(shown(effects_panel));
  EXPECT_FALSE(shown(program_panel));
  flip(tabs().panels);
  EXPECT_TRUE(shown(program_panel));
  EXPECT_FALSE(shown(effects_panel));
  editor->main().swap_value_box();
  EXPECT_TRUE(shown(editor->main().minipiano_box()));
  EXPECT_FALSE(shown(editor->main().value_box()));
}

// The second text appears at 1.0 s, is still there at 2.4 s and is gone at 2.6 s, so a status
// lasts between 1.4 and 1.6 s. Had the timer of the first text stayed alive, it would have cleared
// the second one by 1.6 s.
TEST_F(Window_Test, ASecondStatusReplacesTheFirstAndStaysAFullInterval) {
  editor->notice_screen()->status("first");
  clock.advance(1.0);
  editor->notice_screen()->status("second");
  EXPECT_EQ(editor->status_text(), "second");
  clock.advance(1.4);
  EXPECT_EQ(editor->status_text(), "second");
  clock.advance(0.2);
  EXPECT_EQ(editor->status_text(), "");
}

TEST_F(Window_Test, EditAllHidesTheOtherVoicesFromMenuAndTabs) {
  // Both displays are first given a value and a range other than 0, so that the zeros expected
  // below prove a reset and not an untouched start.
  editor->main().value_display()->set_range(-96, 10);
  editor->main().value_display()->set_value(-12);
  editor->main().formatted_display()->show(Param::layer_volume, 0, -12);
  editor->program_screen()->show_edit_all(true);
  // No control is touched now: both displays show 0 of the first
  // controller amount.
  EXPECT_EQ(editor->main().value_display()->get_value(), 0);
  EXPECT_EQ(editor->main().value_display()->get_range()->max, 0);
  EXPECT_EQ(editor->main().formatted_display()->id, Param::controller_a);
  EXPECT_EQ(editor->main().formatted_display()->value(), 0);
  for (auto item : {Main_Menu::Item::window_voice_2, Main_Menu::Item::window_voice_3,
                    Main_Menu::Item::window_voice_4})
    EXPECT_FALSE(editor->main().menu()->item_shown(item));
  EXPECT_TRUE(editor->main().menu()->item_shown(Main_Menu::Item::window_voice_1));
  EXPECT_TRUE(editor->main().menu()->tick(Main_Menu::Item::edit_all));
  // v is the voice index from 0, and voice 0 is left out because it stays editable. Its tab is v +
  // 1, since tab 0 is the main tab.
  for (int v = 1; v < 4; ++v) {
    EXPECT_FALSE(tabs().tab[v + 1]->active()) << v;
    EXPECT_FALSE(tabs().mute[v]->active()) << v;
    EXPECT_FALSE(editor->main().voice_editor(v)->active()) << v;
  }
  EXPECT_TRUE(tabs().tab[1]->active());
  // The way back is checked by samples: one menu item, one solo button and the tick.
  editor->program_screen()->show_edit_all(false);
  EXPECT_TRUE(editor->main().menu()->item_shown(Main_Menu::Item::window_voice_2));
  EXPECT_TRUE(tabs().solo[3]->active());
  EXPECT_FALSE(editor->main().menu()->tick(Main_Menu::Item::edit_all));
}

TEST_F(Window_Test, MenusWithoutAProgramSayWhatIsMissing) {
  struct Case {
    Main_Menu::Item item;
    const char* status;
  } cases[] = {
      {Main_Menu::Item::save_quick, "*** Nothing to save."},
      {Main_Menu::Item::export_program, "*** Nothing to export."},
      {Main_Menu::Item::undo, "*** Nothing to Undo."},
      {Main_Menu::Item::redo, "*** Nothing to Redo."},
  };
  for (const Case& c : cases) {
    // The line is cleared before each pick, so a message left by the previous case cannot pass for
    // this one.
    editor->notice_screen()->status("");
    editor->main().menu()->pick(c.item);
    EXPECT_EQ(editor->status_text(), c.status) << Main_Menu::path(c.item);
  }
}

TEST_F(Window_Test, ADropOfNoLocalFilesImportsNothingAndSaysWhy) {
  Temp_Dir tmp;
  // Plays a drop in the order FLTK delivers it: enter, release, then a paste that carries the text
  // in Fl::e_text. The drop box is visible from the enter until the paste is handled. The text is
  // passed by pointer, so the string has to live until handle() returns.
  auto drop = [&](const std::string& text) {
    Double_Window* w = editor->main_window();
    w->handle(FL_DND_ENTER);
    EXPECT_TRUE(shown(editor->main().drop_box()));
    w->handle(FL_DND_RELEASE);
    Fl::e_text = const_cast<char*>(text.c_str());
    Fl::e_length = static_cast<int>(text.size());
    w->handle(FL_PASTE);
    EXPECT_FALSE(shown(editor->main().drop_box()));
    EXPECT_EQ(editor->main().drop_box()->dropped(), text);
  };
  drop(tmp.path() + "/missing.syx");
  EXPECT_EQ(editor->status_text(), "*** File not found: " + tmp.path() + "/missing.syx");
  // One bad entry refuses the whole list.
  drop(tmp.path() + "\n/nowhere/b.syx");
  // The first entry is the temporary directory, which exists, so the message names the second one,
  // the entry that caused the refusal.
  EXPECT_EQ(editor->status_text(), "*** File not found: /nowhere/b.syx");
  drop("file://otherhost" + tmp.path());
  EXPECT_EQ(editor->status_text(), "*** Only local files can be imported.");
  // Three messages were shown but one timer is left, because a new status replaces the timer of
  // the one before. A delayed import would also wait on this clock and raise the count.
  EXPECT_EQ(clock.pending(), 1u) << "only the status clear is pending, no import";
}

TEST_F(Window_Test, NameInputsKeepWhatTheDeviceCanShow) {
  struct Case {
    const char* typed;
    int width;
    // A byte offset into the typed text, not a count of characters. In the second case 5 is the
    // place after the two-byte letter: three bytes for "Caf" and two for the accent.
    int cursor;
    const char* text;
    // The same place in the resulting text, where a replaced character takes one byte. The
    // three-byte sign of the third case moves the cursor from 3 to 1, and width 3 then cuts the
    // final C.
    int new_cursor;
  } cases[] = {
      {"Warm Pad", 12, 4, "Warm Pad", 4},
      {"Caf\xC3\xA9 Strings", 12, 5, "Caf_ Strings", 4},  // one "_" per character
      {"\xE2\x82\xAC"
       "ABC",
       3, 3, "_AB", 1},  // cut to the width
      {"Tab\there and much longer", 12, 0, "Tab_here and", 0},
  };
  for (const Case& c : cases) {
    // device_text() changes the cursor it is given, so it works on a copy of the table's value.
    int cursor = c.cursor;
    EXPECT_EQ(Name_Bar::device_text(c.typed, c.width, cursor), c.text) << c.typed;
    EXPECT_EQ(cursor, c.new_cursor) << c.typed;
  }
}

// The window with the editor connected to the simulated synthesizer and a
// program loaded. The seam stands in for the end of the process.
int exits = 0;
// Unlike a real exit this returns, so a test runs on after the quit call and can check how often
// the end was reached.
void count_exit() { ++exits; }

class Connected_Window_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on a
    // loaded program.
    ASSERT_TRUE(rig.load());
    editor = std::make_unique<Editor_UI>();
    attach_screen(editor.get());
    // Takes the place of the question box: it records the text and returns the current value of
    // answer, the index of the button. The lambda captures the fixture, so a test can change
    // answer between two calls.
    editor->notice_screen()->answer_seam = [this](const std::string& q) {
      questions.push_back(q);
      return answer;
    };
    // The counter is global and keeps its value from one test to the next.
    exits = 0;
    set_exit_seam(count_exit);
  }
  void TearDown() override {
    set_exit_seam(nullptr);
    // Another screen is attached before the editor is destroyed, so the attached screen is not
    // left pointing at a dead object.
    attach_screen(&env.rec);
    editor.reset();
  }
  // The rig is built from env, so env has to be declared before it.
  Device_Env env;
  Transfer_Rig rig{env};
  std::unique_ptr<Editor_UI> editor;
  std::vector<std::string> questions;
  int answer = 0;
};

TEST_F(Connected_Window_Test, AnEditedProgramIsNeverLostWithoutTheQuestion) {
  cfg->set(Option::confirm_dismiss, 1);
  rig.device().edit_parameter(1410, -20, 0);
  // Without a modified edit buffer the quit would take the path of the plain exit confirmation,
  // and the test would prove nothing about lost edits.
  ASSERT_TRUE(rig.device().images().edit_buffer()->is_modified());
  answer = 0;  // Cancel
  quit_with_questions();
  EXPECT_EQ(exits, 0);
  answer = 1;  // Dismiss
  quit_with_questions();
  EXPECT_EQ(exits, 1);
  // One question for each attempt: once the dismissal is accepted, no exit confirmation follows
  // it.
  EXPECT_EQ(questions,
            (std::vector<std::string>{"Dismiss changes and exit?", "Dismiss changes and exit?"}));
}

// What Enter answers in the question box of the moment: the question box
// is modal while it waits.
struct Enter_Press {
  // Stays empty if no modal window was open when the timer fired, which then fails the comparison
  // in the test.
  std::string question;
  bool closed_by_enter = false;
  // Static because FLTK timeouts take a plain function and a void pointer. The pointer carries the
  // object that receives the result.
  static void press(void* data) {
    auto* self = static_cast<Enter_Press*>(data);
    Fl_Window* w = Fl::modal();
    if (!w) return;
    // The text comes first, then the buttons from the cautious one on.
    if (w->children() > 0 && w->child(0)->label()) self->question = w->child(0)->label();
    Fl::e_keysym = FL_Enter;
    Fl::e_state = 0;
    Fl::e_text = const_cast<char*>("\r");
    Fl::e_length = 1;
    Fl::handle(FL_KEYBOARD, w);
    // Another modal window, or none, means that the box has gone. If w is still modal, Enter did
    // not answer it.
    self->closed_by_enter = Fl::modal() != w;
    // A box Enter did not close is answered with its second button, which
    // the test then sees as the wrong answer rather than hanging on it.
    if (!self->closed_by_enter && w->children() > 2) w->child(2)->do_callback();
  }
};

// The questions that can lose the edits take Enter as their cautious
// answer: the box the user sees, not a test seam, gives it.
TEST_F(Connected_Window_Test, EnterInTheDismissQuestionsLosesNothing) {
  cfg->set(Option::confirm_dismiss, 1);
  // With the seam gone, the real box opens and waits in its own event loop.
  editor->notice_screen()->answer_seam = nullptr;
  rig.device().edit_parameter(1410, -20, 0);
  ASSERT_TRUE(rig.device().images().edit_buffer()->is_modified());
  struct Case {
    const char* question;
    void (*act)();
  } cases[] = {
      {"Dismiss changes and exit?", [] { quit_with_questions(); }},
      {"Dismiss changes?", [] { pxk->copies().start_over(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    Enter_Press enter;
    // Must be set before the call, since act() does not return until the question is answered. The
    // zero delay lets the timer fire inside the loop of the box.
    Fl::add_timeout(0.0, Enter_Press::press, &enter);
    c.act();
    // If no question came up, the timer is still waiting with the address of a local that is about
    // to go.
    Fl::remove_timeout(Enter_Press::press, &enter);
    EXPECT_EQ(enter.question, c.question);
    EXPECT_TRUE(enter.closed_by_enter);
    EXPECT_EQ(exits, 0);
    // Checks that nothing was lost, and also that the next case again starts with edits to ask
    // about.
    EXPECT_TRUE(rig.device().images().edit_buffer()->is_modified());
  }
  Question_Dialog* box = editor->notice_screen()->question_dialog();
  EXPECT_FALSE(box->window()->shown());
  EXPECT_STREQ(box->button(0)->label(), "Cancel");
  EXPECT_STREQ(box->button(1)->label(), "Dismiss");
  EXPECT_STREQ(box->button(2)->label(), "Save");
}

// Escape and the window's close answer as the first button does; a click
// on another button gives its own index.
TEST(Question_Dialog_Box, EscapeAndCloseGiveTheCautiousAnswer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Question_Dialog box;
  box.open("Overwrite 010 Str:Fast Hit 10?", "Cancel", "Overwrite", "");
  // The focus on button 0 is what makes Enter give the cautious answer.
  EXPECT_EQ(Fl::focus(), box.button(0));
  // An empty label leaves its button out of the box.
  EXPECT_FALSE(box.button(2)->visible());
  // The cautious answer sits at the right, where the eye looks for the default.
  EXPECT_GT(box.button(0)->x(), box.button(1)->x());
  EXPECT_TRUE(write_screenshot(box.window(), "question_overwrite"));
  Fl::e_keysym = FL_Escape;
  Fl::handle(FL_KEYBOARD, box.window());
  EXPECT_EQ(box.answer(), 0);
  EXPECT_FALSE(box.window()->shown());

  box.open("Dismiss changes?", "Cancel", "Dismiss", "Save");
  box.window()->do_callback();  // the window manager's close
  EXPECT_EQ(box.answer(), 0);
  box.open("Dismiss changes?", "Cancel", "Dismiss", "Save");
  box.button(2)->do_callback();
  EXPECT_EQ(box.answer(), 2);
}

// A question asked from a dialog hands the keyboard back to that dialog's
// control: the dialog stays the one in front, with its choice still open.
TEST(Question_Dialog_Box, GivesTheKeyboardBackToWhereItWas) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Fl_Window dialog(200, 80, "Save Program");
  Fl_Input field(60, 10, 120, 25, "Name");
  // Closes the group, so that widgets made later do not become children of this dialog.
  dialog.end();
  dialog.show();
  Fl::check();
  // The check after each answer means something only if the field really had the focus beforehand.
  ASSERT_TRUE(field.take_focus());
  Question_Dialog box;
  for (int answer : {0, 1}) {
    box.open("Overwrite 010 Str:Fast Hit 10?", "Cancel", "Overwrite", "");
    EXPECT_EQ(Fl::focus(), box.button(0));
    box.button(answer)->do_callback();
    Fl::check();
    EXPECT_EQ(box.answer(), answer);
    EXPECT_EQ(Fl::focus(), &field) << "after answer " << answer;
  }
  dialog.hide();
}

// A question asked while another waits (a timer's question) has a box of its
// own: its answer is not taken for the first one's, which still waits.
TEST(Question_Dialog_Box, AQuestionAskedMeanwhileDoesNotAnswerTheFirst) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  struct Run {
    Question_Dialog box;
    // No button has the index -1, so a second question that never returned an answer can be told
    // from a real one.
    int inner = -1;
    bool outer_pressed = false;
  } run;
  Fl::add_timeout(
      0.0,
      [](void* data) {
        // Runs inside the event loop of the first question. The ask() below opens a loop within
        // that loop, so the button press for it must be scheduled beforehand.
        auto* r = static_cast<Run*>(data);
        // The second question, answered with its second button.
        Fl::add_timeout(0.0, [](void*) {
          // The second question has a box apart from the one run.box.button() reaches, so it is
          // found as the front window. Child 0 is the text, which makes child 2 the button with
          // index 1, "Retry" being index 0.
          Fl_Window* shown = Fl::first_window();
          static_cast<Fl_Button*>(shown->child(2))->do_callback();
        });
        r->inner = r->box.ask("The device did not answer.", "Retry", "Open device...", "");
        // The first question is answered later, with its cautious answer.
        Fl::add_timeout(
            0.05,
            [](void* data) {
              auto* r = static_cast<Run*>(data);
              // Set just before the first question gets its own answer. Had the inner answer ended
              // the outer question too, ask() would have returned with this still false.
              r->outer_pressed = true;
              r->box.button(0)->do_callback();
            },
            r);
      },
      &run);
  const int outer = run.box.ask("Overwrite 010 Str:Fast Hit 10?", "Cancel", "Overwrite", "");
  EXPECT_EQ(run.inner, 1);
  EXPECT_TRUE(run.outer_pressed) << "the first question ended without its own answer";
  EXPECT_EQ(outer, 0);
}

TEST_F(Connected_Window_Test, WithoutChangesTheExitConfirmationDecides) {
  struct Case {
    int confirm;
    int answer;
    int exits;
    std::size_t questions;
  } cases[] = {{0, 0, 1, 0}, {1, 0, 0, 1}, {1, 1, 1, 1}};
  // With the option off, the quit goes through without a question, so the answer 0 of the first
  // case has no effect. With it on, 0 stays and 1 leaves.
  for (const Case& c : cases) {
    exits = 0;
    questions.clear();
    cfg->set(Option::confirm_exit, c.confirm);
    answer = c.answer;
    quit_with_questions();
    EXPECT_EQ(exits, c.exits) << c.confirm << c.answer;
    // Fatal on a mismatch, so that questions[0] is not read from an empty list.
    ASSERT_EQ(questions.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(questions[0], "Exit tessaran?");
    }
  }
}

// Leaving while a restore runs stops it midway: asked first, in place of
// the exit confirmation.
TEST_F(Connected_Window_Test, ARunningTransferIsAskedAboutBeforeTheExit) {
  Temp_Dir tmp;
  const std::string file = tmp.path() + "/bank.syx";
  {
    const Sim_Program p = Sim_State(Sim_Config()).program(0, 1);
    std::ofstream out(file, std::ios::binary);
    // Runs up to and including data_packets(), because packet 0 comes in addition to the data
    // packets and carries a different code from the rest. The enclosing block closes the file, so
    // its content is written out before the restore reads it.
    for (int k = 0; k <= p.data_packets(); ++k) {
      const std::vector<uint8_t> packet = p.packet(k, k ? 0x02 : 0x01, 0);
      out.write(reinterpret_cast<const char*>(packet.data()),
                static_cast<std::streamsize>(packet.size()));
    }
  }
  cfg->set(Option::confirm_exit, 1);
  answer = 1;
  ASSERT_TRUE(Device_Restore::restore_file(file));
  // Drops whatever the start of the restore asked, leaving just the questions of the two quits.
  questions.clear();
  const std::string question = "A backup or restore of the device is running.\nStop it and exit?";
  answer = 0;  // Cancel
  quit_with_questions();
  EXPECT_EQ(exits, 0);
  answer = 1;  // Exit
  quit_with_questions();
  EXPECT_EQ(exits, 1);
  // The exit confirmation is switched on, yet its own question does not appear beside this one.
  EXPECT_EQ(questions, (std::vector<std::string>{question, question}));
  // The restore is still under way, since the counted exit did not end the process.
  Device_Restore::abandon();
}

TEST_F(Connected_Window_Test, ADroppedFileIsImportedOnlyAfterTheDropIsOver) {
  Temp_Dir tmp;
  const std::string file = tmp.path() + "/tiny.syx";
  std::ofstream(file) << "not a program";
  editor->notice_screen()->status("");
  editor->imports().file_dropped("file://" + file);
  EXPECT_EQ(editor->status_text(), "") << "nothing is imported inside the drop";
  // The import waits on the scheduler, so a small step of the clock is enough to run it and bring
  // up its message.
  env.clock.advance(0.001);
  EXPECT_EQ(editor->status_text(), "*** File format unsupported.");
}

TEST_F(Connected_Window_Test, HoldingBPlaysOneNoteAndReleasingItEndsThatNote) {
  // The result is thrown away: messages sent while connecting must not be counted below.
  rig.sent();
  Double_Window* w = editor->main_window();
  Fl::e_keysym = 'b';
  Fl::e_state = 0;
  for (int i = 0; i < 3; ++i) w->handle(FL_KEYBOARD);  // the key repeats while held
  // The release has to end the note that was started, 57, and not the 60 chosen in between.
  // Otherwise 57 would keep sounding.
  editor->audition().set_audition_note(60, 90);        // moved on the mini piano meanwhile
  w->handle(FL_KEYUP);
  env.clock.advance(0.02);
  const int channel = rig.device().channel().basic_channel();
  std::vector<Bytes> notes;
  // The mask keeps status bytes 0x80 to 0x9F, note off and note on for the 16 channels, and leaves
  // other traffic out.
  for (const Bytes& m : rig.sent())
    if (!m.empty() && (m[0] & 0xE0) == 0x80) notes.push_back(m);
  EXPECT_EQ(notes, (std::vector<Bytes>{{static_cast<uint8_t>(0x90 | channel), 57, 100},
                                       {static_cast<uint8_t>(0x80 | channel), 57, 0}}));
}

TEST_F(Connected_Window_Test, MultisetupSaveWithoutATargetIsRefusedAndStaysUsable) {
  Multisetup_Panel& panel = *editor->main().setup_panel();
  panel.browser->deselect();
  panel.save();
  EXPECT_EQ(editor->status_text(), "*** Select the multisetup to save to.");
  // A refused save must not leave the button disabled, so the user can pick a target and try
  // again.
  EXPECT_TRUE(panel.save_button->active());
}

TEST_F(Connected_Window_Test, AClickPicksTheSaveTargetAndOnlyADoubleClickOrLoadLoadsIt) {
  Multisetup_Panel& panel = *editor->main().setup_panel();
  editor->main().setup_panel()->set_setup_names({"00: One", "01: Two", "02: Three"});
  struct Pick {
    int clicks;
    bool loads;
  } picks[] = {{0, false}, {1, true}};
  // FLTK counts extra clicks, so 0 is a single click and 1 a double click. A load shows in two
  // ways: the browser is deactivated and something is sent to the device.
  for (const Pick& p : picks) {
    panel.browser->activate();
    rig.sent();
    // Browser lines count from 1, so this is "02: Three".
    panel.browser->value(3);
    Fl::e_number = FL_RELEASE;
    Fl::e_clicks = p.clicks;
    panel.browser->do_callback();
    EXPECT_EQ(!panel.browser->active(), p.loads) << p.clicks;
    env.clock.advance(0.05);
    EXPECT_EQ(!rig.sent().empty(), p.loads) << p.clicks;
  }
  // Back to a single click, so that the load button is tested without a double click left in the
  // statics.
  Fl::e_clicks = 0;
  panel.browser->activate();
  panel.load_button->do_callback();
  EXPECT_FALSE(panel.browser->active());
}

TEST_F(Connected_Window_Test, EscapeDoesNotLeaveTheEditor) {
  // With the confirmation off, a quit would go through at once and show up in exits.
  cfg->set(Option::confirm_exit, 0);
  Double_Window* w = editor->main_window();
  w->show();
  Fl::e_keysym = FL_Escape;
  Fl::e_state = 0;
  Fl::e_text = const_cast<char*>("\033");
  Fl::e_length = 1;
  // FLTK itself turns an Escape shortcut that nobody handles into the window's close callback, so
  // the event goes through Fl::handle() and not straight to the window.
  Fl::handle(FL_SHORTCUT, w);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(questions.empty());
}

TEST_F(Connected_Window_Test, LeavingStoresTheWindowSize) {
  editor->main_window()->size(700, 500);
  quit_without_questions();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(cfg->get(Option::window_width), 700);
  EXPECT_EQ(cfg->get(Option::window_height), 500);
}

}  // namespace

namespace {

TEST_F(Connected_Window_Test, TheFxBypassMenuItemBypassesAndReleases) {
  Main_Menu& menu = *editor->main().menu();
  Button& bypass = *editor->main().effects_panel()->bypass;
  bypass.set_value(1);  // the effects run
  menu.set_tick(Main_Menu::Item::fx_bypass, false);
  // The first pick leaves the button at 1 and sets the tick, so it is not a mere flip of the
  // button. The parameter runs opposite to both: button 1 with the tick goes with parameter 0,
  // button 0 without it with parameter 1.
  struct Step {
    int button;
    int parameter;
    const char* status;
  } steps[] = {{1, 0, "FX bypass: ON"}, {0, 1, "FX bypass: OFF"}};
  for (const Step& s : steps) {
    menu.pick(Main_Menu::Item::fx_bypass);
    EXPECT_EQ(bypass.value(), s.button) << s.status;
    EXPECT_EQ(menu.tick(Main_Menu::Item::fx_bypass), s.button == 1) << s.status;
    EXPECT_EQ(rig.device().images().setup()->get_value(Param::fx_bypass, 0), s.parameter)
        << s.status;
    EXPECT_EQ(editor->status_text(), s.status);
  }
}

}  // namespace
