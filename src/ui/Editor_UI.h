#pragma once

#include <string>

#include "app/User_Interface.h"

class Fl_Double_Window;
class Fl_Box;

// Every window and widget of the program, and the screen side of the core's
// user-interface operations.
class Editor_UI : public User_Interface {
 public:
  Editor_UI();
  ~Editor_UI() override;

  Fl_Double_Window* main_window() const { return main_window_; }
  // The text the status line shows now (empty when cleared).
  std::string status_text() const;

  // ---- User_Interface ----
  void status(const std::string& text) override;
  void alert(const std::string& text) override;
  void message(const std::string& text) override;
  int choice(const std::string& question, const std::string& b0, const std::string& b1,
             const std::string& b2) override;
  void flush() override;
  void set_colour(int index, int r, int g, int b) override;
  void set_tooltips(bool on) override;
  void resize_main_window(int w, int h) override;

 private:
  static void clear_status(void* data);

  Fl_Double_Window* main_window_ = nullptr;
  Fl_Box* status_line_ = nullptr;
  std::string status_;
};
