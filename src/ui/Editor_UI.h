#pragma once

#include <functional>
#include <string>

#include "app/User_Interface.h"
#include "ui/Main_Menu.h"
#include "ui/widgets/Widget_Host.h"

class Fl_Box;
class Fl_Button;
class Fl_Group;
class Fl_Window;
class Double_Window;
class DND_Box;
class Name_Bar;
class Tab_Row;
class TS_Main;
class TS_Layer_Editor;
class TS_Preset_Editor;
class Multisetup_Panel;

// Every window and widget of the program, and the screen side of the core's
// user-interface operations. It holds no editing logic: a gesture becomes
// one call into the core, and the core answers through User_Interface.
class Editor_UI : public User_Interface, public Widget_Host {
 public:
  static constexpr int main_width = 845;
  static constexpr int main_height = 620;
  static constexpr int main_min_width = 674;
  static constexpr int main_min_height = 492;
  static constexpr int main_tab = 0;
  static constexpr int program_tab = 5;

  Editor_UI();
  ~Editor_UI() override;

  // The one instance (null before it is built).
  static Editor_UI* instance() { return instance_; }

  Double_Window* main_window() const { return main_window_; }
  // The text the status line shows now (empty when cleared).
  std::string status_text() const;

  // ---- Operations of the main window ----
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
  // "&EA" and "&Edit All": edit-all-layers mode on or off.
  void set_edit_all(bool on);
  // A menu item chosen.
  void menu_action(Main_Menu::Item item);
  Main_Menu* menu() const { return menu_; }
  Tab_Row* tab_row() const { return tabs_; }
  TS_Main* main_editor() const { return main_editor_; }
  TS_Preset_Editor* program_editor() const { return program_editor_; }
  TS_Layer_Editor* voice_editor(int layer) const { return voice_editors_[layer]; }
  Multisetup_Panel* setup_panel() const { return setup_panel_; }
  Fl_Group* lower_panel() const { return lower_panel_; }
  Fl_Group* value_box() const { return value_box_; }
  Fl_Group* minipiano_box() const { return minipiano_box_; }
  DND_Box* drop_box() const { return drop_box_; }
  Fl_Button* undo_button() const { return undo_; }
  Fl_Button* redo_button() const { return redo_; }
  // The audition note of the b key (set from the mini piano).
  void set_audition_note(int note, int velocity);
  bool audition_note_sounding() const { return audition_sounding_ >= 0; }
  // A file dropped on the window: checked now, imported after a zero delay.
  void file_dropped(const std::string& text);
  // The byte traces show only at the default window size.
  bool scopes_shown() const;
  void main_window_resized(int w, int h);
  void show_window(Fl_Window* w);

  // Tests answer the questions: given the question, the button index.
  std::function<int(const std::string& question)> answer_seam;

  // ---- User_Interface ----
  void status(const std::string& text) override;
  void alert(const std::string& text) override;
  void message(const std::string& text) override;
  int choice(const std::string& question, const std::string& b0, const std::string& b1,
             const std::string& b2) override;
  void flush() override;
  void set_colour(int index, int r, int g, int b) override;
  void set_tooltips(bool on) override;
  void resize_main_window(int w, int h) override;
  void set_program_title(const std::string& text) override;
  void set_category_label(const std::string& text) override;
  void set_category_text(const std::string& text) override;
  void set_name_text(const std::string& text) override;
  void correct_name_input(int part, const std::string& text, int cursor) override;
  void set_undo_active(bool on) override;
  void set_redo_active(bool on) override;
  void show_main_window() override;
  void show_edit_all(bool on) override;
  void show_mute_solo(int layer, bool muted, bool soloed) override;
  void release_mute_solo() override;
  void stop_audition() override;
  void block_main_input(bool blocked) override;
  void set_setup_names(const std::vector<std::string>& lines) override;
  void select_setup_line(int line) override;
  void set_setup_line(int line, const std::string& text) override;
  void set_setup_browser_active(bool on) override;
  void set_setup_name_field(const std::string& name) override;
  void set_audition_available(bool on) override;

 private:
  static void clear_status(void* data);
  static void import_dropped(void* data);
  void build_main_window();
  void build_right_column();
  void connect_tab_row();
  void mute_pressed(int layer);
  void solo_pressed(int layer);
  void audition_key(bool down);
  void audition_off();

  static Editor_UI* instance_;

  Double_Window* main_window_ = nullptr;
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
  Fl_Group* effects_panel_ = nullptr;
  Fl_Group* program_panel_ = nullptr;
  Multisetup_Panel* setup_panel_ = nullptr;
  DND_Box* drop_box_ = nullptr;

  std::string status_;
  std::string program_title_;
  int current_tab_ = program_tab;
  int previous_tab_ = program_tab;
  bool edit_all_on_ = false;
  int audition_note_ = 57;
  int audition_velocity_ = 100;
  int audition_sounding_ = -1;  // the note the b key started, -1 none
  std::string dropped_path_;
};
