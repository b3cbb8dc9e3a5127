#pragma once

#include <FL/Fl_Group.H>

#include <vector>

#include "ui/Cord_Grid.h"

class Fl_Button;

// The 24 patchcords of one layer in six groups of four (two rows of three),
// with the "COPY" button that copies them to other layers.
class TS_Layer_Patchcords : public Fl_Group {
 public:
  static constexpr int cords = 24;
  static constexpr int groups = 6;
  static constexpr int columns = 3;
  static constexpr Cord_Grid_Layout layout{110, 110, 40, 2, 4, 11};
  static constexpr int title_h = 17;
  // The size the group needs.
  static constexpr int width = 2 * 4 + columns * layout.group_w() + (columns - 1) * layout.gap;
  static constexpr int height =
      title_h + (groups / columns) * layout.group_h() + (groups / columns - 1) * layout.gap + 4;

  TS_Layer_Patchcords(int x, int y, int w, int h);

  // Binds sources, then destinations, then amounts of every cord to layer.
  void bind(int layer);
  int layer() const { return layer_; }

  const Cord_Widgets& cord(int n) const { return cords_[n]; }
  Fl_Button* copy_button() const { return copy_; }

 private:
  static void copy_pressed(Fl_Widget* w, void* self);

  std::vector<Cord_Widgets> cords_;
  Fl_Button* copy_ = nullptr;
  int layer_ = 0;
};
