/*
 * Stores control pointers in a flat array without owning them, and resets last_widget when clear()
 * or forget() drops the control it points at.
 */
#include "model/Widget_Table.h"

#include "model/PWid.h"

Widget_Table widget_table;
PWid* last_widget = nullptr;

void Widget_Table::bind(int id, int layer, PWid* w) {
  if (!inside(id, layer)) return;
  entries_[index(id, layer)] = w;
}

void Widget_Table::clear() {
  for (PWid*& w : entries_) {
    if (w && w == last_widget) last_widget = nullptr;
    w = nullptr;
  }
}

void Widget_Table::forget(const PWid* w) {
  if (!w) return;
  for (PWid*& e : entries_)
    if (e == w) e = nullptr;
  if (last_widget == w) last_widget = nullptr;
}
