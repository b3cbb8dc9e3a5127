/*
 * Builds the two faces of the main tab and changes what their controls show or allow as callers
 * report new settings. The constructor lays out both faces once, one over the other, through small
 * helpers that create FLTK widgets and, for parameter controls, set the range or items and then
 * the parameter id. The show_ and set_ methods work on those same widgets through the member
 * pointers. Presses of the audition and arpeggiator edit buttons leave through two std::function
 * members. FLTK adds a new widget to the group currently open, so the order of construction and of
 * the end() calls decides which face owns what.
 */
#include "ui/TS_Main.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

#include "model/Param.h"
#include "model/Value_Lists.h"
#include "ui/TS_Controller_Panel.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Master_Arp.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Spinner.h"

namespace {

constexpr int channels = 16;
constexpr int label_size = 11;
constexpr int pad = 6;
constexpr int row_h = 20;
constexpr int knob_size = 32;

// ---- Channel face geometry (offsets from the editor's corner) ----
// The right column of the main window covers x 639 and beyond except for
// the strip free between the value box and the lower panel.
constexpr int face_w = 635;
constexpr int channel_w = 370;
constexpr int top_h = 152;
constexpr int channel_button_w = 22;
constexpr int controllers_x = channel_w + 4;
constexpr int assign_dx = 639;  // x 645 in the main window
constexpr int assign_dy = 88;   // y 139
constexpr int assign_w = 194;
constexpr int assign_h = 155;
constexpr int strip_y = top_h + 4;
constexpr int strip_gap = 3;
constexpr int strip_h = 408;

// ---- Master face geometry ----
constexpr int arp_h = 206;
// The lower sections start at 206 + 4 = 210, which leaves lower_h 567 - 210 = 357 pixels for the
// two full-height columns.
constexpr int lower_y = arp_h + 4;
constexpr int column_w = 208;
constexpr int column_gap = 4;
// The riff column gives the "MASTER" column the room its longest velocity
// curve names need.
constexpr int riff_w = column_w - 12;
constexpr int riff_inner = riff_w - 2 * pad;
constexpr int lower_h = 567 - lower_y;  // down to the bottom of the editor
constexpr int small_group_h = 96;
constexpr int general_h = 76;

constexpr const char* channel_labels[channels] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                  "9", "10", "11", "12", "13", "14", "15", "16"};
// Entry 0 is "Basic" and entry n is channel n. build_master() also uses the tail from entry 1 as a
// plain list of the 16 channels, so "Basic" has to stay the one extra entry in front.
constexpr const char* basic_and_channels[] = {"Basic", "1",  "2",  "3",  "4",  "5",  "6",  "7", "8",
                                              "9",     "10", "11", "12", "13", "14", "15", "16"};
constexpr const char* midi_sends[] = {"Off", "Arps", "Riffs", "Both"};
// The tempo controllers: "Off", mono pressure, pitch wheel, controllers 1-31.
constexpr const char* tempo_controllers[] = {"Off", "MNP", "PW", "1",  "2",  "3",  "4",  "5",  "6",
                                             "7",   "8",   "9",  "10", "11", "12", "13", "14", "15",
                                             "16",  "17",  "18", "19", "20", "21", "22", "23", "24",
                                             "25",  "26",  "27", "28", "29", "30", "31"};
// The mode value for which show_superbeats_mode() enables the channel choice.
constexpr int superbeats_master = 3;

struct Radio_Button {
  const char* label;
  int w;
  const char* tip;
};
constexpr Radio_Button arp_buttons[] = {
    {"Off", 30, "Arpeggiator off for this channel"},
    {"On", 30, "Arpeggiator on for this channel"},
    {"P", 22, "Use program arpeggiator settings"},
    {"M", 22, "Use master arpeggiator settings"},
};
// Child indexes in the group built from arp_buttons, because radio_group() adds the buttons in
// table order. If the table is reordered, both must follow, or show_arp_on() colours the wrong
// button.
constexpr int arp_program_button = 2;
constexpr int arp_master_button = 3;
constexpr Radio_Button mix_buttons[] = {
    {"P", 24, "Each voice uses its own submix (the program's)"},
    {"1", 24, "The channel uses submix 1"},
    {"2", 24, "The channel uses submix 2"},
    {"3", 24, "The channel uses submix 3"},
    {"4", 24, "The channel uses submix 4"},
};

// The controller assignments: "REALTIME" A-L in three columns of four,
// then "FOOTSWITCH" 1-3.
struct Assign_Row {
  int id;
  const char* label;
};
constexpr Assign_Row assign_rows[TS_Main::assignments] = {
    {Param::realtime_controller_a, "A"}, {Param::realtime_controller_b, "B"},
    {Param::realtime_controller_c, "C"}, {Param::realtime_controller_d, "D"},
    {Param::realtime_controller_e, "E"}, {Param::realtime_controller_f, "F"},
    {Param::realtime_controller_g, "G"}, {Param::realtime_controller_h, "H"},
    {Param::realtime_controller_i, "I"}, {Param::realtime_controller_j, "J"},
    {Param::realtime_controller_k, "K"}, {Param::realtime_controller_l, "L"},
    {Param::footswitch_1, "1"},          {Param::footswitch_2, "2"},
    {Param::footswitch_3, "3"},
};
// Must equal the number of real-time rows at the head of assign_rows: 12 and the 3 footswitches
// make the 15 of TS_Main::assignments. build_assign() splits the table here.
constexpr int realtime_count = 12;

// The choices of the master face's small groups.
struct Choice_Row {
  int id;
  const char* label;
  const char* tip;
  const char* const* items;
  int count;
};
// Takes the length from the array's type, so a count follows its table when an entry is added. A
// plain pointer does not compile here, which rules out a wrong count.
template <std::size_t N>
constexpr int count_of(const char* const (&)[N]) {
  return static_cast<int>(N);
}

// The Fl_Group constructor makes the new group the current one, so widgets created after this call
// become its children until the caller calls end() on it. Without that end() the following
// sections would land inside this frame. FLTK keeps the label by pointer, so the text must outlive
// the group.
Fl_Group* frame(int x, int y, int w, int h, const char* label, bool bold = true) {
  auto* g = new Fl_Group(x, y, w, h, label);
  g->box(FL_ENGRAVED_FRAME);
  g->labelsize(label_size);
  if (bold) g->labelfont(FL_BOLD);
  g->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  return g;
}

// The width w covers caption and box together: label_w pixels stay free at the left for the
// caption. With w 196 and label_w 96 the box starts at x + 96 and is 100 wide. A label_w of 0
// gives the box the full width, and the caller must then align the caption elsewhere.
Choice* labelled_choice(int x, int y, int w, int label_w, const Choice_Row& r) {
  auto* c = new Choice(x + label_w, y, w - label_w, row_h + 2, r.label);
  c->labelsize(label_size);
  c->textsize(label_size);
  c->tooltip(r.tip);
  // Items go in by table order, so item i of the menu is entry i of the table.
  for (int i = 0; i < r.count; ++i) c->add(r.items[i], 0, nullptr, nullptr, 0);
  c->set_id(r.id, 0);
  return c;
}

Fl_Knob* knob(int x, int y, const char* label, int min, int max, int id, const char* tip) {
  auto* k = new Fl_Knob(x, y, knob_size, knob_size, label);
  k->labelsize(label_size);
  // The qualified name selects Fl_Valuator's range() even if Fl_Knob declares one of its own.
  k->Fl_Valuator::range(min, max);
  k->step(1);
  k->tooltip(tip);
  k->set_id(id, 0);
  return k;
}

Group* radio_group(int x, int y, const Radio_Button* buttons, int count, int id, const char* tip) {
  // The widths are summed first because the group is created, at its full size, before the buttons
  // that go in it. The arpeggiator row gives 30 + 30 + 22 + 22 = 104, the submix row 5 * 24 = 120.
  int w = 0;
  for (int i = 0; i < count; ++i) w += buttons[i].w;
  auto* g = new Group(x, y, w, row_h);
  g->tooltip(tip);
  int at = x;
  for (int i = 0; i < count; ++i) {
    auto* b = new Fl_Button(at, y, buttons[i].w, row_h, buttons[i].label);
    // FLTK radio buttons switch off the other radio buttons of the same parent, so each selector
    // needs a group of its own.
    b->type(FL_RADIO_BUTTON);
    b->labelsize(label_size);
    b->tooltip(buttons[i].tip);
    at += buttons[i].w;
  }
  g->end();
  g->set_id(id, 0);
  return g;
}

Fl_Box* caption(int x, int y, int w, const char* text) {
  auto* b = new Fl_Box(x, y, w, row_h, text);
  b->labelsize(label_size);
  b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  return b;
}

// Sets no parameter id, unlike the Button widgets of build_channel(); the caller attaches a
// callback instead.
Fl_Button* toggle(int x, int y, int w, int h, const char* label, const char* tip) {
  auto* b = new Fl_Button(x, y, w, h, label);
  b->type(FL_TOGGLE_BUTTON);
  b->labelsize(label_size);
  b->tooltip(tip);
  return b;
}

}  // namespace

// The Fl_Group base leaves this widget open, so both faces become its children. The end() of the
// first face makes this widget current again before the second is created, and the last end()
// closes the widget itself, or whatever the caller creates next would land in it. FLTK groups
// delete their children, so the raw pointers kept in members need no delete here.
TS_Main::TS_Main(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  channel_face_ = new Fl_Group(x, y, w, h);
  build_channel(x, y);
  controllers = new TS_Controller_Panel(x + controllers_x, y, face_w - controllers_x, top_h);
  // These controls lie to the right of the other sections, since 639 is past face_w (635). They
  // are still children of channel_face_ and disappear with it when the master face is shown.
  build_assign(x + assign_dx, y + assign_dy);
  // Four strips have three gaps: (635 - 9) / 4 = 156. The division drops 2 pixels, so the last
  // strip ends at 3 * 159 + 156 = 633.
  const int strip_w = (face_w - 3 * strip_gap) / strips;
  static constexpr const char* strip_labels[strips] = {"VOICE 1", "VOICE 2", "VOICE 3", "VOICE 4"};
  for (int i = 0; i < strips; ++i) {
    strip[i] = new TS_Layer_Strip(x + i * (strip_w + strip_gap), y + strip_y, strip_w, strip_h,
                                  strip_labels[i]);
    // The bound number counts from 0 while the captions count from 1: "VOICE 1" is strip[0] and is
    // bound to 0.
    strip[i]->bind(i);
  }
  channel_face_->end();

  master_face_ = new Fl_Group(x, y, w, h);
  master_arp = new TS_Master_Arp(x, y, face_w, arp_h);
  build_master(x, y + lower_y);
  master_face_->end();
  // Both faces cover the same rectangle, so one has to be hidden from the start.
  master_face_->hide();
  end();
}

// Fills the frame in four rows. The knob row hangs on the channel buttons, 46 + 20 + 6 = 72 from
// the top, while the "Arp" and "Mix" row is measured from the bottom edge: 152 - 6 - 20 = 126. A
// change of top_h therefore moves the last row only.
void TS_Main::build_channel(int x, int y) {
  auto* g = frame(x, y, channel_w, top_h, "CHANNEL");
  const int left = x + pad + 2;
  program_name = new Fl_Box(x + pad, y + 18, channel_w - 2 * pad, row_h + 2);
  program_name->box(FL_DOWN_BOX);
  program_name->labelsize(label_size + 1);
  program_name->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  program_name->tooltip("Program name");

  const int channels_y = y + 46;
  // Sixteen buttons of 22 pixels make 352 and, starting 8 inside the frame, end at 360 of 370. One
  // more pixel per button would run over the edge (8 + 368 = 376).
  channel = new Group(left, channels_y, channels * channel_button_w, row_h);
  for (int i = 0; i < channels; ++i) {
    auto* b = new Fl_Button(left + i * channel_button_w, channels_y, channel_button_w, row_h,
                            channel_labels[i]);
    b->type(FL_RADIO_BUTTON);
    b->labelsize(label_size - 1);
    b->tooltip("Select preset by channel or activate channel in omni and poly-mode.");
  }
  channel->end();
  channel->tooltip("Select preset by channel or activate channel in omni and poly-mode.");
  channel->set_id(Param::channel_select, 0);

  const int knobs_y = channels_y + row_h + 6;
  channel_pan = knob(left + 4, knobs_y, "Pan", 0, 127, Param::channel_pan, "Channel pan");
  channel_volume =
      knob(left + 48, knobs_y, "Volume", 0, 127, Param::channel_volume, "Channel volume");
  audition = toggle(left + 96, knobs_y + 6, 70, row_h + 2, "A&udition",
                    "Play the program's riff on the device");
  // A lambda without captures converts to FLTK's plain callback pointer, so the object comes in as
  // user data. FLTK has flipped the toggle before the callback runs, hence value() is the new
  // state. on_audition is tested at the press, so the owner may set it after construction or leave
  // it empty.
  audition->callback(
      [](Fl_Widget* b, void* self) {
        auto* m = static_cast<TS_Main*>(self);
        if (m->on_audition) m->on_audition(static_cast<Fl_Button*>(b)->value() != 0);
      },
      this);
  midi_enable = new Button(left + 172, knobs_y, 62, 2 * row_h - 4, "MIDI\nE&nable");
  midi_enable->type(FL_TOGGLE_BUTTON);
  midi_enable->labelsize(label_size);
  midi_enable->tooltip("The channel receives MIDI (multi mode)");
  midi_enable->set_id(Param::channel_midi_enable, 0);
  program_change = new Button(left + 240, knobs_y + 6, 112, row_h + 2, "Program &Change");
  program_change->type(FL_TOGGLE_BUTTON);
  program_change->labelsize(label_size);
  program_change->tooltip("The channel takes program changes (and the program list chooses)");
  program_change->set_id(Param::channel_program_change, 0);

  const int select_y = y + top_h - pad - row_h;
  caption(left, select_y, 26, "Arp");
  arp = radio_group(left + 26, select_y, arp_buttons, 4, Param::channel_arp,
                    "The channel's arpeggiator");
  // "P" and "M" show in their arpeggiator's colour while it is on, and in
  // the text background (colour 7) while it is off.
  for (int i = 0; i < arp->children(); ++i) arp->child(i)->color(FL_BACKGROUND2_COLOR);
  // The 104 is the total width of arp_buttons written out. If a button's width changes, this
  // offset has to follow, or "EDIT" overlaps the selector or leaves a gap.
  arp_edit = new Fl_Button(left + 26 + 104 + 2, select_y, 40, row_h, "EDIT");
  arp_edit->labelsize(label_size);
  arp_edit->tooltip("Edit assigned arpeggiator pattern (only enabled if it is a User pattern)");
  // Starts greyed, in agreement with channel_arp_mode_, which starts at -2 (no arpeggiator).
  // show_arp_edit() takes over from there.
  arp_edit->deactivate();
  arp_edit->callback(
      [](Fl_Widget*, void* self) {
        auto* m = static_cast<TS_Main*>(self);
        if (m->on_arp_edit) m->on_arp_edit();
      },
      this);
  caption(left + 200, select_y, 28, "Mix");
  mix = radio_group(left + 228, select_y, mix_buttons, 5, Param::channel_mix,
                    "The channel's submix: per voice (P) or one for all");
  g->end();
}

void TS_Main::build_assign(int x, int y) {
  auto* g = frame(x, y, assign_w, assign_h, "CONTROLLER ASSIGN");
  constexpr int sub_h = 12;
  constexpr int pitch = 21;
  constexpr int column = 62;
  constexpr int letter_w = 12;
  auto sub_caption = [&](int at, const char* text) {
    auto* b = new Fl_Box(x + pad, at, assign_w - 2 * pad, sub_h, text);
    b->labelsize(label_size - 2);
    b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  };
  const int realtime_y = y + 14;
  sub_caption(realtime_y, "REALTIME");
  // Four lines of 21 pixels follow the first caption, so this one falls at 14 + 12 + 84 + 1 = 111.
  // Its spinners start at 123 and end at 142 of the frame's 155.
  const int footswitch_y = realtime_y + sub_h + 4 * pitch + 1;
  sub_caption(footswitch_y, "FOOTSWITCH");
  for (int i = 0; i < assignments; ++i) {
    const bool realtime = i < realtime_count;
    const int k = realtime ? i : i - realtime_count;
    const int sx = x + pad + letter_w + (k % 3) * column;
    const int sy = realtime ? realtime_y + sub_h + (k / 3) * pitch : footswitch_y + sub_h;
    // The field is 62 - 12 - 4 = 46 wide, because sx already leaves letter_w free for the label.
    // The third column ends at 18 + 124 + 46 = 188, exactly pad pixels inside the frame.
    auto* s = new Spinner(sx, sy, column - letter_w - 4, pitch - 2, assign_rows[i].label);
    s->labelsize(label_size);
    s->textsize(label_size);
    s->Fl_Spinner::range(0, 127);
    s->step(1);
    s->tooltip(realtime ? "Real-time controller: MIDI controller number"
                        : "Footswitch: MIDI controller number");
    s->set_id(assign_rows[i].id, 0);
    // assign keeps the table's order: assign[0] is "A" and assign[12] is footswitch 1.
    assign[i] = s;
  }
  g->end();
}

// Works in three columns, with y already the top of the area below the arpeggiator. The first two
// columns and their gaps take 208 + 4 + 196 + 4 = 412, and "MASTER" gets the remaining 635 - 412 =
// 223.
void TS_Main::build_master(int x, int y) {
  constexpr int label_w = 96;
  const int inner = column_w - 2 * pad;
  // Column 1: "GENERAL", "SUPERBEATS", "TEMPO CONTROL".
  {
    auto* g = frame(x, y, column_w, general_h, "GENERAL");
    auto* b = new Button(x + pad + label_w, y + 18, inner - label_w, row_h + 2, "Mode Change");
    b->type(FL_TOGGLE_BUTTON);
    b->labelsize(label_size);
    b->tooltip("The device follows MIDI mode change messages");
    b->set_id(Param::mode_change, 0);
    labelled_choice(x + pad, y + 46, inner, label_w,
                    {Param::master_arp_song_start, "MIDI Song Start",
                     "What a MIDI song start message starts", midi_sends, count_of(midi_sends)});
    g->end();
  }
  {
    const int sy = y + general_h + column_gap;
    superbeats = frame(x, sy, column_w, small_group_h, "SUPERBEATS");
    labelled_choice(x + pad, sy + 18, inner, label_w,
                    {Param::superbeats_mode, "Mode", "SuperBEATS mode", ::superbeats_modes.texts,
                     ::superbeats_modes.count});
    // Kept in a member, unlike the two choices around it, because show_superbeats_mode() switches
    // it on and off.
    superbeats_channel =
        labelled_choice(x + pad, sy + 44, inner, label_w,
                        {Param::superbeats_channel, "Channel", "SuperBEATS channel (Master mode)",
                         basic_and_channels, count_of(basic_and_channels)});
    labelled_choice(x + pad, sy + 70, inner, label_w,
                    {Param::superbeats_trigger_channel, "Trigger Ch", "SuperBEATS trigger channel",
                     basic_and_channels, count_of(basic_and_channels)});
    superbeats->end();
  }
  {
    // Below the two groups above and a gap after each: 76 + 96 + 2 * 4 = 180. The three rows in a
    // small group are 26 apart, and the last one ends at 70 + 22 = 92 of 96.
    const int ty = y + general_h + small_group_h + 2 * column_gap;
    auto* g = frame(x, ty, column_w, small_group_h, "TEMPO CONTROL");
    labelled_choice(x + pad, ty + 18, inner, label_w,
                    {Param::tempo_channel, "Channel", "Channel of the tempo controllers",
                     basic_and_channels + 1, channels});
    // In tempo_controllers the entries 0 to 2 are "Off", "MNP" and "PW", so controller n is entry
    // n + 2: controller 1 is entry 3 and controller 31 is entry 33, the last.
    labelled_choice(x + pad, ty + 44, inner, label_w,
                    {Param::tempo_ctrl_up, "Ctrl Up", "Controller that raises the tempo",
                     tempo_controllers, count_of(tempo_controllers)});
    labelled_choice(x + pad, ty + 70, inner, label_w,
                    {Param::tempo_ctrl_down, "Ctrl Down", "Controller that lowers the tempo",
                     tempo_controllers, count_of(tempo_controllers)});
    g->end();
  }
  // Column 2: "MASTER RIFF".
  {
    const int rx = x + column_w + column_gap;
    master_riff = frame(rx, y, riff_w, lower_h, "MASTER RIFF");
    riff_rom = new ROM_Choice(rx + pad, y + 18, riff_inner, row_h + 2);
    riff_rom->textsize(label_size);
    riff_rom->tooltip("ROM of the master riff");
    riff_rom->set_id(Param::master_riff_rom, 0);
    // The filter row is placed from the bottom and the list takes what is left: the filter is at
    // 357 - 6 - 20 = 331 and the list starts at 44, which makes the list 331 - 4 - 44 = 283 high.
    const int filter_y = y + lower_h - pad - row_h;
    const int list_y = y + 18 + row_h + 6;
    riff_browser = new Browser(rx + pad, list_y, riff_inner, filter_y - 4 - list_y);
    riff_browser->textsize(label_size);
    riff_browser->tooltip("Master riff");
    riff_browser->set_id(Param::master_riff, 0);
    riff_rom->link(riff_browser);
    constexpr int filter_label_w = 16;
    constexpr int clear_w = 22;
    // Of the inner 184 pixels, 16 go to the "F " label, 22 to the clear button and 2 to the gap
    // before it, which leaves 144 for the field.
    riff_filter = new Filter_Input(rx + pad + filter_label_w, filter_y,
                                   riff_inner - filter_label_w - clear_w - 2, row_h, riff_browser);
    riff_filter->label("F ");
    riff_filter->labelsize(label_size);
    riff_filter->textsize(label_size);
    riff_filter->add_clear_button(rx + pad + riff_inner - clear_w, filter_y, clear_w, row_h);
    master_riff->end();
  }
  // Column 3: "MASTER".
  {
    const int mx = x + column_w + riff_w + 2 * column_gap;
    const int mw = face_w - (mx - x);
    const int mi = mw - 2 * pad;
    auto* g = frame(mx, y, mw, lower_h, "MASTER");
    // The label width of 0 lets the choice span the whole column. Its caption goes above it
    // instead, and this row starts at 34, not 18, to leave room for that.
    auto* curve = labelled_choice(mx + pad, y + 34, mi, 0,
                                  {Param::velocity_curve, "Velocity Curve", "Velocity curve",
                                   ::velocity_curves.texts, ::velocity_curves.count});
    curve->align(FL_ALIGN_TOP_LEFT);
    labelled_choice(
        mx + pad, y + 62, mi, 84,
        {Param::master_arp_midi_transmit, "MIDI Transmit",
         "What the arpeggiators and riffs send to MIDI out", midi_sends, count_of(midi_sends)});
    labelled_choice(
        mx + pad, y + 88, mi, 84,
        {Param::midi_mode, "MIDI Mode", "MIDI mode", ::midi_modes.texts, ::midi_modes.count});
    auto* bpm = new Spinner(mx + pad + 84, y + 114, 64, row_h + 2, "BPM");
    bpm->labelsize(label_size);
    bpm->textsize(label_size);
    bpm->Fl_Spinner::range(0, 300);
    bpm->step(1);
    bpm->tooltip("Master tempo (beats per minute)");
    bpm->set_id(Param::bpm, 0);
    const int knobs_y = y + 150;
    // Four knobs share the inner width: 211 / 4 = 52 each, and (52 - 32) / 2 = 10 centres a knob
    // in its share.
    const int pitch = mi / 4;
    const int kx = mx + pad + (pitch - knob_size) / 2;
    master_volume =
        knob(kx, knobs_y, "Volume", 0, 127, Param::master_volume, "Master volume of the device");
    knob(kx + pitch, knobs_y, "Transp.", -24, 24, Param::master_transpose, "Master transpose");
    knob(kx + 2 * pitch, knobs_y, "Tune", -63, 63, Param::master_tune, "Master tune");
    knob(kx + 3 * pitch, knobs_y, "Bend R.", 0, 12, Param::master_bend_range,
         "Master pitch bend range (semitones)");
    g->end();
  }
}

// Hides the outgoing face first, so the two are not visible together over the same area. No
// control's value changes.
void TS_Main::show_master_face(bool master) {
  if (master) {
    channel_face_->hide();
    master_face_->show();
  } else {
    master_face_->hide();
    channel_face_->show();
  }
}

// visible() reads the face's own flag, not that of its parents, so the answer holds even while the
// whole tab is hidden.
bool TS_Main::master_face_shown() const { return master_face_->visible(); }

void TS_Main::set_program_title(const std::string& text) {
  title_ = text;
  // copy_label() gives the box its own copy of the text, so the label stays valid when title_ is
  // assigned again.
  program_name->copy_label(title_.c_str());
  program_name->redraw();
}

void TS_Main::show_midi_mode(int mode) {
  constexpr int multi = 2;
  if (mode == multi) {
    // Only the activity changes here: the button keeps its last value until it is set from
    // elsewhere.
    midi_enable->activate();
  } else {
    // Sets this one button. "Program Change" is not touched here; show_midi_enable() is the method
    // that switches it.
    midi_enable->value(1);
    midi_enable->deactivate();
  }
}

void TS_Main::show_midi_enable(bool on) {
  on ? program_change->activate() : program_change->deactivate();
}

void TS_Main::set_mix_enabled(bool on) {
  for (TS_Layer_Strip* s : strip) s->set_submix_enabled(on);
}

void TS_Main::show_arp_edit(int mode, bool program_user_pattern, bool master_user_pattern) {
  channel_arp_mode_ = mode;
  constexpr int arp_off = -2;
  constexpr int arp_master = 1;
  // Stays false for mode -2, whatever the two flags say. Mode 1 looks at the master flag only, and
  // -1 and 0 at the program flag only: in mode 0 a user pattern of the master arpeggiator does not
  // enable "EDIT".
  bool on = false;
  if (mode == arp_master)
    on = master_user_pattern;
  else if (mode != arp_off)
    on = program_user_pattern;
  on ? arp_edit->activate() : arp_edit->deactivate();
}

void TS_Main::show_arp_on(bool master, bool on, unsigned selection) {
  Fl_Widget* b = arp->child(master ? arp_master_button : arp_program_button);
  if (on) {
    b->color(static_cast<Fl_Color>(selection));
    // FLTK paints a pressed-in button with its selection colour. An even mix (0.5) of the switch's
    // colour and the usual selection colour keeps the chosen button distinct from one that is
    // merely on.
    b->selection_color(
        fl_color_average(static_cast<Fl_Color>(selection), FL_SELECTION_COLOR, 0.5f));
  } else {
    // The same background that build_channel() gives all four buttons.
    b->color(FL_BACKGROUND2_COLOR);
    b->selection_color(FL_SELECTION_COLOR);
  }
  // color() only stores the value; a redraw is needed before the button shows it.
  b->redraw();
}

void TS_Main::show_superbeats_mode(int mode) {
  mode == superbeats_master ? superbeats_channel->activate() : superbeats_channel->deactivate();
}

void TS_Main::set_riff_controls_active(bool on) {
  // Deactivating a group blocks its children without changing their own flags. superbeats_channel
  // thus keeps what show_superbeats_mode() gave it and returns to that state when the group is
  // activated again.
  for (Fl_Group* g : {superbeats, master_riff}) on ? g->activate() : g->deactivate();
}

void TS_Main::set_audition_available(bool on) {
  on ? audition->activate() : audition->deactivate();
}

void TS_Main::show_edit_all(bool on) {
  for (TS_Layer_Strip* s : strip) s->show_edit_all(on);
}
