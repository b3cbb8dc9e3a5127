#pragma once

// The dialogs against a real core: a recording user interface that also
// hands the core's dialog operations to the dialog objects, as the editor
// does, so a test can drive a dialog and watch the core answer in it.

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "device/Device_Test_Env.h"
#include "ui/Cache_Dialog.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Sync_Window.h"

class Dialog_Test_UI : public Device_UI {
 public:
  Open_Device_Dialog* open = nullptr;
  Cache_Dialog* cache = nullptr;
  Sync_Window* sync = nullptr;

  void show_open_device_dialog() override {
    Device_UI::show_open_device_dialog();
    if (open) open->show();
  }
  bool open_device_dialog_shown() override {
    Device_UI::open_device_dialog_shown();
    return open && open->shown();
  }
  void activate_open_button() override {
    Device_UI::activate_open_button();
    if (open) open->activate_open();
  }
  void set_device_info(const std::string& text) override {
    Device_UI::set_device_info(text);
    if (open) open->set_info(text);
  }
  void set_dialog_device_id(int id) override {
    Device_UI::set_dialog_device_id(id);
    if (open) open->set_device_id(id);
  }
  void set_device_id_fields(int id) override {
    Device_UI::set_device_id_fields(id);
    if (open) open->set_device_id(id);
    if (cache) cache->set_device_id(id);
  }
  void select_output_port(int index) override {
    Device_UI::select_output_port(index);
    if (open) open->select_output_port(index);
  }
  void select_input_port(int index) override {
    Device_UI::select_input_port(index);
    if (open) open->select_input_port(index);
  }
  void set_packet_delay_choice(int item) override {
    Device_UI::set_packet_delay_choice(item);
    if (open) open->set_packet_delay_item(item);
  }
  void add_rom(int id, const std::string& name, bool sound_rom) override {
    Device_UI::add_rom(id, name, sound_rom);
    if (cache && sound_rom) cache->add_rom(id, name.c_str());
  }
  void clear_rom_choices() override {
    Device_UI::clear_rom_choices();
    if (cache) cache->clear_roms();
  }
  void close_cache_dialog() override {
    Device_UI::close_cache_dialog();
    if (cache) cache->close();
  }
  void show_sync_window() override {
    Device_UI::show_sync_window();
    if (sync) sync->show();
  }
  void hide_sync_window() override {
    Device_UI::hide_sync_window();
    if (sync) sync->hide();
  }
};

// The device tests' environment points HOME and XDG_CONFIG_HOME at folders
// that go with it; this puts the variables back, so that a program started by
// a later test in the same run finds the real ones. Declare it before the
// environment.
class Home_Guard {
 public:
  Home_Guard() : home_(get("HOME")), xdg_(get("XDG_CONFIG_HOME")) {}
  ~Home_Guard() {
    put("HOME", home_);
    put("XDG_CONFIG_HOME", xdg_);
  }
  Home_Guard(const Home_Guard&) = delete;
  Home_Guard& operator=(const Home_Guard&) = delete;

 private:
  struct Value {
    bool set;
    std::string text;
  };
  static Value get(const char* name) {
    const char* v = std::getenv(name);
    return {v != nullptr, v ? v : ""};
  }
  static void put(const char* name, const Value& v) {
    if (v.set)
      setenv(name, v.text.c_str(), 1);
    else
      unsetenv(name);
  }
  Value home_, xdg_;
};

inline bool have_display() { return std::getenv("DISPLAY") != nullptr; }

// A click as the toolkit delivers it: only to a control that takes events.
inline void click(Fl_Widget* w) {
  ASSERT_TRUE(w->active_r()) << (w->label() ? w->label() : "(no label)") << " is inactive";
  w->do_callback();
}

// Item i chosen from a menu button's pop-up.
inline void pick(Fl_Menu_Button* menu, int i) {
  ASSERT_TRUE(menu->active_r());
  ASSERT_GT(menu->size(), i + 1) << "no item " << i;
  menu->picked(&menu->menu()[i]);
}
