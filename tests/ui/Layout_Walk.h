#pragma once

// Walks a shown window's widget tree and names every text that the toolkit
// would draw cut or on top of something else: a label wider or taller than
// the room its alignment gives it, an outside label running off the window
// or into a sibling, two visible siblings on top of each other, a choice
// item wider than the choice, a menu item glued to its shortcut, a tooltip
// wider than the screen. Findings read "window: what".

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "ui/Contrast.h"

namespace layout_walk {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool overlaps(const Rect& o) const {
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() &&
           o.y < bottom();
  }
  bool inside(const Rect& o) const {
    return x >= o.x && y >= o.y && right() <= o.right() && bottom() <= o.bottom();
  }
};

// The room a table shows its columns in, less the scrollbars it shows.
struct Table_Room : Fl_Table {
  using Fl_Table::tiw;
};
inline int table_room(const Fl_Table* t) {
  int Fl_Table::*room = &Table_Room::tiw;
  return t->*room;
}

inline Rect box_of(const Fl_Widget* w) { return {w->x(), w->y(), w->w(), w->h()}; }

inline std::string text_of(const Rect& r) {
  return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h) + ")";
}

inline std::string describe(const Fl_Widget* w) {
  if (w->label() && *w->label()) return std::string("\"") + w->label() + "\"";
  if (w->tooltip() && *w->tooltip()) return std::string("(tip \"") + w->tooltip() + "\")";
  return "(unlabelled " + std::to_string(w->x()) + "," + std::to_string(w->y()) + " " +
         std::to_string(w->w()) + "x" + std::to_string(w->h()) + ")";
}

inline bool has_text_label(const Fl_Widget* w) {
  return w->label() && *w->label() && w->labeltype() != FL_NO_LABEL && !w->image();
}

// Whether the toolkit draws the label's "&x" as an underlined x (buttons
// do) rather than as it is written.
struct Label_Flags : Fl_Widget {
  using Fl_Widget::flags;
  using Fl_Widget::SHORTCUT_LABEL;
};
inline bool underlines_shortcut(const Fl_Widget* w) {
  unsigned int (Fl_Widget::*flags)() const = &Label_Flags::flags;
  return ((w->*flags)() & Label_Flags::SHORTCUT_LABEL) != 0;
}

// The label's extent as the toolkit lays it out: measured with the label's
// font, wrapped to room_w when the alignment asks for it.
inline void measure_label(const Fl_Widget* w, int room_w, int& tw, int& th) {
  fl_font(w->labelfont(), w->labelsize());
  tw = (w->align() & FL_ALIGN_WRAP) ? room_w : 0;
  th = 0;
  if (underlines_shortcut(w)) fl_draw_shortcut = 1;
  fl_measure(w->label(), tw, th, 1);
  fl_draw_shortcut = 0;
}

// Lines of text are read as cut only when the glyphs themselves do not fit:
// the toolkit's line height carries leading that a tight box may go without.
inline int glyph_height(int lines, int size) { return lines * size; }

inline int line_count(int th, int size) {
  const int line = fl_height();
  return line > 0 ? std::max(1, (th + line / 2) / line) : (size > 0 ? 1 : 0);
}

// Where the text sits within (X, Y, W, H) for the alignment, as fl_draw
// places it.
inline Rect place(int X, int Y, int W, int H, int tw, int th, Fl_Align a) {
  Rect r{X, Y, tw, th};
  // The glyphs: the line's leading is room, not ink.
  const int lines = fl_height() > 0 ? std::max(1, (th + fl_height() / 2) / fl_height()) : 1;
  const int ink_h = std::min(th, lines * fl_size());
  if (a & FL_ALIGN_LEFT)
    r.x = X;
  else if (a & FL_ALIGN_RIGHT)
    r.x = X + W - tw;
  else
    r.x = X + (W - tw) / 2;
  if (a & FL_ALIGN_TOP)
    r.y = Y;
  else if (a & FL_ALIGN_BOTTOM)
    r.y = Y + H - th;
  else
    r.y = Y + (H - th) / 2;
  r.y += (th - ink_h) / 2;
  r.h = ink_h;
  return r;
}

inline bool is_inside_label(Fl_Align a) {
  return (a & FL_ALIGN_INSIDE) ||
         !(a & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT | FL_ALIGN_TOP | FL_ALIGN_BOTTOM));
}

// Widgets whose children are the widget's own parts (scrollbars, the input
// of a spinner): walked as one widget.
inline bool is_compound(const Fl_Widget* w) {
  return dynamic_cast<const Fl_Browser_*>(w) || dynamic_cast<const Fl_Text_Display*>(w) ||
         dynamic_cast<const Fl_Table*>(w) || dynamic_cast<const Fl_Value_Input*>(w) ||
         dynamic_cast<const Fl_Spinner*>(w);
}

// A pair of siblings that sit on each other on purpose, named with why.
struct Overlay {
  std::function<bool(const Fl_Widget*, const Fl_Widget*)> matches;
  const char* why;
};

class Walker {
 public:
  std::vector<std::string> findings;
  std::vector<Overlay> overlays;
  // The screen the tooltips must stay on.
  int screen_w = 0, screen_h = 0;

  void walk(Fl_Window* window, const std::string& name) {
    window_ = window;
    name_ = name;
    if (window->tooltip()) check_tooltip(window);
    walk_group(window, {0, 0, window->w(), window->h()});
  }

 private:
  // A finding repeated by widgets of one kind (a row of equal choices) is
  // named once.
  void add(const std::string& what) {
    const std::string f = name_ + ": " + what;
    if (std::find(findings.begin(), findings.end(), f) == findings.end()) findings.push_back(f);
  }

  bool allowed(const Fl_Widget* a, const Fl_Widget* b) const {
    for (const Overlay& o : overlays)
      if (o.matches(a, b) || o.matches(b, a)) return true;
    return false;
  }

  // What a child covers: its box; for a frame drawn behind its neighbours
  // (a box or a group with a frame box type) nothing but its label;
  // for a box-less label or check button the mark and text it draws.
  Rect ink_of(const Fl_Widget* w) const {
    const Fl_Group* g = dynamic_cast<const Fl_Group*>(w);
    const bool plain_box = typeid(*w) == typeid(Fl_Box);
    if (is_frame(w->box()) && (plain_box || g)) return {};
    if (w->box() == FL_NO_BOX && plain_box) {
      if (!has_text_label(w) || !is_inside_label(w->align())) return {};
      return inside_text(w);
    }
    if (w->box() == FL_NO_BOX && dynamic_cast<const Fl_Light_Button*>(w)) {
      if (!has_text_label(w) || !is_inside_label(w->align()))
        return {w->x(), w->y(), std::min(w->w(), w->labelsize() + 6), w->h()};
      const Rect text = inside_text(w);
      return {w->x(), w->y(), text.right() - w->x(), w->h()};
    }
    if (w->box() == FL_NO_BOX && g) return {};
    return box_of(w);
  }

  static bool is_frame(Fl_Boxtype b) {
    const Fl_Boxtype frames[] = {
        FL_UP_FRAME,       FL_DOWN_FRAME,   FL_THIN_UP_FRAME, FL_THIN_DOWN_FRAME, FL_ENGRAVED_FRAME,
        FL_EMBOSSED_FRAME, FL_BORDER_FRAME, FL_SHADOW_FRAME,  FL_ROUNDED_FRAME,   FL_OVAL_FRAME};
    return std::find(std::begin(frames), std::end(frames), b) != std::end(frames);
  }

  void walk_group(Fl_Group* g, Rect room) {
    std::vector<std::pair<const Fl_Widget*, Rect>> inks;
    const bool window = g == window_;
    for (int i = 0; i < g->children(); ++i) {
      Fl_Widget* c = g->child(i);
      if (!c->visible()) continue;
      if (c->as_window()) continue;  // a window of its own is walked on its own
      if (dynamic_cast<Fl_Scroll*>(g) && (c == &static_cast<Fl_Scroll*>(g)->scrollbar ||
                                          c == &static_cast<Fl_Scroll*>(g)->hscrollbar))
        continue;
      check_widget(c, g, window ? room : Rect{g->x(), g->y(), g->w(), g->h()});
      const Rect ink = ink_of(c);
      if (!ink.empty()) inks.push_back({c, ink});
      const Rect label = outside_label(c, g);
      if (!label.empty()) inks.push_back({c, label});
    }
    if (!dynamic_cast<Fl_Tabs*>(g))
      for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
          if (inks[i].first == inks[j].first) continue;
          if (!inks[i].second.overlaps(inks[j].second)) continue;
          if (allowed(inks[i].first, inks[j].first)) continue;
          add(describe(inks[i].first) + " " + text_of(inks[i].second) + " overlaps " +
              describe(inks[j].first) + " " + text_of(inks[j].second));
        }
    // A group's own inside label must not be covered by its children.
    if (!window && has_text_label(g) && is_inside_label(g->align()) && g->box() != FL_NO_BOX) {
      const Rect text = inside_text(g);
      for (const auto& ink : inks)
        if (ink.second.overlaps(text) && !allowed(g, ink.first))
          add("the heading " + describe(g) + " is covered by " + describe(ink.first));
    }
    for (int i = 0; i < g->children(); ++i) {
      Fl_Widget* c = g->child(i);
      if (!c->visible() || c->as_window() || !c->as_group() || is_compound(c)) continue;
      walk_group(c->as_group(), room);
    }
  }

  // The room an inside label has: the box less its frame, less the light or
  // check mark of a light button.
  Rect label_room(const Fl_Widget* w) const {
    Rect r{w->x() + Fl::box_dx(w->box()), w->y() + Fl::box_dy(w->box()),
           w->w() - Fl::box_dw(w->box()), w->h() - Fl::box_dh(w->box())};
    if (dynamic_cast<const Fl_Light_Button*>(w)) {
      const int mark = w->labelsize() + Fl::box_dx(w->box()) + 4;
      r.x += mark;
      r.w -= mark;
    }
    return r;
  }

  Rect inside_text(const Fl_Widget* w) const {
    const Rect room = label_room(w);
    int tw, th;
    measure_label(w, room.w, tw, th);
    return place(room.x, room.y, room.w, room.h, tw, th, w->align());
  }

  // The text of an outside label where the toolkit draws it (the room from
  // the parent's edge up to the widget), or nothing for inside labels.
  Rect outside_label(const Fl_Widget* w, const Fl_Group* parent) const {
    if (!has_text_label(w) || is_inside_label(w->align())) return {};
    const Fl_Align a = w->align();
    const int px = parent == window_ ? 0 : parent->x();
    const int py = parent == window_ ? 0 : parent->y();
    const int pw = parent->w(), ph = parent->h();
    int X = w->x(), Y = w->y(), W = w->w(), H = w->h();
    Fl_Align b = a;
    if (a & FL_ALIGN_TOP) {
      b ^= (FL_ALIGN_BOTTOM | FL_ALIGN_TOP);
      Y = py;
      H = w->y() - Y;
    } else if (a & FL_ALIGN_BOTTOM) {
      b ^= (FL_ALIGN_BOTTOM | FL_ALIGN_TOP);
      Y = Y + H;
      H = py + ph - Y;
    } else if (a & FL_ALIGN_LEFT) {
      b ^= (FL_ALIGN_LEFT | FL_ALIGN_RIGHT);
      X = px;
      W = w->x() - X - 3;
    } else if (a & FL_ALIGN_RIGHT) {
      b ^= (FL_ALIGN_LEFT | FL_ALIGN_RIGHT);
      X = X + W + 3;
      W = px + pw - X;
    }
    int tw, th;
    measure_label(w, W, tw, th);
    return place(X, Y, W, H, tw, th, b);
  }

  void check_widget(Fl_Widget* w, Fl_Group* parent, Rect room) {
    if (w->tooltip()) check_tooltip(w);
    if (!w->as_window() && !box_of(w).inside(room) && !box_of(w).empty())
      add(describe(w) + " " + text_of(box_of(w)) + " reaches out of " +
          (parent == window_ ? std::string("the window") : describe(parent)) + " " + text_of(room));
    if (has_text_label(w)) {
      if (is_inside_label(w->align()))
        check_inside_label(w);
      else
        check_outside_label(w, parent);
    }
    if (auto* choice = dynamic_cast<Fl_Choice*>(w)) check_choice(choice);
    if (auto* table = dynamic_cast<Fl_Table*>(w)) check_columns(table);
    if (auto* menu = dynamic_cast<Fl_Menu_*>(w)) {
      check_shortcut_room(menu);
      check_menu_colours(menu);
    }
    check_colours(w);
  }

  void check_ratio(const Fl_Widget* w, const std::string& what, const Contrast::Text_Colours& c) {
    if (c.readable()) return;
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.2f", c.ratio());
    add(what + " of " + describe(w) + " stands at " + ratio + ":1, below " +
        (c.disabled ? "3:1 (disabled)" : "4.5:1"));
  }

  // The label, and the text shown in the field of an input, an output, a
  // browser or a choice.
  void check_colours(const Fl_Widget* w) {
    if (has_text_label(w)) check_ratio(w, "the label", Contrast::label_colours(*w));
    if (dynamic_cast<const Fl_Input_*>(w) || dynamic_cast<const Fl_Browser_*>(w) ||
        dynamic_cast<const Fl_Choice*>(w) || dynamic_cast<const Fl_Text_Display*>(w) ||
        dynamic_cast<const Fl_Value_Input*>(w))
      check_ratio(w, "the text", Contrast::text_colours(*w));
  }

  // Every item of a menu, as drawn and as highlighted under the pointer.
  void check_menu_colours(const Fl_Menu_* menu) {
    const Fl_Menu_Item* items = menu->menu();
    if (!items) return;
    for (int i = 0; i < menu->size(); ++i) {
      const Fl_Menu_Item& m = items[i];
      if (!m.label() || !m.visible()) continue;
      for (bool lit : {false, true}) {
        const Contrast::Text_Colours c = Contrast::menu_item_colours(*menu, m, lit);
        if (!c.readable())
          check_ratio(
              menu, std::string(lit ? "the highlighted item \"" : "the item \"") + m.label() + "\"",
              c);
      }
    }
  }

  void check_inside_label(const Fl_Widget* w) {
    const Rect room = label_room(w);
    int tw, th;
    measure_label(w, room.w, tw, th);
    const int lines = line_count(th, w->labelsize());
    if (tw > room.w || glyph_height(lines, w->labelsize()) > room.h)
      add(describe(w) + " is cut: the text needs " + std::to_string(tw) + "x" +
          std::to_string(glyph_height(lines, w->labelsize())) + ", the box gives " +
          std::to_string(room.w) + "x" + std::to_string(room.h));
  }

  void check_outside_label(const Fl_Widget* w, const Fl_Group* parent) {
    const Rect text = outside_label(w, parent);
    const Rect win{0, 0, window_->w(), window_->h()};
    const Rect shown = text.overlaps(win) ? text : Rect{};
    if (!text.inside(win) || shown.empty())
      add("the label " + describe(w) + " runs off the window");
  }

  // The columns of a table end inside its box: none runs under the
  // scrollbar or past the right edge.
  void check_columns(Fl_Table* t) {
    int total = 0;
    for (int c = 0; c < t->cols(); ++c) total += t->col_width(c);
    if (total > table_room(t))
      add("the columns of " + describe(t) + " need " + std::to_string(total) + ", it shows " +
          std::to_string(table_room(t)));
  }

  // Every item a choice can show must fit beside its arrow.
  void check_choice(const Fl_Choice* c) {
    const Fl_Menu_Item* items = c->menu();
    if (!items) return;
    const int dx = Fl::box_dx(FL_DOWN_BOX);
    const int arrow = c->h() > 20 ? 20 : c->h();
    const int room = c->w() - arrow - 2 * dx;
    for (int i = 0; i < c->size(); ++i) {
      const Fl_Menu_Item& m = items[i];
      if (!m.label() || m.submenu()) continue;
      fl_font(m.labelfont() ? m.labelfont() : c->textfont(),
              m.labelsize() ? m.labelsize() : c->textsize());
      int tw = 0, th = 0;
      fl_draw_shortcut = 1;  // as the menu draws its items
      fl_measure(m.label(), tw, th, 1);
      fl_draw_shortcut = 0;
      if (tw > room)
        add("the item \"" + std::string(m.label()) + "\" of " + describe(c) + " is cut (" +
            std::to_string(tw) + " of " + std::to_string(room) + ")");
    }
  }

  // A menu lays its shortcuts out in a column to the right of the widest
  // item; the widest item must keep a gap from it as wide as a letter.
  void check_shortcut_room(const Fl_Menu_* menu) {
    const Fl_Menu_Item* items = menu->menu();
    if (!items) return;
    for (int i = 0; i < menu->size(); ++i) {
      const Fl_Menu_Item& m = items[i];
      if (!m.label() || !m.shortcut() || m.submenu()) continue;
      int hh = 0;
      const int laid = m.measure(&hh, menu);
      fl_font(m.labelfont() ? m.labelfont() : menu->textfont(),
              m.labelsize() ? m.labelsize() : menu->textsize());
      int tw = 0, th = 0;
      fl_draw_shortcut = 1;
      fl_measure(m.label(), tw, th, 1);
      fl_draw_shortcut = 0;
      if (laid - tw < static_cast<int>(fl_width("M")))
        add("the menu item \"" + std::string(m.label()) + "\" has no room before its shortcut");
    }
  }

  void check_tooltip(const Fl_Widget* w) {
    fl_font(Fl_Tooltip::font(), Fl_Tooltip::size());
    int tw = Fl_Tooltip::wrap_width(), th = 0;
    fl_measure(w->tooltip(), tw, th, 0);
    const int full_w = tw + 2 * Fl_Tooltip::margin_width();
    if (screen_w > 0 && full_w > screen_w)
      add("the tooltip of " + describe(w) + " is wider than the screen");
    else if (screen_h > 0 && th + 2 * Fl_Tooltip::margin_height() > screen_h)
      add("the tooltip of " + describe(w) + " is taller than the screen");
    else if (tw > Fl_Tooltip::wrap_width())
      add("the tooltip of " + describe(w) + " is " + std::to_string(tw) +
          " wide, past the wrap width");
  }

  Fl_Window* window_ = nullptr;
  std::string name_;
};

}  // namespace layout_walk
