// The pianos, wheels and key ranges: the "Keyboard & Ranges" window and the
// mini pianos, and what the core shows on them.
#include <FL/Fl_Group.H>

#include <algorithm>

#include "ui/Editor_UI.h"
#include "ui/Keyboard_Window.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Piano.h"

namespace {

constexpr int mini_piano_w = 187;
constexpr int mini_piano_h = 50;

}  // namespace

// Until this has run keyboard_ is null, and the calls below that go through it do nothing.
void Editor_UI::build_keyboard_window() {
  keyboard_ = std::make_unique<Keyboard_Window>(keyboard_window_);
}

void Editor_UI::build_top_mini_piano(int x, int y) {
  top_mini_piano_ = new MiniPiano(x, y, mini_piano_w, mini_piano_h);
  add_mini_piano(top_mini_piano_);
}

// Refuses null and duplicates. The loops over mini_pianos_ use each entry unchecked, and a piano
// listed twice would get each note_state delta twice, so one key press would count as two.
void Editor_UI::add_mini_piano(MiniPiano* piano) {
  if (piano && std::find(mini_pianos_.begin(), mini_pianos_.end(), piano) == mini_pianos_.end())
    mini_pianos_.push_back(piano);
}

// Only takes the pointer out of the list; the piano itself is not deleted. Call it before a listed
// piano goes away, or the next note_state would use a dangling pointer. A piano that is not listed
// changes nothing.
void Editor_UI::remove_mini_piano(MiniPiano* piano) {
  mini_pianos_.erase(std::remove(mini_pianos_.begin(), mini_pianos_.end(), piano),
                     mini_pianos_.end());
}

// The large piano and the mini pianos get the same delta, so their key states stay in step.
void Editor_UI::note_state(int key, int delta) {
  if (keyboard_) keyboard_->piano()->note_state(key, delta);
  for (MiniPiano* p : mini_pianos_) p->note_state(key, delta);
}

void Editor_UI::release_all_keys() {
  if (keyboard_) keyboard_->piano()->release_all();
  for (MiniPiano* p : mini_pianos_) p->release_all();
}

void Editor_UI::set_pitch_wheel(int value) {
  if (keyboard_) keyboard_->show_pitch(value);
}

void Editor_UI::set_mod_wheel(int value) {
  if (keyboard_) keyboard_->show_mod(value);
}

void Editor_UI::set_footswitch(int number, bool on) {
  if (keyboard_) keyboard_->show_footswitch(number, on);
}

void Editor_UI::set_keyboard_range(int mode, int row, int low, int low_fade, int high,
                                   int high_fade) {
  if (keyboard_) keyboard_->piano()->set_range(mode, row, low, low_fade, high, high_fade);
}

void Editor_UI::set_keyboard_transposes(int t1, int t2, int t3, int t4) {
  if (keyboard_) keyboard_->piano()->set_transposes(t1, t2, t3, t4);
}

// A negative note keeps the current one and changes the velocity alone: with audition_note_ at 60,
// a call with (-1, 100) sets note 60 at velocity 100. Note 0 is a real note and is taken as given.
void Editor_UI::audition_chosen(int note, int velocity) {
  set_audition_note(note < 0 ? audition_note_ : note, velocity);
}

void Editor_UI::show_keyboard_edit_all(bool on) {
  // Redrawn at once when the window is shown, else when it is opened.
  if (keyboard_) keyboard_->piano()->set_edit_all(on);
}

void Editor_UI::set_keyboard_notes_off_active(bool on) {
  if (keyboard_) keyboard_->set_all_notes_off_active(on);
}
