#pragma once

class Value_Input;
class Formatted_Output;
class Fl_Widget;
class Envelope_Editor;
class Widget_Device;
struct Widget_Style;

// What the parameter controls need from the windows around them: the two
// value displays, the program panel's target mode and the dependent controls
// that their side effects switch. Editor_Widget_Host implements it; every
// operation has a body that does nothing, so tests can build controls without
// windows and the list can grow with the editors.
// Keep each group of operations in its own section.
class Widget_Host {
 public:
  virtual ~Widget_Host() = default;

  // ---- The device -------------------------------------------------------------------
  // Everything a control reads from or hands to the device goes through this;
  // this base's reads nothing and does nothing.
  virtual Widget_Device& device();
  // How the controls look and how knobs drag; the host's own are the
  // defaults.
  virtual const Widget_Style& style();

  // ---- Value displays ---------------------------------------------------------
  // The value display (id 1) and the formatted value display; null when there
  // are none.
  virtual Value_Input* value_display() { return nullptr; }
  virtual Formatted_Output* formatted_display() { return nullptr; }

  // ---- Keyboard focus ------------------------------------------------------------
  // Enter or Escape in a text field: when the field is in the main window the
  // keyboard goes back to where the single-key shortcuts work, and true.
  virtual bool give_back_focus(Fl_Widget* field) {
    (void)field;
    return false;
  }

  // ---- Program panel -------------------------------------------------------------
  // COPY or SAVE of the program panel is down: a click in the program browser
  // only marks a target.
  virtual bool program_target_mode() { return false; }

  // A "Dismiss changes?" question about channel (129), ROM (138) or program
  // (897) selection was cancelled and the selector is back where it was: the
  // value display and the control that goes with the selector are usable
  // again.
  virtual void after_dismiss_cancel(int id) { (void)id; }

  // ---- Side effects of the parameter controls ------------------------------------
  // They keep the controls that depend on a parameter consistent with it; the
  // controls belong to the editors. Colours are toolkit colour indexes.

  // "F&X BYPASS" (258) shows bypassed or not; selection is the button's
  // selection colour (the tab button takes a mix of it when bypassed).
  virtual void fx_bypass_shown(bool bypassed, unsigned selection) {
    (void)bypassed;
    (void)selection;
  }
  // The channel's "MIDI Enable" (135) is on or off.
  virtual void midi_enable_changed(bool on) { (void)on; }
  // The program selection panel may be used: "Program &Change" (137) is
  // active and on.
  virtual void program_change_enabled(bool enabled) { (void)enabled; }
  // Master (641) or program (1025) arpeggiator switched on or off; selection
  // is that button's selection colour.
  virtual void arp_active_shown(bool master, bool on, unsigned selection) {
    (void)master;
    (void)on;
    (void)selection;
  }
  // The effects controls may be edited (or not) for the selected channel.
  virtual void effects_enabled(bool enabled) { (void)enabled; }
  // The channel mix (133) allows the per-layer mix controls.
  virtual void layer_mix_controls_enabled(bool enabled) { (void)enabled; }
  // The channel's arpeggiator mode (134, -2..1) is shown: the host decides
  // whether the pattern edit button applies.
  virtual void channel_arp_mode_shown(int mode) { (void)mode; }
  // The master (642) or program (1026) arpeggiator mode is shown.
  virtual void arp_mode_shown(bool master, int mode) {
    (void)master;
    (void)mode;
  }
  // The FX control channel (140) is shown: -1 master effects, else a channel.
  // The host re-binds the effects section when the binding changes.
  virtual void fx_channel_shown(int channel) { (void)channel; }
  // The SuperBEATS mode (271) is shown.
  virtual void superbeats_mode_shown(int mode) { (void)mode; }
  // The MIDI mode (385: 0 omni, 1 poly, 2 multi) is shown.
  virtual void midi_mode_shown(int mode) { (void)mode; }
  // An effect type (513, 520, 1153 or 1160) is shown: the host enables the
  // knobs that the type uses.
  virtual void effect_type_shown(int type_id, int type) {
    (void)type_id;
    (void)type;
  }
  // A layer's filter type is "Off" (or not).
  virtual void filter_off(int layer, bool off) {
    (void)layer;
    (void)off;
  }
  // A layer's LFO (1 or 2) rate is tempo synced (negative) or free (>= 0).
  virtual void lfo_rate_tempo_synced(int layer, int lfo, bool synced) {
    (void)layer;
    (void)lfo;
    (void)synced;
  }

  // ---- Browsers -------------------------------------------------------------------
  // Which target mode of the program panel is down: 0 none, 32 COPY (copy
  // the chosen program), 45 SAVE (store the edit buffer).
  virtual int program_target_code() { return 0; }
  // Releases SAVE, or else COPY, when one is down, with the button's action.
  virtual void release_target_mode() {}
  // The controls of link 1 or 2 follow whether the link plays a program.
  virtual void link_controls_active(int link, bool on) {
    (void)link;
    (void)on;
  }
  // The instrument name on the title of a layer's strip in the main editor;
  // the strip is inactive while the layer has no instrument.
  virtual void instrument_label(int layer, const char* text, bool active) {
    (void)layer;
    (void)text;
    (void)active;
  }
  // The pattern-editing button beside pattern browser 643 (master) or 1027
  // (program): only user patterns can be edited.
  virtual void pattern_edit_active(int browser_id, bool on) {
    (void)browser_id;
    (void)on;
  }
  // The program ROM choice shows the user bank (true) or a sound ROM.
  virtual void user_bank_chosen(bool on) { (void)on; }
  // A user pattern was double-clicked in pattern browser 643 or 1027 (line
  // counting from 1): the pattern editor opens on it.
  virtual void open_pattern_editor(int browser_id, int line) {
    (void)browser_id;
    (void)line;
  }

  // ---- The envelope editors ------------------------------------------------------
  // The four voices' envelope editors share their view (shown envelope, zoom,
  // superimpose) while this is on.
  virtual bool envelope_sync() { return false; }
  virtual void set_envelope_sync(bool on) { (void)on; }
  // The view of one envelope editor changed while sharing is on: the host
  // copies it into the others.
  virtual void envelope_view_changed(const Envelope_Editor& from) { (void)from; }

  // ---- The pianos -----------------------------------------------------------------
  // The middle button on a mini piano chose the b key's note (-1: keep the
  // note) and velocity.
  virtual void audition_chosen(int note, int velocity) {
    (void)note;
    (void)velocity;
  }
};

// The host the widgets report to, held by the owner of the process objects.
// Never null: a host that does nothing while none is installed (or there is
// no owner).
Widget_Host* installed_widget_host();
// Installs host on the current owner (null: none); without an owner there is
// nowhere to install it and the do-nothing host stays.
void set_widget_host(Widget_Host* host);

struct Widget_Host_Access {
  Widget_Host* get() const { return installed_widget_host(); }
  Widget_Host* operator->() const { return get(); }
  Widget_Host& operator*() const { return *get(); }
  operator Widget_Host*() const { return get(); }
};
inline constexpr Widget_Host_Access widget_host{};
