#include "ui/widgets/Value_Caption.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Value_Label.h"

namespace {

// Room kept between the knob (or its name) and the caption, and beside the
// text.
constexpr int gap = 1;
constexpr int side_pad = 2;

bool overlaps(int ax, int ay, int aw, int ah, const Fl_Widget* b) {
  return ax < b->x() + b->w() && b->x() < ax + aw && ay < b->y() + b->h() && b->y() < ay + ah;
}

// The longest start of text, cut after a whole word, that is no wider
// than width in the current font; "" when not even the first word fits.
std::string words_that_fit(const std::string& text, int width) {
  std::string best;
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t next = text.find(' ', end + 1);
    if (next == std::string::npos) next = text.size();
    std::string part = text.substr(0, next);
    // A cut leaves no bracket open ("C  ( +12" reads "C +12") and no blanks
    // at its end.
    const std::size_t open = part.rfind('(');
    if (open != std::string::npos && part.find(')', open) == std::string::npos) {
      part.erase(open, 1);
      for (std::size_t at; (at = part.find("  ")) != std::string::npos;) part.erase(at, 1);
    }
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (!part.empty() && fl_width(part.c_str()) > width) break;
    if (!part.empty()) best = part;
    end = next;
  }
  return best;
}

bool has_digit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

// What of a value text fits a caption: all of it, or its first words, or
// (when those hold no number, as a note name before "(+12 semitones)" does)
// the first words in its brackets; what still does not fit is clipped.
std::string fitted(const std::string& text, int width) {
  if (fl_width(text.c_str()) <= width) return text;
  const std::string start = words_that_fit(text, width);
  if (has_digit(start)) return start;
  const std::size_t open = text.find('('), close = text.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    std::string inside = text.substr(open + 1, close - open - 1);
    inside.erase(0, inside.find_first_not_of(' '));
    const std::string part = words_that_fit(inside, width);
    if (has_digit(part)) return part;
  }
  return start.empty() ? text : start;
}

}  // namespace

Value_Caption::Value_Caption(Fl_Knob* knob) : Fl_Widget(0, 0, 1, 1), knob_(knob) {
  box(FL_NO_BOX);
  clear_visible_focus();
  clear_visible();
  knob->parent()->add(this);
}

// The knob and its caption are siblings, destroyed in either order.
Value_Caption::~Value_Caption() {
  if (knob_ && knob_->value_caption() == this) knob_->value_caption(nullptr);
}

void Value_Caption::knob_gone() {
  knob_ = nullptr;
  clear_visible();
}

int Value_Caption::handle(int) { return 0; }

bool Value_Caption::room_under(const Fl_Knob* knob, int* X, int* Y, int* W, int* H) {
  Fl_Group* group = knob->parent();
  if (!group) return false;
  fl_font(knob->labelfont(), knob->labelsize());
  int lw = 0, lh = 0;
  if (knob->label() && *knob->label()) fl_measure(knob->label(), lw, lh, 0);
  const int h = fl_height() + 2;
  // The group's inside (its frame excluded), in window coordinates.
  int gx = group->x() + Fl::box_dx(group->box()), gy = group->y() + Fl::box_dy(group->box());
  const int gw = group->w() - Fl::box_dw(group->box()), gh = group->h() - Fl::box_dh(group->box());
  if (group->as_window()) gx = gy = 0;
  auto clear = [&](int x, int y, int w) {
    if (x < gx || y < gy || x + w > gx + gw || y + h > gy + gh) return false;
    // Clear of every other control of the group (captions excepted: they
    // are as wide as their knobs' names).
    for (int i = 0; i < group->children(); ++i) {
      const Fl_Widget* c = group->child(i);
      if (c == knob || !c->visible() || dynamic_cast<const Value_Caption*>(c) ||
          dynamic_cast<const Value_Label*>(c))
        continue;
      if (overlaps(x, y, w, h, c)) return false;
    }
    return true;
  };
  const bool name_below = (knob->align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT | FL_ALIGN_TOP)) == 0;
  // Under the knob's name.
  {
    const int w = std::max(knob->w(), lw) + 2 * side_pad;
    const int x = knob->x() + (knob->w() - w) / 2;
    const int y = knob->y() + knob->h() + (name_below ? lh : 0) + gap;
    if (clear(x, y, w)) {
      *X = x, *Y = y, *W = w, *H = h;
      return true;
    }
  }
  // A knob named on its left keeps the space on its right for the value,
  // up to the next control and its name.
  if (!(knob->align() & FL_ALIGN_LEFT)) return false;
  const int x = knob->x() + knob->w() + gap;
  const int y = knob->y() + (knob->h() - h) / 2;
  int right = gx + gw;
  for (int i = 0; i < group->children(); ++i) {
    const Fl_Widget* c = group->child(i);
    if (c == knob || !c->visible() || dynamic_cast<const Value_Caption*>(c) ||
        dynamic_cast<const Value_Label*>(c) || c->x() < x || c->y() >= y + h ||
        c->y() + c->h() <= y)
      continue;
    int left = c->x();
    if ((c->align() & FL_ALIGN_LEFT) && !(c->align() & FL_ALIGN_INSIDE) && c->label()) {
      int cw = 0, ch = 0;
      fl_font(c->labelfont(), c->labelsize());
      fl_measure(c->label(), cw, ch, 0);
      left -= cw + 2;
    }
    // A space's worth before the next name, so the two do not read as one.
    right = std::min(right, left - knob->labelsize() / 3);
  }
  fl_font(knob->labelfont(), knob->labelsize());
  const int w = std::min(right - x, 8 * knob->labelsize());
  if (w < 2 * knob->labelsize() || !clear(x, y, w)) return false;
  *X = x, *Y = y, *W = w, *H = h;
  return true;
}

bool Value_Caption::show_under(Fl_Knob* knob, bool on) {
  Value_Caption* caption = knob->value_caption();
  int x = 0, y = 0, w = 0, h = 0;
  const bool room = on && knob->parent() && room_under(knob, &x, &y, &w, &h);
  if (!room) {
    if (caption && caption->visible()) {
      caption->clear_visible();
      caption->uncover();
    }
    return false;
  }
  if (!caption) {
    caption = new Value_Caption(knob);
    knob->value_caption(caption);
  }
  if (caption->visible()) caption->uncover();
  caption->resize(x, y, w, h);
  caption->set_visible();
  caption->text_.clear();
  caption->follow();
  caption->uncover();
  return true;
}

void Value_Caption::show_under_knobs(Fl_Group* g, bool on) {
  if (!g) return;
  // The children may grow by a caption on the way: walk by index.
  for (int i = 0; i < g->children(); ++i) {
    Fl_Widget* c = g->child(i);
    if (auto* knob = dynamic_cast<Fl_Knob*>(c))
      show_under(knob, on);
    else if (Fl_Group* inner = c->as_group())
      show_under_knobs(inner, on);
  }
}

void Value_Caption::follow() {
  if (!visible() || !knob_) return;
  std::string text;
  if (!Value_Label::value_text(knob_, &text)) text.clear();
  if (text == text_) return;
  text_ = text;
  uncover();
}

void Value_Caption::uncover() {
  if (Fl_Window* w = window()) w->damage(FL_DAMAGE_ALL, x(), y(), this->w(), h());
}

void Value_Caption::draw() {
  if (text_.empty() || !knob_) return;
  fl_font(knob_->labelfont(), knob_->labelsize());
  fl_color(knob_->active_r() ? knob_->labelcolor() : fl_inactive(knob_->labelcolor()));
  fl_push_clip(x(), y(), w(), h());
  // Symbols off: a value text is shown as it is.
  // Under the knob centred; beside it from the knob's side.
  const bool beside = x() >= knob_->x() + knob_->w();
  const std::string shown = fitted(text_, w());
  // A text cut at its end keeps its start in view.
  const bool clipped = fl_width(shown.c_str()) > w();
  fl_draw(shown.c_str(), x(), y(), w(), h(), beside || clipped ? FL_ALIGN_LEFT : FL_ALIGN_CENTER,
          nullptr, 0);
  fl_pop_clip();
}
