#pragma once

#include <FL/Fl_Choice.H>

#include "model/PWid.h"

// A drop-down list of a parameter's values. The menu index of a value
// depends on the parameter (lists that start at -1, the tempo controllers
// without an entry for 0, the master effect types without "Master A/B",
// the filter types in submenus); the mapping is a table by id.
class Choice : public Fl_Choice, public PWid {
 public:
  Choice(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  // Lists without a row in the table reach up to their last entry.
  Range* get_range() override;
  int handle(int event) override;

  // Menu index for a parameter value (-1: none) and back.
  virtual int index_of(int value) const;
  virtual int value_at(int index) const;
  // Whether a menu index is a selectable entry (not a submenu title or end).
  bool selectable(int index) const;

 protected:
  // Keeps the controls that depend on this list in step.
  void tell_host(int v);
  void revert();
};
