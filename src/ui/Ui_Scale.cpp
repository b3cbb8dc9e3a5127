#include "ui/Ui_Scale.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Counter.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Value_Output.H>
#include <FL/Fl_Value_Slider.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ui/Window_Placement.h"
#include "ui/widgets/Double_Window.h"

namespace {

// The toolkit's message boxes (fl_message, fl_alert) start from this size.
constexpr int message_base_size = 14;

int scaled(int base, double f) { return std::max(1, static_cast<int>(std::lround(base * f))); }

// The widgets with a text size of their own besides the label's, by class.
template <class T>
bool text_size_of(Fl_Widget* w, int& size) {
  if (auto* t = dynamic_cast<T*>(w)) {
    size = t->textsize();
    return true;
  }
  return false;
}

template <class T>
bool set_text_size_of(Fl_Widget* w, int size) {
  if (auto* t = dynamic_cast<T*>(w)) {
    t->textsize(size);
    return true;
  }
  return false;
}

int text_size(Fl_Widget* w) {
  int s = -1;
  text_size_of<Fl_Input_>(w, s) || text_size_of<Fl_Browser_>(w, s) ||
      text_size_of<Fl_Menu_>(w, s) || text_size_of<Fl_Value_Input>(w, s) ||
      text_size_of<Fl_Value_Output>(w, s) || text_size_of<Fl_Value_Slider>(w, s) ||
      text_size_of<Fl_Counter>(w, s) || text_size_of<Fl_Spinner>(w, s) ||
      text_size_of<Fl_Text_Display>(w, s) || text_size_of<Fl_Input_Choice>(w, s);
  return s;
}

void set_text_size(Fl_Widget* w, int s) {
  set_text_size_of<Fl_Input_>(w, s) || set_text_size_of<Fl_Browser_>(w, s) ||
      set_text_size_of<Fl_Menu_>(w, s) || set_text_size_of<Fl_Value_Input>(w, s) ||
      set_text_size_of<Fl_Value_Output>(w, s) || set_text_size_of<Fl_Value_Slider>(w, s) ||
      set_text_size_of<Fl_Counter>(w, s) || set_text_size_of<Fl_Spinner>(w, s) ||
      set_text_size_of<Fl_Text_Display>(w, s) || set_text_size_of<Fl_Input_Choice>(w, s);
}

// Groups that lay out their own parts (scrollbars, the spinner's buttons)
// are scaled as one widget: their resize() places what is inside.
bool lays_out_itself(Fl_Widget* w) {
  return dynamic_cast<Fl_Browser_*>(w) || dynamic_cast<Fl_Text_Display*>(w) ||
         dynamic_cast<Fl_Spinner*>(w) || dynamic_cast<Fl_Input_Choice*>(w) ||
         dynamic_cast<Fl_Table*>(w);
}

// Every widget of w below it, parents before their children.
void collect(Fl_Group* g, std::vector<Fl_Widget*>& out) {
  for (int i = 0; i < g->children(); ++i) {
    Fl_Widget* c = g->child(i);
    out.push_back(c);
    Fl_Group* cg = c->as_group();
    if (cg && !lays_out_itself(c)) collect(cg, out);
  }
}

}  // namespace

int Ui_Scale::nearest_step(double percent) {
  int best = steps[0];
  for (int s : steps)
    if (std::fabs(s - percent) < std::fabs(best - percent)) best = s;
  return best;
}

int Ui_Scale::percent_for_dpi(double dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) return min_percent;
  return nearest_step(dpi / base_dpi * 100.0);
}

int Ui_Scale::fitting_percent(int percent, int base_w, int base_h, int screen_w, int screen_h) {
  int best = min_percent;
  for (int s : steps) {
    if (s > percent) break;
    if (base_w * s / 100 <= screen_w && base_h * s / 100 <= screen_h) best = s;
  }
  return best;
}

double Ui_Scale::xft_dpi(const char* resources) {
  if (!resources) return 0;
  static constexpr char key[] = "Xft.dpi:";
  // One resource a line; the key must start its line.
  for (const char* line = resources; line && *line;) {
    if (std::strncmp(line, key, sizeof(key) - 1) == 0) {
      char* end = nullptr;
      const double dpi = std::strtod(line + sizeof(key) - 1, &end);
      return end != line + sizeof(key) - 1 && dpi > 0 && std::isfinite(dpi) ? dpi : 0;
    }
    line = std::strchr(line, '\n');
    if (line) ++line;
  }
  return 0;
}

Ui_Scale* Ui_Scale::current() { return Window_Placement::scale(); }

void Ui_Scale::apply_current(Fl_Window* w) {
  if (Ui_Scale* s = current()) s->apply(w);
}

void Ui_Scale::apply_current_laid_out(Fl_Window* w) {
  if (Ui_Scale* s = current()) s->apply_laid_out(w);
}

void Ui_Scale::scale_size_range(Fl_Window* w, int min_w, int min_h, int max_w, int max_h) {
  if (Ui_Scale* s = current()) s->set_size_range(w, min_w, min_h, max_w, max_h);
}

void Ui_Scale::window_resized_current(Fl_Window* w) {
  if (Ui_Scale* s = current()) s->window_resized(w);
}

bool Ui_Scale::at_its_size(const Fl_Window* w, int base_w, int base_h) {
  const Ui_Scale* s = current();
  const double f = s ? s->factor() : 1.0;
  return w->w() == scaled(base_w, f) && w->h() == scaled(base_h, f);
}

void Ui_Scale::choose_percent(int percent) {
  Ui_Scale* s = current();
  if (!s) return;
  s->set_remembered_percent(percent);
  s->set_percent(percent);
}

double Ui_Scale::factor_of(const Fl_Widget* w) {
  const Ui_Scale* s = current();
  return s ? s->font_factor(w) : 1.0;
}

int Ui_Scale::font_size(const Fl_Widget* w, int base) { return scaled(base, factor_of(w)); }

int Ui_Scale::stroke(const Fl_Widget* w, int base) { return scaled(base, factor_of(w)); }

int Ui_Scale::percent() const { return static_cast<int>(std::lround(factor_ * 100)); }

void Ui_Scale::set_percent(int percent) { set_factor(percent / 100.0); }

void Ui_Scale::set_factor(double factor) {
  factor_ = std::clamp(factor, min_percent / 100.0, max_percent / 100.0);
  apply_globals();
  // Only windows known to exist: the shown ones and the main window. The
  // others are scaled when they are shown next.
  std::vector<Fl_Window*> now;
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) now.push_back(w);
  if (Fl_Window* main = Window_Placement::main_window())
    if (std::find(now.begin(), now.end(), main) == now.end()) now.push_back(main);
  for (Fl_Window* w : now)
    if (windows_.count(w) || w == Window_Placement::main_window()) apply(w);
}

void Ui_Scale::use_device_size(int remembered, int given) {
  const bool known = remembered >= min_percent && remembered <= max_percent;
  saved_window_percent_ = known ? remembered : min_percent;
  if (known) {
    remembered_ = remembered;
  } else {
    int base_w = 0, base_h = 0;
    auto it = windows_.find(Window_Placement::main_window());
    if (it != windows_.end()) {
      base_w = it->second.base.w;
      base_h = it->second.base.h;
    }
    remembered_ = percent_from_screen(base_w, base_h);
  }
  set_percent(given >= min_percent && given <= max_percent ? given : remembered_);
}

void Ui_Scale::convert_size(int& w, int& h, int from, int to) {
  if (from <= 0 || to <= 0 || from == to) return;
  w = static_cast<int>(std::lround(static_cast<double>(w) * to / from));
  h = static_cast<int>(std::lround(static_cast<double>(h) * to / from));
}

void Ui_Scale::apply_globals() {
  if (!tooltip_base_) tooltip_base_ = Fl_Tooltip::size();
  if (!scrollbar_base_) scrollbar_base_ = Fl::scrollbar_size();
  Fl_Tooltip::size(scaled(tooltip_base_, factor_));
  Fl::scrollbar_size(scaled(scrollbar_base_, factor_));
  fl_message_font(FL_HELVETICA, scaled(message_base_size, factor_));
}

void Ui_Scale::record(Window_Record& r, Fl_Window* w) {
  const bool fresh = r.base.w == 0;
  if (fresh) r.base = r.applied = {w->x(), w->y(), w->w(), w->h()};
  // A window whose size is not the one given to it was resized by hand
  // (or by the desktop): its widgets moved with it, and their bases stand.
  // Otherwise a widget not where it was put was moved by its own window's
  // code, at 100 %, and that is its base now.
  const bool resized = !fresh && (w->w() != r.applied.w || w->h() != r.applied.h);
  std::vector<Fl_Widget*> all;
  collect(w, all);
  std::unordered_map<Fl_Widget*, Widget_Base> kept;
  kept.reserve(all.size());
  for (Fl_Widget* c : all) {
    const Box now{c->x(), c->y(), c->w(), c->h()};
    const Sizes sizes{c->labelsize(), text_size(c)};
    auto it = r.widgets.find(c);
    Widget_Base b;
    if (it == r.widgets.end()) {
      b.base = b.applied = now;
      b.base_sizes = b.applied_sizes = sizes;
    } else {
      b = it->second;
      if (now != b.applied && !resized) b.base = b.applied = now;
      if (sizes != b.applied_sizes) b.base_sizes = b.applied_sizes = sizes;
    }
    kept.emplace(c, b);
  }
  r.widgets.swap(kept);
}

void Ui_Scale::set_sizes(Window_Record& r, Fl_Window* w) {
  const double f = r.font_factor;
  std::vector<Fl_Widget*> all;
  collect(w, all);
  for (Fl_Widget* c : all) {
    // Widgets made since the window was recorded (by its own code, while it
    // was being scaled) are sized by that code.
    auto it = r.widgets.find(c);
    if (it == r.widgets.end()) continue;
    Widget_Base& b = it->second;
    if (b.base_sizes.label > 0) c->labelsize(scaled(b.base_sizes.label, f));
    if (b.base_sizes.text > 0) set_text_size(c, scaled(b.base_sizes.text, f));
    b.applied_sizes = {c->labelsize(), text_size(c)};
    scale_menu(c, f);
  }
}

void Ui_Scale::scale_menu(Fl_Widget* w, double f) {
  auto* menu = dynamic_cast<Fl_Menu_*>(w);
  if (!menu || !menu->menu()) return;
  // Items without a size of their own draw at the menu's text size; the
  // others keep their proportion. An item array may be shared by several
  // menus: each item is scaled once, from its own base.
  auto* items = const_cast<Fl_Menu_Item*>(menu->menu());
  const int n = menu->size();
  for (int i = 0; i < n; ++i) {
    Fl_Menu_Item& item = items[i];
    if (!item.text || item.labelsize() == 0) continue;
    auto it = items_.find(&item);
    if (it == items_.end() || it->second.applied != item.labelsize())
      it = items_.insert_or_assign(&item, Item_Base{item.labelsize(), item.labelsize()}).first;
    item.labelsize(scaled(it->second.base, f));
    it->second.applied = item.labelsize();
  }
}

void Ui_Scale::set_range(const Window_Record& r, Fl_Window* w) {
  if (!r.has_range) return;
  // Room to grow by hand up to what the largest size gives, so that the
  // fonts can follow.
  const double f = r.factor;
  w->size_range(scaled(r.min_w, f), scaled(r.min_h, f), scaled(r.max_w, max_percent / 100.0),
                scaled(r.max_h, max_percent / 100.0));
}

void Ui_Scale::set_geometry(Window_Record& r, Fl_Window* w) {
  const double f = r.factor;
  set_range(r, w);
  const int ww = scaled(r.base.w, f);
  const int wh = scaled(r.base.h, f);
  if (w->w() != ww || w->h() != wh) w->resize(w->x(), w->y(), ww, wh);
  r.applied = {w->x(), w->y(), ww, wh};
  place_widgets(r, w, f, f);
}

void Ui_Scale::place_widgets(Window_Record& r, Fl_Window* w, double fx, double fy) {
  auto box = [fx, fy](const Box& b) {
    // Edges are scaled, not sizes, so that widgets that touch keep touching.
    const int x = static_cast<int>(std::lround(b.x * fx));
    const int y = static_cast<int>(std::lround(b.y * fy));
    return Box{x, y, static_cast<int>(std::lround((b.x + b.w) * fx)) - x,
               static_cast<int>(std::lround((b.y + b.h) * fy)) - y};
  };
  // Parents come before their children: a group's own resize moves its
  // children by its own rule, and each child is then put where it belongs.
  std::vector<Fl_Widget*> all;
  collect(w, all);
  for (Fl_Widget* c : all) {
    auto it = r.widgets.find(c);
    if (it == r.widgets.end()) continue;
    Widget_Base& b = it->second;
    const Box n = box(b.base);
    if (Box{c->x(), c->y(), c->w(), c->h()} != n) c->resize(n.x, n.y, n.w, n.h);
    b.applied = n;
  }
  // Later resizes by hand stretch from here.
  for (Fl_Widget* c : all)
    if (Fl_Group* g = c->as_group()) g->init_sizes();
  w->init_sizes();
}

void Ui_Scale::apply(Fl_Window* w) { apply(w, false); }

void Ui_Scale::apply(Fl_Window* w, bool laid_out) {
  if (!w || applying_) return;
  apply_globals();
  Window_Record& r = windows_[w];
  const bool fresh = r.base.w == 0;
  if (laid_out && !fresh) {
    // Its sizes were set here before; only its boxes are new, and every
    // widget takes its present box as its base.
    r.base = r.applied = {w->x(), w->y(), w->w(), w->h()};
    for (auto& entry : r.widgets) entry.second.applied = {-1, -1, -1, -1};
  }
  // A window already at this size keeps whatever its user made of it since
  // (a size given by hand); one built at 100 % and shown at 100 % is left
  // exactly as it was built.
  if (!fresh && !laid_out && r.factor == factor_ && r.font_factor == factor_) return;
  applying_ = true;
  record(r, w);
  r.factor = factor_;
  r.font_factor = factor_;
  if (fresh && factor_ == 1.0) {
    set_range(r, w);
  } else {
    set_sizes(r, w);
    set_geometry(r, w);
    w->redraw();
  }
  applying_ = false;
  // What the window lays out by itself after a resize (the values under the
  // knobs) is laid out again in the widgets' final places.
  auto* own = dynamic_cast<Double_Window*>(w);
  if (own && own->on_resize && !(fresh && factor_ == 1.0)) own->on_resize(own->w(), own->h());
}

void Ui_Scale::apply_laid_out(Fl_Window* w) { apply(w, true); }

void Ui_Scale::set_size_range(Fl_Window* w, int min_w, int min_h, int max_w, int max_h) {
  if (!w) return;
  Window_Record& r = windows_[w];
  r.has_range = true;
  r.min_w = min_w;
  r.min_h = min_h;
  r.max_w = max_w;
  r.max_h = max_h;
}

void Ui_Scale::window_resized(Fl_Window* w) {
  if (!w || applying_) return;
  auto it = windows_.find(w);
  if (it == windows_.end() || it->second.base.w <= 0 || it->second.base.h <= 0) return;
  Window_Record& r = it->second;
  const double stretch =
      std::min(static_cast<double>(w->w()) / r.base.w, static_cast<double>(w->h()) / r.base.h);
  const double f = std::clamp(stretch, min_percent / 100.0, max_percent / 100.0);
  applying_ = true;
  if (std::fabs(f - r.font_factor) >= 0.005) {
    r.font_factor = f;
    set_sizes(r, w);
  }
  // Every widget stretched from its base with the window: the toolkit's own
  // resize leaves the insides of groups that do not stretch as they were.
  place_widgets(r, w, static_cast<double>(w->w()) / r.base.w,
                static_cast<double>(w->h()) / r.base.h);
  w->redraw();
  applying_ = false;
}

double Ui_Scale::font_factor(const Fl_Widget* w) const {
  if (!w) return factor_;
  auto it = windows_.find(w->top_window());
  return it == windows_.end() ? 1.0 : it->second.font_factor;
}

void Ui_Scale::adopt_label_size(Fl_Widget* w) {
  if (!w) return;
  Fl_Window* top = w->top_window();
  auto it = windows_.find(top);
  if (it == windows_.end()) return;
  auto wit = it->second.widgets.find(w);
  if (wit == it->second.widgets.end()) return;
  const double f = it->second.font_factor;
  wit->second.base_sizes.label = std::max(1, static_cast<int>(std::lround(w->labelsize() / f)));
  wit->second.applied_sizes.label = w->labelsize();
}
