#pragma once

#include <vector>

class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Double_Window;
class Fl_Group;
class Fl_Spinner;
class Fl_Widget;

// The "Synchronize" dialog: which name caches to delete (the user bank's of
// every device or of one id, the sound ROMs' all or one) before the names
// are fetched again. Built hidden.
class Cache_Dialog {
 public:
  static constexpr int width = 260;
  static constexpr int height = 150;
  // Selector values of the deletion: none, every device, every sound ROM.
  static constexpr int none = -1;
  static constexpr int every_device = 127;
  static constexpr int every_rom = 1;

  Cache_Dialog();
  ~Cache_Dialog();
  Cache_Dialog(const Cache_Dialog&) = delete;
  Cache_Dialog& operator=(const Cache_Dialog&) = delete;

  Fl_Double_Window* window() const { return window_; }
  void show();
  // Hidden, "OK" active again.
  void close();

  // The ROM choice lists the device's sound ROMs.
  void add_rom(int id, const char* name);
  void clear_roms();
  void reset_rom_choice();
  // The "ID" spinner follows the "Open device" dialog's.
  void set_device_id(int id);

  // What "OK" would delete now: the device and rom selectors.
  int device_selector() const;
  int rom_selector() const;

  Fl_Check_Button* flash_check() const { return flash_; }
  Fl_Check_Button* all_devices_check() const { return all_devices_; }
  Fl_Spinner* id_spinner() const { return id_; }
  Fl_Check_Button* rom_check() const { return rom_; }
  Fl_Check_Button* all_roms_check() const { return all_roms_; }
  Fl_Choice* rom_choice() const { return rom_choice_; }
  Fl_Button* ok_button() const { return ok_; }
  // Closes the dialog; nothing is deleted.
  Fl_Button* cancel_button() const { return cancel_; }

 private:
  static void flash_changed(Fl_Widget*, void* self);
  static void all_devices_changed(Fl_Widget*, void* self);
  static void rom_changed(Fl_Widget*, void* self);
  static void all_roms_changed(Fl_Widget*, void* self);
  static void ok_pressed(Fl_Widget*, void* self);
  static void cancel_pressed(Fl_Widget*, void* self);
  void update_states();

  Fl_Double_Window* window_ = nullptr;
  Fl_Check_Button* flash_ = nullptr;
  Fl_Group* flash_group_ = nullptr;
  Fl_Check_Button* all_devices_ = nullptr;
  Fl_Spinner* id_ = nullptr;
  Fl_Check_Button* rom_ = nullptr;
  Fl_Group* rom_group_ = nullptr;
  Fl_Check_Button* all_roms_ = nullptr;
  Fl_Choice* rom_choice_ = nullptr;
  Fl_Button* ok_ = nullptr;
  Fl_Button* cancel_ = nullptr;
  std::vector<int> rom_ids_;
};
