/*
 * Stands in for the program's screen: each override writes its name and arguments as one string
 * and appends it to a shared list, so a test can check what the core asked for, and in what order,
 * by comparing plain text. Overrides that must return something give an answer that needs no
 * person; only the question method takes its answers from a queue, which the test fills
 * beforehand. A test sets up that queue and the optional hook, runs the core, then searches the
 * list by exact text or by prefix. Nothing here empties the list, so entries from a fixture's
 * set-up stay in it until the test clears them.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/User_Interface.h"

// A screen that records every call the core makes to it as text (e.g.
// "status(Edit buffer synchronized.)") and answers questions from a queue
// (0, the cautious button, when the queue is empty).
class Recording_UI : public User_Interface {
 public:
  // Appends only, so an entry's place in the list is its place in time, and a call made twice with
  // the same arguments leaves two entries. It is public, so a test can put marks of its own into
  // the same sequence.
  void trace(const std::string& call) { calls.push_back(call); }

  // Works in three steps whose order matters: record the question, run the hook, take the answer.
  // Bars separate the texts, and an empty button still leaves its bar: a question "Save?" with
  // "No", "Yes" and an empty third label is recorded as "choice(Save?|No|Yes|)".
  int choice(const std::string& question, const std::string& b0, const std::string& b1,
             const std::string& b2) override {
    // Recorded before the hook runs, so that whatever the hook sets off appears after the question
    // in the list.
    trace("choice(" + question + "|" + b0 + "|" + b1 + "|" + b2 + ")");
    // What else happens while a question is open (a timer, a signal).
    if (while_asking) while_asking();
    // The queue is looked at only after the hook, so the hook may still push the answer to this
    // very question. The test for an empty queue must stay: front() on an empty deque is
    // undefined.
    if (answers.empty()) return 0;
    // Copied out first, because pop_front() destroys the element. With answers {1, 2} the first
    // question gets 1, the second 2 and a third gets 0. The number is not checked against the
    // buttons offered.
    int a = answers.front();
    answers.pop_front();
    return a;
  }

  // ---- Notices ----
  void status(const std::string& text) override { trace("status(" + text + ")"); }
  void alert(const std::string& text) override { trace("alert(" + text + ")"); }
  // When searching by prefix, keep the parenthesis: "message(" finds these notices alone, while
  // "message" would also find "message_log_show_end(1)".
  void message(const std::string& text) override { trace("message(" + text + ")"); }
  void show_notice(const std::string& text) override { trace("show_notice(" + text + ")"); }
  void flush() override { trace("flush()"); }
  // ---- Settings_View ----
  void show_portable_labels(bool shown) override {
    // Flags are written as 1 and 0. The first literal is made a std::string because a literal and
    // the result of the conditional are both plain character pointers, which + cannot join.
    trace(std::string("show_portable_labels(") + (shown ? "1" : "0") + ")");
  }
  void set_colour(int index, int r, int g, int b) override {
    // Numbers are joined by commas without spaces, and expected texts must match that exactly:
    // index 3 with 255, 0, 16 reads "set_colour(3,255,0,16)".
    trace("set_colour(" + std::to_string(index) + "," + std::to_string(r) + "," +
          std::to_string(g) + "," + std::to_string(b) + ")");
  }
  void set_knob_colours(int knob, int scale) override {
    trace("set_knob_colours(" + std::to_string(knob) + "," + std::to_string(scale) + ")");
  }
  void set_envelope_shared_mode(int mode) override {
    trace("set_envelope_shared_mode(" + std::to_string(mode) + ")");
  }
  void set_device_id_fields(int id) override {
    trace("set_device_id_fields(" + std::to_string(id) + ")");
  }
  void set_master_volume(int volume) override {
    trace("set_master_volume(" + std::to_string(volume) + ")");
  }
  void set_controller_channel_choice(int channel) override {
    trace("set_controller_channel_choice(" + std::to_string(channel) + ")");
  }
  void set_map_controller(bool on) override {
    trace(std::string("set_map_controller(") + (on ? "1" : "0") + ")");
  }
  void set_packet_delay_choice(int item) override {
    trace("set_packet_delay_choice(" + std::to_string(item) + ")");
  }
  void set_confirmations(bool exit, bool randomize, bool dismiss) override {
    // The flags keep the order of the parameters: exit and dismiss on with randomize off reads
    // "set_confirmations(1,0,1)".
    trace(std::string("set_confirmations(") + (exit ? "1" : "0") + "," + (randomize ? "1" : "0") +
          "," + (dismiss ? "1" : "0") + ")");
  }
  void set_knob_drag_mode(int mode) override {
    trace("set_knob_drag_mode(" + std::to_string(mode) + ")");
  }
  void set_closed_loop(bool upload, bool download) override {
    trace(std::string("set_closed_loop(") + (upload ? "1" : "0") + "," + (download ? "1" : "0") +
          ")");
  }
  void set_export_directory_field(const std::string& path) override {
    trace("set_export_directory_field(" + path + ")");
  }
  void set_fast_sync_field(bool on) override {
    trace(std::string("set_fast_sync_field(") + (on ? "1" : "0") + ")");
  }
  void set_show_values(bool on) override {
    trace(std::string("set_show_values(") + (on ? "1" : "0") + ")");
  }
  void set_tooltips(bool on) override {
    trace(std::string("set_tooltips(") + (on ? "1" : "0") + ")");
  }
  void set_value_display_on_release(bool on) override {
    trace(std::string("set_value_display_on_release(") + (on ? "1" : "0") + ")");
  }
  void set_log_switches(bool out_sysex, bool in_sysex, bool out_events, bool in_events) override {
    // Output comes before input within each pair, and both sysex flags before both event flags:
    // incoming events alone reads "set_log_switches(0,0,0,1)".
    trace(std::string("set_log_switches(") + (out_sysex ? "1" : "0") + "," +
          (in_sysex ? "1" : "0") + "," + (out_events ? "1" : "0") + "," + (in_events ? "1" : "0") +
          ")");
  }
  void resize_main_window(int w, int h) override {
    trace("resize_main_window(" + std::to_string(w) + "," + std::to_string(h) + ")");
  }
  // ---- Device_View ----
  void add_output_port(const std::string& name) override { trace("add_output_port(" + name + ")"); }
  void add_input_port(const std::string& name) override { trace("add_input_port(" + name + ")"); }
  void show_port_problems(const std::string& text) override {
    trace("show_port_problems(" + text + ")");
  }
  void show_open_device_dialog() override { trace("show_open_device_dialog()"); }
  // Answers false even after show_open_device_dialog() was called, as no dialog state is kept
  // here. The query itself is recorded too, so code that polls it adds an entry each time.
  bool open_device_dialog_shown() override {
    trace("open_device_dialog_shown()");
    return false;
  }
  void activate_open_button() override { trace("activate_open_button()"); }
  void set_device_info(const std::string& text) override { trace("set_device_info(" + text + ")"); }
  void set_dialog_device_id(int id) override {
    trace("set_dialog_device_id(" + std::to_string(id) + ")");
  }
  void select_output_port(int index) override {
    trace("select_output_port(" + std::to_string(index) + ")");
  }
  void select_input_port(int index) override {
    trace("select_input_port(" + std::to_string(index) + ")");
  }
  void select_controller_port(int index) override {
    trace("select_controller_port(" + std::to_string(index) + ")");
  }
  void set_audition_available(bool on) override {
    trace(std::string("set_audition_available(") + (on ? "1" : "0") + ")");
  }
  void set_riff_controls_active(bool on) override {
    trace(std::string("set_riff_controls_active(") + (on ? "1" : "0") + ")");
  }
  void set_arp_post_delay_shown(bool on) override {
    trace(std::string("set_arp_post_delay_shown(") + (on ? "1" : "0") + ")");
  }
  void set_arp_pre_delay_label(const std::string& label) override {
    trace("set_arp_pre_delay_label(" + label + ")");
  }
  void add_rom(int id, const std::string& name, bool sound_rom) override {
    // The name goes in as it is, without quotes: id 4, "Composer", true reads
    // "add_rom(4,Composer,1)".
    trace("add_rom(" + std::to_string(id) + "," + name + "," + (sound_rom ? "1" : "0") + ")");
  }
  void show_arp_rom(int id) override { trace("show_arp_rom(" + std::to_string(id) + ")"); }
  void clear_rom_choices() override { trace("clear_rom_choices()"); }
  void clear_name_lists() override { trace("clear_name_lists()"); }
  void close_cache_dialog() override { trace("close_cache_dialog()"); }
  void reset_cache_rom_choice() override { trace("reset_cache_rom_choice()"); }
  // ---- Program_View ----
  void block_main_input(bool blocked) override {
    trace(std::string("block_main_input(") + (blocked ? "1" : "0") + ")");
  }
  void set_program_title(const std::string& text) override {
    trace("set_program_title(" + text + ")");
  }
  void set_category_label(const std::string& text) override {
    trace("set_category_label(" + text + ")");
  }
  void highlight_program(int rom, int number) override {
    trace("highlight_program(" + std::to_string(rom) + "," + std::to_string(number) + ")");
  }
  void set_category_text(const std::string& text) override {
    trace("set_category_text(" + text + ")");
  }
  void set_name_text(const std::string& text) override { trace("set_name_text(" + text + ")"); }
  void correct_name_input(int part, const std::string& text, int cursor) override {
    trace("correct_name_input(" + std::to_string(part) + "," + text + "," + std::to_string(cursor) +
          ")");
  }
  void set_undo_active(bool on) override {
    trace(std::string("set_undo_active(") + (on ? "1" : "0") + ")");
  }
  void set_redo_active(bool on) override {
    trace(std::string("set_redo_active(") + (on ? "1" : "0") + ")");
  }
  // The 12 in the parameter is not enforced by the language, which passes a bare pointer; the
  // caller must supply at least twelve readable ints.
  void set_envelope(int layer, int index, const int values[12], int mode, int repeat) override {
    std::string v;
    // A space goes before each value but the first. Spaces inside and commas outside keep the
    // twelve values together as one field between index and mode.
    for (int i = 0; i < 12; ++i) v += (i ? " " : "") + std::to_string(values[i]);
    trace("set_envelope(" + std::to_string(layer) + "," + std::to_string(index) + "," + v + "," +
          std::to_string(mode) + "," + std::to_string(repeat) + ")");
  }
  void show_parameter_value(int id, int layer, int value, int min, int max) override {
    // The value is recorded as given, not clamped to min and max, so a test can see one that lies
    // outside its range.
    trace("show_parameter_value(" + std::to_string(id) + "," + std::to_string(layer) + "," +
          std::to_string(value) + "," + std::to_string(min) + "," + std::to_string(max) + ")");
  }
  void show_arp_pattern(int number, const std::string& name) override {
    trace("show_arp_pattern(" + std::to_string(number) + "," + name + ")");
  }
  void show_edit_all(bool on) override {
    trace(std::string("show_edit_all(") + (on ? "1" : "0") + ")");
  }
  void set_controller_set_active(bool on) override {
    trace(std::string("set_controller_set_active(") + (on ? "1" : "0") + ")");
  }
  void set_controller_amount(int index, int value) override {
    trace("set_controller_amount(" + std::to_string(index) + "," + std::to_string(value) + ")");
  }
  void release_mute_solo() override { trace("release_mute_solo()"); }
  void show_mute_solo(int layer, bool muted, bool soloed) override {
    trace("show_mute_solo(" + std::to_string(layer) + "," + (muted ? "1" : "0") + "," +
          (soloed ? "1" : "0") + ")");
  }
  void select_program_rom(int rom) override {
    trace("select_program_rom(" + std::to_string(rom) + ")");
  }
  void select_program(int number) override {
    trace("select_program(" + std::to_string(number) + ")");
  }
  void show_copy_dialog(int code) override {
    trace("show_copy_dialog(" + std::to_string(code) + ")");
  }
  void stop_audition() override { trace("stop_audition()"); }
  void release_target_mode() override { trace("release_target_mode()"); }
  void bind_effect_controls(bool master) override {
    trace(std::string("bind_effect_controls(") + (master ? "1" : "0") + ")");
  }
  void show_filter_description(int layer, int type) override {
    trace("show_filter_description(" + std::to_string(layer) + "," + std::to_string(type) + ")");
  }
  void refresh_user_program_browsers() override { trace("refresh_user_program_browsers()"); }
  void refresh_user_pattern_browsers() override { trace("refresh_user_pattern_browsers()"); }
  void set_basic_channel_selector(int channel) override {
    trace("set_basic_channel_selector(" + std::to_string(channel) + ")");
  }
  // Both parameters are outputs. They are left out of the record, since the caller may not have
  // initialised them, and are then set to 0 so that it reads defined values afterwards.
  void selected_pattern(int& line, int& rom) override {
    trace("selected_pattern()");
    line = 0;
    rom = 0;
  }
  void show_pattern_editor() override { trace("show_pattern_editor()"); }
  // ---- Setup_View ----
  void set_setup_names(const std::vector<std::string>& lines) override {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "|") + line;
    // The count comes first: {"A", "B"} reads "set_setup_names(2:A|B)", and an empty list, "0:",
    // can be told from a list of one empty line, "1:".
    trace("set_setup_names(" + std::to_string(lines.size()) + ":" + all + ")");
  }
  void select_setup_line(int line) override {
    trace("select_setup_line(" + std::to_string(line) + ")");
  }
  void set_setup_line(int line, const std::string& text) override {
    trace("set_setup_line(" + std::to_string(line) + "," + text + ")");
  }
  void set_setup_browser_active(bool on) override {
    trace(std::string("set_setup_browser_active(") + (on ? "1" : "0") + ")");
  }
  void set_setup_name_field(const std::string& name) override {
    trace("set_setup_name_field(" + name + ")");
  }
  // ---- Keyboard_View ----
  void set_keyboard_range(int mode, int row, int low, int low_fade, int high,
                          int high_fade) override {
    // Each fade follows the key it belongs to: low 36 with fade 5 and high 96 with fade 10, in
    // mode 0 and row 1, reads "set_keyboard_range(0,1,36,5,96,10)".
    trace("set_keyboard_range(" + std::to_string(mode) + "," + std::to_string(row) + "," +
          std::to_string(low) + "," + std::to_string(low_fade) + "," + std::to_string(high) + "," +
          std::to_string(high_fade) + ")");
  }
  void set_keyboard_transposes(int t1, int t2, int t3, int t4) override {
    trace("set_keyboard_transposes(" + std::to_string(t1) + "," + std::to_string(t2) + "," +
          std::to_string(t3) + "," + std::to_string(t4) + ")");
  }
  void note_state(int key, int delta) override {
    // A negative delta keeps its minus sign and a positive one gets no plus: "note_state(60,-1)"
    // and "note_state(60,1)".
    trace("note_state(" + std::to_string(key) + "," + std::to_string(delta) + ")");
  }
  void release_all_keys() override { trace("release_all_keys()"); }
  void set_pitch_wheel(int value) override {
    trace("set_pitch_wheel(" + std::to_string(value) + ")");
  }
  void set_mod_wheel(int value) override { trace("set_mod_wheel(" + std::to_string(value) + ")"); }
  void set_channel_volume(int value) override {
    trace("set_channel_volume(" + std::to_string(value) + ")");
  }
  void set_channel_pan(int value) override {
    trace("set_channel_pan(" + std::to_string(value) + ")");
  }
  void set_controller_slider(int control, int value) override {
    trace("set_controller_slider(" + std::to_string(control) + "," + std::to_string(value) + ")");
  }
  void set_footswitch(int number, bool on) override {
    trace("set_footswitch(" + std::to_string(number) + "," + (on ? "1" : "0") + ")");
  }
  // ---- Log_View ----
  void message_log_show_end(bool scroll) override {
    trace(std::string("message_log_show_end(") + (scroll ? "1" : "0") + ")");
  }
  void sync_log_show_end() override { trace("sync_log_show_end()"); }
  void redraw_scope(int direction) override {
    trace("redraw_scope(" + std::to_string(direction) + ")");
  }
  // ---- Sync_View ----
  void show_sync_window() override { trace("show_sync_window()"); }
  void hide_sync_window() override { trace("hide_sync_window()"); }
  void set_sync_progress_label(const std::string& text) override {
    trace("set_sync_progress_label(" + text + ")");
  }
  void set_sync_progress_maximum(int maximum) override {
    trace("set_sync_progress_maximum(" + std::to_string(maximum) + ")");
  }
  void set_sync_progress_value(int value) override {
    trace("set_sync_progress_value(" + std::to_string(value) + ")");
  }
  void show_main_window() override { trace("show_main_window()"); }
  void show_sync_log_window() override { trace("show_sync_log_window()"); }
  // ---- Transfer_View ----
  void show_progress(const std::string& title, const std::string& item, int done,
                     int total) override {
    // Reads like "show_progress(Export|Bass|3/12)". The slash is only text, nothing is divided, so
    // a total of 0 does no harm.
    trace("show_progress(" + title + "|" + item + "|" + std::to_string(done) + "/" +
          std::to_string(total) + ")");
  }
  void hide_progress() override { trace("hide_progress()"); }
  // Never reports a cancel, so a test of cancelling has to override this. Each poll leaves an
  // entry, which matters when the whole list is compared.
  bool progress_cancelled() override {
    trace("progress_cancelled()");
    return false;
  }
  // Returns the suggestion unchanged, as if it had been accepted. If the caller opens a suggestion
  // that has no folder, it lands below the working directory.
  std::string choose_save_file(const std::string& title, const std::string& suggested) override {
    trace("choose_save_file(" + title + "|" + suggested + ")");
    return suggested;
  }
  void show_library_window() override { trace("show_library_window()"); }
  // Returns an empty path, unlike the save question; a test that needs a file to be chosen
  // overrides this.
  std::string choose_open_file(const std::string& title, const std::string& directory) override {
    trace("choose_open_file(" + title + "|" + directory + ")");
    return "";
  }
  std::string choose_folder(const std::string& title, const std::string& directory) override {
    trace("choose_folder(" + title + "|" + directory + ")");
    return "";
  }

  // Compares whole entries, arguments included: "flush()" can match, "flush" cannot. It tells
  // neither how often nor when the call was made.
  bool called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Calls that begin with prefix, in order.
  std::vector<std::string> starting_with(const std::string& prefix) const {
    // Holds copies, so the result stays valid when later calls make the list grow. An empty prefix
    // returns the whole list.
    std::vector<std::string> out;
    // compare() stops at the end of an entry shorter than the prefix and reports a difference, so
    // short entries need no length check.
    for (const auto& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }

  // Oldest first. A test may clear it between steps to look at one step alone.
  std::vector<std::string> calls;
  // The front is used next. Answers left over at the end mean that fewer questions were asked than
  // the test had prepared for.
  std::deque<int> answers;
  // Runs at every question while set, not just once. If it causes another question, choice() is
  // entered again, and the inner question runs the hook too and takes its answer before the outer
  // one does.
  std::function<void()> while_asking;
};
