// The copy and save windows and the browsers' device actions (target
// double-clicks, the ROM reset rule, right-click revert), against the
// simulated synthesizer with its program loaded.

#include "ui/Copy_Dialog.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "Browser_Test_Env.h"
#include "Screenshot.h"
#include "device/Transfer_Rig.h"
#include "model/Param.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/widgets/Filter_Input.h"

namespace {

// ROMs 4 and 2 join the user bank, which the tests address as ROM 0. Two are needed so that a test
// can switch from one to the other, and these are ROM ids, not slots or menu positions.
Sim_Config two_roms() {
  Sim_Config c;
  c.roms = {4, 2};
  return c;
}

// The copy messages (F0 18 0F dd 55 cmd source14 target14 rom14 F7) sent.
struct Copy_Message {
  int source, target, rom;
};
// Keeps the order of sending and skips everything that is not this command. A copy message is six
// bytes up to the command, three two-byte values and the closing F7: 6 + 3 * 2 + 1 = 13, so the
// values start at bytes 6, 8 and 10.
std::vector<Copy_Message> copies(const std::vector<Bytes>& sent, uint8_t command) {
  std::vector<Copy_Message> out;
  for (const Bytes& m : sent)
    if (is_emu(m, command) && m.size() == 13)
      out.push_back({read14u(&m[6]), read14u(&m[8]), read14u(&m[10])});
  return out;
}

// The device environment points HOME and XDG_CONFIG_HOME at folders of its
// own that go with it; later tests in this process (which start the program)
// get the user's values back.
class Saved_Environment {
 public:
  Saved_Environment() {
    for (std::size_t i = 0; i < std::size(names_); ++i) {
      const char* v = std::getenv(names_[i]);
      // Unset and empty are kept apart: an unset variable must be removed again on the way out,
      // not set to an empty string.
      had_[i] = v != nullptr;
      if (v) values_[i] = v;
    }
  }
  ~Saved_Environment() {
    for (std::size_t i = 0; i < std::size(names_); ++i) {
      if (had_[i])
        setenv(names_[i], values_[i].c_str(), 1);
      else
        unsetenv(names_[i]);
    }
  }

 private:
  // The loops run over this list and use the same index in had_ and values_, so a further name
  // needs both arrays enlarged.
  static constexpr const char* names_[] = {"HOME", "XDG_CONFIG_HOME"};
  bool had_[2] = {};
  std::string values_[2];
};

// Runs the copy windows and free-standing browsers against a simulated device holding a loaded
// program. SetUp gives each ROM recognisable names, a test drives a widget, and the result is read
// from the messages sent, the recorded questions and status texts, the recorded host calls or the
// simulator's state.
class Copy_Dialog_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp here, but TearDown still runs, so it has to cope with pointers that were
    // never filled.
    if (!have_display()) GTEST_SKIP() << "no display";
    clear_event_state();
    t = std::make_unique<Transfer_Rig>(env, two_roms());
    ASSERT_TRUE(t->load());
    old_host_ = widget_host;
    set_widget_host(&host);
    // The names synchronisation would have fetched.
    for (int slot = 0; slot < Device_Identity::rom_slots; ++slot) {
      // A slot can be empty. Attribute 0 serves as the ROM id, 1 as the number of programs and 2
      // as the number of instruments; the id goes into each name, so program 5 of the user bank
      // reads "R0 PROG 5" and a list filled from the wrong ROM shows.
      ROM* r = pxk->identity().rom(slot);
      if (!r) continue;
      const std::string tag = "R" + std::to_string(r->get_attribute(0));
      for (int n = 0; n < r->get_attribute(1); ++n)
        r->set_name(1, n, record(tag + " PROG " + std::to_string(n)).c_str());
      for (int n = 0; n < r->get_attribute(2); ++n)
        r->set_name(2, n, record(tag + " INST " + std::to_string(n)).c_str());
      for (int n = 0; n < 100; ++n)
        r->set_name(3, n, record(tag + " Arp " + std::to_string(n)).c_str());
    }
    dialog = std::make_unique<Copy_Dialog>();
    add_roms(dialog->rom_choice());
    // Discards what loading has sent, so that a test sees only its own messages.
    t->sent();
  }
  // The widgets go before the rig, since they work on the program and device it provides. The
  // reset calls do nothing for windows a test never made.
  void TearDown() override {
    layer_dialog.reset();
    dialog.reset();
    window.reset();
    // The host before this test: the fixture's own go with it.
    set_widget_host(old_host_ ? old_host_ : &nothing_);
    t.reset();
    clear_event_state();
  }
  void add_roms(ROM_Choice* c) {
    for (int slot = 0; slot < Device_Identity::rom_slots; ++slot)
      if (const ROM* r = pxk->identity().rom(slot))
        c->add_rom(r->get_attribute(0), r->name().c_str());
  }
  // Builds a browser linked to its ROM choice, as on a panel. Both are created between begin() and
  // end(), so the window owns and deletes them; the returned pointers hold until TearDown resets
  // the window.
  Browser_Pair make(int id, int rom_choice_id, int layer = 0) {
    if (!window) window = std::make_unique<Fl_Double_Window>(300, 300);
    window->begin();
    Browser_Pair p{new Browser(10, 40, 250, 200), new ROM_Choice(10, 10, 150, 22)};
    window->end();
    p.browser->set_id(id, layer);
    p.choice->set_id(rom_choice_id, layer);
    p.choice->link(p.browser);
    add_roms(p.choice);
    window->show();
    Fl::check();
    return p;
  }
  // Moves the test clock on first, so that messages waiting for their time are included. Each
  // message is handed out once, so a bare call serves to start from an empty record.
  std::vector<Bytes> sent() {
    env.clock.advance(0.2);
    return t->sent();
  }

  // Has to stay above env: members are built in order and destroyed in reverse, so the user's
  // values are read before the device environment changes them and put back after it is gone.
  Saved_Environment saved_environment;
  Device_Env env;
  std::unique_ptr<Transfer_Rig> t;
  Host_Recorder host;
  Widget_Host* old_host_ = nullptr;
  // Static, so it outlives each fixture: when there was no earlier host, the global pointer is
  // left on this object and not on a destroyed recorder.
  static inline Widget_Host nothing_;
  std::unique_ptr<Copy_Dialog> dialog;
  std::unique_ptr<Layer_Copy_Dialog> layer_dialog;
  std::unique_ptr<Fl_Double_Window> window;
};

TEST_F(Copy_Dialog_Test, EachKindTitlesTheWindowAndSetsItsList) {
  struct Case {
    // The kind is also the id the program browser takes, under which the widget table then finds
    // it.
    int kind;
    const char* title;
    const char* group;  // label of the group shown
    bool program_list;
    bool rom_choice_active;
  } cases[] = {
      {32, "Copy Program", "TARGET", true, false},
      {34, "Copy Arp Settings", "SOURCE", true, true},
      {43, "Copy Arp Pattern", "DESTINATION", false, false},
      {45, "Save Program", "TARGET", true, false},
  };
  Fl_Double_Window* w = dialog->window();
  EXPECT_EQ(w->w(), 215);
  EXPECT_EQ(w->h(), 405);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each round starts from an active choice on ROM 4, so that what the previous kind left behind
    // cannot pass for the effect of this one.
    dialog->rom_choice()->activate();
    dialog->rom_choice()->set_value(4);
    ASSERT_TRUE(dialog->open(c.kind));
    EXPECT_TRUE(w->shown());
    EXPECT_STREQ(w->label(), c.title);
    Fl_Group* shown = c.program_list ? dialog->program_group() : dialog->pattern_group();
    Fl_Group* other = c.program_list ? dialog->pattern_group() : dialog->program_group();
    EXPECT_TRUE(shown->visible());
    EXPECT_FALSE(other->visible());
    EXPECT_STREQ(shown->label(), c.group);
    if (c.program_list) {
      EXPECT_EQ(dialog->program_browser()->id, c.kind);
      EXPECT_EQ(widget_table.at(c.kind, 0), static_cast<PWid*>(dialog->program_browser()));
      EXPECT_EQ(dialog->rom_choice()->active() != 0, c.rom_choice_active);
      // Copy and save go into the user bank; the settings come from any ROM.
      EXPECT_EQ(dialog->rom_choice()->get_rom(), c.rom_choice_active ? 4 : 0);
      EXPECT_EQ(dialog->program_browser()->loaded_rom(), c.rom_choice_active ? 4 : 0);
    } else {
      EXPECT_EQ(dialog->pattern_browser()->loaded_rom(), 0);
      EXPECT_EQ(dialog->pattern_browser()->size(), 100);
    }
    EXPECT_STREQ(dialog->program_filter()->label(), "F ");
    // The program copy and save name what they write; a copy keeps the
    // stored name, so only the save's name fields take typing.
    const bool names = c.kind == 32 || c.kind == 45;
    EXPECT_EQ(dialog->name_input()->visible() != 0, names);
    EXPECT_EQ(dialog->target_label()->visible() != 0, names);
    if (names) {
      const Program_Dump& named =
          c.kind == 32 ? *pxk->images().revert_copy() : *pxk->images().edit_buffer();
      // The first four characters are the category and its separator; the twelve after them are
      // the name, padded with blanks. For a name of blanks only, find_last_not_of gives npos, npos
      // + 1 wraps to 0 and the whole string is erased.
      std::string name(named.name() + 4, 12);
      name.erase(name.find_last_not_of(' ') + 1);
      EXPECT_EQ(dialog->name_input()->value(), name);
      EXPECT_EQ(dialog->name_input()->readonly() != 0, c.kind == 32);
    }
    dialog->close();
  }
  // The settings copy says which way it goes.
  dialog->open(34);
  EXPECT_NE(std::string(dialog->program_browser()->tooltip()).find("into the edit buffer"),
            std::string::npos);
  // Opened again without closing in between: the tooltip must change with the kind each time, not
  // only on the first opening.
  dialog->open(32);
  EXPECT_STREQ(dialog->program_browser()->tooltip(),
               "Double-click/Enter/Space target (or select it and press OK) to copy/save; the "
               "window closes when done. ESC/Backspace cancels.");
  EXPECT_STREQ(dialog->ok_button()->label(), "OK");
  EXPECT_STREQ(dialog->cancel_button()->label(), "Cancel");

  // Without a program there is nothing to copy.
  dialog->close();
  // The program is moved out, not copied, so the images hold none until it is handed back at the
  // end of the test.
  auto held = pxk->images().take_edit_buffer();
  EXPECT_FALSE(dialog->open(45));
  EXPECT_TRUE(env.rec.called("status(*** Nothing to save or copy.)"));
  EXPECT_FALSE(dialog->window()->visible());
  pxk->images().set_edit_buffer(std::move(held));
}

TEST_F(Copy_Dialog_Test, ChosenTargetsCarryOutTheCopy) {
  const int number = pxk->images().revert_copy()->number();
  const int rom = pxk->images().revert_copy()->rom_id();
  ASSERT_TRUE(dialog->open(32));
  Browser* b = dialog->program_browser();
  // A double-click on user location 5 names it and asks; the default
  // answer (Cancel) copies nothing and leaves the window open.
  click_line(b, 6, 1);
  EXPECT_STREQ(dialog->target_label()->label(), "Target: 005 R0 PROG 5");
  EXPECT_TRUE(env.rec.called("choice(Overwrite 005 R0 PROG 5?|Cancel|Overwrite|)"));
  EXPECT_TRUE(copies(sent(), Cmd::copy_program).empty());
  EXPECT_TRUE(dialog->window()->visible());
  // "Overwrite": the loaded program is copied there, and the window closes.
  env.rec.answers = {1};
  // Answer 1 is the second button, "Overwrite"; with no answer queued the question ends in Cancel,
  // as above.
  click_line(b, 6, 1);
  std::vector<Copy_Message> c = copies(sent(), Cmd::copy_program);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].source, number);
  EXPECT_EQ(c[0].target, 5);
  EXPECT_EQ(c[0].rom, rom);
  // Only the start is compared, because the text goes on after the location.
  EXPECT_EQ(env.rec.starting_with("status(").back().rfind("status(Copied program to 005 ", 0), 0u);
  EXPECT_FALSE(dialog->window()->visible());
  // Enter on a line does the same.
  dialog->open(32);
  b->select_line(8);
  env.rec.answers = {1};
  key(b, FL_KEYBOARD, FL_Enter);
  c = copies(sent(), Cmd::copy_program);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].target, 7);
  EXPECT_FALSE(dialog->window()->visible());
  // Backspace and "Cancel" close without copying.
  dialog->open(32);
  key(b, FL_KEYBOARD, FL_BackSpace);
  EXPECT_FALSE(dialog->window()->visible());
  dialog->open(32);
  dialog->cancel_button()->do_callback();
  EXPECT_FALSE(dialog->window()->visible());
  EXPECT_TRUE(copies(sent(), Cmd::copy_program).empty());
}

// "Save Program": the typed name is the name stored; Cancel in the question
// writes nothing to the device and keeps the window open for another target.
TEST_F(Copy_Dialog_Test, SaveStoresTheTypedNameAfterAskingAndCloses) {
  ASSERT_TRUE(dialog->open(45));
  Browser* b = dialog->program_browser();
  dialog->category_input()->value("Str");
  dialog->name_input()->value("Fast Hit 10");
  b->select_line(11);
  b->do_callback();
  EXPECT_STREQ(dialog->target_label()->label(), "Target: 010 R0 PROG 10");
  EXPECT_TRUE(write_screenshot(dialog->window(), "save_program_dialog"));
  // Upload count and stored name are noted before the question, to prove afterwards that Cancel
  // left the device as it was.
  const int uploads = t->rig.sim.uploads_stored();
  const std::string before = t->rig.sim.state().program(0, 10).name();
  dialog->ok_button()->do_callback();
  EXPECT_TRUE(env.rec.called("choice(Overwrite 010 R0 PROG 10?|Cancel|Overwrite|)"));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(t->rig.sim.uploads_stored(), uploads);
  EXPECT_EQ(t->rig.sim.state().program(0, 10).name(), before);
  EXPECT_TRUE(dialog->window()->visible());

  env.rec.answers = {1};
  dialog->ok_button()->do_callback();
  // Gives the simulated device time to receive and store the upload before its name is read.
  env.clock.advance(0.5);
  // The window has no field for the separator, so it comes from the edit buffer. "Str", the
  // separator and the 11 characters of "Fast Hit 10" make 15; one blank fills the name to 16, and
  // the status text below is compared without that blank.
  const char separator = pxk->images().edit_buffer()->name()[3];
  const std::string stored = std::string("Str") + separator + "Fast Hit 10 ";
  EXPECT_EQ(t->rig.sim.state().program(0, 10).name(), stored);
  EXPECT_FALSE(dialog->window()->visible());
  EXPECT_EQ(env.rec.starting_with("status(").back(),
            "status(Program saved to 010 " + stored.substr(0, 15) + ".)");
}

TEST_F(Copy_Dialog_Test, CopyDialogScreenshot) {
  ASSERT_TRUE(dialog->open(32));
  dialog->program_browser()->select_line(4);
  dialog->program_browser()->do_callback();
  EXPECT_TRUE(write_screenshot(dialog->window(), "copy_program_dialog"));
}

// The direction is the reverse of a program copy: the chosen line is the source and the loaded
// program the target. No answer is queued, so an overwrite question would have ended in Cancel and
// no message would have gone out.
TEST_F(Copy_Dialog_Test, ArpSettingsComeFromTheChosenProgramIntoTheLoadedOne) {
  // The settings go only into a user program.
  pxk->images().revert_copy()->set_number(9);
  ASSERT_TRUE(dialog->open(34));
  // value() takes a menu position, hence index_of() to turn ROM id 2 into one.
  dialog->rom_choice()->value(dialog->rom_choice()->index_of(2));
  dialog->rom_choice()->get_value();  // what the choice's callback does
  Browser* b = dialog->program_browser();
  EXPECT_EQ(b->loaded_rom(), 2);
  b->select_line(13);
  key(b, FL_KEYBOARD, ' ');
  const std::vector<Copy_Message> c = copies(sent(), Cmd::copy_arp_settings);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].source, 12);  // the chosen program
  EXPECT_EQ(c[0].target, 9);   // the loaded one
  EXPECT_EQ(c[0].rom, 2);      // the chosen program's ROM
  EXPECT_TRUE(env.rec.called("status(Copied arp paramaters.)"));
}

TEST_F(Copy_Dialog_Test, ProgramBrowserInCopyModeCopiesAndShiftReleasesTheMode) {
  Browser_Pair p = make(Param::program_select, Param::channel_rom);
  p.choice->set_value(0);
  // The host reports the target mode; 32 is the same code that opens the copy window as "Copy
  // Program".
  host.target_code = 32;
  env.rec.answers = {1};  // "Overwrite"
  click_line(p.browser, 4, 1, FL_SHIFT);
  const std::vector<Copy_Message> c = copies(sent(), Cmd::copy_program);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].target, 3);
  EXPECT_EQ(host.last(), "release_target_mode");
  // Cleared so that the next last() cannot find the release from the Shift click.
  host.calls.clear();
  key(p.browser, FL_KEYBOARD, FL_BackSpace);
  EXPECT_EQ(host.last(), "release_target_mode");
  // Out of the target modes a double-click is a click.
  host.target_code = 0;
  Fired fired;
  p.browser->callback(Fired::record, &fired);
  click_line(p.browser, 6, 1);
  EXPECT_EQ(fired.count, 1);
  EXPECT_EQ(fired.value, 5);
  EXPECT_TRUE(copies(sent(), Cmd::copy_program).empty());
}

TEST_F(Copy_Dialog_Test, DoubleClickOnAUserPatternOpensTheEditorOnly) {
  Browser_Pair p = make(Param::arp_pattern, Param::arp_pattern_rom);
  p.choice->set_value(0);
  click_line(p.browser, 3, 1);
  EXPECT_EQ(host.last(), "edit pattern 1027 3");
  p.choice->show_arp_rom(4);
  p.choice->set_value(4);
  host.calls.clear();
  Fired fired;
  p.browser->callback(Fired::record, &fired);
  click_line(p.browser, 3, 1);
  // All recorded calls are searched, not just the last, since another call could follow an "edit
  // pattern" and hide it.
  for (const std::string& call : host.calls)
    EXPECT_EQ(call.find("edit pattern"), std::string::npos);
  EXPECT_EQ(fired.count, 1);
}

TEST_F(Copy_Dialog_Test, AnotherInstrumentRomResetsTheInstrumentWithoutSendingIt) {
  Browser_Pair p = make(Param::instrument, Param::instrument_rom, 1);
  Program_Dump& program = *pxk->images().edit_buffer();
  program.set_busy(true);
  program.set_value(Param::instrument, 7, 1);
  program.set_value(Param::instrument_rom, 4, 1);
  program.set_busy(false);
  p.choice->set_value(4);
  p.browser->set_value(7);
  // Counted after the starting values are set, so only the ROM change itself is measured.
  const std::size_t undo = program.history().undo_list().size();
  p.choice->value(p.choice->index_of(2));
  // Reading the choice is what carries the new ROM through: it returns the id and has the linked
  // browser load that ROM.
  EXPECT_EQ(p.choice->get_value(), 2);
  EXPECT_EQ(p.browser->loaded_rom(), 2);
  EXPECT_EQ(p.browser->value(), 1);
  EXPECT_EQ(program.get_value(Param::instrument, 1), 0);
  EXPECT_EQ(program.history().undo_list().size(), undo);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(host.last(), "label 1 [" + record("R2 INST 0") + "] off");
}

TEST_F(Copy_Dialog_Test, RightClickRevertsRomAndSelectionThenLoads) {
  Browser_Pair p = make(Param::instrument, Param::instrument_rom, 2);
  const int rom = pxk->images().revert_copy()->get_value(Param::instrument_rom, 2);
  const int inst = pxk->images().revert_copy()->get_value(Param::instrument, 2);
  ASSERT_GE(rom, 1);
  ASSERT_NE(p.choice->index_of(rom), -1);
  // Picks whichever of the two ROMs the program does not use: 4 if it uses 2, otherwise 2.
  // Together with inst + 1 this gives the revert something to change in both widgets.
  const int other = rom == 2 ? 4 : 2;
  p.choice->set_value(other);
  p.browser->set_value(inst + 1);
  Fired browser_fired, choice_fired;
  p.browser->callback(Fired::record, &browser_fired);
  p.choice->callback(Fired::record, &choice_fired);
  right_click(p.browser);
  EXPECT_EQ(p.choice->get_rom(), rom);
  EXPECT_EQ(choice_fired.count, 1);
  EXPECT_EQ(browser_fired.count, 1);
  EXPECT_EQ(browser_fired.value, inst);
  EXPECT_EQ(p.browser->get_value(), inst);
}

// Unlike choosing another ROM, reverting it keeps the instrument number: 5 stays selected while
// the list is filled from the reverted ROM.
TEST_F(Copy_Dialog_Test, RightClickOnTheRomChoiceRevertsOnlyTheRom) {
  Browser_Pair p = make(Param::instrument, Param::instrument_rom, 2);
  Program_Dump& program = *pxk->images().edit_buffer();
  const int rom = pxk->images().revert_copy()->get_value(Param::instrument_rom, 2);
  ASSERT_NE(p.choice->index_of(rom), -1);
  const int other = rom == 2 ? 4 : 2;
  program.set_busy(true);
  program.set_value(Param::instrument_rom, other, 2);
  program.set_value(Param::instrument, 5, 2);
  program.set_busy(false);
  p.choice->set_value(other);
  p.browser->set_value(5);
  // Drops messages from the setup, as the final check compares the complete list.
  sent();
  right_click(p.choice);
  EXPECT_EQ(p.choice->get_rom(), rom);
  EXPECT_EQ(p.browser->loaded_rom(), rom);
  EXPECT_EQ(p.browser->get_value(), 5);
  EXPECT_EQ(program.get_value(Param::instrument_rom, 2), rom);
  EXPECT_EQ(program.get_value(Param::instrument, 2), 5);
  // Two edits in this order: first the one that selects layer 2, then the ROM. The instrument is
  // not sent.
  EXPECT_EQ(parameters_in(sent()), (std::vector<std::pair<int, int>>{{898, 2}, {1439, rom}}));
}

TEST_F(Copy_Dialog_Test, EachLayerTakesALayerCopyOncePerOpening) {
  layer_dialog = std::make_unique<Layer_Copy_Dialog>();
  Fl_Double_Window* w = layer_dialog->window();
  EXPECT_EQ(w->w(), 325);
  EXPECT_EQ(w->h(), 80);
  EXPECT_STREQ(layer_dialog->target_group()->label(), "Target");
  ASSERT_TRUE(layer_dialog->open(Program_Copies::copy_envelopes, 0));
  EXPECT_STREQ(w->label(), "Copy Envelopes");
  EXPECT_STREQ(layer_dialog->target(2)->label(), "VOICE 3");
  EXPECT_FALSE(layer_dialog->target(0)->active());
  for (int l = 1; l < 4; ++l) EXPECT_TRUE(layer_dialog->target(l)->active()) << l;

  // Plays a full mouse click by setting the toolkit's event fields directly. The point lies 3
  // pixels inside the button, so press and release both count as inside; the button bit is set for
  // the press and gone for the release, while Shift stays in both.
  auto press = [&](int layer, int clicks, int state) {
    Fl_Button* b = layer_dialog->target(layer);
    Fl::e_x = b->x() + 3;
    Fl::e_y = b->y() + 3;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = state | FL_BUTTON1;
    Fl::e_clicks = clicks;
    b->handle(FL_PUSH);
    Fl::e_state = state;
    b->handle(FL_RELEASE);
  };
  press(2, 0, 0);  // one click copies, as every button acts
  std::vector<std::pair<int, int>> edits = parameters_in(sent());
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(edits.front(), std::make_pair(898, 2));
  // One edit selects the target layer and 42 carry the envelope values.
  EXPECT_EQ(edits.size(), 1u + 42u);
  EXPECT_FALSE(layer_dialog->target(2)->active());
  EXPECT_TRUE(w->visible());
  // Once per opening: the voice does not take it again.
  layer_dialog->choose(2, false);
  EXPECT_TRUE(parameters_in(sent()).empty());
  // With Shift the window closes after the copy.
  press(3, 0, FL_SHIFT);
  edits = parameters_in(sent());
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(edits.front(), std::make_pair(898, 3));
  EXPECT_FALSE(w->visible());
  // Opening again makes every voice but the source a target again.
  ASSERT_TRUE(layer_dialog->open(Program_Copies::copy_lfos, 3));
  EXPECT_STREQ(w->label(), "Copy LFO's");
  for (int l = 0; l < 3; ++l) EXPECT_TRUE(layer_dialog->target(l)->active()) << l;
  EXPECT_FALSE(layer_dialog->target(3)->active());
  layer_dialog->window()->hide();

  // With the edit buffer taken away, open() must refuse; the buffer goes back so that the fixture
  // ends with its program in place.
  auto held = pxk->images().take_edit_buffer();
  EXPECT_FALSE(layer_dialog->open(Program_Copies::copy_voice, 0));
  pxk->images().set_edit_buffer(std::move(held));
}

}  // namespace
