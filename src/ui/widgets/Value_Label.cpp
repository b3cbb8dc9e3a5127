#include "ui/widgets/Value_Label.h"

#include <FL/Fl.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include "model/PWid.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Slider.h"

namespace {

// Room around the text, in pixels.
constexpr int pad_x = 3;
constexpr int pad_y = 1;
// The least contrast of the text against the label's face.
constexpr double least_contrast = 4.5;

double channel(uchar c) {
  const double v = c / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(Fl_Color c) {
  uchar r = 0, g = 0, b = 0;
  Fl::get_color(c, r, g, b);
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrast(Fl_Color a, Fl_Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The theme's text colour on the face, unless the user's colours bring it
// below the least contrast: then black or white, whichever reads better.
Fl_Color text_colour_on(Fl_Color face) {
  if (contrast(FL_FOREGROUND_COLOR, face) >= least_contrast) return FL_FOREGROUND_COLOR;
  return contrast(FL_BLACK, face) >= contrast(FL_WHITE, face) ? FL_BLACK : FL_WHITE;
}

bool overlaps(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

}  // namespace

Value_Label::Value_Label(Fl_Window* window) : Fl_Widget(0, 0, 1, 1) {
  box(FL_BORDER_BOX);
  color(FL_BACKGROUND2_COLOR);
  clear_visible_focus();
  clear_visible();
  window->add(this);
}

Value_Label::~Value_Label() {
  if (checking_) Fl::remove_check(keep_on_top, this);
}

int Value_Label::handle(int) { return 0; }

Value_Label* Value_Label::of(Fl_Window* window) {
  if (!window) return nullptr;
  // Kept last, so the usual case is one look.
  const int n = window->children();
  if (n > 0)
    if (auto* last = dynamic_cast<Value_Label*>(window->child(n - 1))) return last;
  for (int i = 0; i < n; ++i)
    if (auto* label = dynamic_cast<Value_Label*>(window->child(i))) return label;
  return nullptr;
}

Value_Label* Value_Label::made_for(Fl_Widget* control) {
  Fl_Window* window = control->window();
  if (!window) return nullptr;
  Value_Label* label = of(window);
  if (!label) return new Value_Label(window);
  // Raised again over whatever was added to the window since.
  const int n = window->children();
  if (window->child(n - 1) != label) window->insert(*label, n);
  return label;
}

bool Value_Label::value_text(Fl_Widget* control, std::string* text) {
  const PWid* p = dynamic_cast<const PWid*>(control);
  if (!p || p->id < 0) return false;
  double v = 0;
  if (const auto* slider = dynamic_cast<const Slider*>(control))
    v = slider->shown_value();
  else if (const auto* valuator = dynamic_cast<const Fl_Valuator*>(control))
    v = valuator->value();
  else if (const auto* spinner = dynamic_cast<const Fl_Spinner*>(control))
    v = spinner->value();
  else
    return false;
  *text = Formatted_Output::text_of(p->id, p->layer < 0 ? 0 : p->layer, v);
  return true;
}

void Value_Label::entered(Fl_Widget* control) {
  std::string text;
  if (!control->visible_r() || !value_text(control, &text)) return;
  if (Value_Label* label = made_for(control)) label->show_for(control, text);
}

void Value_Label::left(Fl_Widget* control) {
  Value_Label* label = of(control->window());
  if (label && label->control_ == control) label->withdraw();
}

void Value_Label::follow(Fl_Widget* control) {
  Value_Label* label = of(control->window());
  if (!label || label->control_ != control) return;
  std::string text;
  if (!value_text(control, &text)) return;
  if (text != label->text_) label->show_for(control, text);
}

void Value_Label::track(Fl_Widget* control, int event) {
  switch (event) {
    case FL_ENTER:
      entered(control);
      return;
    case FL_MOVE: {
      // Back over it after a drag that ended outside.
      const Value_Label* label = of(control->window());
      if (!label || label->control_ != control) entered(control);
      return;
    }
    case FL_LEAVE:
    case FL_HIDE:
      left(control);
      return;
    case FL_RELEASE:
      if (!Fl::event_inside(control)) {
        left(control);
        return;
      }
      follow(control);
      return;
    default:
      follow(control);
      return;
  }
}

void Value_Label::show_for(Fl_Widget* control, const std::string& text) {
  if (visible()) uncover();
  control_ = control;
  text_ = text;
  labelfont(control->labelfont());
  labelsize(control->labelsize());
  place();
  set_visible();
  redraw();
  if (!checking_) {
    Fl::add_check(keep_on_top, this);
    checking_ = true;
  }
}

void Value_Label::withdraw() {
  if (checking_) {
    Fl::remove_check(keep_on_top, this);
    checking_ = false;
  }
  control_ = nullptr;
  if (!visible()) return;
  // Not hide(): that repaints the whole window; only the area under the
  // label needs it.
  clear_visible();
  uncover();
}

void Value_Label::uncover() {
  if (Fl_Window* w = window()) w->damage(FL_DAMAGE_ALL, x(), y(), this->w(), h());
}

void Value_Label::keep_on_top(void* self) {
  auto* label = static_cast<Value_Label*>(self);
  // A neighbour that repainted may have painted over the label.
  Fl_Window* w = label->window();
  if (label->visible() && w && w->damage() && !label->damage()) label->redraw();
}

void Value_Label::place() {
  Fl_Window* win = window();
  fl_font(labelfont(), labelsize());
  int tw = 0, th = 0;
  fl_measure(text_.c_str(), tw, th, 0);
  const int lw = tw + 2 * pad_x + 2, lh = th + 2 * pad_y + 2;
  const int cx = control_->x(), cy = control_->y(), cw = control_->w(), ch = control_->h();
  const int ww = win ? win->w() : cx + cw + lw, wh = win ? win->h() : cy + ch + lh;
  const int centred_x = std::clamp(cx + (cw - lw) / 2, 0, std::max(ww - lw, 0));
  const int centred_y = std::clamp(cy + (ch - lh) / 2, 0, std::max(wh - lh, 0));
  // Below, above, right, left: the first that fits in the window.
  const struct {
    int x, y;
  } places[] = {
      {centred_x, cy + ch}, {centred_x, cy - lh}, {cx + cw, centred_y}, {cx - lw, centred_y}};
  // The first place clear of the control's neighbours too, else the first
  // that only keeps clear of the control.
  const Fl_Group* group = control_->parent();
  auto covers_a_neighbour = [&](int x, int y) {
    if (!group) return false;
    for (int i = 0; i < group->children(); ++i) {
      const Fl_Widget* c = group->child(i);
      if (c == control_ || c == this || !c->visible() || c == group) continue;
      if (overlaps(x, y, lw, lh, c->x(), c->y(), c->w(), c->h())) return true;
    }
    return false;
  };
  int fx = -1, fy = -1;
  for (const auto& p : places) {
    if (p.x < 0 || p.y < 0 || p.x + lw > ww || p.y + lh > wh) continue;
    if (overlaps(p.x, p.y, lw, lh, cx, cy, cw, ch)) continue;
    if (!covers_a_neighbour(p.x, p.y)) {
      resize(p.x, p.y, lw, lh);
      return;
    }
    if (fx < 0) fx = p.x, fy = p.y;
  }
  if (fx >= 0)
    resize(fx, fy, lw, lh);
  else
    resize(centred_x, std::clamp(cy + ch, 0, std::max(wh - lh, 0)), lw, lh);
}

void Value_Label::draw() {
  draw_box();
  fl_font(labelfont(), labelsize());
  fl_color(text_colour_on(color()));
  // Symbols off: a value text is shown as it is.
  fl_draw(text_.c_str(), x() + pad_x + 1, y() + pad_y + 1, w() - 2 * pad_x - 2, h() - 2 * pad_y - 2,
          FL_ALIGN_CENTER, nullptr, 0);
}
