#pragma once

#include <FL/Fl_Group.H>

#include <functional>

class Browser;
class Button;
class Choice;
class Filter_Input;
class Fl_Button;
class Fl_Knob;
class Group;
class ROM_Choice;

// The program tab's editor: arpeggiator, riff, tuning and program
// patchcords on its normal face, the two links on its links face
// ("&Links"), one face shown at a time. Every control is bound to its
// program parameter here; values come in through widget_table.
class TS_Preset_Editor : public Fl_Group {
 public:
  // The arpeggiator mode whose pattern controls apply.
  static constexpr int pattern_mode = 7;

  // What the editor asks of the windows around it: the copy dialog of a
  // copy kind, and the pattern editor's window brought up.
  struct Requests {
    std::function<void(int code)> show_copy_dialog;
    std::function<void()> show_pattern_window;
  };

  TS_Preset_Editor(int x, int y, int w, int h, Requests requests);

  Fl_Group* normal_face() const { return normal_face_; }
  Fl_Group* links_face() const { return links_face_; }
  void show_links_face(bool links);
  bool links_face_shown() const;

  // ---- What the program's values switch ----
  // The arpeggiator mode shown: the pattern ROM, the pattern list and the
  // speed apply in "Pattern" mode only.
  void show_arp_mode(int mode);
  // The pattern "EDIT" button: only user patterns can be edited.
  void set_pattern_edit_active(bool on);
  // "COPY FROM": arpeggiator settings are copied into user programs only.
  void set_copy_from_active(bool on);
  // Link 1 or 2 plays a program (or is "Off").
  void set_link_active(int link, bool on);

  // ---- What the model of the device switches ----
  void set_riff_active(bool on);
  void set_post_delay_shown(bool on);
  void set_pre_delay_label(const char* label);

  // ---- The ROM entries and name lists the device object fills ----
  // The riff ROM choice takes sound ROMs only, the pattern ROM choice keeps
  // a sound ROM hidden until show_arp_rom, the link ROM choices take all.
  void add_rom(int id, const char* name);
  void show_arp_rom(int id);
  void clear_rom_choices();
  void clear_name_lists();
  // The lists that show the user bank are filled again.
  void refresh_user_program_lists();
  void refresh_user_pattern_lists();

  // ---- Controls, for the hooks and the tests ----
  Fl_Group* riff_group() const { return riff_group_; }
  ROM_Choice* riff_rom() const { return riff_rom_; }
  Browser* riff_browser() const { return riff_browser_; }
  Fl_Group* arp_group() const { return arp_group_; }
  Fl_Group* pattern_group() const { return pattern_group_; }
  ROM_Choice* pattern_rom() const { return pattern_rom_; }
  Browser* pattern_browser() const { return pattern_browser_; }
  Filter_Input* pattern_filter() const { return pattern_filter_; }
  Group* pattern_speed() const { return pattern_speed_; }
  Group* arp_mode() const { return arp_mode_; }
  Fl_Knob* pre_delay() const { return pre_delay_; }
  Fl_Knob* post_delay() const { return post_delay_; }
  Fl_Button* copy_from() const { return copy_from_; }
  Fl_Button* pattern_copy() const { return pattern_copy_; }
  Fl_Button* pattern_edit() const { return pattern_edit_; }
  Choice* keyboard_tuning() const { return tuning_; }
  Group* tempo_offset() const { return tempo_offset_; }
  // The controls of link 1 or 2: its frame, its ROM choice and program
  // list, and its six knobs in the order "Pan", "Volume", "Transpose",
  // "Delay", "Velo-Low", "Velo-High".
  static constexpr int link_knob_count = 6;
  struct Link_Controls {
    Fl_Group* group = nullptr;
    ROM_Choice* rom = nullptr;
    Browser* browser = nullptr;
    Fl_Knob* knobs[link_knob_count] = {};
  };
  const Link_Controls& link(int link) const { return links_[link - 1]; }

  // "EDIT": the core is asked for the selected user pattern and the pattern
  // editor's window comes up.
  void edit_pattern();

 private:
  Requests requests_;

  void build_normal_face(int x, int y);
  void build_arpeggiator(int x, int y);
  void build_pattern(int x, int y, int w, int h);
  void build_riff(int x, int y, int w, int h);
  void build_tuning(int x, int y, int w);
  void build_links_face(int x, int y, int h);
  void build_link(int link, int x, int y, int w, int h);

  Fl_Group* normal_face_ = nullptr;
  Fl_Group* links_face_ = nullptr;
  Fl_Group* riff_group_ = nullptr;
  ROM_Choice* riff_rom_ = nullptr;
  Browser* riff_browser_ = nullptr;
  Fl_Group* arp_group_ = nullptr;
  Group* arp_mode_ = nullptr;
  Group* pattern_speed_ = nullptr;
  Fl_Knob* pre_delay_ = nullptr;
  Fl_Knob* post_delay_ = nullptr;
  Fl_Button* copy_from_ = nullptr;
  Fl_Group* pattern_group_ = nullptr;
  ROM_Choice* pattern_rom_ = nullptr;
  Browser* pattern_browser_ = nullptr;
  Filter_Input* pattern_filter_ = nullptr;
  Fl_Button* pattern_copy_ = nullptr;
  Fl_Button* pattern_edit_ = nullptr;
  Group* tempo_offset_ = nullptr;
  Choice* tuning_ = nullptr;
  Link_Controls links_[2];
};
