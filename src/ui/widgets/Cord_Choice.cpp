/*
 * Keeps value and menu index pairs for the entries that the subclass's uses() accepts, and answers
 * both lookups from them. Showing a value fills an empty menu if it can, then selects the matching
 * entry or a temporary marked one. The host is not told of changes here, unlike in Choice.
 */
#include "ui/widgets/Cord_Choice.h"

#include <cstdio>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

Cord_Choice::Cord_Choice(int x, int y, int w, int h, const char* label)
    : Choice(x, y, w, h, label) {}

// Clearing the menu also removes the marked entry, so its index is reset. Without a device the
// subclass is asked with 0 extra controllers and model -1.
void Cord_Choice::fill() {
  clear();
  entries_.clear();
  unknown_index_ = -1;
  const int extra = pxk && pxk->images().edit_buffer() ? pxk->images().edit_buffer()->extension() : 0;
  const int model = pxk ? pxk->identity().member() : -1;
  const Id_Text_List& all = cord_list(list());
  for (int i = 0; i < all.count; ++i)
    if (uses(i, extra, model))
      entries_.push_back({all.entries[i].id, add(all.entries[i].text, 0, nullptr, nullptr, 0)});
}

int Cord_Choice::index_of(int v) const {
  for (const Entry& e : entries_)
    if (e.value == v) return e.index;
  return -1;
}

int Cord_Choice::value_at(int index) const {
  // With nothing selected the index is -1, which is also unknown_index_ when no marked entry
  // exists; the index >= 0 test keeps the two apart.
  if (index >= 0 && index == unknown_index_) return unknown_value_;
  for (const Entry& e : entries_)
    if (e.index == index) return e.value;
  return 0;
}

// There is at most one marked entry: a second unknown value relabels it. value_at still returns
// the real number, so reading the list doesn't alter the value.
void Cord_Choice::show_unknown(int v) {
  char label[24];
  std::snprintf(label, sizeof label, "? %d", v);
  if (unknown_index_ >= 0)
    replace(unknown_index_, label);
  else
    unknown_index_ = add(label, 0, nullptr, nullptr, 0);
  unknown_value_ = v;
  value(unknown_index_);
}

void Cord_Choice::drop_unknown() {
  if (unknown_index_ < 0) return;
  // The marked entry is the last top-level item, so removing it moves no
  // other entry.
  remove(unknown_index_);
  unknown_index_ = -1;
}

void Cord_Choice::set_value(int v) {
  if (size() == 0 && fills_itself() && pxk && pxk->images().edit_buffer()) fill();
  if (v == Param::absent) {
    drop_unknown();
    value(-1);
    redraw();
    return;
  }
  const int index = index_of(v);
  if (index >= 0 && selectable(index)) {
    drop_unknown();
    value(index);
  } else if (!entries_.empty()) {
    // Reached only with a filled menu; an unfilled one shows no marker.
    show_unknown(v);
  }
  redraw();
}

int Cord_Choice::get_value() { return value_at(value()); }
