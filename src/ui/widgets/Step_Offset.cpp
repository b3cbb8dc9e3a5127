/*
 * Shows and edits the key offset of one pattern step, as a slider between two strips of text.
 * areas() computes the layout, and both draw() and handle() use it, so the pointer meets the knob
 * where it is painted. Values from outside come in through show_offset() without a callback;
 * user_change() and restore() fire it.
 */
#include "ui/widgets/Step_Offset.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>

#include "model/Arp_Pattern_Dump.h"
#include "model/Param.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Step_Value.h"
#include "ui/widgets/Widget_Rules.h"

namespace {

constexpr const char* note_names[12] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                        "F#", "G ", "G#", "A ", "A#", "B "};
constexpr int font_size = 10;

}  // namespace

Step_Offset::Step_Offset(int x, int y, int w, int h, int step_index)
    : Fl_Slider(x, y, w, h), step_(step_index) {
  type(FL_VERT_NICE_SLIDER);
  // The larger bound comes first because a vertical slider has its minimum() at the top.
  bounds(max_offset, -max_offset);
  step(1);
  value(0);
  slider_size(0.08);
  std::snprintf(number_, sizeof number_, "%d", step_index + 1);
}

void Step_Offset::note_text(int offset, int root, char out[text_size]) {
  // Offsets below the root are negative: the remainder is taken upwards.
  const int note = ((offset + root) % 12 + 12) % 12;
  // The sign and number are padded to three characters. With root 0, offset 1 gives note 1 and "C#
  // +1"; offset -1 gives ((-1) + 12) % 12 = 11 and "B  -1".
  std::snprintf(out, text_size, "%s%+3d", note_names[note], offset);
}

void Step_Offset::show_offset(int v) {
  if (value(clamp(v))) redraw();
}

void Step_Offset::set_root(int root) {
  if (root == root_) return;
  root_ = root;
  redraw();
}

Step_Offset::Areas Step_Offset::areas() const {
  Areas a;
  a.number_y = y();
  const int number = Ui_Scale::font_size(this, number_h), note = Ui_Scale::font_size(this, note_h);
  // The slider is never wider than the widget and is centred in it. If the strips stay 13 and 14
  // high, a widget of 30 by 120 gets a slider 20 wide, 5 in from the left and 93 high.
  a.slider_w = std::min(w(), Ui_Scale::font_size(this, slider_w));
  a.slider_x = x() + (w() - a.slider_w) / 2;
  a.slider_y = y() + number;
  a.slider_h = std::max(0, h() - number - note);
  a.note_y = a.slider_y + a.slider_h;
  return a;
}

void Step_Offset::draw() {
  const Areas a = areas();
  const Fl_Color text = active_r() ? labelcolor() : fl_inactive(labelcolor());
  // The number, the side margins and the slider's box do not depend on the offset, so they are
  // painted on a full redraw only. The note strip is outside this block because a drag, which may
  // damage just part of the widget, changes its text.
  if (damage() & FL_DAMAGE_ALL) {
    fl_color(parent() ? parent()->color() : color());
    fl_rectf(x(), a.number_y, w(), a.slider_y - a.number_y);
    fl_color(text);
    fl_font(FL_HELVETICA_BOLD, Ui_Scale::font_size(this, font_size));
    fl_draw(number_, x(), a.number_y, w(), a.slider_y - a.number_y, FL_ALIGN_CENTER);
    fl_color(parent() ? parent()->color() : color());
    fl_rectf(x(), a.slider_y, a.slider_x - x(), a.slider_h);
    fl_rectf(a.slider_x + a.slider_w, a.slider_y, x() + w() - a.slider_x - a.slider_w, a.slider_h);
    draw_box(box(), a.slider_x, a.slider_y, a.slider_w, a.slider_h, color());
  }
  Fl_Slider::draw(a.slider_x + Fl::box_dx(box()), a.slider_y + Fl::box_dy(box()),
                  a.slider_w - Fl::box_dw(box()), a.slider_h - Fl::box_dh(box()));
  fl_color(parent() ? parent()->color() : color());
  // Takes the height that is left, which is less than the note strip when the widget is too low
  // for both strips.
  const int note_box = y() + h() - a.note_y;
  fl_rectf(x(), a.note_y, w(), note_box);
  char note[text_size];
  note_text(offset(), root_, note);
  fl_color(text);
  fl_font(FL_COURIER, Ui_Scale::font_size(this, font_size));
  fl_draw(note, x(), a.note_y, w(), note_box, FL_ALIGN_CENTER | FL_ALIGN_CLIP);
}

void Step_Offset::user_change(int v) {
  v = std::clamp(v, -max_offset, max_offset);
  // An unchanged value, such as a notch up at +48, fires no callback.
  if (!value(v)) return;
  redraw();
  do_callback();
}

void Step_Offset::restore() {
  int v = 0;
  if (!stored_step_value(Param::step_type, step_, &v)) return;
  // A step that was End, Skip, Rest or Tie had no key offset.
  const Arp_Pattern_Dump::Step s = Arp_Pattern_Dump::decode_step(v);
  // Unlike user_change(), the callback below runs even if the offset was the stored one already.
  value(s.type == Arp_Pattern_Dump::key ? s.offset : 0);
  redraw();
  do_callback();
}

int Step_Offset::handle(int event) {
  if (take_right_button(event, false, [this] { restore(); })) return 1;
  const Areas a = areas();
  switch (event) {
    case FL_ENTER:
      focus_on_hover(this);
      return 1;
    case FL_LEAVE:
      return 1;
    case FL_MOUSEWHEEL: {
      const int n = wheel_notches(this);
      if (n == 0) return 0;
      user_change(offset() + n);
      return 1;
    }
    // Returning 1 accepts the keyboard focus; without it the arrow keys would not reach the
    // slider.
    case FL_FOCUS:
    case FL_UNFOCUS:
      redraw();
      return 1;
    default:
      break;
  }
  return Fl_Slider::handle(event, a.slider_x + Fl::box_dx(box()), a.slider_y + Fl::box_dy(box()),
                           a.slider_w - Fl::box_dw(box()), a.slider_h - Fl::box_dh(box()));
}
