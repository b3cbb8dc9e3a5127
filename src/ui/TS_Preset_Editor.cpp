/*
 * Builds the preset editor's two faces, one with arpeggiator, riff, tuning and patchcords and one
 * with the two program links, and keeps dependent controls in step. The build_ methods use the
 * tables and helpers at the top. Riff, pattern and link sections share one scheme: a ROM choice
 * linked to a name list with a filter below. Later calls add ROMs, clear or reload lists, or grey
 * out controls. The copy and edit buttons reach the owner through requests_, whose entries may be
 * empty.
 */
#include "ui/TS_Preset_Editor.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

#include <cstring>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Program_Dump.h"
#include "model/Value_Lists.h"
#include "ui/TS_Preset_Patchcords.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

constexpr int label_size = 12;
constexpr int small_label = 11;
constexpr int row_h = 22;
constexpr int pad = 4;
constexpr int title_h = 18;  // a framed group's title inside its top edge
constexpr int filter_label_w = 16;
constexpr int clear_w = 22;
// The ROM id of the user bank, as get_rom() and loaded_rom() return it. The refresh methods and
// edit_pattern() act on this bank only.
constexpr int user_bank = 0;

// ---- The normal face (offsets from the editor's corner) ---------------------
constexpr int arp_dx = 2, arp_dy = 2, arp_w = 632, arp_h = 232;
// Inside the arpeggiator group, from its corner.
constexpr int toggle_dy = 20, toggle_w = 56, toggle_step = 60;
constexpr int copy_from_dx = 256, copy_from_w = 160;
constexpr int mode_dy = 48, mode_w = 410, radio_h = 48;
constexpr int speed_dy = 100, speed_w = 250;
constexpr int recycle_dx = 262, recycle_w = 154;
constexpr int knob_dy = 156, knob_size = 42, knob_step = 51;
// The contents start 6 pixels inside the arpeggiator frame and may use 416 from there: 256 + 160
// and 262 + 154 both end at that point. The pattern group begins right after, at 6 + 416 = 422.
constexpr int pattern_dx = 422, pattern_dy = 18, pattern_w = 204, pattern_h = 208;
constexpr int riff_dx = 2, riff_dy = 238, riff_w = 310, riff_h = 170;
constexpr int tuning_dx = 318, tuning_w = 314;
constexpr int tempo_dy = 238;
constexpr int keyboard_tuning_dy = 294, keyboard_tuning_h = 52;
// The program patchcord editor.
constexpr int patchcords_dx = 2, patchcords_dy = 412, patchcords_w = 630, patchcords_h = 150;

// ---- The links face ---------------------------------------------------------
constexpr int link_dx = 2, link_dy = 2, link_w = 314, link_gap = 4;
constexpr int link_browser_h = 360;
constexpr int link_knob_columns = 3;
constexpr int link_knob_step_x = 102, link_knob_step_y = 58, link_knob_size = 40;

const char* const riff_tooltip =
    "This function allows you to assign a Riff to a Preset to be played when the Audition "
    "button is pressed. A Riff is a short pre-recorded musical phrase designed to demonstrate "
    "the presets. A Riff can also be a single note. The Riffs themselves cannot be "
    "modified.\n(not available on Audity 2000)";
const char* const copy_from_tooltip =
    "Copy arpeggiator settings from another program.  Note: this is permanent (it overwrites "
    "program arpeggiator settings)";
const char* const tempo_tooltip =
    "This function allows you to double or halve the Master Tempo as it applies to this preset";

struct Toggle_Row {
  const char* label;
  int id;
  const char* tip;
};
constexpr Toggle_Row arp_toggles[] = {
    {"Active", Param::arp_active, "Arpeggiator on or off"},
    {"Thru", Param::arp_thru, "Keyboard thru: keys outside the arpeggiator's range play as usual"},
    {"Latch", Param::arp_latch, "Latch: the arpeggio goes on after the keys are released"},
    {"Sync", Param::arp_sync, "Start the arpeggio in time with the master tempo"},
};

struct Knob_Row {
  const char* label;
  int id;
  const char* tip;
};
constexpr Knob_Row arp_knobs[] = {
    {"Note", Param::arp_note, "Arpeggiator note value"},
    {"Gate", Param::arp_gate, "Arpeggiator gate time (percent of the note value)"},
    {"Velocity", Param::arp_velocity, "Arpeggiator velocity (0: velocity of the played note)"},
    {"Duration", Param::arp_duration, "Arpeggiator duration"},
    {"Pre D", Param::arp_pre_delay, "Arpeggiator pre-delay"},
    {"Post D", Param::arp_post_delay, "Arpeggiator post-delay"},
    {"Count", Param::arp_count, "Arpeggiator extension count"},
    {"Interval", Param::arp_interval, "Arpeggiator extension interval"},
};

// The knobs of link 1; link 2 has the same ones at id + link_stride.
constexpr int link_stride = Param::link2_program - Param::link1_program;
// Holds the ids of link 1 only. build_link() adds the stride, which is the distance between the
// two program ids, so link 2's parameters must keep the same order and spacing as link 1's.
constexpr Knob_Row link_knobs[TS_Preset_Editor::link_knob_count] = {
    {"Pan", Param::link1_pan, "Program Stereo Panorama"},
    {"Volume", Param::link1_volume, "Program Volume"},
    {"Transpose", Param::link1_transpose, "Program Transpose"},
    {"Delay", Param::link1_delay, "Program Delay"},
    {"Velo-Low", Param::link1_velocity_low, "Velocity Low"},
    {"Velo-High", Param::link1_velocity_high, "Velocity High"},
};

const char* const mode_labels[] = {"Up",  "Down",    "Up-Down", "Fwd",
                                   "Bkw", "Fwd-Bkw", "Random",  "Pattern"};
const char* const speed_labels[] = {"4x", "2x", "1x", "1/2x", "1/4x"};
const char* const recycle_labels[] = {"Off", "On", "No-Pre"};
const char* const tempo_labels[] = {"Half", "Current", "Double"};

// Returns the group still open: the caller creates the contents next and must then call end(), or
// later widgets end up inside this frame.
Fl_Group* framed_group(int x, int y, int w, int h, const char* label) {
  auto* g = new Fl_Group(x, y, w, h, label);
  g->box(FL_ENGRAVED_FRAME);
  g->labelsize(label_size);
  g->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  return g;
}

// A framed row of radio buttons for consecutive values, bound to its id.
Group* radio_group(int x, int y, int w, const char* title, int id, const char* tip,
                   const char* const* labels, int count) {
  auto* g = new Group(x, y, w, radio_h, title);
  g->box(FL_ENGRAVED_FRAME);
  g->labelsize(label_size);
  g->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  g->tooltip(tip);
  // Each button's share of the row follows its label's length, so that
  // "Up-Down" gets the room "Up" does not need.
  constexpr int share_pad = 3;
  int shares = 0;
  // The share formula here and in the next loop must stay the same, or the last button no longer
  // ends at the group's edge.
  for (int i = 0; i < count; ++i) shares += static_cast<int>(std::strlen(labels[i])) + share_pad;
  int at = x + 1, share_sum = 0;
  for (int i = 0; i < count; ++i) {
    share_sum += static_cast<int>(std::strlen(labels[i])) + share_pad;
    // Each end comes from the running sum, not from adding rounded widths, so rounding errors do
    // not pile up and the last button ends at x + w - 1. "Off", "On" and "No-Pre" in a row of 154
    // have shares 6, 5 and 9 of 20; within the 152 inner pixels their ends are 45, 83 and 152.
    const int end = x + 1 + (w - 2) * share_sum / shares;
    auto* b = new Fl_Button(at, y + title_h + 2, end - at, row_h, labels[i]);
    at = end;
    b->type(FL_RADIO_BUTTON);
    b->labelsize(small_label);
    b->tooltip(tip);
  }
  g->end();
  g->set_id(id, 0);
  return g;
}

// Takes the id apart from the row because the two differ for link 2: label and tip come from link
// 1's row, while range and binding use the shifted id.
Fl_Knob* knob(int x, int y, int size, const Knob_Row& row, int id) {
  auto* k = new Fl_Knob(x, y, size, size, row.label);
  k->labelsize(small_label);
  k->tooltip(row.tip);
  int min = 0, max = 0;
  // Both limits start at 0, so the range is defined even if the call leaves them unchanged.
  param_range(id, &min, &max);
  k->Fl_Valuator::range(min, max);
  k->step(1);
  k->set_id(id, 0);
  return k;
}

// data comes back as the callback's second argument. The callers in this file pass this and cast
// it back to TS_Preset_Editor.
Fl_Button* action_button(int x, int y, int w, const char* label, const char* tip, Fl_Callback* cb,
                         void* data) {
  auto* b = new Fl_Button(x, y, w, row_h, label);
  b->labelsize(label_size);
  b->tooltip(tip);
  b->callback(cb, data);
  return b;
}

// A ROM choice over its name list with the filter field and "C" below,
// filling a framed group from its title down.
struct Name_List {
  // The struct only carries the pointers to the caller; the widgets belong to the group that was
  // open when name_list() ran.
  ROM_Choice* rom;
  Browser* browser;
  Filter_Input* filter;
};
// Adds its rows to whatever group is open, so it must be called between framed_group() and end().
// The rows take list_h + 2 * (22 + 2) = list_h + 48 pixels, which callers have to allow for when
// they work out list_h.
Name_List name_list(int x, int y, int w, int list_h, int rom_id, int browser_id) {
  Name_List n;
  n.rom = new ROM_Choice(x, y, w, row_h);
  n.rom->textsize(label_size);
  n.rom->set_id(rom_id, 0);
  const int list_y = y + row_h + 2;
  n.browser = new Browser(x, list_y, w, list_h);
  n.browser->textsize(label_size);
  n.browser->set_id(browser_id, 0);
  n.rom->link(n.browser);
  const int filter_y = list_y + list_h + 2;
  // The field gives up 16 pixels for a label at its left, 22 for the clear button and 2 for the
  // gap: in the pattern group, 196 - 40 = 156 remain.
  n.filter = new Filter_Input(x + filter_label_w, filter_y, w - filter_label_w - clear_w - 2, row_h,
                              n.browser);
  n.filter->labelsize(label_size);
  n.filter->textsize(label_size);
  n.filter->add_clear_button(x + w - clear_w, filter_y, clear_w, row_h);
  return n;
}

void switch_on(Fl_Widget* w, bool on) {
  // A null widget is skipped, so the setters that pass a pointer through here need no check of
  // their own.
  if (!w) return;
  on ? w->activate() : w->deactivate();
}

}  // namespace

// Each face is closed before the next one is created; otherwise the links face would become a
// child of the normal face and be hidden along with it. The faces cover the same rectangle, so the
// links face starts hidden.
TS_Preset_Editor::TS_Preset_Editor(int x, int y, int w, int h, Requests requests)
    : Fl_Group(x, y, w, h), requests_(std::move(requests)) {
  normal_face_ = new Fl_Group(x, y, w, h);
  build_normal_face(x, y);
  normal_face_->end();
  links_face_ = new Fl_Group(x, y, w, h);
  build_links_face(x, y, h);
  links_face_->end();
  links_face_->hide();
  end();
}

void TS_Preset_Editor::build_normal_face(int x, int y) {
  build_arpeggiator(x + arp_dx, y + arp_dy);
  build_riff(x + riff_dx, y + riff_dy, riff_w, riff_h);
  // y goes in without an offset because tempo_dy and keyboard_tuning_dy are already measured from
  // the editor's corner, while the two calls above pass shifted positions.
  build_tuning(x + tuning_dx, y, tuning_w);
  // The program patchcords ("PATCHCORDS") take the area below.
  new TS_Preset_Patchcords(x + patchcords_dx, y + patchcords_dy, patchcords_w, patchcords_h);
}

void TS_Preset_Editor::build_arpeggiator(int ax, int ay) {
  arp_group_ = framed_group(ax, ay, arp_w, arp_h, "ARPEGGIATOR");
  arp_group_->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  const int left = ax + 6;
  for (std::size_t i = 0; i < sizeof arp_toggles / sizeof arp_toggles[0]; ++i) {
    const Toggle_Row& t = arp_toggles[i];
    auto* b = new Button(left + static_cast<int>(i) * toggle_step, ay + toggle_dy, toggle_w, row_h,
                         t.label);
    b->type(FL_TOGGLE_BUTTON);
    b->labelsize(label_size);
    b->tooltip(t.tip);
    b->set_id(t.id, 0);
  }
  copy_from_ = action_button(
      left + copy_from_dx, ay + toggle_dy, copy_from_w, "COPY FROM", copy_from_tooltip,
      [](Fl_Widget*, void* self) {
        auto* e = static_cast<TS_Preset_Editor*>(self);
        // Tested at each press: if the owner gave no show_copy_dialog, the button does nothing. An
        // empty std::function would throw when called.
        if (e->requests_.show_copy_dialog)
          e->requests_.show_copy_dialog(Program_Copies::copy_arp_settings_code);
      },
      this);
  // Settings are copied into the loaded program only when it is a user
  // program: the program ROM choice switches it on.
  copy_from_->deactivate();

  arp_mode_ = radio_group(left, ay + mode_dy, mode_w, "Mode", Param::arp_mode, "Arpeggiator mode",
                          mode_labels, 8);
  pattern_speed_ =
      radio_group(left, ay + speed_dy, speed_w, "Pattern Speed", Param::arp_pattern_speed,
                  "Pattern speed (Pattern mode)", speed_labels, 5);
  radio_group(left + recycle_dx, ay + speed_dy, recycle_w, "Recycle", Param::arp_recycle,
              "Arpeggiator recycle", recycle_labels, 3);

  for (std::size_t i = 0; i < sizeof arp_knobs / sizeof arp_knobs[0]; ++i) {
    const Knob_Row& r = arp_knobs[i];
    // Each knob is centred in its 51 pixels: (51 - 42) / 2 = 4 at the left. Eight of them take 408
    // of the 416 pixels beside the pattern group.
    const int kx = left + static_cast<int>(i) * knob_step + (knob_step - knob_size) / 2;
    Fl_Knob* k = knob(kx, ay + knob_dy, knob_size, r, r.id);
    // The two delay knobs are picked out by id, so their place in the table does not matter. They
    // must stay in it, because the delay setters use the pointers without a check.
    if (r.id == Param::arp_pre_delay) pre_delay_ = k;
    if (r.id == Param::arp_post_delay) post_delay_ = k;
  }
  // Runs before arp_group_->end(), which makes the pattern frame a child of the arpeggiator frame.
  build_pattern(ax + pattern_dx, ay + pattern_dy, pattern_w, pattern_h);
  arp_group_->end();
}

void TS_Preset_Editor::build_pattern(int px, int py, int pw, int ph) {
  pattern_group_ = framed_group(px, py, pw, ph, "PATTERN");
  const int inner_x = px + pad;
  const int inner_w = pw - 2 * pad;
  // From the title down: ROM, list, filter, then the two buttons.
  const int list_h = ph - title_h - 3 * (row_h + 2) - 2 * pad;
  // The list height is 208 - 18 - 72 - 8 = 110. The filter row then ends at 18 + 24 + 110 + 2 + 22
  // = 176, and the buttons follow at 208 - 4 - 22 = 182.
  const Name_List n =
      name_list(inner_x, py + title_h, inner_w, list_h, Param::arp_pattern_rom, Param::arp_pattern);
  pattern_rom_ = n.rom;
  pattern_browser_ = n.browser;
  pattern_filter_ = n.filter;
  const int buttons_y = py + ph - pad - row_h;
  // "EDIT" takes whatever "COPY" and the gap leave, so an odd width loses no pixel: 196 splits
  // into 96 + 4 + 96.
  const int half = (inner_w - pad) / 2;
  pattern_copy_ = action_button(
      inner_x, buttons_y, half, "COPY", "Copy pattern...",
      [](Fl_Widget*, void* self) {
        auto* e = static_cast<TS_Preset_Editor*>(self);
        if (e->requests_.show_copy_dialog)
          e->requests_.show_copy_dialog(Program_Copies::copy_arp_pattern_code);
      },
      this);
  pattern_edit_ = action_button(
      inner_x + half + pad, buttons_y, inner_w - half - pad, "EDIT", "Edit Arpeggiator pattern",
      [](Fl_Widget*, void* self) { static_cast<TS_Preset_Editor*>(self)->edit_pattern(); }, this);
  // Only user patterns can be edited; the pattern ROM choice decides.
  pattern_edit_->deactivate();
  pattern_group_->end();
  // On a resize of the group the list takes up the change in height, while the rows around it keep
  // theirs.
  pattern_group_->resizable(pattern_browser_);
}

void TS_Preset_Editor::build_riff(int rx, int ry, int rw, int rh) {
  riff_group_ = framed_group(rx, ry, rw, rh, "RIFF");
  riff_group_->tooltip(riff_tooltip);
  // Only two rows share the space with the list here, so it gets 170 - 18 - 48 - 4 = 100 pixels,
  // and the filter ends at 166, pad above the frame's bottom.
  const int list_h = rh - title_h - 2 * (row_h + 2) - pad;
  const Name_List n =
      name_list(rx + pad, ry + title_h, rw - 2 * pad, list_h, Param::riff_rom, Param::riff);
  // The filter's pointer is not kept: no other method needs it, and the group owns the widget.
  riff_rom_ = n.rom;
  riff_browser_ = n.browser;
  // The casts give both entries one type, which a braced list in a range-for needs to be deduced.
  for (Fl_Widget* w : {static_cast<Fl_Widget*>(n.rom), static_cast<Fl_Widget*>(n.browser)})
    w->tooltip(riff_tooltip);
  riff_group_->end();
  riff_group_->resizable(riff_browser_);
}

void TS_Preset_Editor::build_tuning(int tx, int y, int tw) {
  tempo_offset_ = radio_group(tx, y + tempo_dy, tw, "Tempo Offset", Param::tempo_offset,
                              tempo_tooltip, tempo_labels, 3);

  // A plain box, not a group, so the choice below is its sibling. FLTK draws children in order of
  // creation; made after the choice, the frame could paint over it.
  auto* frame = new Fl_Box(tx, y + keyboard_tuning_dy, tw, keyboard_tuning_h);
  frame->box(FL_ENGRAVED_FRAME);
  tuning_ = new Choice(tx + pad, y + keyboard_tuning_dy + title_h + 2, tw - 2 * pad, row_h,
                       "Keyboard Tuning");
  tuning_->labelsize(label_size);
  tuning_->textsize(label_size);
  tuning_->align(FL_ALIGN_TOP);
  tuning_->tooltip("Tuning table of the program's keyboard");
  // Added in table order, so the item's position is the index in keyboard_tunings.
  for (int i = 0; i < keyboard_tunings.count; ++i) tuning_->add(keyboard_tunings.texts[i]);
  tuning_->set_id(Param::keyboard_tuning, 0);
}

void TS_Preset_Editor::build_links_face(int x, int y, int h) {
  // Keeps link_dy free above and below and 3 more pixels at the bottom, so the frames are h - 7
  // high. The second one starts at 2 + 314 + 4 = 320 and ends at 634.
  const int gh = h - 2 * link_dy - 3;
  build_link(1, x + link_dx, y + link_dy, link_w, gh);
  build_link(2, x + link_dx + link_w + link_gap, y + link_dy, link_w, gh);
}

void TS_Preset_Editor::build_link(int link, int gx, int gy, int gw, int gh) {
  // link counts from 1 and links_ from 0, so link must be 1 or 2. The offset is 0 for link 1 and
  // link_stride for link 2.
  Link_Controls& c = links_[link - 1];
  const int offset = (link - 1) * link_stride;
  c.group = framed_group(gx, gy, gw, gh, link == 1 ? "LINK 1" : "LINK 2");
  // The ROM ids are named for each link, while the program id uses the offset. The stride
  // therefore has to hold for the program and knob parameters but not for the ROM.
  const Name_List n =
      name_list(gx + pad, gy + title_h, gw - 2 * pad, link_browser_h,
                link == 1 ? Param::link1_rom : Param::link2_rom, Param::link1_program + offset);
  c.rom = n.rom;
  c.browser = n.browser;
  // Below the title, the ROM and filter rows, the list and two pads: 18 + 48 + 360 + 8 = 434 from
  // the group's top.
  const int knobs_y = gy + title_h + 2 * (row_h + 2) + link_browser_h + 2 * pad;
  for (int i = 0; i < link_knob_count; ++i) {
    // Fills the columns from left to right, then the next row. Knob 4 ("Velo-Low") has column 1
    // and row 1, so it sits at gx + 4 + 102 + 31 = gx + 137, one step of 58 below the first row.
    const int column = i % link_knob_columns, row = i / link_knob_columns;
    const int kx = gx + pad + column * link_knob_step_x + (link_knob_step_x - link_knob_size) / 2;
    c.knobs[i] = knob(kx, knobs_y + row * link_knob_step_y, link_knob_size, link_knobs[i],
                      link_knobs[i].id + offset);
  }
  c.group->end();
  c.group->resizable(c.browser);
}

// The outgoing face is hidden before the other appears, so they never show together. Only
// visibility changes; the controls of the hidden face keep their values.
void TS_Preset_Editor::show_links_face(bool links) {
  if (links) {
    normal_face_->hide();
    links_face_->show();
  } else {
    links_face_->hide();
    normal_face_->show();
  }
}

bool TS_Preset_Editor::links_face_shown() const { return links_face_->visible(); }

// ---- Dependent controls ---------------------------------------------------------

void TS_Preset_Editor::show_arp_mode(int mode) {
  // Leaving "Pattern" keeps the pattern number: the controls only go grey.
  const bool pattern = mode == pattern_mode;
  // "COPY" and "EDIT" are not in this list. "EDIT" depends on the chosen ROM and is switched by
  // set_pattern_edit_active().
  for (Fl_Widget* w :
       {static_cast<Fl_Widget*>(pattern_rom_), static_cast<Fl_Widget*>(pattern_browser_),
        static_cast<Fl_Widget*>(pattern_speed_)})
    switch_on(w, pattern);
}

void TS_Preset_Editor::set_pattern_edit_active(bool on) { switch_on(pattern_edit_, on); }

void TS_Preset_Editor::set_copy_from_active(bool on) { switch_on(copy_from_, on); }

void TS_Preset_Editor::set_link_active(int link, bool on) {
  // Any number other than 1 or 2 is ignored, which keeps the index into links_ in range.
  if (link < 1 || link > 2) return;
  // The ROM and the list stay usable: they are how a link is switched on.
  for (Fl_Knob* k : links_[link - 1].knobs) switch_on(k, on);
}

// Greys the whole frame at once: children of an inactive FLTK group do not respond, though their
// own active flags stay as they were.
void TS_Preset_Editor::set_riff_active(bool on) { switch_on(riff_group_, on); }

void TS_Preset_Editor::set_post_delay_shown(bool on) {
  on ? post_delay_->show() : post_delay_->hide();
  // Repaints the arpeggiator frame as a whole, so the area around the knob is renewed too.
  arp_group_->redraw();
}

void TS_Preset_Editor::set_pre_delay_label(const char* label) {
  // copy_label() makes the knob's own copy, so the caller's text need not outlive this call.
  pre_delay_->copy_label(label);
  arp_group_->redraw();
}

// ---- ROM entries and name lists -------------------------------------------------

void TS_Preset_Editor::add_rom(int id, const char* name) {
  // The riff choice leaves out the user bank by itself (it has no riffs).
  for (ROM_Choice* c : {riff_rom_, pattern_rom_, links_[0].rom, links_[1].rom})
    c->add_rom(id, name);
}

void TS_Preset_Editor::show_arp_rom(int id) { pattern_rom_->show_arp_rom(id); }

// Covers the same four choices that add_rom() fills, so after this call all of them can be filled
// again from the start.
void TS_Preset_Editor::clear_rom_choices() {
  for (ROM_Choice* c : {riff_rom_, pattern_rom_, links_[0].rom, links_[1].rom}) c->clear_roms();
}

// Empties the four lists only; the ROM choices keep their entries.
void TS_Preset_Editor::clear_name_lists() {
  for (Browser* b : {riff_browser_, pattern_browser_, links_[0].browser, links_[1].browser})
    b->clear();
}

void TS_Preset_Editor::refresh_user_program_lists() {
  // Reloads a link's list only if it holds the user bank at the moment. With user programs in link
  // 1 and a sound ROM in link 2, just the first is reloaded.
  for (const Link_Controls& c : links_)
    if (c.browser->loaded_rom() == user_bank) c.browser->reload();
}

void TS_Preset_Editor::refresh_user_pattern_lists() {
  // One list is enough here, since patterns appear in the arpeggiator section alone. While it
  // shows another ROM, nothing is reloaded.
  if (pattern_browser_->loaded_rom() == user_bank) pattern_browser_->reload();
}

// ---- "EDIT" ------------------------------------------------------------------------

void TS_Preset_Editor::edit_pattern() {
  // The null test of pxk has to come first, as the second condition calls through it. Without an
  // edit buffer there is no program to work on, and the press does nothing.
  if (!pxk || !pxk->images().edit_buffer()) return;
  if (pattern_rom_->get_rom() != user_bank) return;
  // FLTK browser lines count from 1, and 0 means that no line is selected, which the next test
  // turns away.
  const int line = pattern_browser_->value();
  if (line < 1) return;
  // The line number is passed on as it stands, counted from 1. The request is made before the
  // owner is asked to show the window.
  pxk->patterns().request(line);
  if (requests_.show_pattern_window) requests_.show_pattern_window();
}
