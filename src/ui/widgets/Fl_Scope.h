#pragma once

#include <FL/Fl_Widget.H>

#include <vector>

class Scope_Data;

// The byte-trace display of the main window's top strip: the last N values
// of a byte stream (held by a Scope_Data of the message log) drawn as a line
// on a black background. The data is pushed elsewhere; update() redraws only
// when the samples differ from those last drawn.
class Fl_Scope : public Fl_Widget {
 public:
  // data is not owned and must outlive the widget; null draws the background only.
  Fl_Scope(int x, int y, int w, int h, const Scope_Data* data);

  void set_data(const Scope_Data* data);
  // Asks for a redraw when the data changed since the last draw; true when it did.
  bool update();
  void draw() override;

 protected:
  // Draws the data into the box x, y, w, h.
  void draw(int x, int y, int w, int h);

 private:
  bool changed() const;
  void remember();

  const Scope_Data* data_;
  std::vector<int> drawn_;  // the samples as last drawn
};
