#pragma once

#include <memory>
#include <string>

class Fl_Double_Window;
class Fl_Group;
class Browser;
class ROM_Choice;
class Filter_Input;
class Fl_Box;
class Fl_Button;
class Fl_Input;
class Fl_Widget;

// The "Copy" window of the program, arpeggiator-settings, arpeggiator-pattern
// and save kinds (32, 34, 43, 45): a list of user locations (or, for the
// arpeggiator settings, of source programs) in which double-click, Enter or
// Space carries out the kind; Shift also closes the window, Backspace and
// Escape close it. The program copy and save kinds say which location is
// the target in words, carry out on "OK" too and close when done; the save
// stores the edit buffer under the name in the name fields (prefilled with
// the program's name). Overwriting another program asks first.
class Copy_Dialog {
 public:
  static constexpr int width = 215;
  static constexpr int height = 405;

  // Builds the window, hidden.
  Copy_Dialog();
  ~Copy_Dialog();
  Copy_Dialog(const Copy_Dialog&) = delete;
  Copy_Dialog& operator=(const Copy_Dialog&) = delete;

  Fl_Double_Window* window() const { return window_.get(); }

  // Titles, binds and shows the window for kind; without a loaded program it
  // shows "*** Nothing to save or copy." and stays closed (false).
  bool open(int kind);
  int kind() const { return kind_; }
  // Carries out the kind on line (counting from 1) of the shown list; close
  // hides the window afterwards (the program copy and save close whenever
  // they were carried out).
  void choose(int line, bool close);
  void close();
  // "OK": the kind on the selected line.
  void ok();
  // The target line, in words, as the list's selection changed.
  void show_target();

  // The program list (re-bound to 32, 34 or 45), its ROM choice (id 2) and
  // filter; the user-pattern list (43) and its filter. The editor adds the
  // ROM entries to rom_choice() and mirrors the program browser into
  // program_browser().
  Browser* program_browser() const { return program_browser_; }
  ROM_Choice* rom_choice() const { return rom_choice_; }
  Filter_Input* program_filter() const { return program_filter_; }
  Browser* pattern_browser() const { return pattern_browser_; }
  Filter_Input* pattern_filter() const { return pattern_filter_; }
  Fl_Group* program_group() const { return program_group_; }
  Fl_Group* pattern_group() const { return pattern_group_; }
  // "Target: 010 Str:Fast Hit 10", the name fields (category, name) and the
  // buttons.
  Fl_Box* target_label() const { return target_label_; }
  Fl_Input* category_input() const { return category_; }
  Fl_Input* name_input() const { return name_; }
  Fl_Button* ok_button() const { return ok_; }
  Fl_Button* cancel_button() const { return cancel_; }

 private:
  std::unique_ptr<Fl_Double_Window> window_;
  Fl_Group* program_group_ = nullptr;
  ROM_Choice* rom_choice_ = nullptr;
  Browser* program_browser_ = nullptr;
  Filter_Input* program_filter_ = nullptr;
  Fl_Group* pattern_group_ = nullptr;
  Browser* pattern_browser_ = nullptr;
  Filter_Input* pattern_filter_ = nullptr;
  Fl_Box* target_label_ = nullptr;
  Fl_Input* category_ = nullptr;
  Fl_Input* name_ = nullptr;
  Fl_Button* ok_ = nullptr;
  Fl_Button* cancel_ = nullptr;
  std::string target_text_;
  int kind_ = 0;
};
