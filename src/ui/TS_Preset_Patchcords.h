#pragma once

#include <FL/Fl_Group.H>

#include <vector>

#include "ui/Cord_Grid.h"

// The program's 12 patchcords in three groups of four side by side, bound to
// the program cord ids when built.
class TS_Preset_Patchcords : public Fl_Group {
 public:
  static constexpr int cords = 12;
  static constexpr int groups = 3;
  static constexpr Cord_Grid_Layout layout{82, 82, 32, 2, 3, 10};
  static constexpr int title_h = 16;
  // The size the group needs.
  static constexpr int width = 2 * 3 + groups * layout.group_w() + (groups - 1) * layout.gap;
  static constexpr int height = title_h + layout.group_h() + 3;

  // w and h are at least width and height; the cords keep their size.
  TS_Preset_Patchcords(int x, int y, int w = width, int h = height);

  const Cord_Widgets& cord(int n) const { return cords_[n]; }

 private:
  std::vector<Cord_Widgets> cords_;
};
