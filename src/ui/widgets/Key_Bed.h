#pragma once

#include <FL/Fl_Widget.H>

#include <bitset>

#include "ui/widgets/Key_States.h"

// The keys of the on-screen keyboards: where each key lies, which key a point
// hits, playing, gliding and latching notes, and painting the keys (all, or
// only those that changed). Piano and MiniPiano are key-beds in a case of
// their own; the notes go to the device through the widget host.
class Key_Bed : public Fl_Widget {
 public:
  void note_state(int key, int delta);
  void release_all();

  int velocity() const { return velocity_; }
  // A left-button note is being dragged across keys.
  bool gliding() const { return gliding_; }
  int state(int key) const { return keys_.get(key); }
  int played_key() const { return played_; }

 protected:
  // Where the keys lie within a box: the white keys side by side from left,
  // each black key over the join of two white keys.
  struct Keys {
    int left, top;
    int white_w, key_h;
    int black_w, black_h;
    // White keys in a black frame, else with a one-pixel gap on their left.
    bool framed;
  };
  struct Key_Box {
    int x, w, h;
  };

  Key_Bed(int x, int y, int w, int h, const char* label);

  // The layout of the keys in a box; draw(), handle() and repainting use it.
  virtual Keys keys_in(int X, int Y, int W, int H) const = 0;
  // The key is held by the keyboard's own gesture: incoming notes leave it.
  virtual bool holds(int key) const {
    (void)key;
    return false;
  }
  // The keys are on screen (not replaced by something else).
  virtual bool keys_shown() const { return true; }
  // The colour of a key; by default that of its state.
  virtual Fl_Color key_colour(int key) const;

  // The keys shown: count keys from first (a C).
  void show_keys(int first, int count);
  bool shown(int key) const { return key >= first_ && key < first_ + count_; }
  Key_Box key_box(const Keys& k, int key) const;
  // The shown key at a point, -1 none (a black key wins in its upper part).
  int key_at(const Keys& k, int mx, int my) const;
  Fl_Color base_colour(int key) const {
    return black_key[key % 12] ? black_colour_ : white_colour_;
  }

  // ---- Gestures ------------------------------------------------------------------
  // The key under the pointer lights; the one it left goes out unless
  // latched, sounding or also_held.
  void hover(int key, int also_held = -1);
  void play(int key);
  // The note off goes to the key that sounds, wherever the pointer is now.
  void stop_playing();
  // A left-button note dragged onto another key.
  void glide_to(int key);
  // Right button: latch the key, or let a latched one go.
  void toggle_latch(int key);
  // A drag on the case sets the velocity; the labels show it (FL_DAMAGE_USER2).
  void start_velocity_drag(int mx) { drag_anchor_ = mx; }
  bool dragging_velocity() const { return drag_anchor_ != 0; }
  void drag_velocity(int mx);
  void end_velocity_drag() { drag_anchor_ = 0; }
  void repaint_key(int key);
  // The key a grabbed handle lights, of the keyboard's own.
  void set_key(int key, int state) { keys_.set(key, state); }

  // ---- Painting ------------------------------------------------------------------
  void draw_key(const Keys& k, int key);
  void draw_all_keys(const Keys& k);
  // Only the keys that changed: a white key, then the black keys over it.
  void draw_changed_keys(const Keys& k);

  int under_ = -1;   // key under the pointer
  int played_ = -1;  // key sounding from a left-button press
  Fl_Color white_colour_ = 0;
  Fl_Color black_colour_ = 49;

 private:
  Key_States keys_;
  std::bitset<Key_States::keys> dirty_;  // keys waiting to be repainted
  int first_ = 0, count_ = Key_States::keys;
  int drag_anchor_ = 0;  // pointer x of a velocity drag, 0 none
  int velocity_ = 100;
  bool gliding_ = false;
};
