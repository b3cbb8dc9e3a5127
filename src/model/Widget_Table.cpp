/*
 * Keeps one pointer per parameter and layer and creates the table on first access for the current
 * Process, while the access objects turn a missing Process into a null table.
 */
#include "model/Widget_Table.h"

#include <memory>

#include "app/Process.h"
#include "model/PWid.h"

void Widget_Table::bind(int id, int layer, PWid* w) {
  if (!inside(id, layer)) return;
  entries_[index(id, layer)] = w;
}

void Widget_Table::clear() {
  for (PWid*& w : entries_) {
    if (w && w == last_) last_ = nullptr;
    w = nullptr;
  }
}

void Widget_Table::forget(const PWid* w) {
  if (!w) return;
  for (PWid*& e : entries_)
    if (e == w) e = nullptr;
  if (last_ == w) last_ = nullptr;
}

Widget_Table* Widget_Table_Access::get() const {
  Process* process = Process::current();
  if (!process) return nullptr;
  Process::Owned<Widget_Table>& table = process->made_on_use().widgets;
  // The Process keeps the table, so later calls return the same one and callers must not delete
  // it.
  if (!table) table = Process::owned(std::make_unique<Widget_Table>());
  return table.get();
}

PWid* Last_Widget_Access::get() const {
  const Widget_Table* t = widget_table.get();
  return t ? t->last() : nullptr;
}

void set_last_widget(PWid* w) {
  if (Widget_Table* t = widget_table.get()) t->set_last(w);
}
