/*
 * Lays out the effects panel from one table of rows and keeps its controls tied to one of two sets
 * of effect ids. A control's index links everything: its row in the table, its entry in the
 * control array and its offset into the bound set of ids. The constructor creates the widgets and
 * then binds them to the program's effects; bind() later swaps the whole set and rebuilds both
 * type lists. show_type() and set_editable() switch activity at two separate levels, single knobs
 * and the group around them, so neither undoes the other.
 */
#include "ui/Effects_Panel.h"

#include <FL/Fl_Box.H>

#include "model/Effect_Types.h"
#include "model/Param.h"
#include "model/Widget_Table.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Fl_Knob.h"

namespace {

constexpr int pad = 4;
constexpr int label_size = 11;
constexpr int row_h = 22;
constexpr int knob_size = 32;
constexpr int knob_row_h = 50;  // knob and its label
constexpr int knobs_per_row = 4;
// Both indexes must stay in step with the positions of the two type rows in the table below,
// because the code casts these controls to Choice.
constexpr int type_a = 0;  // index of effect A's type among the controls
constexpr int type_b = 7;

enum class Kind { type, knob };

// One row per control, in the order of the effect ids (A type, Decay, Damp,
// B >> A, A sends 1-3, B type, Feedback, LFO, Delay, B sends 1-3, A send 4,
// B send 4); section 0 is effect A, 1 effect B; slot is the knob's place
// within its section (sends last).
struct Control_Row {
  Kind kind;
  const char* label;
  int min, max;
  int section;
  // The slot is split by knobs_per_row: slot 6 lands in row 6 / 4 = 1, column 6 % 4 = 2.
  int slot;
  const char* tip;
};
constexpr Control_Row rows[Effects_Panel::controls] = {
    {Kind::type, nullptr, 0, 44, 0, 0, "Selects the type of effect A"},
    {Kind::knob, "Decay", 0, 90, 0, 0, "Decay"},
    {Kind::knob, "Damp", 0, 127, 0, 1, "Damping"},
    {Kind::knob, "B >> A", 0, 127, 0, 2, "Effect B into effect A"},
    {Kind::knob, "Send 1", 0, 100, 0, 3, "Send 1 amount"},
    {Kind::knob, "Send 2", 0, 100, 0, 4, "Send 2 amount"},
    {Kind::knob, "Send 3", 0, 100, 0, 5, "Send 3 amount"},
    {Kind::type, nullptr, 0, 32, 1, 0, "Selects the type of effect B"},
    {Kind::knob, "Feedback", 0, 127, 1, 0, "Feedback"},
    {Kind::knob, "LFO", 0, 127, 1, 1, "LFO rate"},
    {Kind::knob, "Delay", -12, 127, 1, 2,
     "Delay time: negative values are note values of the tempo. The Delay value range is from "
     "0ms to 635ms"},
    {Kind::knob, "Send 1", 0, 100, 1, 3, "Send 1 amount"},
    {Kind::knob, "Send 2", 0, 100, 1, 4, "Send 2 amount"},
    {Kind::knob, "Send 3", 0, 100, 1, 5, "Send 3 amount"},
    {Kind::knob, "Send 4", 0, 100, 0, 6, "Send 4 amount"},
    {Kind::knob, "Send 4", 0, 100, 1, 6, "Send 4 amount"},
};

constexpr const char* channel_items[] = {"Master", "1",  "2",  "3",  "4",  "5",  "6",  "7", "8",
                                         "9",      "10", "11", "12", "13", "14", "15", "16"};

// The controls are in id order: control i shows program effect id
// 1153 + i or master effect id 513 + i.
int program_id(int i) { return Param::fx_a_type + i; }
int master_id(int i) { return master_effect_id(program_id(i)); }

}  // namespace

Effects_Panel::Effects_Panel(int x, int y, int w, int h) : Fl_Group(x, y, w, h, "EFFECTS") {
  box(FL_ENGRAVED_FRAME);
  labelsize(label_size);
  align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  tooltip(
      "Effects section (it is disabled when the selected channel and the selected FX "
      "channel differ)");
  const int inner_x = x + pad;
  const int inner_w = w - 2 * pad;
  int at = y + 16;
  fx_channel = new Choice(inner_x + 48, at, 64, row_h, "FX Ch.");
  fx_channel->labelsize(label_size);
  fx_channel->textsize(label_size);
  for (const char* item : channel_items) fx_channel->add(item);
  fx_channel->tooltip(
      "FX Control Channel. When in multi mode, you can set this to \"0\" which applies the Master "
      "menu effects settings to all 16 MIDI channels.");
  fx_channel->set_id(Param::fx_channel, 0);
  bypass = new Button(inner_x + 116, at, inner_w - 116, row_h, "F&X BYPASS");
  bypass->type(FL_TOGGLE_BUTTON);
  bypass->labelsize(label_size);
  bypass->tooltip(
      "When bypassed, the effects are turned Off on a global scale. This includes "
      "Effects programmed in the preset");
  bypass->set_id(Param::fx_bypass, 0);
  at += row_h + pad;

  // From here to section_->end() new widgets become children of this inner group. The channel
  // choice and the bypass were created before it, so deactivating the group leaves them alone.
  section_ = new Fl_Group(x, at, w, y + h - at);
  // A type row, two knob rows and a gap: 22 + 2 * 50 + 4 = 126 pixels, which is how far effect B
  // starts below effect A.
  const int section_h = row_h + 2 * knob_row_h + pad;
  const int knob_w = inner_w / knobs_per_row;
  for (int i = 0; i < controls; ++i) {
    const Control_Row& r = rows[i];
    const int top = at + r.section * section_h;
    if (r.kind == Kind::type) {
      auto* box = new Fl_Box(inner_x, top, 30, row_h, r.section == 0 ? "FXA" : "FXB");
      box->box(FL_FLAT_BOX);
      box->labelsize(label_size);
      box->labelfont(FL_BOLD);
      auto* type = new Choice(inner_x + 32, top, inner_w - 32, row_h);
      type->textsize(label_size);
      type->tooltip(r.tip);
      control[i] = type;
      continue;
    }
    const int row = r.slot / knobs_per_row;
    const int column = r.slot % knobs_per_row;
    // Centres the knob in its column: with an inner width of 200 a column is 50 wide, and the 32
    // pixel knob starts 9 pixels into it.
    const int kx = inner_x + column * knob_w + (knob_w - knob_size) / 2;
    const int ky = top + row_h + 2 + row * knob_row_h;
    auto* knob = new Fl_Knob(kx, ky, knob_size, knob_size, r.label);
    knob->labelsize(label_size - 1);
    knob->Fl_Valuator::range(r.min, r.max);
    knob->step(1);
    knob->tooltip(r.tip);
    control[i] = knob;
  }
  section_->end();
  end();
  // Comes last because binding needs the whole control array filled. It takes effect although
  // master_ is already false, since bound_ is not yet set.
  bind(false);
}

// A list position is not the type number in both bindings: for the program entry 0 is type 0, for
// the master effects entry 0 is type 1.
void Effects_Panel::fill_type_list(int index, bool master) {
  auto* type = static_cast<Choice*>(control[index]);
  const Effect effect = index == type_a ? Effect::a : Effect::b;
  type->clear();
  // The program's lists start with "Master A"/"Master B" (use the
  // multisetup's effect); the master effects' lists have no such entry.
  for (int t = master ? 1 : 0; t <= effect_type_max(effect); ++t) {
    // A type without a text still gets an entry, otherwise the types after it would move up one
    // position.
    const char* text = effect_type_text(effect, t);
    // A "/" in a name would make a submenu.
    type->add(text ? text : "?", 0, nullptr, nullptr, 0);
  }
}

void Effects_Panel::bind(bool master) {
  if (bound_ && master == master_) return;
  // The set left behind no longer shows in these controls.
  if (bound_)
    for (int i = 0; i < controls; ++i)
      widget_table.unbind(master_ ? master_id(i) : program_id(i), 0);
  master_ = master;
  bound_ = true;
  fill_type_list(type_a, master);
  fill_type_list(type_b, master);
  // The controls are stored as Fl_Widget, so the cast crosses over to their PWid side. Its result
  // is used unchecked: whatever goes into the control array must also derive from PWid.
  for (int i = 0; i < controls; ++i)
    dynamic_cast<PWid*>(control[i])->set_id(master ? master_id(i) : program_id(i), 0);
  redraw();
}

void Effects_Panel::show_type(int type_id, int type) {
  // An id that is neither of the two effect A types counts as effect B.
  const int type_index =
      (type_id == Param::fx_a_type || type_id == Param::master_fx_a_type) ? type_a : type_b;
  for (int i = 0; i < controls; ++i) {
    // The type choices are skipped so that another type can still be picked. For effect A this
    // leaves controls 1 to 6 and 14, for effect B 8 to 13 and 15.
    if (i == type_a || i == type_b || rows[i].section != rows[type_index].section) continue;
    const int id = master_ ? master_id(i) : program_id(i);
    effect_control_active(id, type) ? control[i]->activate() : control[i]->deactivate();
  }
}

// FLTK keeps a child's own active flag when its group is deactivated, so knobs switched off by
// show_type() are still off once the section is editable again. The bypass is not touched.
void Effects_Panel::set_editable(bool editable) {
  editable ? section_->activate() : section_->deactivate();
  editable ? fx_channel->activate() : fx_channel->deactivate();
}
