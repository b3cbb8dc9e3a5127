/*
 * Builds the keyboard window's controls and joins them to the MIDI link and the piano. A control
 * moved by the user runs a static callback, which sends an event or changes the piano's layer or
 * mode. Incoming values take the other way, through the show_ methods, which set a widget without
 * running its callback, so nothing is echoed to the device. The globals midi and pxk may be null,
 * and then nothing is sent.
 */
#include "ui/Keyboard_Window.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Slider.H>

#include "app/Context.h"
#include "device/PXK.h"
#include "midi/Channel_Commands.h"
#include "midi/Channel_Messages.h"
#include "midi/Midi_Link.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Piano.h"
#include "ui/widgets/Pitch_Slider.h"

namespace {

constexpr int row_y = 8;
constexpr int row_h = 20;
constexpr int label_size = 11;
constexpr int small_button = 18;
constexpr int footswitch_w = 56;
constexpr int command_w = 56;

// The piano starts below the row of controls, which ends at y = 8 + 20 = 28.
constexpr int piano_x = 5, piano_y = 36, piano_w = 921, piano_h = 162;
constexpr int pitch_x = 40, pitch_w = 256;
constexpr int mod_x = 335, mod_w = 127;
constexpr int transpose_x = 484;
constexpr int mode_x = 576;
constexpr int footswitch_x = 636;
constexpr int notes_off_x = 812;
constexpr int sound_off_x = 870;

constexpr int pitch_status = Midi_Status::pitch_bend;
constexpr int mod_controller = 1;
constexpr int switch_on = 127;

constexpr const char* transpose_tip =
    "Transpose Layer: Choose the layer to transpose then \"Middle-Click\" the key that shall be "
    "middle-C";
constexpr const char* transpose_labels[4] = {"1", "2", "3", "4"};
constexpr const char* mode_labels[3] = {"K", "V", "R"};
constexpr const char* footswitch_labels[Keyboard_Window::footswitches] = {"FootSw 1", "FootSw 2",
                                                                          "FootSw 3"};

// The new button joins whichever group is open at the call, so call it between that group's
// constructor and its end().
Fl_Button* small(int x, const char* label, const char* tip, int type) {
  auto* b = new Fl_Button(x, row_y, small_button, row_h, label);
  b->type(static_cast<uchar>(type));
  b->labelsize(label_size);
  b->tooltip(tip);
  return b;
}

// The text sits in a box 14 pixels wide that ends at x: for the "T" at 484 the box runs from 470
// to 484.
void group_label(int x, const char* text) {
  auto* b = new Fl_Box(x - 14, row_y, 14, row_h, text);
  b->labelsize(label_size);
  b->align(FL_ALIGN_INSIDE | FL_ALIGN_RIGHT);
}

void run_command(Channel_Command command) {
  Channel_Commands commands([](int status, int data1, int data2, int channel) {
    // The link is tested at the moment of sending, so a command without a link does nothing.
    if (midi) midi->send_event(status, data1, data2, channel);
  });
  commands.run(command);
}

}  // namespace

Keyboard_Window::Keyboard_Window(Double_Window* window) : window_(window) {
  // Widgets made from here to end() become children of the window, which deletes them. The
  // pointers kept in this class own nothing.
  window_->begin();
  pitch_ = new Pitch_Slider(pitch_x, row_y, pitch_w, row_h, "Pitch");
  pitch_->labelsize(label_size);
  pitch_->align(FL_ALIGN_LEFT);
  pitch_->tooltip("Pitch \"Wheel\" (right button: stays where it is let go)");
  // The callbacks are handed this object as their data, so it must not be destroyed while the user
  // can still reach the controls.
  pitch_->callback(pitch_moved, this);

  mod_ = new Fl_Slider(mod_x, row_y, mod_w, row_h, "Mod");
  mod_->type(FL_HOR_NICE_SLIDER);
  mod_->Fl_Valuator::range(0, 127);
  mod_->Fl_Valuator::step(1);
  mod_->labelsize(label_size);
  mod_->align(FL_ALIGN_LEFT);
  mod_->tooltip("Modulation \"Wheel\"");
  mod_->callback(mod_moved, this);

  group_label(transpose_x, "T");
  // Radio buttons switch off the others of the same parent. The layers and the modes therefore
  // need a group each; in a common one, choosing a mode would release the chosen layer. A group of
  // its own also lets show_mode() turn the four layer buttons off together.
  transpose_group_ = new Fl_Group(transpose_x, row_y, 4 * small_button, row_h);
  for (int l = 0; l < 4; ++l) {
    transpose_[l] =
        small(transpose_x + l * small_button, transpose_labels[l], transpose_tip, FL_RADIO_BUTTON);
    transpose_[l]->callback(transpose_pressed, this);
  }
  transpose_[0]->value(1);
  // The group's constructor made it the current one; end() goes back to the window, so that the
  // next widgets do not land in the group.
  transpose_group_->end();

  group_label(mode_x, "M");
  auto* modes = new Fl_Group(mode_x, row_y, 3 * small_button, row_h);
  for (int m = 0; m < 3; ++m) {
    mode_[m] = small(mode_x + m * small_button, mode_labels[m], "Switch Modes", FL_RADIO_BUTTON);
    mode_[m]->callback(mode_pressed, this);
  }
  mode_[0]->value(1);
  modes->end();

  for (int n = 0; n < footswitches; ++n) {
    // Buttons are 56 wide with a gap of 2: they start at 636, 694 and 752, and the last ends at
    // 808, before "All N Off" at 812.
    footswitch_[n] = new Fl_Button(footswitch_x + n * (footswitch_w + 2), row_y, footswitch_w,
                                   row_h, footswitch_labels[n]);
    footswitch_[n]->type(FL_TOGGLE_BUTTON);
    footswitch_[n]->labelsize(label_size);
    footswitch_[n]->tooltip("Footswitch (sends the controller the multisetup assigns to it)");
    footswitch_[n]->callback(footswitch_pressed, this);
  }

  all_notes_off_ = new Fl_Button(notes_off_x, row_y, command_w, row_h, "All N Off");
  all_notes_off_->labelsize(label_size);
  all_notes_off_->tooltip("All notes off");
  all_notes_off_->callback(notes_off_pressed, this);
  all_sound_off_ = new Fl_Button(sound_off_x, row_y, command_w, row_h, "All S Off");
  all_sound_off_->labelsize(label_size);
  all_sound_off_->tooltip("All sound off");
  all_sound_off_->callback(sound_off_pressed, this);

  piano_ = new Piano(piano_x, piano_y, piano_w, piano_h);
  // The piano can change its mode by itself; this keeps the mode buttons and the layer group in
  // step with it.
  piano_->on_mode_changed = [this](int mode) { show_mode(mode); };
  window_->end();
}

void Keyboard_Window::pitch_moved(Fl_Widget* w, void*) {
  const int v = static_cast<int>(static_cast<Pitch_Slider*>(w)->value());
  // Pitch bend carries 14 bits in two data bytes, the low seven bits first: 8192 goes out as 0 and
  // 64, 300 as 44 and 2.
  if (midi) midi->send_event(pitch_status, v % 128, v / 128);
}

void Keyboard_Window::mod_moved(Fl_Widget* w, void*) {
  const int v = static_cast<int>(static_cast<Fl_Slider*>(w)->value());
  if (midi) midi->send_event(Midi_Status::control_change, mod_controller, v);
}

void Keyboard_Window::transpose_pressed(Fl_Widget* w, void* data) {
  auto* self = static_cast<Keyboard_Window*>(data);
  // The four buttons share one callback, so the layer is found by comparing pointers.
  for (int l = 0; l < 4; ++l)
    if (self->transpose_[l] == w) self->piano_->select_transpose_layer(l);
}

void Keyboard_Window::mode_pressed(Fl_Widget* w, void* data) {
  auto* self = static_cast<Keyboard_Window*>(data);
  for (int m = 0; m < 3; ++m)
    if (self->mode_[m] == w) {
      self->piano_->set_mode(m);
      // show_mode() sets buttons but does not call the piano, so the two cannot call each other in
      // a circle.
      self->show_mode(m);
    }
}

void Keyboard_Window::footswitch_pressed(Fl_Widget* w, void* data) {
  auto* self = static_cast<Keyboard_Window*>(data);
  // The array counts from 0, the footswitches from 1. As a toggle button has already changed when
  // its callback runs, value() is the new state.
  for (int n = 0; n < footswitches; ++n)
    if (self->footswitch_[n] == w) self->send_footswitch(n + 1, self->footswitch_[n]->value() != 0);
}

void Keyboard_Window::send_footswitch(int n, bool on) {
  // The controller the multisetup assigns to the footswitch.
  if (!pxk || !midi) return;
  // The map is searched rather than indexed, since the multisetup's entry may not be there.
  // Footswitch 1 looks up first_footswitch itself, footswitch 3 the control two above it.
  const auto it = pxk->channel().control_map().find(Control::first_footswitch + n - 1);
  // A number outside 0-127 is no MIDI controller, so such an assignment sends nothing.
  if (it == pxk->channel().control_map().end() || it->second < 0 || it->second > 127) return;
  midi->send_event(Midi_Status::control_change, it->second, on ? switch_on : 0);
}

void Keyboard_Window::notes_off_pressed(Fl_Widget*, void*) {
  run_command(Channel_Command::all_notes_off);
}

void Keyboard_Window::sound_off_pressed(Fl_Widget*, void*) {
  run_command(Channel_Command::all_sound_off);
}

void Keyboard_Window::show_pitch(int value) {
  // A value out of range is ignored, not clamped: the slider stays where it was.
  if (value >= 0 && value <= Pitch_Slider::top) pitch_->value(value);
}

void Keyboard_Window::show_mod(int value) {
  if (value >= 0 && value <= 127) mod_->value(value);
}

void Keyboard_Window::show_footswitch(int n, bool on) {
  // Numbers count from 1 as in send_footswitch(); any outside 1-3 would index past the array and
  // is ignored.
  if (n >= 1 && n <= footswitches) footswitch_[n - 1]->value(on ? 1 : 0);
}

void Keyboard_Window::show_mode(int mode) {
  // Setting value() from code does not release the other radio buttons, so the loop sets all
  // three. With mode 1 the buttons get 0, 1, 0.
  for (int m = 0; m < 3; ++m) mode_[m]->value(m == mode ? 1 : 0);
  // The layer buttons can be used in key mode only; in the other modes the chosen layer stays
  // marked but inactive.
  mode == Piano::key_mode ? transpose_group_->activate() : transpose_group_->deactivate();
}

void Keyboard_Window::set_all_notes_off_active(bool on) {
  on ? all_notes_off_->activate() : all_notes_off_->deactivate();
}
