#pragma once

#include <FL/Fl_Box.H>

#include <cstddef>
#include <string>

// The drop target over the whole main window: hidden, and shown only while
// a drag is over the window, so the user sees where a file may be dropped.
// It keeps the dropped text until the import takes it.
class DND_Box : public Fl_Box {
 public:
  // Room for the dropped text, terminator included.
  static constexpr std::size_t buffer_size = 1024;

  DND_Box(int x, int y, int w, int h);

  // Keeps text (the whole of it: a text too long for the buffer is refused
  // later with a message, never cut to a different path) and hides the box.
  void take(const char* text, int length);
  const std::string& dropped() const { return dropped_; }
  // Tinted from the theme colours as they are when the drag comes in.
  void show() override;

 private:
  void tint();

  std::string dropped_;
};
