/*
 * Holds the volume, filter and auxiliary envelopes as six rate and level pairs each and draws the
 * shown one as a curve with handles, buttons and a value block. set_envelope and set_view change
 * the state and ask for a redraw. Positions are not stored: each draw or query derives them anew
 * from the widget's box, zoom and scale, so they can't go stale. Edits leave through send, and
 * propagate passes view changes on while sync is on.
 */
#include "ui/widgets/Envelope_Editor.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>

#include "model/Dump_Bytes.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Envelope_Tables.h"
#include "ui/widgets/Widget_Host.h"

namespace T = Envelope_Tables;
namespace C = Envelope_Control;

namespace {

constexpr int key_release_mark = 97;  // levels the key-release line spans
// Vertical lines stand every 16 rate units; the 9 horizontal ones stand every 10 levels, from 10
// to 90.
constexpr int grid_rate_step = 16;
constexpr int grid_level_step = 10;
constexpr int grid_lines = 9;
constexpr int line_h = 12;  // value block

struct Rgb {
  unsigned char r, g, b;
};
constexpr Rgb curve_colours[Envelope_Editor::envelope_count] = {
    {255, 124, 96}, {93, 155, 229}, {72, 241, 94}};

// Lets a stage with an unknown rate or level still be placed, at 0. The stored marker stays, and
// point_editable tests that.
int shown_value(int v) { return v == Dump_Bytes::no_value ? 0 : v; }

bool background_bright() {
  unsigned char r, g, b;
  Fl::get_color(FL_BACKGROUND2_COLOR, r, g, b);
  // Brightness weighs green 3, red 2 and blue 1 out of 6. A grey of 128 gives 128 and counts as
  // dark, 129 as bright.
  return (b + 2 * r + 3 * g) / 6 >= 129;
}

// Replaces the rates and levels only; mode and repeat stay as they were.
void set_shape(Envelope_Editor::Envelope& e, int shape) {
  for (int s = 0; s < Envelope_Editor::stage_count; ++s)
    e.stages[s] = {T::shapes[shape].stages[s].rate, T::shapes[shape].stages[s].level};
}

}  // namespace

Envelope_Editor::Envelope_Editor(int x, int y, int w, int h, int layer)
    : Fl_Box(x, y, w, h), layer_(layer) {
  box(FL_DOWN_BOX);
  connect(this);
  set_shape(envelopes_[volume], T::plucked);
  set_shape(envelopes_[filter], T::percussion);
  set_shape(envelopes_[auxiliary], T::string);
  // Neither off nor on: the volume envelope's first button shows the factory mode instead of a
  // repeat flag.
  envelopes_[volume].repeat = -1;
}

// ---- Values --------------------------------------------------------------------

void Envelope_Editor::set_envelope(int index, const int values[12], int mode, int repeat) {
  // values holds rate and level in turn, in storage order: stage 2 reads values[4] and values[5].
  // They are stored unclamped, unknown markers included, and nothing is sent. An index out of
  // range is ignored.
  if (index < 0 || index >= envelope_count) return;
  Envelope& e = envelopes_[index];
  for (int s = 0; s < stage_count; ++s) e.stages[s] = {values[2 * s], values[2 * s + 1]};
  e.mode = mode;
  e.repeat = repeat;
  // A selection in the shown envelope is dropped with its old values; replacing a hidden envelope
  // keeps it. The redraw happens in both cases, as a hidden one may be superimposed.
  if (index == view_.shown) selected_ = -1;
  redraw();
}

void Envelope_Editor::set_view(const View& v) {
  if (v.shown == view_.shown && v.zoom == view_.zoom && v.superimpose == view_.superimpose) return;
  // Both refer to stages of the envelope shown before, so they can't carry over to another. A
  // change of zoom or superimpose keeps them.
  if (v.shown != view_.shown) selected_ = -1, overlap_ = 0;
  view_ = v;
  redraw();
}

void Envelope_Editor::send(int id, int value) { report_edit(this, id, value, layer_); }

void Envelope_Editor::propagate() {
  if (widget_host->envelope_sync()) widget_host->envelope_view_changed(*this);
}

// Only the volume envelope has a factory mode; while it holds, a text replaces the curve and
// handles.
bool Envelope_Editor::factory_shown() const {
  return view_.shown == volume && envelopes_[volume].mode == factory_mode;
}

// A handle stands for a rate and a level together, so one unknown half is enough to rule out
// editing.
bool Envelope_Editor::point_editable(int stage) const {
  const Stage& s = envelopes_[view_.shown].stages[stage];
  return s.rate != Dump_Bytes::no_value && s.level != Dump_Bytes::no_value;
}

// ---- Geometry ------------------------------------------------------------------

Envelope_Geometry Envelope_Editor::geometry() const {
  return Envelope_Geometry::of(x(), y(), w(), h(), view_.zoom, Ui_Scale::factor_of(this));
}

// Rates are durations that add up in T::time_order, which differs from storage order: if the first
// two stages in time have rates 10 and 20, the second point sits at 30. Results are indexed by
// storage stage, so T::time_order must name each stage or its slot stays unset.
void Envelope_Editor::points(const Envelope_Geometry& g, int e, int xs[stage_count],
                             int ys[stage_count]) const {
  double t = 0;
  for (int s : T::time_order) {
    t += shown_value(envelopes_[e].stages[s].rate);
    xs[s] = g.x_at(t);
    ys[s] = g.y_at(shown_value(envelopes_[e].stages[s].level));
  }
}

void Envelope_Editor::point_position(int stage, int& px, int& py) const {
  int xs[stage_count], ys[stage_count];
  points(geometry(), view_.shown, xs, ys);
  px = xs[stage];
  py = ys[stage];
}

std::string Envelope_Editor::value_line(int stage) const {
  const Envelope& e = envelopes_[view_.shown];
  const Stage& s = e.stages[stage];
  char line[40];
  // Null outside tempo mode or when the rate has no note name; the plain number is printed then.
  // Rate 64 and level -5 come out as "  64  -5" after the stage label.
  const char* note = e.mode == tempo_mode ? T::note_value(s.rate) : nullptr;
  if (note)
    std::snprintf(line, sizeof line, "%s %5s%4d", T::stage_labels[stage], note, s.level);
  else
    std::snprintf(line, sizeof line, "%s%4d%4d", T::stage_labels[stage], s.rate, s.level);
  return line;
}

const char* Envelope_Editor::control_label(int control) const {
  if (control == C::factory_repeat && view_.shown != volume) return T::repeat_label;
  return T::control_labels[control];
}

// A button that shows a state is lit only while that state holds: the
// filter and auxiliary envelopes' "Repeat" follows the repeat flag, not the
// mode.
bool Envelope_Editor::on_state(int control) const {
  const Envelope& e = envelopes_[view_.shown];
  switch (control) {
    case C::factory_repeat:
      return view_.shown == volume ? e.mode == factory_mode : e.repeat == 1;
    case C::time:
      return e.mode == time_mode;
    case C::tempo:
      return e.mode == tempo_mode;
    case C::superimpose:
      return view_.superimpose;
    case C::sync:
      return widget_host->envelope_sync();
    default:
      // The selection buttons follow the order of the envelopes, so select_first + 2 is lit while
      // envelope 2 is shown.
      return control >= C::select_first && control < C::copy_first &&
             control - C::select_first == view_.shown;
  }
}

// A button is also lit while the mouse is held down over it, whatever its state.
bool Envelope_Editor::control_lit(int control) const {
  return (pressed_ && hovered_ == control) || on_state(control);
}

// ---- Drawing -------------------------------------------------------------------

void Envelope_Editor::draw() { draw(x(), y(), w(), h()); }

void Envelope_Editor::draw_button(const Envelope_Rect& r, const char* label, bool lit,
                                  int font) const {
  fl_color(lit ? FL_SELECTION_COLOR : FL_BACKGROUND2_COLOR);
  fl_rectf(r.x, r.y, r.w, r.h);
  fl_color(fl_color_average(FL_BACKGROUND2_COLOR, FL_INACTIVE_COLOR, 0.5f));
  fl_rect(r.x, r.y, r.w, r.h);
  // Text on a lit button is moved to a colour that contrasts with the selection fill.
  fl_color(lit ? fl_contrast(FL_INACTIVE_COLOR, FL_SELECTION_COLOR) : FL_INACTIVE_COLOR);
  fl_font(font, Ui_Scale::font_size(this, 10));
  fl_draw(label, r.x, r.y, r.w, r.h, FL_ALIGN_CENTER, nullptr, 0);
}

void Envelope_Editor::draw_grid(const Envelope_Geometry& g) const {
  // Volume levels have no negative half, so its vertical lines stop at the zero line and no lines
  // are drawn below it.
  const bool signed_levels = view_.shown != volume;
  const int left = g.plot_clip.x, right = g.plot_clip.x + g.plot_clip.w;
  fl_color(fl_color_average(FL_BACKGROUND2_COLOR, FL_INACTIVE_COLOR, 0.8f));
  const int bottom = signed_levels ? g.plot_bottom : g.zero_y;
  // The loop ends only through the break at the right edge, so it relies on x_at growing with the
  // rate. A different zoom changes how many lines fit.
  for (int r = grid_rate_step;; r += grid_rate_step) {
    const int gx = g.x_at(r);
    if (gx >= right) break;
    fl_yxline(gx, g.plot_top, bottom);
  }
  for (int k = 1; k <= grid_lines; ++k) {
    fl_xyline(left, g.y_at(k * grid_level_step), right);
    if (signed_levels) fl_xyline(left, g.y_at(-k * grid_level_step), right);
  }
  // Drawn after the others with less background mixed in, 0.5 against 0.8, so the zero line stands
  // out.
  fl_color(fl_color_average(FL_BACKGROUND2_COLOR, FL_INACTIVE_COLOR, 0.5f));
  fl_xyline(left, g.zero_y, right);
}

void Envelope_Editor::draw_curve(const Envelope_Geometry& g, int e, bool front) const {
  const Rgb& c = curve_colours[e];
  Fl_Color colour = fl_color_average(fl_rgb_color(c.r, c.g, c.b), FL_BACKGROUND2_COLOR, 0.7f);
  // Curves behind are mixed one third towards white or black, whichever is nearer to the
  // background, so the shown one dominates.
  if (!front) colour = fl_color_average(colour, background_bright() ? FL_WHITE : FL_BLACK, 0.67f);
  int xs[stage_count], ys[stage_count];
  points(g, e, xs, ys);
  // Stage numbers in storage order, 0 to 5; the curve visits them in a different order.
  enum { a1, d1, r1, a2, d2, r2 };
  fl_color(colour);
  fl_line_style(FL_SOLID, Ui_Scale::stroke(this, 2));
  fl_begin_line();
  fl_vertex(g.origin_x + 1, g.zero_y);
  // The first line runs from the origin through both attacks and both decays. The second starts
  // again at d2, so the release joins on without a gap.
  for (int s : {a1, a2, d1, d2}) fl_vertex(xs[s], ys[s]);
  fl_end_line();
  fl_begin_line();
  for (int s : {d2, r1, r2}) fl_vertex(xs[s], ys[s]);
  fl_end_line();
  fl_line_style(FL_SOLID, Ui_Scale::stroke(this, 1));
  // Marks the key release at the end of the second decay; the clip set by draw cuts off what
  // leaves the plot.
  fl_yxline(xs[d2], g.y_at(key_release_mark), g.y_at(-key_release_mark));
  // Back to the default style, or later lines and frames would keep this width.
  fl_line_style(0);
  if (!front) return;
  const int half = g.handle / 2;
  for (int s = 0; s < stage_count; ++s) {
    if (s == selected_) {
      fl_color(FL_SELECTION_COLOR);
      fl_rectf(xs[s] - half, ys[s] - half, g.handle, g.handle);
    } else {
      fl_color(colour);
      fl_rect(xs[s] - half, ys[s] - half, g.handle, g.handle);
    }
  }
}

// Lists the stages whose bit is set in overlap_, one text row each: bits 0 and 2 set give n = 2
// rows. No bits, no block.
void Envelope_Editor::draw_values(const Envelope_Geometry& g) const {
  int n = 0;
  for (int s = 0; s < stage_count; ++s)
    if (overlap_ & (1u << s)) ++n;
  if (!n) return;
  const auto p = [this](int pixels) { return Ui_Scale::font_size(this, pixels); };
  const int lh = p(line_h);
  // Follows the pointer but stays inside the editor. std::clamp requires the low bound not to
  // exceed the high one, so the editor must be wide enough for both margins and, on the next line,
  // tall enough for n rows.
  const int bx = std::clamp(pointer_x_ + p(13), g.x0 + p(13), g.x0 + g.wi - p(110));
  const int top = std::clamp(pointer_y_ + p(15), g.y0 + p(35), g.y0 + g.hi - p(15) - n * lh);
  int k = 0;
  for (int s = 0; s < stage_count; ++s) {
    if (!(overlap_ & (1u << s))) continue;
    fl_font(s == selected_ ? FL_COURIER_BOLD_ITALIC : FL_COURIER, p(13));
    fl_color(FL_FOREGROUND_COLOR);
    // fl_draw takes the text's baseline, so row k is placed from the bottom of its slot, less a
    // small gap.
    fl_draw(value_line(s).c_str(), bx, top + (k + 1) * lh - p(2));
    ++k;
  }
}

// Draws into any given box, which needn't be the widget's own; the parameters hide x(), y(), w()
// and h() here. Font sizes and strokes still follow the widget's scale.
void Envelope_Editor::draw(int x, int y, int w, int h) {
  const Envelope_Geometry g =
      Envelope_Geometry::of(x, y, w, h, view_.zoom, Ui_Scale::factor_of(this));
  const auto p = [this](int pixels) { return Ui_Scale::font_size(this, pixels); };
  draw_box(box(), x, y, w, h, color());
  fl_color(FL_FOREGROUND_COLOR);
  fl_font(FL_HELVETICA_BOLD, p(14));
  fl_draw(T::titles[view_.shown], g.title_x, g.title_y);

  for (int c = 0; c < C::top_count; ++c)
    draw_button(g.controls[c], control_label(c), control_lit(c), FL_COURIER);
  for (int c = C::select_first; c < C::count; ++c) {
    // An envelope can't be copied onto itself, so the button for the shown one is left out.
    if (c >= C::copy_first && c < C::shape_first && c - C::copy_first == view_.shown) continue;
    draw_button(g.controls[c], control_label(c), control_lit(c), FL_HELVETICA);
  }
  fl_color(FL_FOREGROUND_COLOR);
  fl_font(FL_COURIER, p(10));
  fl_draw("Copy to", g.copy_label_x, g.label_y);
  fl_draw("Shape", g.shape_label_x, g.label_y);
  // Room for two digits, the "x" and the terminator; snprintf cuts anything longer.
  char zoom[4];
  std::snprintf(zoom, sizeof zoom, "%dx", view_.zoom);
  fl_draw(zoom, g.zoom_label_x, g.label_y);

  draw_box(FL_THIN_DOWN_BOX, g.plot_frame.x, g.plot_frame.y, g.plot_frame.w, g.plot_frame.h,
           FL_BACKGROUND2_COLOR);
  // Needs the matching fl_pop_clip below on every path, or later drawing stays cut to the plot.
  fl_push_clip(g.plot_clip.x, g.plot_clip.y, g.plot_clip.w, g.plot_clip.h);
  draw_grid(g);
  // The other envelopes go first so that the shown curve and its handles lie on top.
  if (view_.superimpose)
    for (int e = 0; e < envelope_count; ++e) {
      if (e == view_.shown) continue;
      // In factory mode the stored volume stages are not what is in use, so their curve isn't
      // drawn behind the others either.
      if (e == volume && envelopes_[volume].mode == factory_mode) continue;
      draw_curve(g, e, false);
    }
  if (factory_shown()) {
    fl_color(FL_FOREGROUND_COLOR);
    fl_font(FL_COURIER, p(13));
    fl_draw("(using factory envelope)", g.x0 + p(105), g.zero_y + p(15));
  } else {
    draw_curve(g, view_.shown, true);
  }
  fl_pop_clip();
  // Comes after the clip is lifted, so the block may reach beyond the plot. The factory envelope
  // has no handles and so no values to list.
  if (!factory_shown()) draw_values(g);
}
