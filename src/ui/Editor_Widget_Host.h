#pragma once

#include "ui/Device_Link.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Style.h"

class Editor_UI;

// What the parameter controls of the editor's windows reach around them:
// the value displays, the program panel's target mode, and the controls that
// follow a parameter's side effects, each forwarded to the window or panel
// that shows it. Installed by Editor_UI for as long as its windows live.
class Editor_Widget_Host : public Widget_Host {
 public:
  explicit Editor_Widget_Host(Editor_UI& ui) : ui_(ui) {}

  Widget_Device& device() override { return device_link_; }
  const Widget_Style& style() override { return style_; }
  // The preferences and the configuration change the style here.
  Widget_Style& style_to_change() { return style_; }
  Value_Input* value_display() override;
  Formatted_Output* formatted_display() override;
  bool give_back_focus(Fl_Widget* field) override;

  // ---- The program panel ----
  bool program_target_mode() override;
  int program_target_code() override;
  void release_target_mode() override;
  void after_dismiss_cancel(int id) override;
  void program_change_enabled(bool enabled) override;

  // ---- The channel and the main tab's editor ----
  void midi_enable_changed(bool on) override;
  void midi_mode_shown(int mode) override;
  // The MIDI mode as the main editor shows it: outside multi mode every
  // channel is enabled.
  void main_midi_mode_shown(int mode);
  void layer_mix_controls_enabled(bool enabled) override;
  void superbeats_mode_shown(int mode) override;
  void filter_off(int layer, bool off) override;
  void instrument_label(int layer, const char* text, bool active) override;

  // ---- The effects ----
  void fx_bypass_shown(bool bypassed, unsigned selection) override;
  void effects_enabled(bool enabled) override;
  void fx_channel_shown(int channel) override;
  void effect_type_shown(int type_id, int type) override;
  // In multi mode the effects belong to one channel (or the master effects
  // to all): the controls may be edited only there.
  void update_effects_editable();

  // ---- The arpeggiators ----
  void channel_arp_mode_shown(int mode) override;
  void arp_mode_shown(bool master, int mode) override;
  void arp_active_shown(bool master, bool on, unsigned selection) override;
  void pattern_edit_active(int browser_id, bool on) override;
  void open_pattern_editor(int browser_id, int line) override;
  // The channel arpeggiator's "EDIT" follows the arpeggiator the channel
  // uses and whether its pattern is a user pattern.
  void update_channel_arp_edit();

  // ---- The voice and program editors ----
  void lfo_rate_tempo_synced(int layer, int lfo, bool synced) override;
  void link_controls_active(int link, bool on) override;
  // The program ROM choice on the user bank: "COPY FROM" applies.
  void user_bank_chosen(bool on) override;
  // The four envelope editors share their view (option 15 keeps it across
  // runs).
  bool envelope_sync() override { return envelope_sync_; }
  void set_envelope_sync(bool on) override;
  void envelope_view_changed(const Envelope_Editor& from) override;

  // ---- The pianos ----
  void audition_chosen(int note, int velocity) override;

 private:
  void follow_effects_binding();

  Editor_UI& ui_;
  Device_Link device_link_;
  Widget_Style style_;
  bool envelope_sync_ = false;
};
