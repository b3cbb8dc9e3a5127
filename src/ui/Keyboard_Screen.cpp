/*
 * Passes incoming channel events on to the widgets that show them. Notes go to the big piano and
 * to the registered mini pianos, wheels, footswitches and key ranges to the keyboard window, and
 * volume, pan and controllers to the main editor. Until build() has run, keyboard_ and
 * main_editor_ are null, and what is meant for them is dropped.
 */
#include "ui/Keyboard_Screen.h"

#include <algorithm>

#include "ui/Keyboard_Window.h"
#include "ui/TS_Controller_Panel.h"
#include "ui/TS_Main.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Piano.h"

// Defined here, where Keyboard_Window is a complete type, because the unique_ptr in the header
// needs its destructor.
Keyboard_Screen::Keyboard_Screen() = default;

Keyboard_Screen::~Keyboard_Screen() = default;

void Keyboard_Screen::build(Double_Window* window, TS_Main* main_editor) {
  keyboard_ = std::make_unique<Keyboard_Window>(window);
  main_editor_ = main_editor;
}

void Keyboard_Screen::add_mini_piano(MiniPiano* piano) {
  // A piano entered twice would count each note_state() delta twice. A null is ignored, so the
  // loops below need no check.
  if (piano && std::find(mini_pianos_.begin(), mini_pianos_.end(), piano) == mini_pianos_.end())
    mini_pianos_.push_back(piano);
}

void Keyboard_Screen::remove_mini_piano(MiniPiano* piano) {
  // The pointers are not owned: a piano left in the list after its destruction would be called by
  // the next note.
  mini_pianos_.erase(std::remove(mini_pianos_.begin(), mini_pianos_.end(), piano),
                     mini_pianos_.end());
}

void Keyboard_Screen::note_state(int key, int delta) {
  if (keyboard_) keyboard_->piano()->note_state(key, delta);
  for (MiniPiano* p : mini_pianos_) p->note_state(key, delta);
}

void Keyboard_Screen::release_all_keys() {
  if (keyboard_) keyboard_->piano()->release_all();
  for (MiniPiano* p : mini_pianos_) p->release_all();
}

void Keyboard_Screen::set_pitch_wheel(int value) {
  if (keyboard_) keyboard_->show_pitch(value);
}

void Keyboard_Screen::set_mod_wheel(int value) {
  if (keyboard_) keyboard_->show_mod(value);
}

void Keyboard_Screen::set_footswitch(int number, bool on) {
  if (keyboard_) keyboard_->show_footswitch(number, on);
}

void Keyboard_Screen::set_keyboard_range(int mode, int row, int low, int low_fade, int high,
                                         int high_fade) {
  if (keyboard_) keyboard_->piano()->set_range(mode, row, low, low_fade, high, high_fade);
}

void Keyboard_Screen::set_keyboard_transposes(int t1, int t2, int t3, int t4) {
  if (keyboard_) keyboard_->piano()->set_transposes(t1, t2, t3, t4);
}

void Keyboard_Screen::set_channel_volume(int value) {
  if (main_editor_) main_editor_->channel_volume->set_value(value);
}

void Keyboard_Screen::set_channel_pan(int value) {
  if (main_editor_) main_editor_->channel_pan->set_value(value);
}

void Keyboard_Screen::set_controller_slider(int control, int value) {
  // Controls count from 1 here and from 0 in the panel: control 1 becomes index 0.
  if (main_editor_) main_editor_->controllers->set_played(control - 1, value);
}

void Keyboard_Screen::show_edit_all(bool on) {
  // Redrawn at once when the window is shown, else when it is opened.
  if (keyboard_) keyboard_->piano()->set_edit_all(on);
}

void Keyboard_Screen::set_notes_off_active(bool on) {
  if (keyboard_) keyboard_->set_all_notes_off_active(on);
}
