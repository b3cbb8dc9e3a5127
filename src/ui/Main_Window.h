#pragma once

#include <functional>
#include <string>

#include "ui/Main_Menu.h"

class Fl_Box;
class Fl_Button;
class Fl_Group;
class Double_Window;
class DND_Box;
class Name_Bar;
class Tab_Row;
class TS_Main;
class TS_Layer_Editor;
class TS_Preset_Editor;
class Multisetup_Panel;
class Program_Panel;
class Effects_Panel;
class Value_Input;
class Formatted_Output;
class Fl_Scope;
class MiniPiano;
class Keyboard_Screen;

// The main window and its parts: the menu bar, the status line, the name bar,
// the tab row with the byte traces, the editors of the six tabs, the value
// box with undo and redo (or the mini piano in its place) and the lower
// panel. It knows which tab and face are shown; what a control does is the
// business of the actions it was handed.
class Main_Window {
 public:
  static constexpr int width = 845;
  static constexpr int height = 620;
  static constexpr int min_width = 674;
  static constexpr int min_height = 492;
  static constexpr int main_tab = 0;
  static constexpr int program_tab = 5;

  // What the window's own controls ask of the rest of the program.
  struct Actions {
    Main_Menu::Action menu;                               // also undo, redo, keyboard
    std::function<void(int kind, int layer)> copy_layer;  // a voice editor's copy
    std::function<void(int code)> copy_program;           // the program editor's copy
    std::function<void()> show_arp_editor;
    std::function<void(int layer)> mute_pressed;  // the tab row's buttons
    std::function<void(int layer)> solo_pressed;
    std::function<void(bool on)> edit_all;          // "&EA"
    std::function<void(bool on)> value_on_release;  // "&DR"
    std::function<void(Fl_Button* which)> target_mode;
    std::function<void(const std::string& text)> dropped;
    std::function<void(bool down)> audition_key;  // the b key
    std::function<void()> focus_home;
  };

  // Builds the window; its mini piano registers with keyboard.
  Main_Window(Keyboard_Screen& keyboard, Actions actions);

  Double_Window* window() const { return window_; }
  Main_Menu* menu() const { return menu_; }
  Fl_Box* status_line() const { return status_line_; }
  Name_Bar* name_bar() const { return name_bar_; }
  Tab_Row* tab_row() const { return tabs_; }
  TS_Main* main_editor() const { return main_editor_; }
  TS_Preset_Editor* program_editor() const { return program_editor_; }
  TS_Layer_Editor* voice_editor(int layer) const { return voice_editors_[layer]; }
  Multisetup_Panel* setup_panel() const { return setup_panel_; }
  Fl_Group* lower_panel() const { return lower_panel_; }
  Program_Panel* program_panel() const { return program_panel_; }
  Effects_Panel* effects_panel() const { return effects_panel_; }
  Fl_Group* value_box() const { return value_box_; }
  Fl_Group* minipiano_box() const { return minipiano_box_; }
  Value_Input* value_display() const { return value_display_; }
  Formatted_Output* formatted_display() const { return formatted_display_; }
  Fl_Button* undo_button() const { return undo_; }
  Fl_Button* redo_button() const { return redo_; }
  Fl_Button* on_release_button() const { return on_release_; }
  Fl_Button* edit_all_button() const { return edit_all_; }
  MiniPiano* top_mini_piano() const { return top_mini_piano_; }
  DND_Box* drop_box() const { return drop_box_; }
  Fl_Scope* scope(int direction) const { return direction ? scope_in_ : scope_out_; }

  // Shows tab 0-5 (Main, Voice 1-4, Program) by the tab rules.
  void select_tab(int tab);
  int current_tab() const { return current_tab_; }
  int previous_tab() const { return previous_tab_; }
  // "Maste&r" and "&Links" were flipped (their button shows the new state).
  void master_toggled();
  void links_toggled();
  // "P/&FX" and the f key: the program and effects panels change places.
  void swap_panels();
  // "&V/MP": the VALUE and MINIPIANO boxes change places.
  void swap_value_box();
  // Edit-all-layers mode as the device object last decided it.
  bool edit_all_shown() const { return edit_all_on_; }
  void set_edit_all_shown(bool on) { edit_all_on_ = on; }
  // The byte traces show only at the default window size.
  bool scopes_shown() const;
  void resized();

 private:
  void build(Keyboard_Screen& keyboard);
  void build_right_column(Keyboard_Screen& keyboard);
  void connect_tab_row();

  Actions actions_;
  Double_Window* window_ = nullptr;
  Main_Menu* menu_ = nullptr;
  Fl_Box* status_line_ = nullptr;
  Name_Bar* name_bar_ = nullptr;
  Tab_Row* tabs_ = nullptr;
  Fl_Group* editor_area_ = nullptr;
  TS_Main* main_editor_ = nullptr;
  TS_Layer_Editor* voice_editors_[4] = {};
  TS_Preset_Editor* program_editor_ = nullptr;
  Fl_Button* value_box_toggle_ = nullptr;
  Fl_Group* value_box_ = nullptr;
  Fl_Group* minipiano_box_ = nullptr;
  Fl_Button* undo_ = nullptr;
  Fl_Button* redo_ = nullptr;
  Fl_Button* on_release_ = nullptr;  // "&DR"
  Fl_Button* edit_all_ = nullptr;    // "&EA"
  Fl_Group* lower_panel_ = nullptr;
  Effects_Panel* effects_panel_ = nullptr;
  Program_Panel* program_panel_ = nullptr;
  Value_Input* value_display_ = nullptr;
  Formatted_Output* formatted_display_ = nullptr;
  Fl_Scope* scope_in_ = nullptr;
  Fl_Scope* scope_out_ = nullptr;
  Multisetup_Panel* setup_panel_ = nullptr;
  DND_Box* drop_box_ = nullptr;
  MiniPiano* top_mini_piano_ = nullptr;
  int current_tab_ = program_tab;
  int previous_tab_ = program_tab;
  bool edit_all_on_ = false;
};
