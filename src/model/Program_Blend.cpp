/*
 * Moves the edit buffer along the way between two copied programs, at the pace the device can
 * take. start builds the list of targets; move works out each target's value at a position and
 * queues those that differ from the edit buffer; flush writes as many as fit and arms a timer for
 * the rest. The timer goes on only while the edit buffer's bytes still equal the copy flush kept
 * after its last write. Without a start, move does nothing.
 */
#include "model/Program_Blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Context.h"
#include "app/Notices.h"
#include "app/Scheduler.h"
#include "model/Model_Host.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Program_Compare.h"
#include "model/Program_Display.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

namespace {

// The first id of each of the three envelopes, and the aux repeat with the id just before it,
// switch at half-way; the other envelope ids move.
bool is_envelope_mode(int id) {
  for (int e = 0; e < 3; ++e)
    if (id == Param::volume_envelope + Param::envelope_stride * e) return true;
  return id == Param::aux_envelope_repeat || id == Param::aux_envelope_repeat - 1;
}

bool switches_on(Program_Blend::Kind kind, const Program_Blend::Switches& s) {
  switch (kind) {
    case Program_Blend::Kind::sounds:
      return s.sounds;
    case Program_Blend::Kind::filter_types:
      return s.filter_types;
    case Program_Blend::Kind::cords:
      return s.cords;
    case Program_Blend::Kind::modes:
      return s.modes;
    default:
      return false;
  }
}

}  // namespace

Program_Blend::Program_Blend() = default;
Program_Blend::~Program_Blend() {
  // The scheduler holds a bare pointer to this object, so a timeout left behind would call
  // flush_later on a destroyed blend.
  if (scheduler) scheduler->remove_timeout(flush_later, this);
}

Program_Blend::Kind Program_Blend::kind_of(int id) {
  const Param_Info* p = find_param(id);
  if (!p) return Kind::kept;
  // Tested ahead of the switch, since filter types have a switch of their own whatever their
  // Param_Kind.
  if (id == Param::filter_type) return Kind::filter_types;
  switch (p->kind) {
    case Param_Kind::none:
    case Param_Kind::input:
      return Kind::kept;
    case Param_Kind::browser:
    case Param_Kind::rom_choice:
      return Kind::sounds;
    case Param_Kind::cord_source:
    case Param_Kind::cord_destination:
    case Param_Kind::program_cord_source:
    case Param_Kind::program_cord_destination:
      return Kind::cords;
    case Param_Kind::choice:
    case Param_Kind::radio_group:
    case Param_Kind::toggle:
      return Kind::modes;
    case Param_Kind::envelope:
      return is_envelope_mode(id) ? Kind::modes : Kind::continuous;
    case Param_Kind::keyboard_range:
      // The layer transpose is shown on the range display but has no range.
      return p->ranged ? Kind::continuous : Kind::kept;
    default:
      return Kind::continuous;
  }
}

void Program_Blend::start(const Program_Dump& edit, const Program_Dump& other) {
  // Comes before the new lists are built: it closes an undo step that a released move still held
  // open.
  drop_pending();
  if (scheduler) scheduler->remove_timeout(flush_later, this);
  start_ = edit.clone();
  other_ = other.clone();
  targets_.clear();
  left_.clear();
  std::vector<Target> roms, rest;
  for (int i = 0; i < param_catalogue_size; ++i) {
    const Param_Info& p = param_catalogue[i];
    for (int id = p.first; id <= p.last; id += p.stride) {
      const Kind kind = kind_of(id);
      if (kind == Kind::kept) continue;
      const bool layered = param_level(id) == Param_Level::layer;
      // A layer parameter gives four targets, layers 0 to 3; a program parameter gives one, with
      // layer -1, and is read through layer 0.
      for (int layer = layered ? 0 : -1; layer < (layered ? 4 : 0); ++layer) {
        const int l = layer < 0 ? 0 : layer;
        if (!start_->present(id, l) || !other_->present(id, l)) continue;
        // A sound number means another sound in another ROM: both stay.
        const int rom = rom_pair_of(id);
        // rom_pair_of returns a selector's own id, so this one test drops the selector together
        // with its sound number.
        if (rom != 0 && start_->get_value(rom, l) != other_->get_value(rom, l)) continue;
        Target t{id, layer, kind, p.min, p.max};
        (rom == id ? roms : rest).push_back(t);
      }
    }
  }
  // Layer by layer (the device is told the layer once for each), the ROM
  // selectors of each first, as when a program is shown.
  targets_ = std::move(roms);
  targets_.insert(targets_.end(), rest.begin(), rest.end());
  // Program targets, at -1, sort first. The sort must be stable: it keeps the selectors, put in
  // front above, ahead of the rest within each layer.
  std::stable_sort(targets_.begin(), targets_.end(),
                   [](const Target& x, const Target& y) { return x.layer < y.layer; });
}

int Program_Blend::blended(const Target& t, double position, const Switches& switches) const {
  const int l = t.layer < 0 ? 0 : t.layer;
  const int a = start_->get_value(t.id, l);
  const int b = other_->get_value(t.id, l);
  // The switch takes effect at exactly 0.5; a kind that is switched off keeps the start's value at
  // every position.
  if (t.kind != Kind::continuous) return switches_on(t.kind, switches) && position >= 0.5 ? b : a;
  // The ends return the stored values unrounded and unclamped, so going back to 0 restores the
  // start exactly. In between, 10 and 21 at 0.5 give 15.5, rounded to 16.
  if (position <= 0) return a;
  if (position >= 1) return b;
  // Between two values in range the rounded point is in range too; the
  // clamp keeps a value the device sent out of range from spreading.
  return static_cast<int>(std::clamp<long>(std::lround(a + (b - a) * position), t.min, t.max));
}

int Program_Blend::value_at(int id, int layer, double position, const Switches& switches) const {
  if (!start_) return Param::absent;
  for (const Target& t : targets_)
    if (t.id == id && (t.layer < 0 || t.layer == layer)) return blended(t, position, switches);
  return start_->get_value(id, layer < 0 ? 0 : layer);
}

bool Program_Blend::continues(const Program_Dump& edit) const {
  if (!start_ || !edit.has_image()) return false;
  // Nothing has been written since start, so the reference is still the start image.
  if (left_.empty())
    return edit.length() == start_->length() &&
           std::memcmp(edit.bytes(), start_->bytes(), static_cast<std::size_t>(edit.length())) == 0;
  return left_.size() == static_cast<std::size_t>(edit.length()) &&
         std::memcmp(edit.bytes(), left_.data(), left_.size()) == 0;
}

int Program_Blend::move(Program_Dump& edit, double position, const Switches& switches) {
  if (!start_) return 0;
  // Refused before the undo step opens, so a refused move leaves nothing to close.
  if (model_host && model_host->edit_all_layers()) {
    if (notices) notices->status("*** Switch off editing all layers to blend.");
    return -1;
  }
  edit.history().begin_group();
  edit_ = &edit;
  // A new move takes back a release that was still waiting; the step then stays open until the
  // next release.
  released_ = false;
  // Values left over from the previous move are discarded here. If 40 was still waiting for a
  // parameter and the new position gives 50, only 50 is sent.
  desired_.assign(targets_.size(), Param::absent);
  pending_count_ = 0;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const Target& t = targets_[i];
    const int v = blended(t, position, switches);
    // Compared with the edit buffer, not with the last move, so a value that never went out is
    // queued again.
    if (edit.get_value(t.id, t.layer < 0 ? 0 : t.layer) == v) continue;
    desired_[i] = v;
    ++pending_count_;
  }
  // Read before flush, which counts pending_count_ down.
  const int changing = pending_count_;
  flush(edit);
  return changing;
}

void Program_Blend::flush(Program_Dump& edit) {
  // Without a model host the values go straight into the image, so there is room for all of them.
  int room =
      model_host ? model_host->parameter_edits_that_fit() : static_cast<int>(targets_.size());
  bool ranges = false, envelopes = false;
  for (std::size_t i = 0; i < targets_.size() && pending_count_ > 0 && room > 0; ++i) {
    const int v = desired_[i];
    if (v == Param::absent) continue;
    desired_[i] = Param::absent;
    --pending_count_;
    const Target& t = targets_[i];
    const int l = t.layer < 0 ? 0 : t.layer;
    // A value that is already there uses up no room.
    if (edit.get_value(t.id, l) == v) continue;
    if (model_host)
      model_host->edit_parameter(t.id, v, t.layer < 0 ? Param::no_layer : l);
    else
      edit.set_value(t.id, v, l);
    --room;
    // Key ranges and envelopes are only flagged here and redrawn once after the loop, however many
    // of their values changed.
    const Param_Info* p = find_param(t.id);
    if (p && p->kind == Param_Kind::keyboard_range)
      ranges = true;
    else if (p && p->kind == Param_Kind::envelope)
      envelopes = true;
    else if (PWid* w = widget_table.at(t.id, l))
      w->set_value(v);
  }
  if (ranges) Program_Display::show_key_ranges(edit);
  if (envelopes) Program_Display::show_envelopes(edit);
  // Copied after the writes, because continues compares against it to notice anyone else's edit.
  left_.assign(edit.bytes(), edit.bytes() + edit.length());
  if (pending_count_ > 0) {
    if (scheduler && !scheduler->has_timeout(flush_later, this))
      scheduler->add_timeout(resend_interval, flush_later, this);
  } else if (released_) {
    // release came while values were still waiting; the last one has now gone out, so the undo
    // step closes here.
    edit.history().end_group();
    released_ = false;
  }
}

void Program_Blend::drop_pending() {
  desired_.assign(desired_.size(), Param::absent);
  pending_count_ = 0;
  // edit_ is touched only while it is still the host's edit buffer. If release has not come yet,
  // the step stays open for it to close.
  if (released_ && edit_ && model_host && model_host->edit_buffer() == edit_)
    edit_->history().end_group();
  released_ = false;
}

void Program_Blend::flush_later(void* self) {
  auto* b = static_cast<Program_Blend*>(self);
  Program_Dump* edit = model_host ? model_host->edit_buffer() : b->edit_;
  // Another program, an undo or an edit of the user's in between: what
  // was left of the move no longer applies.
  if (!edit || edit != b->edit_ || !b->continues(*edit)) {
    b->drop_pending();
    return;
  }
  b->flush(*edit);
}

void Program_Blend::release(Program_Dump& edit) {
  // With values still waiting for this image, closing the step is left to flush or drop_pending,
  // so late values land in the same undo step.
  if (pending_count_ > 0 && &edit == edit_) {
    released_ = true;
    return;
  }
  edit.history().end_group();
}
