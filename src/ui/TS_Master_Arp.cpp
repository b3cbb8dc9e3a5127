/*
 * Builds the master arpeggiator's frame from small tables of toggles, radio rows and knobs, and
 * adds a pattern group at its right edge. The constructor walks each table, creates the widgets,
 * binds them to their parameter ids and stores those needed later in members. The ROM choice is
 * linked to the pattern list, and the filter field gets that same list. Afterwards the owner calls
 * the show_ and set_ methods to suit mode and model, while presses of "COPY" and "EDIT" go out
 * through on_copy and on_edit.
 */
#include "ui/TS_Master_Arp.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

#include "model/Param.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

constexpr int label_size = 11;
constexpr int pad = 6;
constexpr int row_h = 20;
constexpr int group_label_w = 84;
constexpr int knob_size = 32;
constexpr int knob_pitch = 52;
constexpr int pattern_w = 200;
constexpr int clear_w = 22;
constexpr int filter_label_w = 16;

struct Toggle_Row {
  int id;
  const char* label;
  const char* tip;
};
// The order must match toggle_fields in the constructor, which pairs entry i with a member by
// position.
constexpr Toggle_Row toggles[] = {
    {Param::master_arp_active, "Active", "Master arpeggiator on or off"},
    {Param::master_arp_sync, "Sync", "Synchronise the arpeggiator to the MIDI clock"},
    {Param::master_arp_thru, "Thru", "Keyboard thru: the played notes sound too"},
    {Param::master_arp_latch, "Latch", "Latch: the arpeggio goes on after the keys are released"},
};

struct Radio_Row {
  int id;
  const char* label;
  const char* tip;
  const char* const* items;
  int count;
  int button_w;
};
// "Pattern" is entry 7, the value of pattern_mode that show_mode() compares with.
constexpr const char* modes[] = {"Up",  "Down",    "Up-Down", "Fwd",
                                 "Bkw", "Fwd-Bkw", "Random",  "Pattern"};
constexpr const char* speeds[] = {"4x", "2x", "1x", "1/2x", "1/4x"};
constexpr const char* recycles[] = {"Off", "On", "No-Pre"};
// Paired by position with radio_fields in the constructor. The counts 8, 5 and 3 must follow the
// label arrays, because the button loop reads items up to count.
constexpr Radio_Row radios[] = {
    {Param::master_arp_mode, "Mode", "Arpeggiator mode", modes, 8, 58},
    {Param::master_arp_pattern_speed, "Pattern Speed", "Pattern speed", speeds, 5, 40},
    {Param::master_arp_recycle, "Recycle", "Recycle the arpeggio", recycles, 3, 52},
};

struct Knob_Row {
  int id;
  const char* label;
  int min, max;
  const char* tip;
};
constexpr Knob_Row knobs[] = {
    {Param::master_arp_note, "Note", 0, 19, "Note value of the arpeggio steps"},
    {Param::master_arp_gate, "Gate", 0, 100, "Gate time (percent of the step)"},
    {Param::master_arp_velocity, "Velocity", 0, 127, "Velocity (0: as played)"},
    {Param::master_arp_duration, "Duration", 0, 19, "Duration of the arpeggio"},
    {Param::master_arp_pre_delay, "Pre D", 0, 19, "Delay before the arpeggio starts"},
    {Param::master_arp_post_delay, "Post D", 0, 19, "Delay after the arpeggio"},
    {Param::master_arp_count, "Count", 0, 15, "Extension count"},
    {Param::master_arp_interval, "Interval", 0, 16, "Extension interval"},
};

}  // namespace

TS_Master_Arp::TS_Master_Arp(int x, int y, int w, int h)
    : Fl_Group(x, y, w, h, "MASTER ARPEGGIATOR") {
  box(FL_ENGRAVED_FRAME);
  labelsize(label_size);
  labelfont(FL_BOLD);
  align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  const int left = x + pad;
  int at = y + 18;

  Button** toggle_fields[] = {&active, &sync, &thru, &latch};
  for (int i = 0; i < 4; ++i) {
    auto* b = new Button(left + i * 60, at, 56, row_h, toggles[i].label);
    b->type(FL_TOGGLE_BUTTON);
    b->labelsize(label_size);
    b->tooltip(toggles[i].tip);
    b->set_id(toggles[i].id, 0);
    *toggle_fields[i] = b;
  }
  at += row_h + 8;

  Group** radio_fields[] = {&mode, &speed, &recycle};
  for (int r = 0; r < 3; ++r) {
    const Radio_Row& row = radios[r];
    auto* caption = new Fl_Box(left, at, group_label_w, row_h, row.label);
    caption->labelsize(label_size);
    caption->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    // The mode buttons take two rows of four.
    const int per_row = row.count > 5 ? 4 : row.count;
    // Rounds up: 8 buttons at 4 per line give (8 + 3) / 4 = 2 lines, and 5 at 5 per line give (5 +
    // 4) / 5 = 1.
    const int rows = (row.count + per_row - 1) / per_row;
    auto* g = new Group(left + group_label_w, at, per_row * row.button_w, rows * row_h);
    g->tooltip(row.tip);
    for (int i = 0; i < row.count; ++i) {
      auto* b = new Fl_Button(left + group_label_w + (i % per_row) * row.button_w,
                              at + (i / per_row) * row_h, row.button_w, row_h, row.items[i]);
      b->type(FL_RADIO_BUTTON);
      b->labelsize(label_size);
      b->tooltip(row.tip);
    }
    g->end();
    g->set_id(row.id, 0);
    *radio_fields[r] = g;
    // Advances by the group's real height, so the two-line mode row pushes the others down: the
    // rows start at 46, 92 and 118, and the knobs at 146.
    at += rows * row_h + 6;
  }

  at += 2;
  for (int i = 0; i < 8; ++i) {
    const Knob_Row& k = knobs[i];
    // Eight knobs at a pitch of 52 end at 6 + 416 = 422. In a frame 635 wide the pattern group
    // starts at 635 - 6 - 200 = 429, so a ninth knob would not fit.
    auto* knob = new Fl_Knob(left + i * knob_pitch + (knob_pitch - knob_size) / 2, at, knob_size,
                             knob_size, k.label);
    knob->labelsize(label_size);
    knob->Fl_Valuator::range(k.min, k.max);
    knob->step(1);
    knob->tooltip(k.tip);
    knob->set_id(k.id, 0);
    // Picked by id, not by position, so the knobs may be reordered. Both delay ids must stay in
    // the table, since the delay methods use these pointers without a check.
    if (k.id == Param::master_arp_pre_delay) pre_delay = knob;
    if (k.id == Param::master_arp_post_delay) post_delay = knob;
  }

  // The pattern group at the right.
  const int px = x + w - pad - pattern_w;
  const int py = y + 18;
  const int ph = y + h - pad - py;
  auto* pattern = new Fl_Group(px, py, pattern_w, ph, "PATTERN");
  pattern->box(FL_ENGRAVED_FRAME);
  pattern->labelsize(label_size);
  pattern->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  const int ix = px + 4;
  const int iw = pattern_w - 8;
  rom = new ROM_Choice(ix, py + 16, iw, row_h + 2);
  rom->textsize(label_size);
  rom->tooltip("Pattern ROM (user patterns or a sound ROM's)");
  rom->set_id(Param::master_arp_pattern_rom, 0);
  // The rows are placed from the bottom up and the list gets the rest. With a frame 206 high ph is
  // 182, so the buttons are at 158, the filter at 136 and the list at 40, 94 pixels high.
  const int buttons_y = py + ph - 4 - row_h;
  const int filter_y = buttons_y - 2 - row_h;
  const int list_y = py + 16 + row_h + 4;
  browser = new Browser(ix, list_y, iw, filter_y - 2 - list_y);
  browser->textsize(label_size);
  browser->tooltip("Master arpeggiator pattern");
  browser->set_id(Param::master_arp_pattern, 0);
  rom->link(browser);
  filter = new Filter_Input(ix + filter_label_w, filter_y, iw - filter_label_w - clear_w - 2, row_h,
                            browser);
  filter->label("F ");
  filter->labelsize(label_size);
  filter->textsize(label_size);
  filter->add_clear_button(ix + iw - clear_w, filter_y, clear_w, row_h);
  copy = new Fl_Button(ix, buttons_y, iw / 2 - 2, row_h, "COPY");
  copy->labelsize(label_size);
  copy->tooltip("Paste Arpeggiator pattern");
  copy->callback(
      [](Fl_Widget*, void* self) {
        auto* s = static_cast<TS_Master_Arp*>(self);
        if (s->on_copy) s->on_copy();
      },
      this);
  edit = new Fl_Button(ix + iw / 2 + 2, buttons_y, iw / 2 - 2, row_h, "EDIT");
  edit->labelsize(label_size);
  edit->tooltip("Edit Arpeggiator pattern");
  edit->callback(
      [](Fl_Widget*, void* self) {
        auto* s = static_cast<TS_Master_Arp*>(self);
        if (s->on_edit) s->on_edit();
      },
      this);
  pattern->end();
  end();
}

void TS_Master_Arp::show_mode(int m) {
  const bool pattern = m == pattern_mode;
  // "COPY" and "EDIT" are left out; set_edit_active() switches "EDIT" separately. The null test in
  // the loop covers clear_button(), the one entry that is not a member set by the constructor.
  Fl_Widget* controls[] = {rom, browser, filter, filter->clear_button(), speed};
  for (Fl_Widget* c : controls)
    if (c) pattern ? c->activate() : c->deactivate();
}

void TS_Master_Arp::set_edit_active(bool on) { on ? edit->activate() : edit->deactivate(); }

void TS_Master_Arp::set_post_delay_shown(bool on) {
  on ? post_delay->show() : post_delay->hide();
  // Repaints the whole frame, not just the knob's own rectangle.
  redraw();
}

void TS_Master_Arp::set_pre_delay_label(const std::string& label) {
  // label() stores only the pointer, so the text has to live in a member. The assignment must come
  // first, as it may move the string's buffer.
  pre_delay_label_ = label;
  pre_delay->label(pre_delay_label_.c_str());
  redraw();
}
