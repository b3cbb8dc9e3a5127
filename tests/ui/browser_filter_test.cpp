// The search filter of the name browsers and its input field.

#include <FL/Fl_Button.H>

#include <string>
#include <vector>

#include "Browser_Test_Env.h"
#include "model/Param.h"
#include "ui/widgets/Filter_Input.h"

namespace {

class Browser_Filter : public Browser_Env {
 protected:
  void SetUp() override {
    Browser_Env::SetUp();
    if (IsSkipped()) return;
    p = make(Param::program_select, Param::channel_rom);
    p.choice->set_value(4);  // 120 programs "CMP PROG n"
  }
  // The entries whose lines are shown.
  std::vector<int> shown() const {
    std::vector<int> out;
    for (int line = 1; line <= p.browser->size(); ++line)
      if (p.browser->visible(line)) out.push_back(p.browser->value_of(line));
    return out;
  }
  bool shows(int entry) const { return p.browser->visible(p.browser->line_of(entry)) != 0; }

  Pair p{};
};

TEST_F(Browser_Filter, QueriesFindNamesAndNumbers) {
  struct Case {
    const char* query;
    std::vector<int> found;
    std::vector<int> not_found;
    int count;  // -1: not counted
  } cases[] = {
      // Lower case finds upper case; the query is found anywhere in the line.
      {"prog 11", {11, 110, 119}, {1, 12, 21}, 11},
      // A digit query also finds the entry numbers: 0 followed later by 5.
      {"0*5", {5, 15, 51, 105}, {11, 115, 1}, -1},
      // A character the names cannot hold stands for any one character.
      {"pr\xC3\xB6g 7", {7, 70, 79}, {8}, 11},
      {"pr\x01g 7", {7}, {8}, 11},
      {"prxg", {}, {0, 7}, 0},
      // Only the first 16 characters count: the rest would hide every line.
      {"PROG 11*********zz", {11, 119}, {12}, 11},
      // The pattern characters of the filter help.
      {"prog [12]0 ", {10, 20}, {30, 100}, 2},
      {"{PROG 3|PROG 4}*", {3, 4, 39}, {5}, 22},
      {"", {0, 119}, {}, sound_programs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    p.browser->set_filter(c.query);
    for (int e : c.found) EXPECT_TRUE(shows(e)) << e;
    for (int e : c.not_found) EXPECT_FALSE(shows(e)) << e;
    if (c.count >= 0) {
      EXPECT_EQ(static_cast<int>(shown().size()), c.count);
    }
  }
}

TEST_F(Browser_Filter, TheSelectedLineStaysShownAndSelected) {
  show();
  p.browser->set_value(100);
  p.browser->set_filter("prog 3");
  EXPECT_FALSE(shows(99));
  EXPECT_TRUE(shows(100));  // hidden by the query, shown for the selection
  EXPECT_EQ(p.browser->value(), 101);
  Fl::check();
  EXPECT_TRUE(p.browser->displayed(101));
  // A program shown from the model while the filter is on: the same.
  p.browser->set_value(7);
  EXPECT_TRUE(shows(7));
  Fl::check();
  EXPECT_TRUE(p.browser->displayed(8));
  EXPECT_EQ(p.browser->get_value(), 7);
}

TEST_F(Browser_Filter, InputTakesSixteenCharactersAndClearShowsEverything) {
  window->begin();
  Filter_Input* in = new Filter_Input(10, 250, 150, 22, p.browser);
  Fl_Button* c = in->add_clear_button(170, 250, 25, 22);
  window->end();
  show();
  EXPECT_STREQ(in->label(), "F ");
  EXPECT_STREQ(c->label(), "C");
  EXPECT_STREQ(in->tooltip(),
               "* matches any sequence of 0 or more characters.\n? matches any single "
               "character.\n[set] matches any character in the set.\n[^set] or [!set] matches "
               "any character not in the set.\n{X|Y|Z} or {X,Y,Z} matches any one of the "
               "subexpressions literally.\n\\x quotes the character x so it has no special "
               "meaning.\nx all other characters must be matched exactly.\nNOTE: Your query is "
               "automatically expanded to '*query*'");

  in->take_focus();
  // Typed: the seventeenth character does not go in.
  for (const char* ch :
       {"p", "r", "o", "g", " ", "1", "1", "*", "*", "*", "*", "*", "*", "*", "*", "*", "z", "z"}) {
    Fl::e_text = const_cast<char*>(ch);
    Fl::e_length = 1;
    Fl::e_keysym = static_cast<unsigned char>(ch[0]);
    in->handle(FL_KEYBOARD);
  }
  EXPECT_EQ(std::string(in->value()), "prog 11*********");
  EXPECT_EQ(p.browser->filter_text(), "prog 11*********");
  EXPECT_EQ(static_cast<int>(shown().size()), 11);

  // Pasted: the same limit.
  in->value("");
  std::string long_text = "prog 2**********zzzz";
  Fl::e_text = const_cast<char*>(long_text.c_str());
  Fl::e_length = static_cast<int>(long_text.size());
  in->handle(FL_PASTE);
  EXPECT_EQ(std::string(in->value()), "prog 2**********");
  EXPECT_EQ(p.browser->filter_text(), "prog 2**********");
  EXPECT_TRUE(shows(2));
  EXPECT_FALSE(shows(3));

  p.browser->set_value(25);
  c->do_callback();
  EXPECT_STREQ(in->value(), "");
  EXPECT_EQ(p.browser->filter_text(), "");
  EXPECT_EQ(static_cast<int>(shown().size()), sound_programs);
  EXPECT_EQ(p.browser->get_value(), 25);
  Fl::e_text = nullptr;
  Fl::e_length = 0;
}

}  // namespace
