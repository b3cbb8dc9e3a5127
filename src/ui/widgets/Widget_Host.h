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

};

// Never null: a host that does nothing until the editor installs its own.
extern Widget_Host* widget_host;
