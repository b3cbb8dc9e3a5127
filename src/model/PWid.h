#pragma once

#include <cstdint>

// The parameter identity of an editor control. Every control that shows or
// edits one device parameter derives from its toolkit widget first and from
// PWid second; the program model pushes values into it through widget_table
// without knowing the toolkit.
//
// The value -999 means "no value": the images return it for a parameter they
// do not hold, and a control may return it from get_value() to say that
// nothing changed and nothing is to be sent.
class PWid {
 public:
  // The lowest and highest value the bound parameter takes.
  struct Range {
    int32_t min = 0;
    int32_t max = 0;
  };

  // A control that goes away leaves no entry behind in widget_table.
  virtual ~PWid();

  // Binds the control to (parameter id, layer): stores both, fills the range,
  // routes the toolkit callback to parameter_callback and registers the
  // control in widget_table (bind_to_table does the first and the last).
  virtual void set_id(int id, int layer) = 0;
  // Shows a value that came from the model or the device; never calls back.
  virtual void set_value(int value) = 0;
  // The control's current value as a parameter value.
  virtual int get_value() = 0;
  // The range of the bound parameter. Browsers override this to count their
  // lines first.
  virtual Range* get_range() { return &range; }

  // Parameter id (0: not bound; -1 on some outputs: not a parameter) and
  // layer 0-3 (0 for parameters without layer). The toolkit callback's user
  // data points at id, so these two stay the first fields.
  int32_t id = 0;
  int32_t layer = 0;
  Range range;

 protected:
  // The part of set_id every control shares: remember the pair and register
  // this control as the one that shows it (the last one bound wins).
  void bind_to_table(int new_id, int new_layer);
};
