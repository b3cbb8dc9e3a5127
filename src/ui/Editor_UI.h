#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/User_Interface.h"
#include "ui/Device_Link.h"
#include "ui/Main_Menu.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Style.h"

class Fl_Box;
class Scheduler;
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
class Program_Panel;
class Effects_Panel;
class Value_Input;
class Formatted_Output;
class Fl_Scope;
class Open_Device_Dialog;
class Sync_Window;
class Preferences_Dialog;
class Message_Log_Window;
class Sync_Log_Window;
class About_Dialog;
class Copy_Dialog;
class Layer_Copy_Dialog;
class Cache_Dialog;
class Arp_Editor_Window;
class Keyboard_Window;
class Library_Window;
class MiniPiano;
class Keyboard_Screen;
class Log_Screen;
class Notice_Screen;
class Transfer_Screen;
class Fl_Widget_Tracker;
class Settings_Screen;
class Device_Screen;
class Program_Screen;

// Every window and widget of the program, and the screen side of the core's
// operations on the screen. It holds no editing logic: a gesture becomes one
// call into the core, and the core answers through the screen's views
// (app/Screen_Views.h). attach() registers the views of this screen: its
// own and those of the classes it hands a concern to (notices, transfers).
class Editor_UI : public Widget_Host {
 public:
  static constexpr int main_width = 845;
  static constexpr int main_height = 620;
  static constexpr int main_min_width = 674;
  static constexpr int main_min_height = 492;
  static constexpr int main_tab = 0;
  static constexpr int program_tab = 5;

  Editor_UI();
  ~Editor_UI() override;

  // This screen serves every concern of the core from now on.
  void attach();

  Double_Window* main_window() const { return main_window_; }
  // The text the status line shows now (empty when cleared).
  std::string status_text() const;
  Notice_Screen* notice_screen() const { return notices_.get(); }
  Transfer_Screen* transfer_screen() const { return transfers_.get(); }
  // What the core shows of the settings, the device and the program.
  Settings_Screen* settings_screen() const { return settings_.get(); }
  Device_Screen* device_screen() const { return device_screen_.get(); }
  Program_Screen* program_screen() const { return program_screen_.get(); }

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
  Program_Panel* program_panel() const { return program_panel_; }
  Name_Bar* name_bar() const { return name_bar_; }
  Effects_Panel* effects_panel() const { return effects_panel_; }
  Open_Device_Dialog* open_device_dialog() const { return open_device_.get(); }
  Sync_Window* sync_window() const { return sync_window_.get(); }
  Preferences_Dialog* preferences() const { return preferences_.get(); }
  Message_Log_Window* message_log_window() const { return message_log_window_.get(); }
  Sync_Log_Window* sync_log_window() const { return sync_log_window_.get(); }
  About_Dialog* about() const { return about_.get(); }
  Copy_Dialog* copy_dialog() const { return copy_dialog_.get(); }
  Layer_Copy_Dialog* layer_copy_dialog() const { return layer_copy_dialog_.get(); }
  Cache_Dialog* cache_dialog() const { return cache_dialog_.get(); }
  Library_Window* library_window() const { return library_window_.get(); }
  Double_Window* keyboard_window() const { return keyboard_window_; }
  Double_Window* arp_editor_window() const { return arp_editor_window_; }
  Fl_Scope* scope(int direction) const { return direction ? scope_in_ : scope_out_; }
  Fl_Button* undo_button() const { return undo_; }
  Fl_Button* redo_button() const { return redo_; }
  // The audition note of the b key (set from the mini piano).
  void set_audition_note(int note, int velocity);
  bool audition_note_sounding() const { return audition_sounding_ >= 0; }
  // Files or folders dropped on the window: checked now, imported after a
  // zero delay (one program file into the edit buffer, anything else into
  // the program library).
  void file_dropped(const std::string& text);
  // A file or folder named on the command line ("--import FILE"): checked
  // now, kept, and imported as a dropped one once the device has
  // synchronised and its program is shown. false for a bad path, with the
  // status text in error and a notice that stays once the main window is
  // shown.
  bool import_when_synchronised(const std::string& path, std::string& error);
  // The byte traces show only at the default window size.
  bool scopes_shown() const;
  void main_window_resized(int w, int h);
  void show_window(Fl_Window* w);
  // The copy dialog of a layer copy kind (37-42) from a layer's editor.
  void show_layer_copy_dialog(int kind, int layer);
  // COPY or SAVE of the program panel pressed or released.
  void target_mode_changed(Fl_Button* which);

  // ---- Widget_Host ----
  Widget_Device& device() override { return device_link_; }
  const Widget_Style& style() override { return style_; }
  Value_Input* value_display() override { return value_display_; }
  Formatted_Output* formatted_display() override { return formatted_display_; }
  bool program_target_mode() override;
  int program_target_code() override;
  void release_target_mode() override;
  void after_dismiss_cancel(int id) override;
  void fx_bypass_shown(bool bypassed, unsigned selection) override;
  void midi_enable_changed(bool on) override;
  void program_change_enabled(bool enabled) override;
  void effects_enabled(bool enabled) override;
  void fx_channel_shown(int channel) override;
  void midi_mode_shown(int mode) override;
  void effect_type_shown(int type_id, int type) override;

  // ---- The main tab's editor (Editor_UI_Main.cpp) ----
  // Connects the main editor's buttons to their actions.
  void connect_main_editor();
  void layer_mix_controls_enabled(bool enabled) override;
  void channel_arp_mode_shown(int mode) override;
  void arp_mode_shown(bool master, int mode) override;
  void arp_active_shown(bool master, bool on, unsigned selection) override;
  void superbeats_mode_shown(int mode) override;
  void filter_off(int layer, bool off) override;
  void instrument_label(int layer, const char* text, bool active) override;
  void pattern_edit_active(int browser_id, bool on) override;
  // "A&udition" switched (button or menu): the device is told, the menu
  // entry takes the state.
  void audition_switched(bool on);
  // A strip's or the tab row's mute or solo button: the device object
  // decides, both button sets show what it decided.
  void layer_mute_pressed(int layer, bool on);
  void layer_solo_pressed(int layer, bool on);
  // The channel arpeggiator's "EDIT" follows the arpeggiator the channel
  // uses and whether its pattern is a user pattern.
  void update_channel_arp_edit();
  // After a channel button's edit: the effects section follows the channel.
  void channel_selected();
  // The MIDI mode shown: outside multi mode every channel is enabled.
  void main_midi_mode_shown(int mode);
  // ---- The voice editors (Editor_UI_Voices.cpp) ----
  // A layer's LFO 1 or 2 rate became tempo synced (or free): its editor
  // follows.
  void lfo_rate_tempo_synced(int layer, int lfo, bool synced) override;
  // The instrument ROM choices of the four voice editors get every sound ROM
  // of the device, and lose them all with the device.
  void add_voice_rom(int id, const std::string& name);
  void clear_voice_roms();
  // The instrument lists of the four voice editors are emptied.
  void clear_voice_name_lists();
  // Edit-all-layers mode: the first voice editor's copy buttons do not apply.
  void show_voice_edit_all(bool on);
  // ---- The program editor (Editor_UI_Program.cpp) ----
  // (arp_mode_shown and pattern_edit_active, above, serve both editors.)
  void link_controls_active(int link, bool on) override;
  // The program ROM choice on the user bank: "COPY FROM" applies.
  void user_bank_chosen(bool on) override;
  // ---- The envelope editors (Editor_UI_Envelopes.cpp) ----
  // The envelopes of a layer pushed into the editor of the voice it is bound to.
  // The four editors share their view (option 15 keeps it across runs).
  bool envelope_sync() override { return envelope_sync_; }
  void set_envelope_sync(bool on) override;
  void envelope_view_changed(const Envelope_Editor& from) override;
  // ---- The pianos, wheels and key ranges (Keyboard_Screen) ----
  Keyboard_Screen* keyboard_screen() const { return keyboard_screen_.get(); }
  Keyboard_Window* keyboard() const;
  MiniPiano* top_mini_piano() const { return top_mini_piano_; }
  void audition_chosen(int note, int velocity) override;

  // ---- Keyboard focus (Editor_UI_Focus.cpp) ----
  // Puts the keyboard where no control takes typed characters, so that the
  // single-key shortcuts work: the program list when it can be used, else
  // the main window itself. A focus in another shown window stays there.
  void rest_focus();
  bool give_back_focus(Fl_Widget* field) override;

 private:
  void focus_home();
  void watch_focus();
  static void watch_focus_cb(void* self);
  // The window that held the keyboard when last seen; closing it sends the
  // keyboard home.
  std::unique_ptr<Fl_Widget_Tracker> focus_window_;

 public:
 private:
  void build_top_mini_piano(int x, int y);
  std::unique_ptr<Keyboard_Screen> keyboard_screen_;
  MiniPiano* top_mini_piano_ = nullptr;

 public:
  // ---- The arpeggiator pattern editor (Editor_UI_Arp.cpp) ----
  // The content of the "Arp editor" window.
  Arp_Editor_Window* arp_editor() const { return arp_editor_.get(); }
  // A pattern arrived or was sent back: the editor shows it and opens.
  // The pattern held already: its editor opens again.
  // The pattern browser that applies (the program editor's while the
  // program tab is shown, else the master arpeggiator's): its line and ROM.
  // A user pattern double-clicked in browser 643 or 1027.
  void open_pattern_editor(int browser_id, int line) override;
  // Omni mode has no "All notes off": the pattern editor's button goes grey.
  void show_pattern_editor_midi_mode(bool omni);

  // ---- The core's views ----
  // The main window comes forward, and a notice shown stays above it.
  void show_main_window();
  // The "Sync log" window, showing the sync log.
  void show_sync_log_window();

 private:
  static void import_dropped(void* data);
  static void import_named(void* data);
  void build_main_window();
  void build_windows();
  void update_effects_editable();
  void follow_effects_binding();
  void run_channel_command(Main_Menu::Item item);
  void open_address(const char* address);
  void build_right_column();
  void connect_tab_row();
  void mute_pressed(int layer);
  void solo_pressed(int layer);
  void audition_key(bool down);
  void audition_off();

  // The views reach the windows and panels they show.
  friend class Settings_Screen;
  friend class Device_Screen;
  friend class Program_Screen;
  std::unique_ptr<Settings_Screen> settings_;
  std::unique_ptr<Device_Screen> device_screen_;
  std::unique_ptr<Program_Screen> program_screen_;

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
  Effects_Panel* effects_panel_ = nullptr;
  Program_Panel* program_panel_ = nullptr;
  Value_Input* value_display_ = nullptr;
  Formatted_Output* formatted_display_ = nullptr;
  Fl_Scope* scope_in_ = nullptr;
  Fl_Scope* scope_out_ = nullptr;
  Double_Window* arp_editor_window_ = nullptr;
  Double_Window* keyboard_window_ = nullptr;
  std::unique_ptr<Sync_Window> sync_window_;
  std::unique_ptr<Open_Device_Dialog> open_device_;
  std::unique_ptr<Preferences_Dialog> preferences_;
  std::unique_ptr<Message_Log_Window> message_log_window_;
  std::unique_ptr<Sync_Log_Window> sync_log_window_;
  std::unique_ptr<About_Dialog> about_;
  std::unique_ptr<Layer_Copy_Dialog> layer_copy_dialog_;
  std::unique_ptr<Copy_Dialog> copy_dialog_;
  std::unique_ptr<Cache_Dialog> cache_dialog_;
  std::unique_ptr<Library_Window> library_window_;
  std::unique_ptr<Arp_Editor_Window> arp_editor_;
  std::unique_ptr<Transfer_Screen> transfers_;
  std::unique_ptr<Notice_Screen> notices_;
  std::unique_ptr<Log_Screen> logs_;
  Widget_Host* previous_host_ = nullptr;
  Device_Link device_link_;
  Widget_Style style_;
  std::string saved_filter_;
  bool filter_saved_ = false;
  Multisetup_Panel* setup_panel_ = nullptr;
  DND_Box* drop_box_ = nullptr;

  std::string program_title_;
  int current_tab_ = program_tab;
  int previous_tab_ = program_tab;
  bool edit_all_on_ = false;
  int audition_note_ = 57;
  int audition_velocity_ = 100;
  int audition_sounding_ = -1;  // the note the b key started, -1 none
  std::vector<std::string> dropped_paths_;
  std::string pending_import_;            // from the command line, until the program is shown
  std::string named_import_;              // from the command line, about to go in
  Scheduler* timer_scheduler_ = nullptr;  // where the status and import timeouts went
  bool envelope_sync_ = false;            // the envelope editors share their view
};

// The editor's windows serve every concern of the core.
inline void attach_screen(Editor_UI* editor) {
  if (editor) editor->attach();
}
