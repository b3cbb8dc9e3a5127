#pragma once

#include <array>

class PWid;

// The registry through which the models push values into the controls: one
// entry per (parameter id, layer), 2000 ids by 4 layers, index id * 4 + layer.
// An entry stays empty until a control binds that pair; binding a pair again
// replaces the entry. It also remembers the control the user touched last.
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
  // Empties every entry; the last touched control is forgotten too when it
  // was in here.
  void clear();
  // A control that goes away: no entry (and not the last touched control)
  // points at it any more, whatever ids it was bound to over its life.
  void forget(const PWid* w);

  // The control the user touched last: the value display edits its
  // parameter.
  PWid* last() const { return last_; }
  void set_last(PWid* w) { last_ = w; }

  static bool inside(int id, int layer) {
    return id >= 0 && id < ids && layer >= 0 && layer < layers;
  }
  static int index(int id, int layer) { return id * layers + layer; }

 private:
  std::array<PWid*, ids * layers> entries_{};
  PWid* last_ = nullptr;
};

// The table of the current owner of the process objects (app/Process.h),
// made on first use, under the name the code uses for it. It reads like the
// table: widget_table.at(id, layer), widget_table.bind(...). Without an owner
// there is no table: nothing is bound, nothing is found.
struct Widget_Table_Access {
  // Null without an owner.
  Widget_Table* get() const;

  PWid* at(int id, int layer) const {
    const Widget_Table* t = get();
    return t ? t->at(id, layer) : nullptr;
  }
  void bind(int id, int layer, PWid* w) const {
    if (Widget_Table* t = get()) t->bind(id, layer, w);
  }
  void unbind(int id, int layer) const { bind(id, layer, nullptr); }
  void clear() const {
    if (Widget_Table* t = get()) t->clear();
  }
  void forget(const PWid* w) const {
    if (Widget_Table* t = get()) t->forget(w);
  }
};
inline constexpr Widget_Table_Access widget_table{};

// The control the user touched last, read like the pointer it stands for
// (last_widget->id, last_widget == this); null without an owner. It is set
// through set_last_widget().
struct Last_Widget_Access {
  PWid* get() const;
  PWid* operator->() const { return get(); }
  operator PWid*() const { return get(); }
};
inline constexpr Last_Widget_Access last_widget{};

// Makes w the control touched last (null: none); without an owner there is
// nothing to remember it in.
void set_last_widget(PWid* w);
