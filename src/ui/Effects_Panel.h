#pragma once

#include <FL/Fl_Group.H>

class Button;
class Choice;
class Fl_Widget;

// The "EFFECTS" panel of the lower right: the FX control channel, the
// bypass, and one set of controls for the two effect processors, bound
// either to the multisetup's master effects or to the program's effects.
class Effects_Panel : public Fl_Group {
 public:
  static constexpr int controls = 16;  // in the order of the effect ids

  Effects_Panel(int x, int y, int w, int h);

  // Binds the controls to the master effects (true) or the program's;
  // the type lists are rebuilt and the controls re-bound only when the
  // binding changes. The entries of the set left behind are emptied.
  void bind(bool master);
  bool bound_to_master() const { return master_; }
  // The knobs of one processor that its type uses are active.
  void show_type(int type_id, int type);
  // The whole section may be edited (or not) for the selected channel.
  void set_editable(bool editable);

  Choice* fx_channel;
  Button* bypass;
  Fl_Widget* control[controls];

 private:
  void fill_type_list(int index, bool master);
  Fl_Group* section_;
  bool master_ = false;
  bool bound_ = false;
};
