#pragma once

#include <string>
#include <vector>

// Everything the core does to the screen goes through this interface. It is a
// list of what the program means ("show this in the status line", "put this
// port into the port menus"), not of widgets. Editor_UI implements it with
// FLTK; tests use a recording fake.
//
// Every operation has a default body that only calls trace() with a short
// description, so a fake can record every call by overriding trace() alone,
// and the interface can grow without breaking the implementations.
// Keep each subsystem's operations in its own section below.
class User_Interface {
 public:
  virtual ~User_Interface() = default;

  // Called by every default body with e.g. "status(Edit buffer synchronized.)".
  virtual void trace(const std::string& call) { (void)call; }

  // ---- Dialogs and status line -------------------------------------------
  // The status line shows a message for 1.5 s.
  virtual void status(const std::string& text) { trace("status(" + text + ")"); }
  // An error the user must acknowledge.
  virtual void alert(const std::string& text) { trace("alert(" + text + ")"); }
  // A notice the user must acknowledge.
  virtual void message(const std::string& text) { trace("message(" + text + ")"); }
  // A notice that stays on the screen, above the main window, until the
  // user closes it. Unlike message() nothing waits for it: a
  // synchronisation goes on underneath. A notice given while one is shown
  // is added to it.
  virtual void show_notice(const std::string& text) { trace("show_notice(" + text + ")"); }
  // A question with two or three buttons; returns the index of the button
  // chosen (0 for b0, the cautious one). b2 may be empty.
  virtual int choice(const std::string& question, const std::string& b0, const std::string& b1,
                     const std::string& b2) {
    trace("choice(" + question + "|" + b0 + "|" + b1 + "|" + b2 + ")");
    return 0;
  }
  // Let the toolkit draw what is pending (used before slow work).
  virtual void flush() { trace("flush()"); }

  // ---- Configuration (apply) ---------------------------------------------
  virtual void show_portable_labels(bool shown) {
    trace(std::string("show_portable_labels(") + (shown ? "1" : "0") + ")");
  }
  // Toolkit colour index (49, 7, 0, 15, 8) set from red, green, blue.
  virtual void set_colour(int index, int r, int g, int b) {
    trace("set_colour(" + std::to_string(index) + "," + std::to_string(r) + "," +
          std::to_string(g) + "," + std::to_string(b) + ")");
  }
  // Theme colour numbers 0-4 for knobs and knob scales.
  virtual void set_knob_colours(int knob, int scale) {
    trace("set_knob_colours(" + std::to_string(knob) + "," + std::to_string(scale) + ")");
  }
  virtual void set_envelope_shared_mode(int mode) {
    trace("set_envelope_shared_mode(" + std::to_string(mode) + ")");
  }
  virtual void set_device_id_fields(int id) {
    trace("set_device_id_fields(" + std::to_string(id) + ")");
  }
  virtual void set_master_volume(int volume) {
    trace("set_master_volume(" + std::to_string(volume) + ")");
  }
  virtual void set_controller_channel_choice(int channel) {
    trace("set_controller_channel_choice(" + std::to_string(channel) + ")");
  }
  virtual void set_map_controller(bool on) {
    trace(std::string("set_map_controller(") + (on ? "1" : "0") + ")");
  }
  // Item index 0-4 of the packet-delay choice.
  virtual void set_packet_delay_choice(int item) {
    trace("set_packet_delay_choice(" + std::to_string(item) + ")");
  }
  virtual void set_confirmations(bool exit, bool randomize, bool dismiss) {
    trace(std::string("set_confirmations(") + (exit ? "1" : "0") + "," + (randomize ? "1" : "0") +
          "," + (dismiss ? "1" : "0") + ")");
  }
  virtual void set_knob_drag_mode(int mode) {
    trace("set_knob_drag_mode(" + std::to_string(mode) + ")");
  }
  virtual void set_closed_loop(bool upload, bool download) {
    trace(std::string("set_closed_loop(") + (upload ? "1" : "0") + "," + (download ? "1" : "0") +
          ")");
  }
  virtual void set_export_directory_field(const std::string& path) {
    trace("set_export_directory_field(" + path + ")");
  }
  // The "Fast synchronization" check of the preferences.
  virtual void set_fast_sync_field(bool on) {
    trace(std::string("set_fast_sync_field(") + (on ? "1" : "0") + ")");
  }
  virtual void set_tooltips(bool on) { trace(std::string("set_tooltips(") + (on ? "1" : "0") + ")"); }
  virtual void set_value_display_on_release(bool on) {
    trace(std::string("set_value_display_on_release(") + (on ? "1" : "0") + ")");
  }
  virtual void set_log_switches(bool out_sysex, bool in_sysex, bool out_events, bool in_events) {
    trace(std::string("set_log_switches(") + (out_sysex ? "1" : "0") + "," + (in_sysex ? "1" : "0") +
          "," + (out_events ? "1" : "0") + "," + (in_events ? "1" : "0") + ")");
  }
  virtual void resize_main_window(int w, int h) {
    trace("resize_main_window(" + std::to_string(w) + "," + std::to_string(h) + ")");
  }

  // ---- MIDI ports ---------------------------------------------------------
  // An output port, appended to the "Open device" dialog's OUT menu.
  virtual void add_output_port(const std::string& name) { trace("add_output_port(" + name + ")"); }
  // An input port, appended to the IN menu and the controller-port menu.
  virtual void add_input_port(const std::string& name) { trace("add_input_port(" + name + ")"); }
  // Why a MIDI system lists no ports today ("JACK: the JACK server has gone
  // away."), shown with the ports; empty when every system is there.
  virtual void show_port_problems(const std::string& text) {
    trace("show_port_problems(" + text + ")");
  }

  // ---- Device ---------------------------------------------------------------
  // The "Open device" dialog: shown when no device answers or the ports are
  // not set; while it is shown the user starts synchronisation with "Open".
  virtual void show_open_device_dialog() { trace("show_open_device_dialog()"); }
  virtual bool open_device_dialog_shown() {
    trace("open_device_dialog_shown()");
    return false;
  }
  virtual void activate_open_button() { trace("activate_open_button()"); }
  // The dialog's device-information box; empty text clears it.
  virtual void set_device_info(const std::string& text) { trace("set_device_info(" + text + ")"); }
  // The dialog's device-id spinner, after a device answered a broadcast inquiry.
  virtual void set_dialog_device_id(int id) {
    trace("set_dialog_device_id(" + std::to_string(id) + ")");
  }
  // A port that was opened automatically is shown as chosen in the dialog.
  virtual void select_output_port(int index) {
    trace("select_output_port(" + std::to_string(index) + ")");
  }
  virtual void select_input_port(int index) {
    trace("select_input_port(" + std::to_string(index) + ")");
  }
  virtual void select_controller_port(int index) {
    trace("select_controller_port(" + std::to_string(index) + ")");
  }
  // Controls that depend on the model (the Audity 2000 has no audition, no
  // riffs and a single arpeggiator delay):
  // the Audition button (active) and its menu entry (shown).
  virtual void set_audition_available(bool on) {
    trace(std::string("set_audition_available(") + (on ? "1" : "0") + ")");
  }
  // The "SUPERBEATS" and "MASTER RIFF" groups of the main tab and the "RIFF"
  // group of the program editor.
  virtual void set_riff_controls_active(bool on) {
    trace(std::string("set_riff_controls_active(") + (on ? "1" : "0") + ")");
  }
  // The two arpeggiator "Post D" knobs (main tab and program editor).
  virtual void set_arp_post_delay_shown(bool on) {
    trace(std::string("set_arp_post_delay_shown(") + (on ? "1" : "0") + ")");
  }
  // The label of the two arpeggiator "Pre D" knobs ("Pre D" or "Delay").
  virtual void set_arp_pre_delay_label(const std::string& label) {
    trace("set_arp_pre_delay_label(" + label + ")");
  }
  // A ROM entry for the ROM choices: the program and arpeggiator-pattern ROM
  // choices always; for a sound ROM also the four layers' instrument ROM
  // choices, the riff ROM choices and the cache-deletion dialog. A sound
  // ROM's entry in the arpeggiator-pattern ROM choices starts hidden.
  virtual void add_rom(int id, const std::string& name, bool sound_rom) {
    trace("add_rom(" + std::to_string(id) + "," + name + "," + (sound_rom ? "1" : "0") + ")");
  }
  // Makes a sound ROM's entry in the arpeggiator-pattern ROM choices visible.
  virtual void show_arp_rom(int id) { trace("show_arp_rom(" + std::to_string(id) + ")"); }
  // Removes every ROM entry added by add_rom (the device object is replaced).
  virtual void clear_rom_choices() { trace("clear_rom_choices()"); }
  // Empties every program, instrument, arpeggiator, riff and multisetup name list.
  virtual void clear_name_lists() { trace("clear_name_lists()"); }
  // Input to the main window while a program is awaited: its content stays
  // drawn but takes no events.
  virtual void block_main_input(bool blocked) {
    trace(std::string("block_main_input(") + (blocked ? "1" : "0") + ")");
  }

  // ---- Program model --------------------------------------------------------
  // The program display's title ("%02d.%03d.%d %s": ROM, number in bank,
  // bank, name) and the category input's label (the same without the name).
  virtual void set_program_title(const std::string& text) {
    trace("set_program_title(" + text + ")");
  }
  virtual void set_category_label(const std::string& text) {
    trace("set_category_label(" + text + ")");
  }
  // The channel's program list marks the program the edit buffer holds:
  // line number + 1 when the list shows ROM rom; no line when number is -1
  // (a program from a file, the library or the randomizer) or the list
  // shows another ROM.
  virtual void highlight_program(int rom, int number) {
    trace("highlight_program(" + std::to_string(rom) + "," + std::to_string(number) + ")");
  }
  // The texts of the category (3 characters) and name (12) inputs.
  virtual void set_category_text(const std::string& text) {
    trace("set_category_text(" + text + ")");
  }
  virtual void set_name_text(const std::string& text) { trace("set_name_text(" + text + ")"); }
  // A typed character could not be kept: the input (part 0 category, 1 name)
  // shows the corrected text with its cursor put back at cursor.
  virtual void correct_name_input(int part, const std::string& text, int cursor) {
    trace("correct_name_input(" + std::to_string(part) + "," + text + "," +
          std::to_string(cursor) + ")");
  }
  // The undo and redo buttons and menu entries.
  virtual void set_undo_active(bool on) {
    trace(std::string("set_undo_active(") + (on ? "1" : "0") + ")");
  }
  virtual void set_redo_active(bool on) {
    trace(std::string("set_redo_active(") + (on ? "1" : "0") + ")");
  }
  // One range bar of the keyboard range display: mode 0 key, 1 velocity, 2
  // real time; rows 0-3 the layers, in key mode rows 4-7 the program and
  // master arpeggiators and the two links (their fades are 0).
  virtual void set_keyboard_range(int mode, int row, int low, int low_fade, int high,
                                  int high_fade) {
    trace("set_keyboard_range(" + std::to_string(mode) + "," + std::to_string(row) + "," +
          std::to_string(low) + "," + std::to_string(low_fade) + "," + std::to_string(high) +
          "," + std::to_string(high_fade) + ")");
  }
  // The four layers' transposes for the keyboard range display.
  virtual void set_keyboard_transposes(int t1, int t2, int t3, int t4) {
    trace("set_keyboard_transposes(" + std::to_string(t1) + "," + std::to_string(t2) + "," +
          std::to_string(t3) + "," + std::to_string(t4) + ")");
  }
  // One envelope (index 0 volume, 1 filter, 2 auxiliary) of a layer's
  // envelope editor: six (rate, level) pairs in stage order, the mode and
  // the repeat flag (-1 for the volume envelope). -999 marks absent values.
  virtual void set_envelope(int layer, int index, const int values[12], int mode, int repeat) {
    std::string v;
    for (int i = 0; i < 12; ++i) v += (i ? " " : "") + std::to_string(values[i]);
    trace("set_envelope(" + std::to_string(layer) + "," + std::to_string(index) + "," + v + "," +
          std::to_string(mode) + "," + std::to_string(repeat) + ")");
  }
  // After undo or redo: the value display takes the range of the control
  // that shows (id, layer) and shows the value; the formatted value display
  // shows id, layer and value.
  virtual void show_parameter_value(int id, int layer, int value, int min, int max) {
    trace("show_parameter_value(" + std::to_string(id) + "," + std::to_string(layer) + "," +
          std::to_string(value) + "," + std::to_string(min) + "," + std::to_string(max) + ")");
  }
  // A pattern image arrived or was sent back: the pattern editor shows it
  // (number, name, steps read from the image) and opens.
  virtual void show_arp_pattern(int number, const std::string& name) {
    trace("show_arp_pattern(" + std::to_string(number) + "," + name + ")");
  }

  // ---- Input and logs -------------------------------------------------------
  // Incoming channel events move these controls on the screen only: nothing
  // is sent to the device from them.
  // A key-state change on the big piano and the three mini pianos: +1 device
  // note on, -1 device note off, +2 controller note on, -2 controller note on
  // with velocity 0, -3 controller note off.
  virtual void note_state(int key, int delta) {
    trace("note_state(" + std::to_string(key) + "," + std::to_string(delta) + ")");
  }
  // Every key of the four pianos shown released.
  virtual void release_all_keys() { trace("release_all_keys()"); }
  // The "Pitch" wheel, 0-16383 (8192 is the centre).
  virtual void set_pitch_wheel(int value) {
    trace("set_pitch_wheel(" + std::to_string(value) + ")");
  }
  // The "Mod" wheel, 0-127.
  virtual void set_mod_wheel(int value) { trace("set_mod_wheel(" + std::to_string(value) + ")"); }
  // The "Volume" and "Pan" controls of the selected channel, 0-127.
  virtual void set_channel_volume(int value) {
    trace("set_channel_volume(" + std::to_string(value) + ")");
  }
  virtual void set_channel_pan(int value) {
    trace("set_channel_pan(" + std::to_string(value) + ")");
  }
  // Controller slider 1-12 ("A" to "L") of the main tab, 0-127.
  virtual void set_controller_slider(int control, int value) {
    trace("set_controller_slider(" + std::to_string(control) + "," + std::to_string(value) + ")");
  }
  // Footswitch button 1-3 of the "Keyboard & Ranges" window.
  virtual void set_footswitch(int number, bool on) {
    trace("set_footswitch(" + std::to_string(number) + "," + (on ? "1" : "0") + ")");
  }
  // The message log changed: put its cursor at the end and, when scroll is
  // true (scroll lock off), scroll the view to show it.
  virtual void message_log_show_end(bool scroll) {
    trace(std::string("message_log_show_end(") + (scroll ? "1" : "0") + ")");
  }
  // The sync log changed: move its view to the end.
  virtual void sync_log_show_end() { trace("sync_log_show_end()"); }
  // A byte-trace display has new samples to draw (direction 1 incoming SysEx,
  // 0 outgoing).
  virtual void redraw_scope(int direction) {
    trace("redraw_scope(" + std::to_string(direction) + ")");
  }

  // ---- Synchronisation -----------------------------------------------------
  // The "Synchronizing" window ("Please wait. This may take a few
  // minutes.", a progress bar, "Cancel" and "Show log"): shown centred
  // horizontally over the main window, 80 pixels below its top; hidden at
  // the end of a synchronisation.
  virtual void show_sync_window() { trace("show_sync_window()"); }
  virtual void hide_sync_window() { trace("hide_sync_window()"); }
  // Its progress bar: the label above it, its maximum and its value.
  virtual void set_sync_progress_label(const std::string& text) {
    trace("set_sync_progress_label(" + text + ")");
  }
  virtual void set_sync_progress_maximum(int maximum) {
    trace("set_sync_progress_maximum(" + std::to_string(maximum) + ")");
  }
  virtual void set_sync_progress_value(int value) {
    trace("set_sync_progress_value(" + std::to_string(value) + ")");
  }
  // The main window comes (back) to the front.
  virtual void show_main_window() { trace("show_main_window()"); }
  // The "Sync log" window, showing the sync log.
  virtual void show_sync_log_window() { trace("show_sync_log_window()"); }
  // The multisetup browser filled anew with these lines ("%02d: name").
  virtual void set_setup_names(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "|") + line;
    trace("set_setup_names(" + std::to_string(lines.size()) + ":" + all + ")");
  }
  // The cache-deletion dialog is done: hidden, its OK button active again.
  virtual void close_cache_dialog() { trace("close_cache_dialog()"); }

  // ---- Transfers and edits ---------------------------------------------------
  // Edit-all-layers mode on the screen: the controls of layers 2-4 and the
  // layer-1 copy buttons inactive, the toggle pressed and the menu entry
  // ticked, the value displays cleared (on); all of it reversed (off).
  virtual void show_edit_all(bool on) {
    trace(std::string("show_edit_all(") + (on ? "1" : "0") + ")");
  }
  // The "SET" button of the main tab's controller panel.
  virtual void set_controller_set_active(bool on) {
    trace(std::string("set_controller_set_active(") + (on ? "1" : "0") + ")");
  }
  // One of the main tab's twelve "CONTROLLER" sliders (index 0-11, "A"-"L")
  // showing the program's initial controller amount.
  virtual void set_controller_amount(int index, int value) {
    trace("set_controller_amount(" + std::to_string(index) + "," + std::to_string(value) + ")");
  }
  // Every mute and solo button of the four layers released.
  virtual void release_mute_solo() { trace("release_mute_solo()"); }
  // Both sets of a layer's mute and solo buttons show this state.
  virtual void show_mute_solo(int layer, bool muted, bool soloed) {
    trace("show_mute_solo(" + std::to_string(layer) + "," + (muted ? "1" : "0") + "," +
          (soloed ? "1" : "0") + ")");
  }
  // The program ROM choice and the program browser of the channel.
  virtual void select_program_rom(int rom) {
    trace("select_program_rom(" + std::to_string(rom) + ")");
  }
  virtual void select_program(int number) {
    trace("select_program(" + std::to_string(number) + ")");
  }
  // The program copy dialog of a copy kind (32, 34, 43 or 45) opens.
  virtual void show_copy_dialog(int code) {
    trace("show_copy_dialog(" + std::to_string(code) + ")");
  }
  // An audition note that is sounding is stopped (another channel is chosen).
  virtual void stop_audition() { trace("stop_audition()"); }
  // The COPY or SAVE target mode of the program browser, when armed, is
  // released (its button reset and its action run); otherwise nothing.
  virtual void release_target_mode() { trace("release_target_mode()"); }
  // The effect controls follow the multisetup's master effects (true) or
  // the program's effects (false).
  virtual void bind_effect_controls(bool master) {
    trace(std::string("bind_effect_controls(") + (master ? "1" : "0") + ")");
  }
  // The filter choice of a layer describes the chosen filter type.
  virtual void show_filter_description(int layer, int type) {
    trace("show_filter_description(" + std::to_string(layer) + "," + std::to_string(type) + ")");
  }
  // The name lists that show user programs (or user arpeggiator patterns)
  // are filled again from the user bank.
  virtual void refresh_user_program_browsers() { trace("refresh_user_program_browsers()"); }
  virtual void refresh_user_pattern_browsers() { trace("refresh_user_pattern_browsers()"); }
  // The multisetup browser: line (1-based) selected, line text replaced,
  // browser (in)active; the "Save as" name field.
  virtual void select_setup_line(int line) {
    trace("select_setup_line(" + std::to_string(line) + ")");
  }
  virtual void set_setup_line(int line, const std::string& text) {
    trace("set_setup_line(" + std::to_string(line) + "," + text + ")");
  }
  virtual void set_setup_browser_active(bool on) {
    trace(std::string("set_setup_browser_active(") + (on ? "1" : "0") + ")");
  }
  virtual void set_setup_name_field(const std::string& name) {
    trace("set_setup_name_field(" + name + ")");
  }
  // The ROM choice of the cache-deletion dialog back at its first entry.
  virtual void reset_cache_rom_choice() { trace("reset_cache_rom_choice()"); }
  // The basic-channel selector shows channel (0-15); its action is not run.
  virtual void set_basic_channel_selector(int channel) {
    trace("set_basic_channel_selector(" + std::to_string(channel) + ")");
  }
  // Which arpeggiator-pattern browser is visible and what it selects: the
  // program editor's when shown, else the master arpeggiator's; its line
  // (1-based, 0 for none) and the ROM of its ROM choice.
  virtual void selected_pattern(int& line, int& rom) {
    trace("selected_pattern()");
    line = 0;
    rom = 0;
  }
  // The pattern editor window of the pattern already held is shown again.
  virtual void show_pattern_editor() { trace("show_pattern_editor()"); }

  // ---- Backup, restore and the program library -----------------------------
  // The progress window of a long transfer: the first call opens it, later
  // ones update the item being worked on and the count done of total.
  virtual void show_progress(const std::string& title, const std::string& item, int done,
                             int total) {
    trace("show_progress(" + title + "|" + item + "|" + std::to_string(done) + "/" +
          std::to_string(total) + ")");
  }
  virtual void hide_progress() { trace("hide_progress()"); }
  // True once the user pressed the progress window's Cancel since it opened;
  // the transfer looks between items.
  virtual bool progress_cancelled() {
    trace("progress_cancelled()");
    return false;
  }
  // A file for the user to name (suggested: the full path proposed) or to
  // choose (in directory, of the .syx kind); empty when the user cancelled.
  // A file named for saving that exists already has been confirmed for
  // overwriting by the chooser.
  virtual std::string choose_save_file(const std::string& title, const std::string& suggested) {
    trace("choose_save_file(" + title + "|" + suggested + ")");
    return suggested;
  }
  // The "Library" window comes up (or to the front) and shows the library
  // as it is now.
  virtual void show_library_window() { trace("show_library_window()"); }
  virtual std::string choose_open_file(const std::string& title, const std::string& directory) {
    trace("choose_open_file(" + title + "|" + directory + ")");
    return "";
  }
  // A folder for the user to choose (starting in directory); empty when the
  // user cancelled.
  virtual std::string choose_folder(const std::string& title, const std::string& directory) {
    trace("choose_folder(" + title + "|" + directory + ")");
    return "";
  }
};
