#pragma once

#include <functional>
#include <string>

class Fl_Box;
class Fl_Button;
class Fl_Double_Window;
class Fl_Widget;

// The "About tessaran" box: the version, the platform and the logo. Built
// hidden; it comes up in the same place every time it opens, and a click on
// the picture or Escape closes it.
class About_Dialog {
 public:
  static constexpr int width = 272;
  static constexpr int height = 370;

  About_Dialog();
  ~About_Dialog();
  About_Dialog(const About_Dialog&) = delete;
  About_Dialog& operator=(const About_Dialog&) = delete;

  Fl_Double_Window* window() const { return window_; }
  Fl_Button* logo() const { return logo_; }
  void show();
  // Hides it; without a synchronised device, on_closed_without_device runs.
  void close();
  // The heading: "tessaran <version>\nfor <platform>".
  const std::string& heading() const { return heading_text_; }
  // The name of the system the program was built for.
  static const char* platform_name();

  // The lead shows the "Open device" dialog again, so that its "A" button
  // leads back there.
  std::function<void()> on_closed_without_device;

 private:
  static void close_requested(Fl_Widget*, void* self);

  Fl_Double_Window* window_ = nullptr;
  Fl_Box* heading_ = nullptr;
  Fl_Button* logo_ = nullptr;
  std::string heading_text_;
};
