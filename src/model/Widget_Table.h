#pragma once

#include <array>

class PWid;

// The registry through which the models push values into the controls: one
// entry per (parameter id, layer), 2000 ids by 4 layers, index id * 4 + layer.
// An entry stays empty until a control binds that pair; binding a pair again
// replaces the entry.
class Widget_Table {
 public:
  static constexpr int ids = 2000;
  static constexpr int layers = 4;

  // The control bound to (id, layer); null when none is bound or the pair
  // lies outside the table.
  PWid* at(int id, int layer) const {
    return inside(id, layer) ? entries_[index(id, layer)] : nullptr;
  }
  // Registers w for (id, layer); pairs outside the table are ignored.
  void bind(int id, int layer, PWid* w);
  // Empties one entry (the effects section leaving one set of ids).
  void unbind(int id, int layer) { bind(id, layer, nullptr); }
  // Empties every entry; last_widget is cleared too when it was in here.
  void clear();
  // A control that goes away: no entry (and not last_widget) points at it
  // any more, whatever ids it was bound to over its life.
  void forget(const PWid* w);

  static bool inside(int id, int layer) {
    return id >= 0 && id < ids && layer >= 0 && layer < layers;
  }
  static int index(int id, int layer) { return id * layers + layer; }

 private:
  std::array<PWid*, ids * layers> entries_{};
};

extern Widget_Table widget_table;
// The control the user touched last: the value display edits its parameter.
extern PWid* last_widget;
