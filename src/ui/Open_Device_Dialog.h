#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Fl_Box;
class Fl_Button;
class Fl_Choice;
class Fl_Double_Window;
class Fl_Menu_Button;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Spinner;
class Fl_Widget;

// The "Open device" dialog: the MIDI ports and the SysEx device id of the
// synthesizer, the device information once it answered, and "Open", which
// starts the synchronisation. Built hidden; closing it from the window
// manager only hides it.
class Open_Device_Dialog {
 public:
  static constexpr int width = 280;
  static constexpr int height = 444;
  static constexpr int any_device = 127;

  static const char* const help_one;
  static const char* const help_two;

  Open_Device_Dialog();
  ~Open_Device_Dialog();
  Open_Device_Dialog(const Open_Device_Dialog&) = delete;
  Open_Device_Dialog& operator=(const Open_Device_Dialog&) = delete;

  Fl_Double_Window* window() const { return window_; }
  void show();
  void hide();
  bool shown() const;

  // The port menus (the lead adds every port the transport lists).
  void add_output_port(const std::string& name);
  void add_input_port(const std::string& name);
  void clear_ports();
  // Why a MIDI system lists no ports: an entry that cannot be chosen at the
  // end of both port menus; empty text removes it.
  void show_port_problems(const std::string& text);
  // A port opened without the menu (automatic connection) shown as chosen.
  void select_output_port(int index);
  void select_input_port(int index);
  // The device-information box; empty text clears it.
  void set_info(const std::string& text);
  std::string info_text() const;
  // The device identified itself: "Open" may start the synchronisation.
  void activate_open();
  // The id spinner, without its action (configuration, broadcast answer).
  void set_device_id(int id);
  // The packet-delay choice, item 0-4.
  void set_packet_delay_item(int item);
  void show_portable_label(bool shown);

  // The id spinner changed to id: the lead copies it into the "Synchronize"
  // dialog's spinner.
  std::function<void(int)> on_device_id_changed;
  // "A": this dialog is hidden; the lead opens the about box.
  std::function<void()> on_about;

  // The controls, for tests.
  Fl_Menu_Button* output_menu() const { return output_menu_; }
  Fl_Menu_Button* input_menu() const { return input_menu_; }
  Fl_Spinner* id_spinner() const { return id_; }
  Fl_Choice* delay_choice() const { return delay_; }
  Fl_Text_Display* info() const { return info_; }
  Fl_Button* open_button() const { return open_; }
  Fl_Button* update_button() const { return update_; }
  Fl_Button* help_one_button() const { return help_one_button_; }
  Fl_Button* help_two_button() const { return help_two_button_; }
  Fl_Button* about_button() const { return about_; }
  Fl_Box* portable_label() const { return portable_; }

 private:
  static void close_requested(Fl_Widget*, void* self);
  static void id_changed(Fl_Widget*, void* self);
  static void update_pressed(Fl_Widget*, void* self);
  static void delay_chosen(Fl_Widget*, void* self);
  static void output_chosen(Fl_Widget*, void* self);
  static void input_chosen(Fl_Widget*, void* self);
  static void help_one_pressed(Fl_Widget*, void* self);
  static void help_two_pressed(Fl_Widget*, void* self);
  static void about_pressed(Fl_Widget*, void* self);
  static void open_pressed(Fl_Widget*, void* self);
  static void exit_pressed(Fl_Widget*, void*);

  // A port was chosen: true when the transport opened it.
  void port_chosen(Fl_Menu_Button* menu, const std::vector<std::string>& names, bool output);
  void forget_device();
  void show_port(Fl_Menu_Button* menu, const std::vector<std::string>& names, int index);

  Fl_Double_Window* window_ = nullptr;
  Fl_Box* portable_ = nullptr;
  Fl_Menu_Button* output_menu_ = nullptr;
  Fl_Menu_Button* input_menu_ = nullptr;
  std::unique_ptr<Fl_Text_Buffer> info_buffer_;  // outlives the display (the window goes first)
  Fl_Text_Display* info_ = nullptr;
  Fl_Spinner* id_ = nullptr;
  Fl_Button* update_ = nullptr;
  Fl_Choice* delay_ = nullptr;
  Fl_Button* help_one_button_ = nullptr;
  Fl_Button* help_two_button_ = nullptr;
  Fl_Button* about_ = nullptr;
  Fl_Button* open_ = nullptr;
  Fl_Button* exit_ = nullptr;
  std::vector<std::string> output_names_;
  std::string port_problems_;
  void set_problem_entries(bool shown);
  std::vector<std::string> input_names_;
};
