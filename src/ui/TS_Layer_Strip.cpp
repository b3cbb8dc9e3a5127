/*
 * Builds one layer's strip of controls and keeps its look in step with the layer's state. The
 * constructor creates the widgets from tables and collects the parameter controls by id; bind()
 * then gives them their ids for a layer and may be called again for another. Buttons that are not
 * parameters report through the on_ functions with the layer bound at the time of the press.
 * Whether the strip can be used depends on two stored flags, instrument present and edit-all mode,
 * which update_active() combines with the layer number.
 */
#include "ui/TS_Layer_Strip.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

#include <algorithm>
#include <cstdint>

#include "model/Filter_Types.h"
#include "model/Param.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/Slider.h"

namespace {

constexpr int label_size = 11;
constexpr int small_label = 10;
constexpr int pad = 4;
constexpr int title_y = 14;
constexpr int title_h = 20;
constexpr int knob_size = 30;
constexpr int column_w = 41;
constexpr int knobs_y = 40;
constexpr int row_pitch = 54;
// Each vertical position builds on the one above: the filter is at 40 + 108 = 148, the lower knobs
// at 176, the buttons at 288, submix at 314, solo mode at 340 and assign group at 366. That last
// row ends at 386, just inside the default height of 390, so a taller row here needs a taller
// strip.
constexpr int filter_y = knobs_y + 2 * row_pitch;  // between the second and third knob rows
constexpr int filter_h = 22;
constexpr int lower_knobs_y = filter_y + filter_h + 6;
constexpr int octave_w = 13;
constexpr int slider_w = 18;
constexpr int slider_h = 208;
constexpr int button_h = 20;
constexpr int buttons_y = lower_knobs_y + 2 * row_pitch + 4;
constexpr int submix_y = buttons_y + button_h + 6;
constexpr int solo_y = submix_y + button_h + 6;
constexpr int assign_y = solo_y + button_h + 6;
constexpr int choice_label_w = 36;

constexpr const char* solo_modes[] = {"off",        "multi trigger", "melody last",
                                      "melody low", "melody high",   "synth last",
                                      "synth low",  "synth high",    "fingered glide"};
constexpr const char* assign_groups[] = {
    "poly all", "poly 16 A", "poly 16 B", "poly 8 A", "poly 8 B", "poly 8 C",
    "poly 8 D", "poly 4 A",  "poly 4 B",  "poly 4 C", "poly 4 D", "poly 2 A",
    "poly 2 B", "poly 2 C",  "poly 2 D",  "mono A",   "mono B",   "mono C",
    "mono D",   "mono E",    "mono F",    "mono G",   "mono H",   "mono I"};
constexpr const char* submix_labels[] = {"1", "2", "3", "4"};

// The knobs, top to bottom and left to right: row 0-1 above the filter
// choice, 2-3 below it.
struct Knob_Row {
  int id;
  const char* label;
  int min, max;
  int row, column;
  const char* tip;
};
constexpr Knob_Row knob_rows[] = {
    {Param::coarse_tune, "Coarse", -36, 36, 0, 0, "Coarse tuning (semitones)"},
    {Param::fine_tune, "Fine", -63, 63, 0, 1, "Fine tuning (1/64 semitone)"},
    {Param::sample_offset, "S.Offset", 0, 127, 0, 2, "Sample start offset"},
    {Param::sample_delay, "S.Delay", -25, 127, 1, 0,
     "Sample start delay (negative values are note values of the tempo)"},
    {Param::chorus, "Chorus", 0, 100, 1, 1, "Chorus amount"},
    {Param::chorus_width, "C.Width", 0, 100, 1, 2, "Chorus width"},
    {Param::filter_frequency, "Freq.", 0, 255, 2, 0, "Filter frequency"},
    {Param::filter_q, "Q", 0, 127, 2, 1, "Filter resonance (Q)"},
    {Param::glide_rate, "Glide", 0, 127, 2, 2, "Glide rate"},
    {Param::glide_curve, "G.Curve", 0, 8, 3, 0, "Glide curve"},
    {Param::layer_pan, "Pan", -64, 63, 3, 1, "Voice pan"},
    {Param::bend_range, "Bend R.", -1, 12, 3, 2,
     "Pitch bend range in semitones (-1: the master bend range)"},
};
constexpr int knob_count = sizeof knob_rows / sizeof knob_rows[0];

// The order in which bind() binds the parameters.
constexpr int bind_order[TS_Layer_Strip::parameter_count] = {
    Param::solo_mode,    Param::assign_group,  Param::filter_frequency, Param::filter_q,
    Param::filter_type,  Param::coarse_tune,   Param::fine_tune,        Param::chorus,
    Param::chorus_width, Param::sample_offset, Param::sample_delay,     Param::glide_rate,
    Param::glide_curve,  Param::layer_pan,     Param::bend_range,       Param::layer_volume,
    Param::layer_submix, Param::nontranspose,
};

Fl_Button* push_button(int x, int y, int w, int h, const char* label, const char* tip) {
  auto* b = new Fl_Button(x, y, w, h, label);
  b->labelsize(label_size);
  b->tooltip(tip);
  return b;
}

// w includes the label: the choice starts 36 pixels in and is that much narrower, leaving room for
// the label on its left. Items go in by table order, so inserting a name shifts the menu position
// of those after it.
Choice* list_choice(int x, int y, int w, const char* label, const char* tip,
                    const char* const* items, int count) {
  auto* c = new Choice(x + choice_label_w, y, w - choice_label_w, button_h, label);
  c->labelsize(small_label);
  c->textsize(small_label);
  c->tooltip(tip);
  for (int i = 0; i < count; ++i) c->add(items[i], 0, nullptr, nullptr, 0);
  return c;
}

}  // namespace

TS_Layer_Strip::TS_Layer_Strip(int x, int y, int w, int h, const char* label)
    : Fl_Group(x, y, w, h) {
  // copy_label() keeps its own copy, so the caller's text need not outlive the constructor.
  copy_label(label);
  box(FL_ENGRAVED_FRAME);
  labelsize(label_size);
  labelfont(FL_BOLD);
  align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  const int left = x + pad;
  const int inner_w = w - 2 * pad;

  title = push_button(left, y + title_y, inner_w, title_h, "", "Edit this voice");
  title->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  title->callback(
      [](Fl_Widget*, void* self) {
        auto* s = static_cast<TS_Layer_Strip*>(self);
        if (s->on_title) s->on_title(s->layer_);
      },
      this);

  // Finds a control by its parameter id while the strip is built. Every id in bind_order must get
  // its widget here before the last loop, or its parameter entry stays null and bind() fails on
  // it. The twelve knobs and six other controls make up the 18.
  Fl_Widget* by_id[Param::id_count] = {};
  for (int i = 0; i < knob_count; ++i) {
    // Rows 0 and 1 sit at 40 and 94; rows 2 and 3 start again below the filter choice at 176 and
    // 230.
    const Knob_Row& r = knob_rows[i];
    const int top =
        y + (r.row < 2 ? knobs_y + r.row * row_pitch : lower_knobs_y + (r.row - 2) * row_pitch);
    // The coarse knob is 28 wide and flush left so that it and the 13 wide octave buttons fill the
    // 41 pixel column exactly. Other knobs are 30 wide and centred in theirs.
    const int size = r.id == Param::coarse_tune ? knob_size - 2 : knob_size;
    const int kx =
        left + r.column * column_w + (r.id == Param::coarse_tune ? 0 : (column_w - size) / 2);
    auto* knob = new Fl_Knob(kx, top, size, size, r.label);
    knob->labelsize(small_label);
    knob->Fl_Valuator::range(r.min, r.max);
    knob->step(1);
    knob->tooltip(r.tip);
    by_id[r.id] = knob;
    if (r.id == Param::coarse_tune) {
      coarse = knob;
      const int bx = kx + size;
      octave_up = push_button(bx, top, octave_w, size / 2, "+", "Tune octave up");
      octave_down = push_button(bx, top + size / 2, octave_w, size / 2, "-", "Tune octave down");
      // The user data carries the direction instead of the strip, so octave_pressed() has to find
      // the strip through the button's parent.
      octave_up->callback(octave_pressed, reinterpret_cast<void*>(intptr_t{1}));
      octave_down->callback(octave_pressed, reinterpret_cast<void*>(intptr_t{-1}));
      // A thin frame leaves the signs their full height in the half-knob boxes.
      octave_up->box(FL_THIN_UP_BOX);
      octave_up->down_box(FL_THIN_DOWN_BOX);
      octave_down->box(FL_THIN_UP_BOX);
      octave_down->down_box(FL_THIN_DOWN_BOX);
    }
  }
  // Kept by name for show_filter_off(); the knob table must go on holding rows for these two ids.
  frequency = static_cast<Fl_Knob*>(by_id[Param::filter_frequency]);
  q = static_cast<Fl_Knob*>(by_id[Param::filter_q]);

  // As wide as the room beside the volume slider: the type names are long.
  filter = new Choice(left, y + filter_y, inner_w - slider_w - 2, filter_h);
  filter->textsize(small_label - 1);
  filter->tooltip("Filter type");
  by_id[Param::filter_type] = filter;

  volume = new Slider(x + w - pad - slider_w, y + knobs_y, slider_w, slider_h, "dB");
  volume->labelsize(small_label);
  volume->tooltip("Voice volume (dB)");
  by_id[Param::layer_volume] = volume;

  mute = push_button(left, y + buttons_y, 26, button_h, "M", "Mute Voice");
  mute->type(FL_TOGGLE_BUTTON);
  mute->selection_color(FL_RED);
  // A lambda without captures converts to the plain function pointer FLTK wants, so the strip
  // travels as user data.
  mute->callback(
      [](Fl_Widget* b, void* self) {
        auto* s = static_cast<TS_Layer_Strip*>(self);
        if (s->on_mute) s->on_mute(s->layer_, static_cast<Fl_Button*>(b)->value() != 0);
      },
      this);
  solo = push_button(left + 30, y + buttons_y, 26, button_h, "S", "Solo Voice");
  solo->type(FL_TOGGLE_BUTTON);
  solo->selection_color(FL_YELLOW);
  solo->callback(
      [](Fl_Widget* b, void* self) {
        auto* s = static_cast<TS_Layer_Strip*>(self);
        if (s->on_solo) s->on_solo(s->layer_, static_cast<Fl_Button*>(b)->value() != 0);
      },
      this);
  copy = push_button(x + w - pad - 56, y + buttons_y, 56, button_h, "COPY", "Copy voice");
  copy->callback(
      [](Fl_Widget*, void* self) {
        auto* s = static_cast<TS_Layer_Strip*>(self);
        if (s->on_copy) s->on_copy(s->layer_);
      },
      this);

  // FLTK radio buttons switch off their siblings in the same parent, so the four submix buttons
  // need a group of their own. It must be ended before the next control is made, or that control
  // would become its child.
  submix = new Group(left, y + submix_y, 4 * 22, button_h);
  submix->tooltip("Layer Submix, FX Send");
  for (int i = 0; i < 4; ++i) {
    auto* b = push_button(left + 22 * i, y + submix_y, 22, button_h, submix_labels[i],
                          "Layer Submix, FX Send");
    b->type(FL_RADIO_BUTTON);
  }
  submix->end();
  by_id[Param::layer_submix] = submix;
  nontranspose = new Button(x + w - pad - 56, y + submix_y, 56, button_h, "Non-T.");
  nontranspose->type(FL_TOGGLE_BUTTON);
  nontranspose->labelsize(label_size);
  nontranspose->tooltip("Nontranspose: the voice does not follow transposition");
  by_id[Param::nontranspose] = nontranspose;

  solo_mode = list_choice(left, y + solo_y, inner_w, "Solo", "Solo mode", solo_modes,
                          sizeof solo_modes / sizeof solo_modes[0]);
  by_id[Param::solo_mode] = solo_mode;
  assign_group = list_choice(left, y + assign_y, inner_w, "Group", "Assign group", assign_groups,
                             sizeof assign_groups / sizeof assign_groups[0]);
  by_id[Param::assign_group] = assign_group;
  end();

  // Puts the controls into binding order, so parameter[i] and bind_order[i] always speak of the
  // same parameter.
  for (int i = 0; i < parameter_count; ++i) parameter[i] = by_id[bind_order[i]];
}

void TS_Layer_Strip::bind(int new_layer) {
  layer_ = new_layer;
  // The filter list goes in whole and in order: the choice maps type ids to
  // menu positions (submenus included) by that layout.
  filter->clear();
  for (const Filter_Type& f : filter_types) filter->add(f.text, 0, nullptr, nullptr, 0);
  for (int i = 0; i < parameter_count; ++i)
    dynamic_cast<PWid*>(parameter[i])->set_id(bind_order[i], layer_);
}

void TS_Layer_Strip::octave_pressed(Fl_Widget* w, void* direction) {
  // Works only while the octave buttons are direct children of the strip; inside a subgroup the
  // parent would be something else.
  auto* strip = static_cast<TS_Layer_Strip*>(w->parent());
  strip->octave_step(static_cast<int>(reinterpret_cast<intptr_t>(direction)));
}

void TS_Layer_Strip::octave_step(int direction) {
  const int now = static_cast<int>(coarse->value());
  // At the end of the range it returns without a callback, so no unchanged value is sent. Nearer
  // than an octave to the end it still moves: up from 30 gives 42, clamped to 36.
  if ((direction < 0 && now <= coarse_min) || (direction > 0 && now >= coarse_max)) return;
  const int next = std::clamp(now + direction * octave, coarse_min, coarse_max);
  coarse->value(next);
  // Setting a valuator's value does not run its callback, so it is called here to make the step
  // count as a turn of the knob.
  coarse->do_callback();
}

void TS_Layer_Strip::show_instrument(const char* name, bool active) {
  // A null name shows as an empty title.
  title_ = name ? name : "";
  title->copy_label(title_.c_str());
  has_instrument_ = active;
  update_active();
}

void TS_Layer_Strip::update_active() {
  // Edit-all mode keeps layers 2-4 out of use whatever their instrument.
  const bool on = has_instrument_ && !(edit_all_ && layer_ > 0);
  on ? activate() : deactivate();
  redraw();
}

void TS_Layer_Strip::show_filter_off(bool off) {
  for (Fl_Widget* k : {static_cast<Fl_Widget*>(frequency), static_cast<Fl_Widget*>(q)})
    off ? k->deactivate() : k->activate();
}

void TS_Layer_Strip::show_filter_description(int type) {
  // An unknown type keeps the previous tooltip. FLTK stores only the pointer, so the description
  // must live as long as the choice shows it.
  if (const Filter_Type* f = find_filter_type(type)) filter->tooltip(f->description);
}

void TS_Layer_Strip::set_submix_enabled(bool on) { on ? submix->activate() : submix->deactivate(); }

void TS_Layer_Strip::show_mute_solo(bool muted, bool soloed) {
  // Setting a button's value runs no callback, so showing a state does not come back through
  // on_mute or on_solo.
  mute->value(muted ? 1 : 0);
  solo->value(soloed ? 1 : 0);
}

void TS_Layer_Strip::show_edit_all(bool on) {
  // The flag has to be stored before update_active() reads it. The copy button is switched on its
  // own because the first layer's strip stays active in this mode.
  edit_all_ = on;
  on ? copy->deactivate() : copy->activate();
  update_active();
}
