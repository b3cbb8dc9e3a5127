// Where the keyboard goes in the synchronised editor: the single-key
// shortcuts of the menus work unless a text field was clicked or tabbed
// into, and the text fields hand the keyboard back.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Spinner.H>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "model/Param.h"
#include "ui/About_Dialog.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Message_Log_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Name_Bar.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/TS_Main.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/Value_Input.h"

namespace {

class Keyboard_Focus_Test : public Synced_Editor_Test {
 protected:
  void TearDown() override {
    Fl::e_state = 0;
    Synced_Editor_Test::TearDown();
  }

  Browser* program_list() { return editor->main().program_panel()->browser; }
  Fl_Input* category() { return editor->main().name_bar()->category; }
  Fl_Input* name() { return editor->main().name_bar()->name; }
  Filter_Input* filter() { return editor->main().program_panel()->filter; }
  // The display's own text field takes the keyboard.
  Fl_Input* value_field() { return &editor->main().value_display()->input; }
  // A spinner's number field is its first child.
  static Fl_Widget* spinner_field(Fl_Spinner* s) { return s->child(0); }

  // A key pressed as the toolkit's loop delivers it to window.
  static int key(Fl_Window* window, int keysym, const char* text, int state = 0) {
    Fl::belowmouse(nullptr);
    Fl::e_keysym = keysym;
    // The toolkit swaps the case of the text in place to try the shortcut
    // again.
    static char typed[8];
    std::snprintf(typed, sizeof typed, "%s", text);
    Fl::e_text = typed;
    Fl::e_length = static_cast<int>(std::strlen(text));
    Fl::e_state = state;
    const int taken = Fl::handle(FL_KEYBOARD, window);
    Fl::e_state = 0;
    return taken;
  }
  int key(int keysym, const char* text, int state = 0) {
    return key(editor->main_window(), keysym, text, state);
  }
  static void click(Fl_Widget* w, int state = 0) {
    Fl::e_x = w->x() + w->w() / 2;
    Fl::e_y = w->y() + w->h() / 2;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_clicks = 0;
    Fl::e_state = state | FL_BUTTON1;
    w->handle(FL_PUSH);
    Fl::e_state = state;
    w->handle(FL_RELEASE);
    Fl::e_state = 0;
  }
  std::size_t received() { return rig->device().received_messages().size(); }
  bool message_log_shown() { return editor->message_log_window()->window()->visible(); }
};

TEST_F(Keyboard_Focus_Test, TheKeyboardRestsOnTheProgramListAfterStartSyncLoadAndDialogs) {
  ASSERT_TRUE(program_list()->active_r());
  EXPECT_EQ(Fl::focus(), program_list()) << "after the first synchronisation and load";

  struct Case {
    const char* what;
    std::function<Fl_Widget*()> open;  // the control of a dialog that gets the keyboard
    std::function<void()> happen;
  } cases[] = {
      {"start-up", nullptr, [&] { editor->show_main_window(); }},
      {"the desktop hands the window the keyboard", nullptr,
       [&] {
         // As the toolkit does when the window is activated and none of
         // its controls has the keyboard.
         Fl::focus(nullptr);
         ASSERT_TRUE(editor->main_window()->take_focus());
       }},
      {"synchronisation", nullptr,
       [&] {
         rig->connect();
         ASSERT_TRUE(rig->run_sync());
         ASSERT_TRUE(rig->env.clock.advance_until(
             [] { return pxk->images().edit_buffer() && !pxk->images().edit_buffer()->busy(); },
             5.0));
         rig->env.clock.advance(0.5);
       }},
      {"program load", nullptr,
       [&] {
         const int other = program_list()->get_value() == 3 ? 4 : 3;
         pxk->edit_parameter(Param::program_select, other, 0);
         rig->env.clock.advance(2.0);
         ASSERT_FALSE(editor->main_window()->input_blocked());
       }},
      {"About closed by a click on the picture",
       [&]() -> Fl_Widget* {
         editor->about()->show();
         return editor->about()->window();
       },
       [&] {
         click(editor->about()->logo());
         EXPECT_FALSE(editor->about()->window()->visible());
       }},
      {"About closed by Escape",
       [&]() -> Fl_Widget* {
         editor->about()->show();
         return editor->about()->window();
       },
       [&] {
         key(editor->about()->window(), FL_Escape, "\033");
         EXPECT_FALSE(editor->about()->window()->visible());
       }},
      {"Open device closed by Escape",
       [&]() -> Fl_Widget* {
         editor->open_device_dialog()->show();
         return editor->open_device_dialog()->id_spinner();
       },
       [&] {
         key(editor->open_device_dialog()->window(), FL_Escape, "\033");
         EXPECT_FALSE(editor->open_device_dialog()->shown());
       }},
      {"layer copy closed by a Shift-click",
       [&]() -> Fl_Widget* {
         editor->show_layer_copy_dialog(Program_Copies::copy_filter, 0);
         return editor->layer_copy_dialog()->target(1);
       },
       [&] {
         click(editor->layer_copy_dialog()->target(2), FL_SHIFT);
         EXPECT_FALSE(editor->layer_copy_dialog()->window()->visible());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The worst place to leave it: the field that took every letter.
    ASSERT_TRUE(category()->take_focus());
    if (c.open) {
      Fl_Widget* in_dialog = c.open();
      Fl::check();
      Fl::focus(in_dialog);
      ASSERT_NE(Fl::focus()->top_window(), editor->main_window());
      Fl::check();  // the loop runs between the user's gestures
    }
    c.happen();
    Fl::check();  // where the toolkit notices a window that went away
    EXPECT_EQ(Fl::focus(), program_list());
  }
}

TEST_F(Keyboard_Focus_Test, EnterAndEscapeInEachTextFieldGiveTheKeyboardBack) {
  struct Field {
    const char* what;
    Fl_Widget* field;
  } fields[] = {
      {"category", category()},
      {"name", name()},
      {"program filter", filter()},
      {"value display", value_field()},
      {"controller assignment", spinner_field(editor->main().main_editor()->assign[0])},
  };
  struct Key {
    int keysym;
    const char* text;
  } keys[] = {{FL_Enter, "\r"}, {FL_KP_Enter, "\r"}, {FL_Escape, "\033"}};
  for (const Field& f : fields)
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string(f.what) + " key " + std::to_string(k.keysym));
      ASSERT_TRUE(f.field->take_focus());
      ASSERT_EQ(Fl::focus(), f.field);
      EXPECT_EQ(key(k.keysym, k.text), 1);
      EXPECT_EQ(Fl::focus(), program_list());
      EXPECT_TRUE(editor->main_window()->visible()) << "Escape does not close the editor";
    }

  // On the master face the program list is not there: the window itself
  // takes the keyboard back from the multisetup name.
  editor->main().menu()->pick(Main_Menu::Item::window_master);
  Fl_Input* save_as = editor->main().setup_panel()->save_as;
  ASSERT_TRUE(save_as->visible_r());
  for (const Key& k : keys) {
    ASSERT_TRUE(save_as->take_focus());
    EXPECT_EQ(key(k.keysym, k.text), 1);
    EXPECT_EQ(Fl::focus(), editor->main_window());
  }
  editor->main().menu()->pick(Main_Menu::Item::window_master);

  // A number typed into a controller assignment is taken with Enter.
  Spinner* assign = editor->main().main_editor()->assign[0];
  auto* assign_field = static_cast<Fl_Input*>(spinner_field(assign));
  const int other = assign->value() == 5 ? 6 : 5;
  ASSERT_TRUE(assign_field->take_focus());
  assign_field->value(std::to_string(other).c_str());
  assign_field->set_changed();
  const std::size_t sent_before = received();
  key(FL_Enter, "\r");
  EXPECT_EQ(assign->value(), other);
  EXPECT_EQ(Fl::focus(), program_list());
  rig->env.clock.advance(0.5);
  EXPECT_GT(received(), sent_before);

  // Escape drops what was typed into the value display; nothing is sent.
  const std::string shown = editor->main().value_display()->input.value();
  const std::size_t before = received();
  ASSERT_TRUE(value_field()->take_focus());
  key('7', "7");
  key('7', "7");
  EXPECT_NE(std::string(editor->main().value_display()->input.value()), shown);
  key(FL_Escape, "\033");
  EXPECT_EQ(std::string(editor->main().value_display()->input.value()), shown);
  rig->env.clock.advance(0.5);
  EXPECT_EQ(received(), before);
}

TEST_F(Keyboard_Focus_Test, AShortcutCharacterTypesInATextFieldAndActsEverywhereElse) {
  struct Shortcut {
    int keysym;
    const char* text;
    std::function<bool()> fired;
    std::function<void()> undo;
  } shortcuts[] = {
      {'2', "2", [&] { return editor->main().current_tab() == 2; },
       [&] { editor->main().select_tab(0); }},
      {'m', "m", [&] { return message_log_shown(); },
       [&] { editor->message_log_window()->window()->hide(); }},
      {'M', "M", [&] { return message_log_shown(); },  // Shift: the toolkit tries 'm' too
       [&] { editor->message_log_window()->window()->hide(); }},
  };
  // The category field is full: it refuses every further character; the
  // value display refuses letters.
  editor->main().name_bar()->set_text(0, "Pad");
  struct Field {
    const char* what;
    Fl_Input_* input;
  } fields[] = {
      {"full category", category()},
      {"name", name()},
      {"program filter", filter()},
      {"value display", value_field()},
  };
  editor->main().select_tab(0);
  for (const Shortcut& s : shortcuts) {
    SCOPED_TRACE(s.text);
    for (const Field& f : fields) {
      SCOPED_TRACE(f.what);
      ASSERT_TRUE(f.input->take_focus());
      const std::string before = f.input->value();
      f.input->position(f.input->size());
      key(s.keysym, s.text, s.keysym == 'M' ? FL_SHIFT : 0);
      EXPECT_FALSE(s.fired());
      EXPECT_EQ(Fl::focus(), f.input);
      f.input->value(before.c_str());
    }
    program_list()->take_focus();
    key(s.keysym, s.text, s.keysym == 'M' ? FL_SHIFT : 0);
    EXPECT_TRUE(s.fired()) << "with the keyboard on the program list";
    s.undo();
    Fl::focus(editor->main_window());
    key(s.keysym, s.text, s.keysym == 'M' ? FL_SHIFT : 0);
    EXPECT_TRUE(s.fired()) << "with the keyboard on the window";
    s.undo();
  }
  filter()->clear_filter();
}

TEST_F(Keyboard_Focus_Test, AKeyTheFullCategoryFieldCannotTakeSendsNothing) {
  // A category of three characters fills the field.
  pxk->images().edit_buffer()->set_name_part("Pad", 0, 3);
  editor->main().name_bar()->set_text(0, "Pad");
  rig->env.clock.advance(0.5);
  ASSERT_EQ(rig->device().state().edit_buffer().name().substr(0, 3), "Pad");
  ASSERT_TRUE(category()->take_focus());
  category()->position(3);
  const std::size_t before = received();
  key('y', "y");
  rig->env.clock.advance(0.5);
  EXPECT_EQ(received(), before);
  EXPECT_STREQ(category()->value(), "Pad");

  // A character that does change it goes to the device at once.
  category()->position(0);
  key('Q', "Q", FL_SHIFT);
  rig->env.clock.advance(0.5);
  EXPECT_STREQ(category()->value(), "QPa");
  EXPECT_GT(received(), before);
  EXPECT_EQ(rig->device().state().edit_buffer().name().substr(0, 3), "QPa");
}

TEST_F(Keyboard_Focus_Test, TabWalksTheControlsWithAVisibleMark) {
  EXPECT_TRUE(Fl::visible_focus());
  // From the window itself Tab goes into its controls.
  Fl::focus(editor->main_window());
  key(FL_Tab, "\t");
  ASSERT_NE(Fl::focus(), editor->main_window());
  ASSERT_NE(Fl::focus(), nullptr);

  program_list()->take_focus();
  std::vector<Fl_Widget*> walked{Fl::focus()};
  for (int i = 0; i < 12; ++i) {
    key(FL_Tab, "\t");
    Fl_Widget* f = Fl::focus();
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f, walked.back()) << "Tab " << i << " moved nothing";
    EXPECT_TRUE(f->visible_focus()) << "Tab " << i << " landed on a control without a mark";
    EXPECT_TRUE(f->visible_r());
    EXPECT_EQ(f->top_window(), editor->main_window());
    walked.push_back(f);
  }
  EXPECT_GE(std::set<Fl_Widget*>(walked.begin(), walked.end()).size(), 10u);
  key(FL_Tab, "\t", FL_SHIFT);
  EXPECT_EQ(Fl::focus(), walked[walked.size() - 2]) << "Shift+Tab goes back";

  // A knob reached by the keyboard shows it.
  Fl_Knob* knob = nullptr;
  for (int i = 0; !knob && i < 400; ++i) {
    key(FL_Tab, "\t");
    knob = dynamic_cast<Fl_Knob*>(Fl::focus());
  }
  ASSERT_NE(knob, nullptr) << "Tab reaches the knobs";
  EXPECT_TRUE(write_screenshot(editor->main_window(), "focus_on_knob"));
}

}  // namespace
