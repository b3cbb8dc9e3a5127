#include "model/Undo_History.h"

#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "model/Model_Host.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Program_Display.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

namespace {

// The parameters the keyboard range display shows (it has no widget per
// parameter: undo rebuilds the whole display).
bool is_key_range(int id) {
  return (id >= Param::key_low && id <= Param::realtime_high_fade) ||
         id == Param::layer_transpose || id == Param::arp_key_low || id == Param::arp_key_high ||
         id == Param::link1_key_low || id == Param::link1_key_high || id == Param::link2_key_low ||
         id == Param::link2_key_high;
}

bool is_envelope(int id) {
  return id >= Param::volume_envelope && id <= Param::aux_envelope_repeat;
}

void set_controls(bool undo_on, bool redo_on, bool set_undo, bool set_redo) {
  if (!program_view) return;
  if (set_undo) program_view->set_undo_active(undo_on);
  if (set_redo) program_view->set_redo_active(redo_on);
}

}  // namespace

// Example: with mode id m, id m + 4 has stage 3; clearing the low bit gives 2, so first is m + 3
// (rate) and second is m + 4 (level). The mode id itself has stage -1 and belongs to no pair.
bool Undo_History::envelope_pair(int id, int& first, int& second) {
  for (int e = 0; e < 3; ++e) {
    int mode = Param::volume_envelope + Param::envelope_stride * e;
    int stage = id - mode - 1;  // 0-11: rate, level, rate, level ...
    if (stage >= 0 && stage < 12) {
      first = mode + 1 + (stage & ~1);
      second = first + 1;
      return true;
    }
  }
  return false;
}

bool Undo_History::newest_is(int id, int layer) const {
  return !undo_.empty() && undo_.front().id == id && undo_.front().layer == layer &&
         (open_group_ == 0 || undo_.front().group == open_group_);
}

void Undo_History::clear() {
  undo_.clear();
  redo_.clear();
  group_keys_.clear();
}

void Undo_History::begin_group() {
  if (open_group_ != 0) return;
  open_group_ = ++last_group_;
  group_keys_.clear();
}

void Undo_History::end_group() {
  open_group_ = 0;
  group_keys_.clear();
}

namespace {
int group_key(int id, int layer) { return id * 8 + (layer & 7); }
}  // namespace

bool Undo_History::in_open_group(int id, int layer) const {
  return group_keys_.count(group_key(id, layer)) != 0;
}

void Undo_History::record(const Program_Dump& dump, int id, int layer) {
  if (dump.busy()) return;
  if (open_group_ != 0) {
    // A step keeps each parameter's value from before the step; the step is
    // replayed whole, so envelope segments need no pairing here.
    if (in_open_group(id, layer)) return;
    group_keys_.insert(group_key(id, layer));
    undo_.push_front({id, dump.get_value(id, layer), layer, open_group_});
    redo_.clear();
    set_controls(true, false, true, true);
    return;
  }
  int first = 0, second = 0;
  if (envelope_pair(id, first, second)) {
    // One entry pair per run of changes to the same segment.
    if (newest_is(second, layer)) return;
    undo_.push_front({first, dump.get_value(first, layer), layer});
    undo_.push_front({second, dump.get_value(second, layer), layer});
  } else {
    undo_.push_front({id, dump.get_value(id, layer), layer});
  }
  redo_.clear();
  set_controls(true, false, true, true);
}

void Undo_History::replay(Program_Dump& dump, const Undo_Entry& e) {
  // The entry being replayed is still the newest one of its list, so the
  // write through the edit path records nothing new.
  if (model_host)
    model_host->edit_parameter(e.id, e.value, e.layer);
  else
    dump.set_value(e.id, e.value, e.layer);
}

void Undo_History::refresh(Program_Dump& dump, const Undo_Entry& e) {
  if (is_key_range(e.id)) {
    Program_Display::show_key_ranges(dump);
    return;
  }
  if (is_envelope(e.id)) {
    Program_Display::show_envelopes(dump);
    return;
  }
  int layer = e.layer >= 0 && e.layer < Widget_Table::layers ? e.layer : 0;
  int min = e.value, max = e.value;
  if (PWid* w = widget_table.at(e.id, layer)) {
    set_last_widget(w);
    PWid::Range* r = w->get_range();
    min = r->min;
    max = r->max;
    w->set_value(e.value);
  }
  if (program_view) program_view->show_parameter_value(e.id, e.layer, e.value, min, max);
}

void Undo_History::replay_group(Program_Dump& dump, std::deque<Undo_Entry>& from,
                                std::deque<Undo_Entry>& to) {
  const int group = from.front().group;
  const bool undoing = &from == &undo_;
  bool ranges = false, envelopes = false;
  while (!from.empty() && from.front().group == group) {
    const Undo_Entry e = from.front();
    const Undo_Entry back{e.id, dump.get_value(e.id, e.layer), e.layer, group};
    // The entry being replayed is the newest of the undo list either way, so
    // the write through the edit path records nothing new.
    if (undoing) {
      replay(dump, e);
      from.pop_front();
      to.push_front(back);
    } else {
      to.push_front(back);
      replay(dump, e);
      from.pop_front();
    }
    if (is_key_range(e.id))
      ranges = true;
    else if (is_envelope(e.id))
      envelopes = true;
    else
      refresh(dump, e);
  }
  if (ranges) Program_Display::show_key_ranges(dump);
  if (envelopes) Program_Display::show_envelopes(dump);
  set_controls(!undo_.empty(), !redo_.empty(), true, true);
}

void Undo_History::undo(Program_Dump& dump) {
  end_group();
  if (undo_.empty()) {
    if (notices) notices->status("*** Nothing to Undo.");
    return;
  }
  if (undo_.size() > limit) undo_.pop_back();
  if (undo_.front().group != 0) {
    replay_group(dump, undo_, redo_);
    return;
  }
  Undo_Entry last{};
  for (int pass = 0; pass < 2; ++pass) {
    Undo_Entry e = undo_.front();
    int current = dump.get_value(e.id, e.layer);
    replay(dump, e);
    undo_.pop_front();
    redo_.push_front({e.id, current, e.layer});
    last = e;
    if (undo_.empty()) {
      set_controls(false, false, true, false);
      break;
    }
    // The level of a segment was undone: its rate goes with it.
    int first = 0, second = 0;
    if (!envelope_pair(e.id, first, second) || e.id != second) break;
    if (!newest_is(first, e.layer)) break;
  }
  set_controls(false, true, false, true);
  refresh(dump, last);
}

void Undo_History::redo(Program_Dump& dump) {
  end_group();
  if (redo_.empty()) {
    if (notices) notices->status("*** Nothing to redo.");
    return;
  }
  if (redo_.front().group != 0) {
    replay_group(dump, redo_, undo_);
    return;
  }
  Undo_Entry last{};
  for (int pass = 0; pass < 2; ++pass) {
    Undo_Entry e = redo_.front();
    int current = dump.get_value(e.id, e.layer);
    undo_.push_front({e.id, current, e.layer});
    replay(dump, e);
    redo_.pop_front();
    last = e;
    if (redo_.empty()) {
      set_controls(false, false, false, true);
      break;
    }
    // An undone segment comes back whole: undo put its rate on top of the
    // redo list and its level right below.
    int first = 0, second = 0;
    if (!envelope_pair(e.id, first, second)) break;
    int partner = e.id == first ? second : first;
    const Undo_Entry& next = redo_.front();
    if (next.id != partner || next.layer != e.layer) break;
  }
  set_controls(true, false, true, false);
  refresh(dump, last);
}

void undo_edit(Program_Dump* edit_buffer) {
  if (!edit_buffer || !edit_buffer->has_image()) {
    if (notices) notices->status("*** Nothing to Undo.");
    return;
  }
  edit_buffer->undo();
}

void redo_edit(Program_Dump* edit_buffer) {
  if (!edit_buffer || !edit_buffer->has_image()) {
    if (notices) notices->status("*** Nothing to Redo.");
    return;
  }
  edit_buffer->redo();
}
