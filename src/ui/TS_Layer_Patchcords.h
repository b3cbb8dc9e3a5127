#pragma once

#include <FL/Fl_Group.H>

#include <functional>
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
  static constexpr Cord_Grid_Layout layout{112, 112, 36, 2, 4, 11};
  static constexpr int title_h = 17;
  // The size the group needs.
  static constexpr int width = 2 * 4 + columns * layout.group_w() + (columns - 1) * layout.gap;
  static constexpr int height =
      title_h + (groups / columns) * layout.group_h() + (groups / columns - 1) * layout.gap + 4;

  // What the copy button asks for: the copy dialog of a layer copy kind
  // for a layer.
  using Copy_Request = std::function<void(int kind, int layer)>;

  TS_Layer_Patchcords(int x, int y, int w, int h, Copy_Request on_copy);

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
  Copy_Request on_copy_;
};
