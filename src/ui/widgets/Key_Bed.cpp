/*
 * Maps keys to rectangles and points to keys, sends played notes to the device and repaints only
 * what changed. Gestures and incoming notes change keys_ and then call repaint_key(), which marks
 * the key in dirty_ and damages its area; the painting methods draw the keys and clear the marks.
 * A subclass supplies the layout through keys_in().
 */
#include "ui/widgets/Key_Bed.h"

#include <FL/fl_draw.H>

#include <algorithm>

#include "ui/widgets/Widget_Device.h"
#include "ui/widgets/Widget_Host.h"

namespace {

// White-key index of each key of an octave (a black key: of the white key
// on its left).
constexpr int white_index[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr int whites_per_octave = 7;

// Separate damage bits let the keys and the velocity labels be repainted independently.
constexpr uchar damage_keys = FL_DAMAGE_USER1;
constexpr uchar damage_labels = FL_DAMAGE_USER2;

void note_on(int key, int velocity) {
  if (Key_States::valid(key)) widget_host->device().note_on(key, velocity);
}

void note_off(int key) {
  if (Key_States::valid(key)) widget_host->device().note_off(key);
}

}  // namespace

Key_Bed::Key_Bed(int x, int y, int w, int h, const char* label) : Fl_Widget(x, y, w, h, label) {}

void Key_Bed::show_keys(int first, int count) {
  // Only records the range; no redraw is asked for here.
  first_ = first;
  count_ = count;
}

Key_Bed::Key_Box Key_Bed::key_box(const Keys& k, int key) const {
  // key must not lie below first_, and first_ must be a C for the octave pattern to fit. For the
  // 14th key (i = 13, a C sharp) white is 7 + 0 = 7, so the black key is centred on the join 8
  // white keys from the left.
  const int i = key - first_;
  const int n = i % 12;
  const int white = whites_per_octave * (i / 12) + white_index[n];
  if (black_key[n])
    return Key_Box{k.left + (white + 1) * k.white_w - k.black_w / 2, k.black_w, k.black_h};
  return Key_Box{k.left + white * k.white_w, k.white_w, k.key_h};
}

int Key_Bed::key_at(const Keys& k, int mx, int my) const {
  if (my < k.top || my >= k.top + k.key_h) return -1;
  int white_hit = -1;
  for (int key = first_; key < first_ + count_; ++key) {
    const Key_Box b = key_box(k, key);
    if (mx < b.x || mx >= b.x + b.w || my >= k.top + b.h) continue;
    if (black_key[key % 12]) return key;
    // The scan goes on, because the black key that overlaps this white key on its right comes next
    // and would win.
    white_hit = key;
  }
  return white_hit;
}

// ---- Key states --------------------------------------------------------------------

void Key_Bed::repaint_key(int key) {
  if (!shown(key) || !keys_shown()) return;
  dirty_.set(static_cast<std::size_t>(key));
  // Only the key's area (with its neighbours' edges) goes to the screen.
  const Keys k = keys_in(x(), y(), w(), h());
  const Key_Box b = key_box(k, key);
  damage(damage_keys, b.x - k.black_w, k.top, b.w + 2 * k.black_w, k.key_h);
}

void Key_Bed::note_state(int key, int delta) {
  // A key held by the keyboard's own gesture does not even record the incoming note.
  if (holds(key)) return;
  if (keys_.apply(key, delta)) repaint_key(key);
}

void Key_Bed::release_all() {
  keys_.release_all();
  redraw();
}

// ---- Gestures ----------------------------------------------------------------------

void Key_Bed::hover(int key, int also_held) {
  if (key == under_) return;
  // The played key stays lit here because stop_playing() or glide_to() puts it out.
  if (under_ >= 0 && keys_.get(under_) < Key_States::latched && under_ != played_ &&
      under_ != also_held) {
    keys_.set(under_, Key_States::released);
    repaint_key(under_);
  }
  under_ = key;
  if (key >= 0 && keys_.get(key) <= Key_States::up) {
    keys_.set(key, Key_States::down);
    repaint_key(key);
  }
}

void Key_Bed::play(int key) {
  // A latched key is already sounding, so its note ends before the new one starts.
  if (keys_.get(key) >= Key_States::latched) note_off(key);
  note_on(key, velocity_);
  keys_.set(key, Key_States::down);
  repaint_key(key);
  played_ = key;
}

void Key_Bed::stop_playing() {
  if (played_ >= 0) {
    note_off(played_);
    keys_.set(played_, Key_States::released);
    repaint_key(played_);
  }
  played_ = -1;
  gliding_ = false;
}

void Key_Bed::glide_to(int key) {
  // Off the keys the old note goes on sounding. Expects played_ to hold a key, since that key is
  // released below.
  if (key < 0 || key == played_) return;
  // The new note first, then the old one goes.
  gliding_ = true;
  const int old = played_;
  note_on(key, velocity_);
  keys_.set(key, Key_States::down);
  repaint_key(key);
  played_ = key;
  // Moved along here, so a following hover() on the same key has nothing to do.
  under_ = key;
  note_off(old);
  keys_.set(old, Key_States::released);
  repaint_key(old);
}

void Key_Bed::toggle_latch(int key) {
  if (keys_.get(key) < Key_States::latched) {
    note_on(key, velocity_);
    keys_.set(key, Key_States::latched);
  } else {
    note_off(key);
    keys_.set(key, Key_States::released);
  }
  repaint_key(key);
}

void Key_Bed::drag_velocity(int mx) {
  const int next = std::clamp(velocity_ + mx - drag_anchor_, 0, 127);
  // The anchor moves even when the velocity is at its limit, so turning back works at once: from
  // 120, 20 pixels right give 127, and 5 back give 122.
  drag_anchor_ = mx;
  if (next == velocity_) return;
  velocity_ = next;
  damage(damage_labels);
}

// ---- Painting ----------------------------------------------------------------------

Fl_Color Key_Bed::key_colour(int key) const {
  return Key_States::colour(keys_.get(key), base_colour(key));
}

void Key_Bed::draw_key(const Keys& k, int key) {
  const Key_Box b = key_box(k, key);
  const bool black = black_key[key % 12];
  fl_color(key_colour(key));
  if (black) {
    fl_rectf(b.x, k.top, b.w, b.h);
    fl_color(FL_BLACK);
    fl_rect(b.x, k.top, b.w, b.h);
  } else if (k.framed) {
    fl_rectf(b.x, k.top, b.w, b.h);
    fl_color(FL_BLACK);
    // One pixel wider than the key, so that neighbouring frames share a line.
    fl_rect(b.x, k.top, b.w + 1, b.h);
  } else {
    fl_rectf(b.x + 1, k.top, b.w - 1, b.h);
  }
}

void Key_Bed::draw_all_keys(const Keys& k) {
  const int end = first_ + count_;
  // White keys go first because the black ones lie over them.
  for (int key = first_; key < end; ++key)
    if (!black_key[key % 12]) draw_key(k, key);
  for (int key = first_; key < end; ++key)
    if (black_key[key % 12]) draw_key(k, key);
  // Tells keys_ that the states are now on screen, which has to follow the drawing.
  for (int key = first_; key < end; ++key) keys_.painted(key);
  dirty_.reset();
}

void Key_Bed::draw_changed_keys(const Keys& k) {
  const int end = first_ + count_;
  for (int key = first_; key < end; ++key) {
    if (!dirty_.test(static_cast<std::size_t>(key)) || black_key[key % 12]) continue;
    draw_key(k, key);
    // Painting a white key covers parts of the black keys beside it, so these are drawn again even
    // if they did not change.
    for (int side : {key - 1, key + 1})
      if (shown(side) && black_key[side % 12]) draw_key(k, side);
  }
  for (int key = first_; key < end; ++key)
    if (dirty_.test(static_cast<std::size_t>(key)) && black_key[key % 12]) draw_key(k, key);
  for (int key = first_; key < end; ++key)
    if (dirty_.test(static_cast<std::size_t>(key))) keys_.painted(key);
  // Cleared last, since each pass above reads the marks.
  dirty_.reset();
}
