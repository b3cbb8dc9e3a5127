#pragma once

#include <functional>
#include <string>

#include "ui/Main_Menu.h"

class Fl_Box;
class Fl_Button;
class Fl_Choice;
class Fl_Group;
class Fl_Input;
class Fl_Output;
class Fl_Widget;
class Double_Window;
class Scheduler;
class TS_Arp_Step;

// The content of the "Arp editor" window: the 32 steps of the pattern the
// device holds in its pattern edit buffer, its name, the root note the
// offsets are shown from, the pattern's length and "Revert". Every change
// of a user pattern goes to the device at once as parameter edits; the
// pattern as received stays as it was, for right-click restores and for
// "Revert". A sound ROM's pattern is shown read-only. A line says which
// pattern is shown and where edits go; the "Pattern" chooser opens a user
// pattern, "Store" copies the pattern shown into a user pattern.
//
// The window belongs to Editor_UI; this object fills it and keeps the
// editing state (the step last announced to the device).
class Arp_Editor_Window {
 public:
  static constexpr int steps = 32;
  static constexpr int steps_per_bank = 16;
  // The mini piano's place (MiniPiano, 202 x 45).
  static constexpr int piano_x = 553, piano_y = 8, piano_w = 202, piano_h = 45;

  static constexpr int window_w = 765, window_h = 659;

  // What "All N Off" and "All S Off" run: the main menu's entries.
  using Menu_Runner = std::function<void(Main_Menu::Item item)>;

  // Builds the content into window (window_w x window_h).
  explicit Arp_Editor_Window(Double_Window* window, Menu_Runner run_menu = {});
  // Takes back a refill still due.
  ~Arp_Editor_Window();
  Arp_Editor_Window(const Arp_Editor_Window&) = delete;
  Arp_Editor_Window& operator=(const Arp_Editor_Window&) = delete;

  // A pattern arrived or was sent back: its name in the name input and the
  // title, every step from the held image, the length computed. The step
  // announced before is forgotten: the device starts the pattern afresh.
  // A pattern that has just arrived is told before the device object holds
  // it, so the steps are filled a moment later (a zero timeout).
  void show_pattern(int number, const std::string& name);
  // The steps and the length from the pattern held now.
  void fill_steps();

  // The user's changes (the controls' callbacks call these).
  // One control of step (0-31) changed: the step is announced with 770
  // when it is not the one announced last, then (id, value) is sent.
  void step_edit(int step, int id, int value);
  // The name input changed: twelve characters sent as 771-782 and put
  // into the user pattern names.
  void name_edited();
  // "RESET": the pattern as received goes back to the device and is shown.
  void reset();
  // "Root": the offsets are shown from another root note.
  void root_chosen();
  // "Pattern": the user pattern chosen is fetched for editing.
  void pattern_chosen();
  // "Store": the pattern shown goes into the user pattern of "Store to".
  void store();
  // The chooser lists, the line that says where edits go and which
  // controls take edits, from the pattern held now.
  void refresh_context();

  // The pattern length in ticks (48 a beat) of the steps as shown.
  int pattern_ticks() const;
  // That length into the length display, as beats:ticks.
  void show_length();
  // The announced step, -1 for none.
  int announced_step() const { return announced_; }

  Double_Window* window() const { return window_; }
  TS_Arp_Step* step(int index) const { return steps_[index]; }
  Fl_Input* name_input() const { return name_; }
  Fl_Choice* root_choice() const { return root_; }
  Fl_Output* length_output() const { return length_; }
  Fl_Button* reset_button() const { return reset_; }
  Fl_Choice* pattern_choice() const { return pattern_; }
  Fl_Choice* store_choice() const { return store_target_; }
  Fl_Button* store_button() const { return store_; }
  const char* context_text() const;
  Fl_Box* context_box() const { return context_; }
  Fl_Button* all_notes_off_button() const { return all_notes_off_; }
  Fl_Button* all_sound_off_button() const { return all_sound_off_; }
  // Where the mini piano goes: an empty group of the piano's size.
  Fl_Group* piano_area() const { return piano_area_; }

 private:
  Menu_Runner run_menu_;
  void build_top();
  void build_bank(int bank, int y);
  void set_title(const std::string& name);
  // The pattern's name into the user bank's pattern names, and the lists
  // that show them refilled.
  void store_user_name(const char* name12);
  bool have_pattern() const;
  // A pattern the device lets us edit: one of the user bank.
  bool editable() const;
  void fill_user_lists();
  static void fill_due(void* data);

  Double_Window* window_;
  TS_Arp_Step* steps_[steps] = {};
  Fl_Input* name_ = nullptr;
  Fl_Choice* root_ = nullptr;
  Fl_Output* length_ = nullptr;
  Fl_Button* reset_ = nullptr;
  Fl_Button* all_notes_off_ = nullptr;
  Fl_Button* all_sound_off_ = nullptr;
  Fl_Group* piano_area_ = nullptr;
  Fl_Choice* pattern_ = nullptr;
  Fl_Choice* store_target_ = nullptr;
  Fl_Button* store_ = nullptr;
  Fl_Box* context_ = nullptr;
  std::string context_text_;
  int announced_ = -1;
  Scheduler* fill_scheduler_ = nullptr;  // where a due refill waits
  std::string title_;
};
