#pragma once

#include <vector>

#include "model/Patchcord_Lists.h"
#include "ui/widgets/Choice.h"

// What the four patchcord choices share: a menu filled from part of a
// source or destination list, each entry remembering the menu index it got
// when it was added. A value that is not in the menu shows as a marked
// entry ("? 123") rather than as some other source.
class Cord_Choice : public Choice {
 public:
  Cord_Choice(int x, int y, int w, int h, const char* label = nullptr);

  void set_value(int value) override;
  int get_value() override;
  int index_of(int value) const override;
  int value_at(int index) const override;

  // Empties the menu and adds the entries this choice uses for the program
  // and device now held.
  void fill();

 protected:
  virtual Cord_List list() const = 0;
  // Whether entry position of the list is used, given the program's extra
  // MIDI controllers (0 or 4) and the device's model code.
  virtual bool uses(int position, int extra_controllers, int model) const = 0;
  // Sources and program destinations fill themselves once a program is
  // loaded; the layer destinations are filled by their editor.
  virtual bool fills_itself() const { return true; }

 private:
  struct Entry {
    int value;
    int index;
  };
  void show_unknown(int value);
  void drop_unknown();
  std::vector<Entry> entries_;
  int unknown_index_ = -1;
  int unknown_value_ = 0;
};
