#include "ui/Contrast.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Counter.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Value_Output.H>
#include <FL/Fl_Value_Slider.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ui/widgets/Contrast_Button.h"
#include "ui/widgets/Menu_Style.h"

// The toolkit's own drawing and measuring of a plain label (exported by the
// library, not declared in its headers).
void fl_normal_label(const Fl_Label*, int, int, int, int, Fl_Align);
void fl_normal_measure(const Fl_Label*, int&, int&);

namespace Contrast {
namespace {

double linear(unsigned char channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Box types that draw only an outline: what lies behind them shows through.
bool fills(Fl_Boxtype b) {
  static const Fl_Boxtype frames[] = {FL_NO_BOX,
                                      FL_UP_FRAME,
                                      FL_DOWN_FRAME,
                                      FL_THIN_UP_FRAME,
                                      FL_THIN_DOWN_FRAME,
                                      FL_ENGRAVED_FRAME,
                                      FL_EMBOSSED_FRAME,
                                      FL_BORDER_FRAME,
                                      FL_SHADOW_FRAME,
                                      FL_ROUNDED_FRAME,
                                      FL_OVAL_FRAME,
                                      FL_PLASTIC_UP_FRAME,
                                      FL_PLASTIC_DOWN_FRAME,
                                      FL_GTK_UP_FRAME,
                                      FL_GTK_DOWN_FRAME,
                                      FL_GTK_THIN_UP_FRAME,
                                      FL_GTK_THIN_DOWN_FRAME,
                                      FL_GLEAM_UP_FRAME,
                                      FL_GLEAM_DOWN_FRAME};
  return std::find(std::begin(frames), std::end(frames), b) == std::end(frames);
}

// A plain button pressed or switched on fills its box with the selection
// colour and draws its label in the contrasting colour; the light, check
// and round buttons keep their colour and light a small mark instead.
bool lit_button(const Fl_Widget& w) {
  auto* b = dynamic_cast<const Fl_Button*>(&w);
  return b && b->value() && !dynamic_cast<const Fl_Light_Button*>(&w);
}

Fl_Color greyed(Fl_Color c, const Fl_Widget& w) { return w.active_r() ? c : fl_inactive(c); }

// The widget's own fill, before greying.
Fl_Color fill_colour(const Fl_Widget& w) { return lit_button(w) ? w.selection_color() : w.color(); }

// The colour of the field the widget writes its text into, and that text's
// colour; false for widgets without such a field.
bool field(const Fl_Widget& w, Fl_Color& text, Fl_Color& back) {
  back = w.color();
  if (auto* i = dynamic_cast<const Fl_Input_*>(&w))
    text = i->textcolor();
  else if (auto* b = dynamic_cast<const Fl_Browser_*>(&w))
    text = b->textcolor();
  else if (auto* d = dynamic_cast<const Fl_Text_Display*>(&w))
    text = d->textcolor();
  else if (auto* m = dynamic_cast<const Fl_Menu_*>(&w))
    text = m->mvalue() && m->mvalue()->labelcolor_ ? m->mvalue()->labelcolor_ : m->textcolor();
  else if (auto* o = dynamic_cast<const Fl_Value_Output*>(&w))
    text = o->textcolor();
  else if (auto* s = dynamic_cast<const Fl_Value_Slider*>(&w))
    text = s->textcolor();
  else if (auto* c = dynamic_cast<const Fl_Counter*>(&w)) {
    // The counter writes its number on a field of the text background,
    // whatever its own colour.
    text = c->textcolor();
    back = FL_BACKGROUND2_COLOR;
  } else
    return false;
  return true;
}

// The toolkit's plain label, drawn in the colour drawn_label_colour gives.
void draw_normal_label(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  Fl_Label l = *label;
  l.color = drawn_label_colour(l.color);
  fl_normal_label(&l, x, y, w, h, align);
}

}  // namespace

double relative_luminance(Fl_Color c) {
  unsigned char r = 0, g = 0, b = 0;
  Fl::get_color(c, r, g, b);
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast_ratio(Fl_Color a, Fl_Color b) {
  const double la = relative_luminance(a);
  const double lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Fl_Color back_colour(const Fl_Widget& w) {
  for (const Fl_Widget* p = &w; p; p = p->parent()) {
    if (fills(p->box())) return greyed(fill_colour(*p), *p);
    // The tabs fill their panel in the colour of the page shown.
    if (p->parent() && dynamic_cast<const Fl_Tabs*>(p->parent()))
      return greyed(p->color(), *p->parent());
  }
  return FL_BACKGROUND_COLOR;
}

bool shaded_fill(const Fl_Widget& w) {
  if (!Fl::scheme()) return false;
  // A choice draws a raised face whatever its box.
  if (dynamic_cast<const Fl_Choice*>(&w)) return true;
  Fl_Boxtype b = w.box();
  if (lit_button(w)) {
    auto* button = static_cast<const Fl_Button*>(&w);
    b = button->down_box() ? button->down_box() : fl_down(b);
  }
  static const Fl_Boxtype shaded[] = {FL_UP_BOX,
                                      FL_DOWN_BOX,
                                      FL_THIN_UP_BOX,
                                      FL_THIN_DOWN_BOX,
                                      FL_ROUND_UP_BOX,
                                      FL_ROUND_DOWN_BOX,
                                      FL_GLEAM_UP_BOX,
                                      FL_GLEAM_DOWN_BOX,
                                      FL_GLEAM_THIN_UP_BOX,
                                      FL_GLEAM_THIN_DOWN_BOX,
                                      FL_GLEAM_ROUND_UP_BOX,
                                      FL_GLEAM_ROUND_DOWN_BOX,
                                      FL_PLASTIC_UP_BOX,
                                      FL_PLASTIC_DOWN_BOX,
                                      FL_PLASTIC_THIN_UP_BOX,
                                      FL_PLASTIC_THIN_DOWN_BOX,
                                      FL_PLASTIC_ROUND_UP_BOX,
                                      FL_PLASTIC_ROUND_DOWN_BOX,
                                      FL_GTK_UP_BOX,
                                      FL_GTK_DOWN_BOX,
                                      FL_GTK_THIN_UP_BOX,
                                      FL_GTK_THIN_DOWN_BOX,
                                      FL_GTK_ROUND_UP_BOX,
                                      FL_GTK_ROUND_DOWN_BOX};
  return std::find(std::begin(shaded), std::end(shaded), b) != std::end(shaded);
}

Text_Colours label_colours(const Fl_Widget& w) {
  Text_Colours t;
  const bool inside = (w.align() & 15) == 0 || (w.align() & FL_ALIGN_INSIDE);
  t.back = inside || !w.parent() ? back_colour(w) : back_colour(*w.parent());
  t.text = w.labelcolor();
  if (auto* b = dynamic_cast<const Contrast_Button*>(&w)) t.text = b->drawn_label_colour();
  if (lit_button(w) && w.labeltype() == FL_NORMAL_LABEL)
    t.text = fl_contrast(t.text, w.selection_color());
  t.disabled = !w.active_r();
  t.text = greyed(t.text, w);
  if (w.labeltype() == FL_NORMAL_LABEL) t.text = drawn_label_colour(t.text);
  return t;
}

Text_Colours text_colours(const Fl_Widget& w) {
  if (auto* own = dynamic_cast<const Own_Text_Colours*>(&w)) return own->drawn_text(false);
  Fl_Color text = FL_FOREGROUND_COLOR, back = FL_BACKGROUND2_COLOR;
  if (!field(w, text, back)) return label_colours(w);
  Text_Colours t;
  t.disabled = !w.active_r();
  t.text = greyed(text, w);
  // A choice shows its item as a label.
  if (auto* m = dynamic_cast<const Fl_Menu_*>(&w))
    if (!m->mvalue() || m->mvalue()->labeltype_ == FL_NORMAL_LABEL)
      t.text = drawn_label_colour(t.text);
  t.back = fills(w.box()) || dynamic_cast<const Fl_Counter*>(&w) ? greyed(back, w) : back_colour(w);
  return t;
}

Text_Colours selected_text_colours(const Fl_Widget& w) {
  if (auto* own = dynamic_cast<const Own_Text_Colours*>(&w)) return own->drawn_text(true);
  Fl_Color text = FL_FOREGROUND_COLOR, back = FL_BACKGROUND2_COLOR;
  field(w, text, back);
  Text_Colours t;
  t.disabled = !w.active_r();
  t.text = greyed(fl_contrast(text, w.selection_color()), w);
  t.back = greyed(w.selection_color(), w);
  return t;
}

Text_Colours menu_item_colours(const Fl_Menu_& m, const Fl_Menu_Item& item, bool highlighted) {
  Text_Colours t;
  // Under a scheme the menu window is filled in the background colour,
  // whatever the colour of the widget it drops from.
  t.back = Fl::scheme() ? FL_BACKGROUND_COLOR : m.color();
  t.text = item.labelcolor_ ? item.labelcolor_ : m.textcolor();
  t.disabled = !item.active();
  if (t.disabled) t.text = fl_inactive(t.text);
  if (item.labeltype_ == FL_NORMAL_LABEL || item.labeltype_ == Menu_Style::spaced_label)
    t.text = drawn_label_colour(t.text);
  if (highlighted && !t.disabled) {
    Fl_Color r = m.selection_color();
    // A highlight too close to the menu's own colour is drawn white, so
    // that it shows at all.
    if (fl_contrast(r, m.color()) != r) r = static_cast<Fl_Color>(FL_COLOR_CUBE - 1);
    // The toolkit contrasts the item's own label colour (not the menu's
    // text colour) with the highlight.
    t.text = fl_contrast(item.labelcolor_, r);
    t.back = r;
  }
  return t;
}

Fl_Color readable_on(Fl_Color text, Fl_Color back, double minimum) {
  if (contrast_ratio(text, back) >= minimum) return text;
  unsigned char r = 0, g = 0, b = 0;
  Fl::get_color(text, r, g, b);
  // Mixing towards black or white keeps the hue and changes the lightness;
  // the smallest step that passes is the nearest colour, tried both ways.
  Fl_Color best = text;
  double best_share = 2;
  for (Fl_Color end : {FL_BLACK, FL_WHITE}) {
    for (int step = 1; step <= 100; ++step) {
      const float share = step / 100.0f;
      const Fl_Color c = fl_color_average(end, fl_rgb_color(r, g, b), share);
      if (contrast_ratio(c, back) >= minimum) {
        if (share < best_share) {
          best = c;
          best_share = share;
        }
        break;
      }
    }
  }
  if (best_share > 1)
    // Nothing reaches it: the end that comes closest.
    return contrast_ratio(FL_BLACK, back) > contrast_ratio(FL_WHITE, back) ? FL_BLACK : FL_WHITE;
  return best;
}

Fl_Color disabled_text(Fl_Color text, Fl_Color back) {
  return readable_on(fl_inactive(text), back, disabled_minimum);
}

Fl_Color drawn_label_colour(Fl_Color given) {
  if (given == fl_inactive(FL_FOREGROUND_COLOR))
    return disabled_text(FL_FOREGROUND_COLOR, FL_BACKGROUND_COLOR);
  return given;
}

void draw_disabled_labels_readably() {
  Fl::set_labeltype(FL_NORMAL_LABEL, draw_normal_label, fl_normal_measure);
}

}  // namespace Contrast
