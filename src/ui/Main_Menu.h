#pragma once

#include <FL/Fl_Menu_Bar.H>

#include <functional>

// The main window's menu bar: File, Edit, Window, MIDI and Help, built from
// one table of items with their shortcuts. Toggle items carry ticks that the
// editor keeps in step with the buttons they mirror.
class Main_Menu : public Fl_Menu_Bar {
 public:
  enum class Item {
    open_device,
    save,
    save_quick,
    import_program,
    export_program,
    export_program_as,
    backup_device,
    restore_device,
    open_bank,
    save_bank,
    save_bank_as,
    synchronize,
    exit,
    undo,
    redo,
    start_over,
    copy,
    compare,
    randomize,
    audit,
    edit_all,
    fx_bypass,
    preferences,
    window_main,
    window_master,
    window_voice_1,
    window_voice_2,
    window_voice_3,
    window_voice_4,
    window_program,
    window_links,
    window_keyboard,
    window_arp_editor,
    window_message_log,
    window_sync_log,
    window_library,
    all_notes_off,
    all_notes_off_all,
    all_sound_off,
    all_sound_off_all,
    kill_stale_sound,
    reset_controllers,
    reset_controllers_all,
    tooltips,
    online_manual,
    bug_tracker,
    about,
  };
  using Action = std::function<void(Item item)>;

  Main_Menu(int x, int y, int w, int h, Action action);

  void set_tick(Item item, bool on);
  bool tick(Item item) const;
  void set_item_shown(Item item, bool shown);
  bool item_shown(Item item) const;
  void set_item_active(Item item, bool active);
  bool item_active(Item item) const;
  // Runs the item's action as choosing it would (tests, and toggles that
  // are driven from their buttons do not go through here).
  void pick(Item item);

  static const char* path(Item item);

  // A character typed with the keyboard in a text field is the field's,
  // whichever window's shortcuts the toolkit offers it to.
  int handle(int event) override;

 protected:
  void draw() override;

 private:
  static void item_picked(Fl_Widget* w, void* data);
  const Fl_Menu_Item* item_of(Item item) const;
  Fl_Menu_Item* item_of(Item item);

  Action action_;
};
