#pragma once

#include <FL/Fl_Group.H>

#include "model/PWid.h"

// Radio buttons for consecutive values: child v + offset is down for value
// v. Add the buttons before set_id, which routes their callbacks here.
class Group : public Fl_Group, public PWid {
 public:
  Group(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;

  // Child index of value 0.
  int child_offset() const;

 private:
  static void button_callback(Fl_Widget* button, void* group);
  // Keeps the controls that depend on this group in step.
  void tell_host(int v);
};
