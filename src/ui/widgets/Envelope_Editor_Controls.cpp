// The envelope editor's events and the actions of its painted buttons.

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cstdlib>

#include "model/Dump_Bytes.h"
#include "model/Param.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Envelope_Editor.h"
#include "ui/widgets/Envelope_Tables.h"
#include "ui/widgets/Widget_Host.h"

namespace T = Envelope_Tables;
namespace C = Envelope_Control;

namespace {

constexpr int min_level[Envelope_Editor::envelope_count] = {0, -100, -100};
constexpr int max_level = 100;
constexpr int zoom_start = 5;     // pixels before the first zoom step
constexpr int zoom_period = 35;   // later steps: once per band ...
constexpr int zoom_trigger = 30;  // ... past this many pixels into it

// Parameters of one envelope lie in a row: the mode first, then a rate and a level for each stage.
// Stage 2 has its rate at the mode's id + 5 and its level at + 6.
int mode_id(int e) { return Param::volume_envelope + Param::envelope_stride * e; }
int rate_id(int e, int s) { return mode_id(e) + 1 + 2 * s; }
int level_id(int e, int s) { return rate_id(e, s) + 1; }
// Only meaningful for filter and auxiliary: volume would get the auxiliary id, so act() tests for
// volume before it toggles the repeat.
int repeat_id(int e) {
  return e == Envelope_Editor::filter ? Param::filter_envelope_repeat : Param::aux_envelope_repeat;
}

// The range tests at the end rely on their order: 5-7 select, 8-10 copy, 11 and up are shapes.
const char* control_tip(int control, bool volume_shown) {
  if (control == C::factory_repeat) return volume_shown ? T::factory_tip : T::repeat_tip;
  if (control == C::time) return T::time_tip;
  if (control == C::tempo) return T::tempo_tip;
  if (control == C::superimpose) return T::superimpose_tip;
  if (control == C::sync) return T::sync_tip;
  if (control < C::copy_first) return T::select_tip;
  if (control < C::shape_first) return T::copy_tip;
  return T::shape_tip;
}

}  // namespace

int Envelope_Editor::handle(int event) { return handle(event, x(), y(), w(), h()); }

void Envelope_Editor::cross_cursor(bool on) {
  if (on == cross_) return;
  cross_ = on;
  if (Fl_Window* win = window()) win->cursor(on ? FL_CURSOR_CROSS : FL_CURSOR_DEFAULT);
}

void Envelope_Editor::tip(const Envelope_Rect& area, const char* text) {
  tip_ = text;
  // The toolkit takes the area from the widget's corner and opens the tip
  // below it.
  Fl_Tooltip::enter_area(this, area.x - x(), area.y - y(), area.w, area.h, text);
}

int Envelope_Editor::handle(int event, int x, int y, int w, int h) {
  // Built anew for each event, so a zoom step or a resize counts from the next event on.
  const Envelope_Geometry g =
      Envelope_Geometry::of(x, y, w, h, view_.zoom, Ui_Scale::factor_of(this));
  switch (event) {
    case FL_ENTER:
      return 1;
    case FL_MOVE:
      pointer_x_ = Fl::event_x();
      pointer_y_ = Fl::event_y();
      hover(g, pointer_x_, pointer_y_);
      return 1;
    case FL_PUSH:
      pointer_x_ = Fl::event_x();
      pointer_y_ = Fl::event_y();
      // Whichever button starts the gesture sets where it starts from.
      zoom_armed_ = true;
      zoom_first_step_ = true;
      zoom_band_ = 0;
      anchor_x_ = pointer_x_;
      anchor_y_ = pointer_y_;
      if (Fl::event_button() == FL_LEFT_MOUSE && hovered_ >= 0) {
        pressed_ = true;
        redraw();
      }
      return 1;
    case FL_DRAG:
      pointer_x_ = Fl::event_x();
      pointer_y_ = Fl::event_y();
      drag(g, pointer_x_, pointer_y_);
      return 1;
    case FL_RELEASE: {
      cross_cursor(false);
      // Read before pressed_ is cleared. drag() clears pressed_ when the pointer leaves the
      // button, so letting go outside it does nothing.
      const bool act_now = pressed_ && hovered_ >= 0;
      pressed_ = false;
      zoom_armed_ = false;
      overlap_ = 0;
      if (act_now) act(hovered_);
      redraw();
      return 1;
    }
    case FL_LEAVE:
      cross_cursor(false);
      // Has to come before the resets below, which wipe the state it tests.
      if (selected_ >= 0 || overlap_ || hovered_ >= 0) redraw();
      selected_ = -1;
      overlap_ = 0;
      hovered_ = -1;
      return 1;
    case FL_MOUSEWHEEL:
      // A purely horizontal scroll has no vertical step and is left to others.
      if (!Fl::event_dy()) return 0;
      wheel(Fl::event_dy());
      return 1;
    default:
      return Fl_Box::handle(event);
  }
}

void Envelope_Editor::hover(const Envelope_Geometry& g, int px, int py) {
  const int old_hovered = hovered_, old_selected = selected_;
  const unsigned old_overlap = overlap_;
  tip_ = nullptr;
  hovered_ = -1;
  overlap_ = 0;
  bool cross = false;
  if (g.plot_hit.contains(px, py)) {
    tip(g.plot_hit, T::plot_tip);
    if (!factory_shown()) {
      int xs[stage_count], ys[stage_count];
      points(g, view_.shown, xs, ys);
      const int half = g.handle / 2;
      int last = -1;
      for (int s = 0; s < stage_count; ++s) {
        const Envelope_Rect square{xs[s] - half, ys[s] - half, g.handle, g.handle};
        if (!point_editable(s) || !square.contains(px, py)) continue;
        overlap_ |= 1u << s;
        last = s;
        // Coming from no selection, the lowest stage under the pointer is picked.
        if (selected_ < 0) selected_ = s;
      }
      if (overlap_) {
        // A selection still under the pointer is kept, so a choice made with the wheel survives
        // small moves. Otherwise the highest stage wins: with squares 1 and 3 stacked, arriving
        // with 0 selected picks 3. The shift is valid because the loop leaves selected_ at 0 or
        // more once a bit is set.
        if (!(overlap_ & (1u << selected_))) selected_ = last;
        cross = true;
      } else {
        selected_ = -1;
      }
    }
  } else {
    // Over a strip of buttons or the border no point is picked, so that a
    // press there cannot move one chosen before.
    selected_ = -1;
    const bool top = g.top_strip.contains(px, py);
    if (top || g.bottom_strip.contains(px, py)) {
      const int first = top ? 0 : C::top_count;
      const int last = top ? C::top_count : C::count;
      for (int c = first; c < last; ++c) {
        // With the filter envelope shown (1), control 9 would copy it onto itself and is passed
        // over.
        if (c >= C::copy_first && c < C::shape_first && c - C::copy_first == view_.shown)
          continue;  // not drawn
        if (!g.controls[c].contains(px, py)) continue;
        hovered_ = c;
        tip(g.controls[c], control_tip(c, view_.shown == volume));
      }
    }
  }
  // An empty area without text ends the tip of the place the pointer has left.
  if (!tip_) Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
  cross_cursor(cross);
  // The value block follows the pointer while it shows.
  if (hovered_ != old_hovered || selected_ != old_selected || overlap_ != old_overlap || overlap_)
    redraw();
}

void Envelope_Editor::drag(const Envelope_Geometry& g, int px, int py) {
  // hover() sets a selected point or a hovered button, not both, so a gesture is one of three:
  // moving a point, zooming from an empty place, or holding a button.
  if (selected_ >= 0) {
    drag_point(px, py);
  } else if (hovered_ < 0) {
    if (zoom_armed_) zoom_gesture(px);
  } else {
    const bool inside = g.controls[hovered_].contains(px, py);
    // Sliding off the button unlights it and sliding back lights it again, but only while the left
    // button is held.
    if (inside != pressed_ && Fl::event_state(FL_BUTTON1)) {
      pressed_ = inside;
      redraw();
    }
  }
}

void Envelope_Editor::drag_point(int px, int py) {
  const int e = view_.shown, s = selected_;
  Stage& stage = envelopes_[e].stages[s];
  // A drag settles on one of several stacked points; the others leave the overlap mask.
  bool changed = overlap_ != (1u << s);
  overlap_ = 1u << s;
  // Whole rate units at this zoom; the pixels left over count towards the
  // next unit.
  const int dx = px - anchor_x_;
  const int units = dx / view_.zoom;
  if (units) {
    const int rate = std::clamp(stage.rate + units, 0, max_rate);
    if (rate != stage.rate) {
      stage.rate = rate;
      send(rate_id(e, s), rate);
      changed = true;
    }
    // At zoom 4, a move of 11 pixels gives 2 units and leaves 3 pixels, so the anchor lands 3
    // pixels behind the pointer. Division truncates towards zero, so -11 mirrors this. The anchor
    // follows even when the rate is at its limit, so turning back takes effect from the first
    // whole unit.
    anchor_x_ = px - dx % view_.zoom;
  }
  const int dy = anchor_y_ - py;
  if (dy) {
    // One pixel is one level, whatever the height of the plot. The anchor moves only when the
    // level changes, so after overshooting a limit the pointer must come back past the anchor
    // before the level moves again.
    const int level = std::clamp(stage.level + dy, min_level[e], max_level);
    if (level != stage.level) {
      stage.level = level;
      send(level_id(e, s), level);
      anchor_y_ = py;
      changed = true;
    }
  }
  if (changed || overlap_) redraw();
}

void Envelope_Editor::zoom_gesture(int px) {
  const int d = px - anchor_x_;
  const int dist = std::abs(d);
  if (!d) return;
  if (zoom_first_step_) {
    if (dist <= zoom_start) return;
    zoom_first_step_ = false;
    zoom_band_ = 0;
  } else {
    // Once per band of the distance, so that small movements inside the
    // trigger zone do not step again and again.
    const int band = (d > 0 ? 1 : -1) * (dist / zoom_period + 1);
    // Distances of 31-34 pixels step as band 1, 66-69 as band 2, and to the left as -1 and -2.
    // Starting at zoom 1, a drag to the right gives 2 at 6 pixels and 4 at 31.
    if (dist % zoom_period <= zoom_trigger || band == zoom_band_) return;
    zoom_band_ = band;
  }
  const int zoom = d < 0 ? std::max(1, view_.zoom / 2) : std::min(max_zoom, view_.zoom * 2);
  if (zoom == view_.zoom) return;
  view_.zoom = zoom;
  redraw();
  propagate();
  // A step that reaches either end starts the gesture afresh from here, so turning back at once
  // needs only 6 pixels.
  if (zoom == 1 || zoom == max_zoom) {
    anchor_x_ = px;
    zoom_first_step_ = true;
    zoom_band_ = 0;
  }
}

void Envelope_Editor::wheel(int dy) {
  if (selected_ < 0) {
    // Adding envelope_count - 1 steps back without a negative remainder: from 0 it gives 2 % 3 =
    // 2, the auxiliary envelope.
    show_envelope((view_.shown + (dy < 0 ? envelope_count - 1 : 1)) % envelope_count);
    return;
  }
  const int step = dy < 0 ? -1 : 1;
  // With a point selected, the wheel walks through the stacked points in stage order. It does not
  // wrap: past the last one the selection stays.
  for (int s = selected_ + step; s >= 0 && s < stage_count; s += step)
    if (overlap_ & (1u << s)) {
      selected_ = s;
      redraw();
      return;
    }
}

// ---- The buttons' actions -------------------------------------------------------

void Envelope_Editor::act(int control) {
  if (control == C::factory_repeat) {
    // The button has two meanings: factory mode for the volume envelope, which has no repeat, and
    // the repeat flag for the other two.
    if (view_.shown == volume)
      set_mode(factory_mode);
    else
      toggle_repeat();
  } else if (control == C::time || control == C::tempo) {
    set_mode(control == C::time ? time_mode : tempo_mode);
  } else if (control == C::superimpose) {
    view_.superimpose = !view_.superimpose;
    redraw();
    propagate();
  } else if (control == C::sync) {
    const bool on = !widget_host->envelope_sync();
    widget_host->set_envelope_sync(on);
    redraw();
    // Switching on passes this editor's view along at once; switching off leaves the views as they
    // are.
    if (on) propagate();
  } else if (control < C::copy_first) {
    show_envelope(control - C::select_first);
  } else if (control < C::shape_first) {
    copy_to(control - C::copy_first);
  } else {
    apply_shape(control - C::shape_first);
  }
}

void Envelope_Editor::set_mode(int mode) {
  const int e = view_.shown;
  // Pressing the mode already in force sends nothing.
  if (envelopes_[e].mode == mode) return;
  envelopes_[e].mode = mode;
  // hover() leaves the selection alone while factory_shown() holds, and drag() would still move a
  // point left selected.
  if (mode == factory_mode) selected_ = -1;
  send(mode_id(e), mode);
  redraw();
}

void Envelope_Editor::toggle_repeat() {
  const int e = view_.shown;
  // Any stored value other than 1 becomes 1, so only 0 or 1 is sent.
  envelopes_[e].repeat = envelopes_[e].repeat == 1 ? 0 : 1;
  send(repeat_id(e), envelopes_[e].repeat);
  redraw();
}

void Envelope_Editor::copy_to(int target) {
  const int from = view_.shown;
  if (target == from || target < 0 || target >= envelope_count) return;
  for (int s = 0; s < stage_count; ++s) {
    // A copy, so that raising a level to 0 does not alter the source. A filter level of -40
    // arrives in the volume envelope as 0. Values equal to no_value skip the clamp and are neither
    // stored nor sent, which leaves the target's own value in place. Mode and repeat are not
    // copied.
    Stage v = envelopes_[from].stages[s];
    // The volume envelope has no negative levels.
    if (target == volume && v.level != Dump_Bytes::no_value) v.level = std::max(0, v.level);
    Stage& t = envelopes_[target].stages[s];
    if (v.rate != Dump_Bytes::no_value) {
      t.rate = v.rate;
      send(rate_id(target, s), v.rate);
    }
    if (v.level != Dump_Bytes::no_value) {
      t.level = v.level;
      send(level_id(target, s), v.level);
    }
  }
  redraw();
}

void Envelope_Editor::apply_shape(int shape) {
  const int e = view_.shown;
  // Overwrites all six stages and sends twelve values; mode and repeat stay. The shape index is
  // not checked here: act() derives 0-3 from controls 11-14.
  for (int s = 0; s < stage_count; ++s) {
    const auto& v = T::shapes[shape].stages[s];
    envelopes_[e].stages[s] = {v.rate, v.level};
    send(rate_id(e, s), v.rate);
    send(level_id(e, s), v.level);
  }
  redraw();
}

void Envelope_Editor::show_envelope(int index) {
  // Besides saving a redraw, this keeps an unchanged view from being propagated.
  if (index == view_.shown) return;
  view_.shown = index;
  // The selection and the mask refer to points of the envelope shown before.
  selected_ = -1;
  overlap_ = 0;
  redraw();
  propagate();
}
