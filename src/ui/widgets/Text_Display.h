#pragma once

#include <FL/Fl_Text_Display.H>

class Fl_Text_Buffer;
class Text_Buffer;

// A text display for the log windows: it wraps its lines a few columns short
// of its width and wraps them again whenever its width changes, so a log
// never needs a horizontal scroll bar. It can show one of the core's text
// buffers, following every change through the buffer's listener.
class Text_Display : public Fl_Text_Display {
 public:
  static constexpr int column_margin = 4;

  Text_Display(int x, int y, int w, int h, const char* label = nullptr);
  // Detaches from the core's buffer.
  ~Text_Display() override;
  Text_Display(const Text_Display&) = delete;
  Text_Display& operator=(const Text_Display&) = delete;

  // Shows source (not owned; null detaches): its text now and every change
  // from here on. The display takes the buffer's one listener.
  void mirror(Text_Buffer* source);
  // Cursor to the end of the text; with scroll the view moves to show it.
  void show_end(bool scroll = true);

  void resize(int x, int y, int w, int h) override;
  // The column the text wraps at for a width (in pixels).
  int wrap_column_for(int width) const;
  int wrap_column() const { return wrap_column_; }

 private:
  void rewrap();

  int wrap_column_ = 0;
  Fl_Text_Buffer* text_ = nullptr;  // owned
  Text_Buffer* source_ = nullptr;
};
