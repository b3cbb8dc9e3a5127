// The pattern editor's step widgets and the pattern length, without a
// device: what the step controls show and how the length adds up.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Output.H>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "Dialog_Test_UI.h"
#include "model/Param.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/TS_Arp_Step.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Step_Offset.h"
#include "ui/widgets/Step_Type.h"
#include "ui/widgets/Step_Value.h"

namespace {

// Feeds plain numbers to the step texts and step controls and compares what they show. The text
// functions are called directly with a buffer. The window tests build an Arp_Editor_Window on an
// otherwise bare window, put values into its steps with show_step and read back the controls and
// the summed ticks. A stored type is a key offset from -48 to 48 or a code just below that range:
// -49 tie, -50 rest, -51 skip, -52 End.
TEST(Arp_Step_Texts, DurationsShowTheirNoteValueAndZeroShowsOff) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {
      {0, "Off"},  {1, "1/32"}, {2, "1/16t"}, {4, "1/16"}, {10, "1/4"},
      {13, "1/2"}, {16, "1/1"}, {19, "2/1"},  {20, "20"},  {-1, "-1"},
  };
  // Values outside the named durations, such as 20 and -1, come out as the bare number.
  for (const Case& c : cases) {
    char text[Step_Value::text_size];
    Step_Value::duration_text(c.value, text);
    EXPECT_STREQ(text, c.text) << "duration " << c.value;
  }
}

// The note is (root + offset) modulo 12 with C as 0, wrapped upwards when negative: root 1 and
// offset -3 give -2, hence 10, "A#". The name fills two columns and the signed offset three, so
// "C" and "+0" have two spaces between them.
TEST(Arp_Step_Texts, OffsetsNameTheNoteFromTheRootAlsoBelowIt) {
  struct Case {
    int offset;
    int root;
    const char* text;
  } cases[] = {
      {0, 0, "C  +0"},   {12, 2, "D +12"},  {-1, 0, "B  -1"}, {-13, 0, "B -13"},
      {-48, 0, "C -48"}, {48, 11, "B +48"}, {-3, 1, "A# -3"},
  };
  for (const Case& c : cases) {
    char text[Step_Offset::text_size];
    Step_Offset::note_text(c.offset, c.root, text);
    EXPECT_STREQ(text, c.text) << c.offset << " from root " << c.root;
  }
}

class Arp_Window_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    window =
        new Double_Window(Arp_Editor_Window::window_w, Arp_Editor_Window::window_h, "Arp editor");
    // An FLTK window becomes the current group when constructed; end() closes it, so later widgets
    // are not added to it implicitly.
    window->end();
    editor = std::make_unique<Arp_Editor_Window>(window);
    window->show();
    Fl::check();
  }
  void TearDown() override {
    // The editor was built on this window, so it goes first. TearDown also runs after a skipped
    // SetUp, when window is still null.
    editor.reset();
    if (window) {
      window->hide();
      delete window;
    }
  }
  // Every step "End" but the ones given.
  void steps(std::initializer_list<std::array<int, 4>> shown) {
    // Filling all steps with End first keeps a longer earlier case from counting in a shorter one.
    // The four values are type, velocity, duration and repeat as shown, from 1.
    for (int i = 0; i < Arp_Editor_Window::steps; ++i) editor->step(i)->show_step(-52, 0, 0, 1);
    int i = 0;
    for (const auto& s : shown) editor->step(i++)->show_step(s[0], s[1], s[2], s[3]);
  }

  Double_Window* window = nullptr;
  std::unique_ptr<Arp_Editor_Window> editor;
};

TEST_F(Arp_Window_Test, ThePatternLengthStopsAtEndAndSkipsSkippedSteps) {
  EXPECT_STREQ(editor->length_output()->value(), "") << "no length before any pattern";
  // With 48 ticks to the beat, duration 10 is 48 ticks, 7 is 24, 1 is 6 and 19 is 384, each times
  // the repeat. The first case is 48 + 2 * 24 = 96; the End step's own duration is not added.
  struct Case {
    const char* what;
    std::initializer_list<std::array<int, 4>> steps;
    int ticks;
  } cases[] = {
      {"a quarter and two eighths, then End", {{0, 0, 10, 1}, {0, 0, 7, 2}, {-52, 0, 10, 1}}, 96},
      {"a skipped long step adds nothing", {{0, 0, 10, 1}, {-51, 0, 19, 32}, {5, 0, 10, 1}}, 96},
      {"rests and ties count", {{-50, 0, 1, 1}, {-49, 0, 19, 3}}, 6 + 3 * 384},
      {"duration 0 adds nothing", {{0, 0, 0, 32}, {0, 0, 1, 1}}, 6},
      {"End first", {{-52, 0, 19, 32}, {0, 0, 19, 32}}, 0},
  };
  for (const Case& c : cases) {
    steps(c.steps);
    EXPECT_EQ(editor->pattern_ticks(), c.ticks) << c.what;
  }
  // Shown as beats and ticks: 96 ticks are two beats.
  steps({{0, 0, 10, 1}, {0, 0, 7, 2}, {-52, 0, 10, 1}});
  editor->show_length();
  EXPECT_STREQ(editor->length_output()->value(), "2:0");
  // 48 + 3 * 6 = 66 ticks, which is one beat and 18 ticks.
  steps({{0, 0, 10, 1}, {0, 0, 1, 3}});
  editor->show_length();
  EXPECT_STREQ(editor->length_output()->value(), "1:18");
  // All 32 steps at their longest: the sum does not stop early.
  for (int i = 0; i < Arp_Editor_Window::steps; ++i) editor->step(i)->show_step(0, 0, 19, 32);
  // This is 393216, more than 16 bits can hold.
  EXPECT_EQ(editor->pattern_ticks(), 32 * 32 * 384);
}

TEST_F(Arp_Window_Test, AStepShowsItsStoredValues) {
  TS_Arp_Step& s = *editor->step(6);
  EXPECT_EQ(s.duration()->get_value(), TS_Arp_Step::new_duration) << "a new step";
  struct Case {
    int stored;
    int type;
    int offset;
  } cases[] = {
      {12, Step_Type::key, 12},
      {-50, 2, 0},
      {-48, Step_Type::key, -48},
      {48, Step_Type::key, 48},
      {-52, 0, 0},
      {-49, 3, 0},
      {-60, 3, 0},  // below End: nothing changes
      {60, 3, 0},   // beyond +48: nothing changes
  };
  // The order matters: the last two cases are out of range and expect the type 3 and offset 0 left
  // by the -49 case.
  for (const Case& c : cases) {
    s.show_step(c.stored, 100, 9, 1 + 0);
    EXPECT_EQ(s.type()->selected(), c.type) << "stored " << c.stored;
    EXPECT_EQ(s.offset()->offset(), c.offset) << "stored " << c.stored;
    for (int b = 0; b < Step_Type::types; ++b)
      EXPECT_EQ(s.type()->button(b)->value() != 0, b == c.type) << "stored " << c.stored;
  }
  s.show_step(-50, 3, 9, 1);  // repeat stored 0 shows 1
  EXPECT_EQ(s.repeat()->get_value(), 1);
  EXPECT_EQ(s.velocity()->get_value(), 3);
  EXPECT_STREQ(s.offset()->tooltip(),
               "Key Offset: Offset from the original note played (semitones).");
}

TEST_F(Arp_Window_Test, TheRootMovesEveryNoteText) {
  editor->root_choice()->value(4);  // E
  // Setting value() in FLTK does not run the callback, so it is called here as a user's choice
  // would.
  editor->root_choice()->do_callback();
  for (int i = 0; i < Arp_Editor_Window::steps; ++i)
    EXPECT_EQ(editor->step(i)->offset()->root(), 4);
  EXPECT_STREQ(editor->root_choice()->tooltip(), "Show offsets relative to the selected root note");
  // FLTK's size() counts the terminating empty item too, hence the - 1.
  EXPECT_EQ(editor->root_choice()->size() - 1, 12);
}

}  // namespace
