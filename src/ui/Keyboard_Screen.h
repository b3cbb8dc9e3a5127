#pragma once

#include <memory>
#include <vector>

#include "app/Keyboard_View.h"

class Double_Window;
class Keyboard_Window;
class MiniPiano;
class TS_Main;

// The pianos, wheels and key ranges: the "Keyboard & Ranges" window, the
// mini pianos and the main tab's controls that incoming channel events move.
class Keyboard_Screen : public Keyboard_View {
 public:
  Keyboard_Screen();
  ~Keyboard_Screen() override;

  // Builds the keyboard's content into window; main_editor (which outlives
  // this) holds the channel's controls.
  void build(Double_Window* window, TS_Main* main_editor);
  Keyboard_Window* keyboard() const { return keyboard_.get(); }
  // The mini pianos of the editors show the incoming notes too. A piano is
  // registered once; remove it before it is destroyed.
  void add_mini_piano(MiniPiano* piano);
  void remove_mini_piano(MiniPiano* piano);

  void note_state(int key, int delta) override;
  void release_all_keys() override;
  void set_pitch_wheel(int value) override;
  void set_mod_wheel(int value) override;
  void set_footswitch(int number, bool on) override;
  void set_keyboard_range(int mode, int row, int low, int low_fade, int high,
                          int high_fade) override;
  void set_keyboard_transposes(int t1, int t2, int t3, int t4) override;
  void set_channel_volume(int value) override;
  void set_channel_pan(int value) override;
  void set_controller_slider(int control, int value) override;

  // Edit-all-layers mode: the keyboard shows only the first layer's ranges.
  void show_edit_all(bool on);
  // Omni mode: the "All N Off" button does not apply.
  void set_notes_off_active(bool on);

 private:
  std::unique_ptr<Keyboard_Window> keyboard_;
  std::vector<MiniPiano*> mini_pianos_;
  TS_Main* main_editor_ = nullptr;
};
