#pragma once

#include <memory>

class Fl_Double_Window;
class Fl_Group;
class Fl_Button;
class Fl_Widget;

// The "Copy" window of the layer kinds (37-42): the four voices as targets.
// A click on "VOICE n" (or Space on it) copies the kind from the source layer
// to layer n - 1; with Shift the window closes, otherwise that voice's button
// goes inactive, so each layer takes the copy once per opening.
class Layer_Copy_Dialog {
 public:
  static constexpr int width = 325;
  static constexpr int height = 80;

  Layer_Copy_Dialog();
  ~Layer_Copy_Dialog();
  Layer_Copy_Dialog(const Layer_Copy_Dialog&) = delete;
  Layer_Copy_Dialog& operator=(const Layer_Copy_Dialog&) = delete;

  Fl_Double_Window* window() const { return window_.get(); }

  // Titles and shows the window for kind and source layer 0-3; false (and
  // nothing shown) without a loaded program or for another kind or layer.
  bool open(int kind, int source_layer);
  int kind() const { return kind_; }
  int source_layer() const { return source_; }
  // The copy to layer 0-3; close hides the window afterwards.
  void choose(int layer, bool close);
  Fl_Button* target(int layer) const;
  Fl_Group* target_group() const { return group_; }

 private:
  static void target_pressed(Fl_Widget* w, void* self);

  std::unique_ptr<Fl_Double_Window> window_;
  Fl_Group* group_ = nullptr;
  Fl_Button* targets_[4] = {};
  int kind_ = 0;
  int source_ = 0;
};
