/*
 * Gives the application code its way to the program being edited on screen: callers work through
 * the Program_View interface and need not know Editor_UI, which is just forward declared here.
 * Calls such as set_name_text() or set_envelope() push state towards the screen, while
 * selected_pattern() hands values back through its two reference parameters. The object keeps no
 * program state of its own.
 */
#pragma once

#include <string>

#include "app/Program_View.h"

class Editor_UI;

// The program being edited as the main window shows it: its title and name,
// undo, the envelopes and values, mute and solo, the program browsers,
// copies and the arpeggiator pattern.
class Program_Screen : public Program_View {
 public:
  explicit Program_Screen(Editor_UI& ui) : ui_(ui) {}

  void block_main_input(bool blocked) override;
  void set_program_title(const std::string& text) override;
  void set_category_label(const std::string& text) override;
  void highlight_program(int rom, int number) override;
  void set_category_text(const std::string& text) override;
  void set_name_text(const std::string& text) override;
  void correct_name_input(int part, const std::string& text, int cursor) override;
  void set_undo_active(bool on) override;
  void set_redo_active(bool on) override;
  // To the compiler values is a plain pointer, and the 12 is not checked, so the caller must pass
  // at least twelve readable values.
  void set_envelope(int layer, int index, const int values[12], int mode, int repeat) override;
  void show_parameter_value(int id, int layer, int value, int min, int max) override;
  void show_arp_pattern(int number, const std::string& name) override;
  void show_edit_all(bool on) override;
  void set_controller_set_active(bool on) override;
  void set_controller_amount(int index, int value) override;
  void release_mute_solo() override;
  void show_mute_solo(int layer, bool muted, bool soloed) override;
  void select_program_rom(int rom) override;
  void select_program(int number) override;
  void show_copy_dialog(int code) override;
  void stop_audition() override;
  void release_target_mode() override;
  void bind_effect_controls(bool master) override;
  void show_filter_description(int layer, int type) override;
  void refresh_user_program_browsers() override;
  void refresh_user_pattern_browsers() override;
  void set_basic_channel_selector(int channel) override;
  void selected_pattern(int& line, int& rom) override;
  void show_pattern_editor() override;

 private:
  // Not owned: the Editor_UI must outlive this object.
  Editor_UI& ui_;
};
