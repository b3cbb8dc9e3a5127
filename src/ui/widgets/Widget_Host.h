#pragma once

class Value_Input;
class Formatted_Output;

// What the parameter controls need from the windows around them: the two
// value displays, the program panel's target mode and the dependent controls
// that their side effects switch. Editor_UI implements it; every operation
// has a body that does nothing, so tests can build controls without windows
// and the list can grow with the editors.
// Keep each group of operations in its own section.
class Widget_Host {
 public:
  virtual ~Widget_Host() = default;

  // ---- Value displays ---------------------------------------------------------
  // The value display (id 1) and the formatted value display; null when there
  // are none.
  virtual Value_Input* value_display() { return nullptr; }
  virtual Formatted_Output* formatted_display() { return nullptr; }

  // ---- Program panel -------------------------------------------------------------
  // COPY or SAVE of the program panel is down: a click in the program browser
  // only marks a target.
  virtual bool program_target_mode() { return false; }

  // ---- Side effects of the parameter controls ------------------------------------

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
};

// Never null: a host that does nothing until the editor installs its own.
extern Widget_Host* widget_host;
