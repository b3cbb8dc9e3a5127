#pragma once

#include <string>

#include "app/Screen_Views.h"

// What the core shows of the program being edited: its title and name, undo, the envelopes and
// values, mute and solo, the program browsers, copies and the arpeggiator pattern. The window
// that shows it implements it; while none does, the core speaks to an instance that does nothing.
class Program_View {
 public:
  virtual ~Program_View() = default;

  // Input to the main window while a program is awaited: its content stays
  // drawn but takes no events.
  virtual void block_main_input(bool /*blocked*/) {}
  // The program display's title ("%02d.%03d.%d %s": ROM, number in bank,
  // bank, name) and the category input's label (the same without the name).
  virtual void set_program_title(const std::string& /*text*/) {}
  virtual void set_category_label(const std::string& /*text*/) {}
  // The channel's program list marks the program the edit buffer holds:
  // line number + 1 when the list shows ROM rom; no line when number is -1
  // (a program from a file, the library or the randomizer) or the list
  // shows another ROM.
  virtual void highlight_program(int /*rom*/, int /*number*/) {}
  // The texts of the category (3 characters) and name (12) inputs.
  virtual void set_category_text(const std::string& /*text*/) {}
  virtual void set_name_text(const std::string& /*text*/) {}
  // A typed character could not be kept: the input (part 0 category, 1 name)
  // shows the corrected text with its cursor put back at cursor.
  virtual void correct_name_input(int /*part*/, const std::string& /*text*/, int /*cursor*/) {}
  // The undo and redo buttons and menu entries.
  virtual void set_undo_active(bool /*on*/) {}
  virtual void set_redo_active(bool /*on*/) {}
  // One envelope (index 0 volume, 1 filter, 2 auxiliary) of a layer's
  // envelope editor: six (rate, level) pairs in stage order, the mode and
  // the repeat flag (-1 for the volume envelope). -999 marks absent values.
  virtual void set_envelope(int /*layer*/, int /*index*/, const int /*values*/[12], int /*mode*/,
                            int /*repeat*/) {}
  // After undo or redo: the value display takes the range of the control
  // that shows (id, layer) and shows the value; the formatted value display
  // shows id, layer and value.
  virtual void show_parameter_value(int /*id*/, int /*layer*/, int /*value*/, int /*min*/,
                                    int /*max*/) {}
  // A pattern image arrived or was sent back: the pattern editor shows it
  // (number, name, steps read from the image) and opens.
  virtual void show_arp_pattern(int /*number*/, const std::string& /*name*/) {}
  // Edit-all-layers mode on the screen: the controls of layers 2-4 and the
  // layer-1 copy buttons inactive, the toggle pressed and the menu entry
  // ticked, the value displays cleared (on); all of it reversed (off).
  virtual void show_edit_all(bool /*on*/) {}
  // The "SET" button of the main tab's controller panel.
  virtual void set_controller_set_active(bool /*on*/) {}
  // One of the main tab's twelve "CONTROLLER" sliders (index 0-11, "A"-"L")
  // showing the program's initial controller amount.
  virtual void set_controller_amount(int /*index*/, int /*value*/) {}
  // Every mute and solo button of the four layers released.
  virtual void release_mute_solo() {}
  // Both sets of a layer's mute and solo buttons show this state.
  virtual void show_mute_solo(int /*layer*/, bool /*muted*/, bool /*soloed*/) {}
  // The program ROM choice and the program browser of the channel.
  virtual void select_program_rom(int /*rom*/) {}
  virtual void select_program(int /*number*/) {}
  // The program copy dialog of a copy kind (32, 34, 43 or 45) opens.
  virtual void show_copy_dialog(int /*code*/) {}
  // An audition note that is sounding is stopped (another channel is chosen).
  virtual void stop_audition() {}
  // The COPY or SAVE target mode of the program browser, when armed, is
  // released (its button reset and its action run); otherwise nothing.
  virtual void release_target_mode() {}
  // The effect controls follow the multisetup's master effects (true) or
  // the program's effects (false).
  virtual void bind_effect_controls(bool /*master*/) {}
  // The filter choice of a layer describes the chosen filter type.
  virtual void show_filter_description(int /*layer*/, int /*type*/) {}
  // The name lists that show user programs (or user arpeggiator patterns)
  // are filled again from the user bank.
  virtual void refresh_user_program_browsers() {}
  virtual void refresh_user_pattern_browsers() {}
  // The basic-channel selector shows channel (0-15); its action is not run.
  virtual void set_basic_channel_selector(int /*channel*/) {}
  // Which arpeggiator-pattern browser is visible and what it selects: the
  // program editor's when shown, else the master arpeggiator's; its line
  // (1-based, 0 for none) and the ROM of its ROM choice.
  virtual void selected_pattern(int& line, int& rom) {
    line = 0;
    rom = 0;
  }
  // The pattern editor window of the pattern already held is shown again.
  virtual void show_pattern_editor() {}
};

inline constexpr Screen_Part<Program_View, &Screen_Views::program_view> program_view{};
