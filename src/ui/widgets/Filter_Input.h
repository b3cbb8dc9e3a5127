#pragma once

#include <FL/Fl_Input.H>

#include <functional>

class Browser;
class Fl_Button;

// The search field "F " under a name browser: every change narrows the
// browser to the lines that match "*query*". At most 16 characters, typed or
// pasted. Its "C" button (add_clear_button) empties it and shows every line
// again. In the main window Enter and Escape give the keyboard back.
class Filter_Input : public Fl_Input {
 public:
  static constexpr int max_chars = 16;
  // The tooltip: the pattern rules of the filter.
  static const char* const help_text;

  Filter_Input(int x, int y, int w, int h, Browser* browser = nullptr);
  int handle(int event) override;

  void set_browser(Browser* b) { browser_ = b; }
  // A list that is no name browser (the program library's) takes the query
  // here instead, on every change.
  std::function<void(const char* query)> on_change;
  Browser* browser() const { return browser_; }
  // Builds the "C" button in the current group.
  Fl_Button* add_clear_button(int x, int y, int w, int h);
  Fl_Button* clear_button() const { return clear_button_; }
  // The "C" button's action: the field emptied and its change applied.
  void clear_filter();

 private:
  static void changed(Fl_Widget* w, void*);
  static void clear_pressed(Fl_Widget* w, void* self);

  Browser* browser_;
  Fl_Button* clear_button_ = nullptr;
};
