#pragma once

#include <FL/Fl_Group.H>

#include <functional>
#include <string>

class Browser;
class Button;
class Choice;
class Filter_Input;
class Fl_Box;
class Fl_Button;
class Fl_Knob;
class Group;
class ROM_Choice;
class Spinner;
class TS_Controller_Panel;
class TS_Layer_Strip;
class TS_Master_Arp;

// The main tab's editor: the channel, controller and layer-strip sections
// of its channel face, and the master sections of its master face, of which
// one is shown at a time ("Maste&r").
class TS_Main : public Fl_Group {
 public:
  static constexpr int strips = 4;
  static constexpr int assignments = 15;  // real-time A-L, footswitches 1-3

  TS_Main(int x, int y, int w, int h);

  void show_master_face(bool master);
  bool master_face_shown() const;

  // ---- What the core and the controls' side effects show ----
  void set_program_title(const std::string& text);
  // The MIDI mode (0 omni, 1 poly, 2 multi): outside multi mode every
  // channel is enabled, so "MIDI Enable" is on and cannot be changed.
  void show_midi_mode(int mode);
  // "Program Change" can be used only while the channel is enabled.
  void show_midi_enable(bool on);
  // The strips' submix groups follow the channel's mix.
  void set_mix_enabled(bool on);
  // The channel's arpeggiator "EDIT": usable when the arpeggiator that the
  // channel uses (mode -1 or 0 the program's, 1 the master's, -2 none)
  // plays a user pattern.
  void show_arp_edit(int mode, bool program_user_pattern, bool master_user_pattern);
  int channel_arp_mode() const { return channel_arp_mode_; }
  // The "P" (program) or "M" (master) button of the channel's arpeggiator
  // selector shows whether that arpeggiator is on, in its switch's colour.
  void show_arp_on(bool master, bool on, unsigned selection);
  // SuperBEATS "Channel" is used by the "Master" mode only.
  void show_superbeats_mode(int mode);
  // Models without riffs: "SUPERBEATS" and "MASTER RIFF" are out of use.
  void set_riff_controls_active(bool on);
  void set_audition_available(bool on);
  // Edit-all-layers mode: strips 2-4 and strip 1's copy button out of use.
  void show_edit_all(bool on);

  // Audition switched by the user (the button's new state).
  std::function<void(bool on)> on_audition;
  // The channel arpeggiator's "EDIT" pressed.
  std::function<void()> on_arp_edit;

  // ---- Channel face ----
  Fl_Box* program_name;
  Group* channel;
  Fl_Knob* channel_pan;
  Fl_Knob* channel_volume;
  Fl_Button* audition;
  Button* midi_enable;
  Button* program_change;
  Group* arp;
  Fl_Button* arp_edit;
  Group* mix;
  TS_Controller_Panel* controllers;
  Spinner* assign[assignments];
  TS_Layer_Strip* strip[strips];

  // ---- Master face ----
  TS_Master_Arp* master_arp;
  Fl_Group* superbeats;
  Choice* superbeats_channel;
  Fl_Group* master_riff;
  ROM_Choice* riff_rom;
  Browser* riff_browser;
  Filter_Input* riff_filter;
  Fl_Knob* master_volume;

 private:
  void build_channel(int x, int y);
  void build_assign(int x, int y);
  void build_master(int x, int y);
  Fl_Group* channel_face_;
  Fl_Group* master_face_;
  std::string title_;
  int channel_arp_mode_ = -2;
};
