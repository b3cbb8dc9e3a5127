#pragma once

#include <memory>
#include <string>

class Fl_Window;
class Double_Window;
class Main_Window;
class Editor_Widget_Host;
class Menu_Actions;
class Main_Tab_Actions;
class Program_Target;
class Focus_Keeper;
class File_Imports;
class Audition;
class Widget_Host;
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
class Compare_Window;
class Keyboard_Screen;
class Log_Screen;
class Notice_Screen;
class Transfer_Screen;
class Settings_Screen;
class Device_Screen;
class Program_Screen;

// The owner of every window of the program. It builds them, hands each the
// parts and actions it works with, and registers the screen's views with
// the core (attach). It holds no editing logic: a gesture becomes one call
// into the core, and the core answers through the screen's views
// (app/Screen_Views.h).
class Editor_UI {
 public:
  Editor_UI();
  ~Editor_UI();
  Editor_UI(const Editor_UI&) = delete;
  Editor_UI& operator=(const Editor_UI&) = delete;

  // This screen serves every concern of the core from now on.
  void attach();

  // ---- The main window and what its controls do ----
  Main_Window& main() const { return *main_; }
  bool has_main() const { return main_ != nullptr; }
  Double_Window* main_window() const;
  Editor_Widget_Host& host() const { return *host_; }
  Menu_Actions& menu_actions() const { return *menu_actions_; }
  Main_Tab_Actions& tab_actions() const { return *tab_actions_; }
  Program_Target& program_target() const { return *program_target_; }
  Focus_Keeper& focus() const { return *focus_; }
  File_Imports& imports() const { return *imports_; }
  Audition& audition() const { return *audition_; }

  // ---- The core's views ----
  Notice_Screen* notice_screen() const { return notices_.get(); }
  Transfer_Screen* transfer_screen() const { return transfers_.get(); }
  Settings_Screen* settings_screen() const { return settings_.get(); }
  Device_Screen* device_screen() const { return device_screen_.get(); }
  Program_Screen* program_screen() const { return program_screen_.get(); }
  Keyboard_Screen* keyboard_screen() const { return keyboard_screen_.get(); }
  // The text the status line shows now (empty when cleared).
  std::string status_text() const;

  // ---- The other windows ----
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
  Compare_Window* compare_window() const { return compare_window_.get(); }
  Double_Window* keyboard_window() const { return keyboard_window_; }
  Keyboard_Window* keyboard() const;
  // The "Arp editor" window and its content.
  Double_Window* arp_editor_window() const { return arp_editor_window_; }
  Arp_Editor_Window* arp_editor() const { return arp_editor_.get(); }

  void show_window(Fl_Window* w);
  // The main window comes forward, and a notice shown stays above it.
  void show_main_window();
  // The "Sync log" window, showing the sync log.
  void show_sync_log_window();
  // The copy dialog of a layer copy kind (37-42) from a layer's editor.
  void show_layer_copy_dialog(int kind, int layer);

 private:
  void build_windows();

  // The widgets' host first: the widgets may ask it while they are built.
  std::unique_ptr<Editor_Widget_Host> host_;
  Widget_Host* previous_host_ = nullptr;
  std::unique_ptr<Keyboard_Screen> keyboard_screen_;
  std::unique_ptr<Settings_Screen> settings_;
  std::unique_ptr<Device_Screen> device_screen_;
  std::unique_ptr<Program_Screen> program_screen_;
  std::unique_ptr<Main_Window> main_;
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
  std::unique_ptr<Compare_Window> compare_window_;
  std::unique_ptr<Arp_Editor_Window> arp_editor_;
  std::unique_ptr<Transfer_Screen> transfers_;
  std::unique_ptr<Notice_Screen> notices_;
  std::unique_ptr<Log_Screen> logs_;
  std::unique_ptr<File_Imports> imports_;
  std::unique_ptr<Program_Target> program_target_;
  std::unique_ptr<Audition> audition_;
  std::unique_ptr<Menu_Actions> menu_actions_;
  std::unique_ptr<Main_Tab_Actions> tab_actions_;
  std::unique_ptr<Focus_Keeper> focus_;
};

// The editor's windows serve every concern of the core.
inline void attach_screen(Editor_UI* editor) {
  if (editor) editor->attach();
}
