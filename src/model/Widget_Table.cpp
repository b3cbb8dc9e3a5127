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
