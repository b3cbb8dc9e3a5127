#include "ui/widgets/MiniPiano.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>

#include "app/Context.h"
#include "app/Midi_Status.h"
#include "midi/Midi_Link.h"
#include "ui/widgets/Widget_Host.h"

namespace {

// Channel message kinds (the X headers took the name Status).
constexpr int note_on = Midi_Status::note_on;
constexpr int note_off = Midi_Status::note_off;

constexpr int margin = 3;
constexpr int label_strip = 11;
constexpr int arrow_near = 15;  // the arrows lie 15-30 pixels off the middle
constexpr int arrow_far = 30;
constexpr int label_size = 9;
constexpr int case_colour = FL_DARK3;

// White-key index of each key of an octave (a black key: of the white key
// on its left).
constexpr int white_index[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

constexpr const char* case_tip =
    "Left: play\nRight: latch\nMousewheel: octave shift\nMiddle on key: set 'B' note & "
    "velocity\nMiddle on case: set 'B' velocity\nDrag on case: set velocity";

void send_note(int status, int key, int velocity) {
  if (midi && Key_States::valid(key)) midi->send_event(status, key, velocity);
}

}  // namespace

MiniPiano::MiniPiano(int x, int y, int w, int h, const char* label) : Fl_Widget(x, y, w, h, label) {
  box(FL_FLAT_BOX);
  color(case_colour);
}

MiniPiano::Geometry MiniPiano::geometry(int X, int Y, int W, int H) {
  Geometry g;
  g.case_x = X + margin;
  g.case_w = W - 2 * margin;
  g.key_top = Y + label_strip;
  g.key_h = H - 15;
  // Whole keys: the top C must not be cut.
  g.white_w = (W - 2 * margin) / white_keys;
  g.black_w = g.white_w * 7 / 13;
  g.black_h = g.key_h * 5 / 8;
  g.middle = X + W / 2;
  return g;
}

void MiniPiano::key_box(const Geometry& g, int key, int& kx, int& kw, int& kh) const {
  const int i = key - 12 * octave_;
  const int n = i % 12;
  const int white = 7 * (i / 12) + white_index[n];
  if (black_key[n]) {
    kx = g.case_x + (white + 1) * g.white_w - g.black_w / 2;
    kw = g.black_w;
    kh = g.black_h;
  } else {
    kx = g.case_x + white * g.white_w;
    kw = g.white_w;
    kh = g.key_h;
  }
}

int MiniPiano::key_at(const Geometry& g, int mx, int my) const {
  if (my < g.key_top || my >= g.key_top + g.key_h) return -1;
  int white_hit = -1;
  for (int key = 12 * octave_; key < 12 * octave_ + shown_keys; ++key) {
    int kx, kw, kh;
    key_box(g, key, kx, kw, kh);
    if (mx < kx || mx >= kx + kw || my >= g.key_top + kh) continue;
    if (black_key[key % 12]) return key;
    white_hit = key;
  }
  return white_hit;
}

MiniPiano::Zone MiniPiano::zone_at(const Geometry& g, int mx, int my, int& key) const {
  key = key_at(g, mx, my);
  if (key >= 0) return zone_key;
  if (my < y() + h() / 3) {
    if (mx >= g.middle - arrow_far && mx < g.middle) return zone_down;
    if (mx >= g.middle && mx < g.middle + arrow_far) return zone_up;
  }
  return zone_case;
}

void MiniPiano::repaint_key(int key) {
  if (!shown(key)) return;
  dirty_.set(static_cast<std::size_t>(key));
  // Only the key's area (with its neighbours' edges) goes to the screen.
  const Geometry g = geometry(x(), y(), w(), h());
  int kx, kw, kh;
  key_box(g, key, kx, kw, kh);
  damage(FL_DAMAGE_USER1, kx - g.black_w, g.key_top, kw + 2 * g.black_w, g.key_h);
}

void MiniPiano::note_state(int key, int delta) {
  if (keys_.apply(key, delta)) repaint_key(key);
}

void MiniPiano::release_all() {
  keys_.release_all();
  redraw();
}

void MiniPiano::shift_octave(int delta) {
  const int next = std::clamp(octave_ + delta, 0, top_octave);
  if (next == octave_) return;
  // The key the pointer lit is no longer under it: let it go, or it would
  // stay shown held when its octave comes back.
  hover(-1);
  octave_ = next;
  redraw();
}

// The key under the pointer lights; the one it left goes out unless latched.
void MiniPiano::hover(int key) {
  if (key == under_) return;
  if (under_ >= 0 && keys_.get(under_) < Key_States::latched && under_ != played_) {
    keys_.set(under_, Key_States::released);
    repaint_key(under_);
  }
  under_ = key;
  if (key >= 0 && keys_.get(key) <= Key_States::up) {
    keys_.set(key, Key_States::down);
    repaint_key(key);
  }
}

void MiniPiano::play(int key) {
  if (keys_.get(key) >= Key_States::latched) send_note(note_off, key, 0);
  send_note(note_on, key, velocity_);
  keys_.set(key, Key_States::down);
  repaint_key(key);
  played_ = key;
}

void MiniPiano::stop_playing() {
  // The note off goes to the key that sounds, wherever the pointer is now.
  if (played_ >= 0) {
    send_note(note_off, played_, 0);
    keys_.set(played_, Key_States::released);
    repaint_key(played_);
  }
  played_ = -1;
  press_ = -1;
  gliding_ = false;
}

int MiniPiano::handle(int event) { return handle(event, x(), y(), w(), h()); }

int MiniPiano::handle(int event, int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  const int mx = Fl::event_x(), my = Fl::event_y();
  int key = -1;
  switch (event) {
    case FL_ENTER:
    case FL_MOVE: {
      const Zone zone = zone_at(g, mx, my, key);
      hover(key);
      if (zone == zone_key)
        Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
      else
        Fl_Tooltip::enter_area(this, 0, 0, W, H, case_tip);
      return 1;
    }
    case FL_LEAVE:
      hover(-1);
      return 1;
    case FL_PUSH: {
      const Zone zone = zone_at(g, mx, my, key);
      switch (Fl::event_button()) {
        case FL_LEFT_MOUSE:
          if (zone == zone_key) {
            press_ = 0;
            play(key);
          } else if (zone == zone_down) {
            shift_octave(-1);
          } else if (zone == zone_up) {
            shift_octave(1);
          } else {
            drag_anchor_ = mx;
          }
          return 1;
        case FL_RIGHT_MOUSE:
          if (zone != zone_key) return 1;
          if (keys_.get(key) < Key_States::latched) {
            send_note(note_on, key, velocity_);
            keys_.set(key, Key_States::latched);
          } else {
            send_note(note_off, key, 0);
            keys_.set(key, Key_States::released);
          }
          repaint_key(key);
          return 1;
        case FL_MIDDLE_MOUSE:
          if (zone == zone_key)
            widget_host->audition_chosen(key, velocity_);
          else
            widget_host->audition_chosen(-1, velocity_);
          return 1;
        default:
          return 1;
      }
    }
    case FL_DRAG:
      if (press_ == 0) {
        key = key_at(g, mx, my);
        if (key >= 0 && key != played_) {
          // Glide: the new note first, then the old one goes.
          gliding_ = true;
          const int old = played_;
          send_note(note_on, key, velocity_);
          keys_.set(key, Key_States::down);
          repaint_key(key);
          played_ = key;
          send_note(note_off, old, 0);
          keys_.set(old, Key_States::released);
          repaint_key(old);
          under_ = key;
        }
      } else if (drag_anchor_) {
        const int next = std::clamp(velocity_ + mx - drag_anchor_, 0, 127);
        drag_anchor_ = mx;
        if (next != velocity_) {
          velocity_ = next;
          damage(FL_DAMAGE_USER2);
        }
      }
      return 1;
    case FL_RELEASE:
      if (press_ == 0) stop_playing();
      drag_anchor_ = 0;
      return 1;
    case FL_MOUSEWHEEL:
      if (Fl::event_dy()) shift_octave(Fl::event_dy() > 0 ? 1 : -1);
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

void MiniPiano::draw() { draw(x(), y(), w(), h()); }

void MiniPiano::draw_key(const Geometry& g, int key) {
  int kx, kw, kh;
  key_box(g, key, kx, kw, kh);
  const bool black = black_key[key % 12];
  fl_color(Key_States::colour(keys_.get(key), black ? black_colour_ : white_colour_));
  if (black) {
    fl_rectf(kx, g.key_top, kw, kh);
    fl_color(FL_BLACK);
    fl_rect(kx, g.key_top, kw, kh);
  } else {
    fl_rectf(kx, g.key_top, kw, kh);
    fl_color(FL_BLACK);
    fl_rect(kx, g.key_top, kw + 1, kh);
  }
}

void MiniPiano::draw_labels(const Geometry& g) {
  fl_color(color());
  fl_rectf(g.case_x, y(), g.case_w, label_strip);
  fl_color(FL_WHITE);
  fl_font(FL_HELVETICA, label_size);
  char text[16];
  std::snprintf(text, sizeof text, "Velo %3d", velocity_);
  fl_draw(text, g.case_x + 2, y(), 60, label_strip, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  std::snprintf(text, sizeof text, "C%d", octave_ - 1);
  fl_draw(text, g.middle - arrow_near, y(), 2 * arrow_near, label_strip, FL_ALIGN_CENTER);
  fl_draw("@<", g.middle - arrow_far, y() + 1, arrow_far - arrow_near, label_strip - 2,
          FL_ALIGN_CENTER);
  fl_draw("@>", g.middle + arrow_near, y() + 1, arrow_far - arrow_near, label_strip - 2,
          FL_ALIGN_CENTER);
}

void MiniPiano::draw(int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  const int base = 12 * octave_;
  if (damage() & FL_DAMAGE_ALL) {
    draw_box(box(), X, Y, W, H, color());
    draw_labels(g);
    for (int key = base; key < base + shown_keys; ++key)
      if (!black_key[key % 12]) draw_key(g, key);
    for (int key = base; key < base + shown_keys; ++key)
      if (black_key[key % 12]) draw_key(g, key);
    for (int key = base; key < base + shown_keys; ++key) keys_.painted(key);
    dirty_.reset();
    return;
  }
  if (damage() & FL_DAMAGE_USER2) draw_labels(g);
  if (!(damage() & FL_DAMAGE_USER1)) return;
  // Only the keys that changed: a white key, then the black keys over it.
  for (int key = base; key < base + shown_keys; ++key) {
    if (!dirty_.test(static_cast<std::size_t>(key)) || black_key[key % 12]) continue;
    draw_key(g, key);
    for (int side : {key - 1, key + 1})
      if (shown(side) && black_key[side % 12]) draw_key(g, side);
  }
  for (int key = base; key < base + shown_keys; ++key)
    if (dirty_.test(static_cast<std::size_t>(key)) && black_key[key % 12]) draw_key(g, key);
  for (int key = base; key < base + shown_keys; ++key)
    if (dirty_.test(static_cast<std::size_t>(key))) keys_.painted(key);
  dirty_.reset();
}
