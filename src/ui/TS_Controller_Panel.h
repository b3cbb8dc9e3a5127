#pragma once

#include <FL/Fl_Group.H>

#include <functional>

class Fl_Button;
class Fl_Slider;
class Slider;

// The main tab's controller panel: "PLAY", "SET" and the "CONTROLLER"
// group with the twelve sliders "A"-"L". With "PLAY" up they edit the
// program's initial controller amounts; with "PLAY" down a second set
// ("CC Controller") plays the controllers themselves and follows the ones
// that come in. "SET" copies the played values into the initial amounts.
class TS_Controller_Panel : public Fl_Group {
 public:
  static constexpr int sliders = 12;

  TS_Controller_Panel(int x, int y, int w, int h);

  // Initial amount slider index 0-11 shows value (no edit is sent).
  void set_amount(int index, int value);
  // Played slider index 0-11 shows value (no controller is sent).
  void set_played(int index, int value);
  void set_set_active(bool on);
  // Shows the played sliders (true) or the initial amounts.
  void show_played(bool on);
  // "SET": every initial amount takes its played slider's value and is
  // edited like a move of its slider.
  void copy_played_to_amounts();

  // A played slider moved by the user: index 0-11 and value 0-127.
  std::function<void(int index, int value)> on_played;

  Fl_Button* play;
  Fl_Button* set;
  Slider* amount[sliders];
  Fl_Slider* played[sliders];

 private:
  Fl_Group* amounts_;
  Fl_Group* played_group_;
};
