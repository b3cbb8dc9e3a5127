/*
 * Shows the arpeggiator pattern held by pxk as banks of step columns and sends edits to the device
 * as they are made. show_pattern() sets the name and title at once and leaves the columns to a
 * zero-delay timeout when a scheduler exists. A column reports a change through step_edited() to
 * step_edit(), which announces the step before sending its value. The length readout is summed
 * from the columns and not from the dump, so it is refreshed after they are filled. The edit
 * handlers return early without a loaded pattern.
 */
#include "ui/Arp_Editor_Window.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Output.H>

#include <cstdio>
#include <cstring>

#include "app/Context.h"
#include "app/Scheduler.h"
#include "app/User_Interface.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Param.h"
#include "ui/Editor_UI.h"
#include "ui/Main_Menu.h"
#include "ui/TS_Arp_Step.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Input.h"
#include "ui/widgets/Step_Offset.h"
#include "ui/widgets/Step_Type.h"
#include "ui/widgets/Step_Value.h"

namespace {

constexpr int name_length = Arp_Pattern_Dump::name_length;
constexpr int arp_name_type = 3;
constexpr int user_bank = 0;
constexpr int ticks_per_beat = 48;

// ---- Layout -----------------------------------------------------------------
constexpr int top_y = 6, row_h = 24;
constexpr int name_x = 48, name_w = 130;
constexpr int root_x = 218, root_w = 52;
constexpr int length_x = 326, length_w = 64;
// 6 + 24 + 6 puts the buttons at 36; they end at 58, which leaves 8 pixels above the first bank at
// 66.
constexpr int buttons_y = top_y + row_h + 6, button_h = 22;
constexpr int reset_x = 48, reset_w = 64;
// The buttons stand 8 pixels apart: RESET ends at 48 + 64 = 112, and the next one runs from 120 to
// 194.
constexpr int notes_off_x = 120, sound_off_x = 202, off_w = 74;
constexpr int bank_y = 66, bank_gap = 16;
constexpr int row_label_x = 4, row_label_w = 66;
constexpr int steps_x = 78, step_pitch = 42;
constexpr int row_label_size = 10;

constexpr const char* root_names[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                        "F#", "G",  "G#", "A",  "A#", "B"};

// The row labels beside each bank of columns.
struct Row_Label {
  const char* text;
  int y;
  int h;
};
// Positions and heights come from TS_Arp_Step, so the labels stay level with the rows of the
// columns when its layout changes.
constexpr Row_Label row_labels[] = {
    {"OP", TS_Arp_Step::type_y, TS_Arp_Step::type_h},
    {"TIME", TS_Arp_Step::duration_y, TS_Arp_Step::value_h},
    {"REPEAT", TS_Arp_Step::repeat_y, TS_Arp_Step::value_h},
    {"VELOCITY", TS_Arp_Step::velocity_y, TS_Arp_Step::value_h},
    {"OFFSET", TS_Arp_Step::offset_y, TS_Arp_Step::offset_h},
};

// Characters the device's display cannot show become blanks.
char printable(char c) { return c >= 32 && c <= 126 ? c : ' '; }

// Cuts trailing blanks only. A name made of blanks alone has no last character to find and gives
// an empty string.
std::string trimmed(const std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

Arp_Editor_Window* editor_of(void* data) { return static_cast<Arp_Editor_Window*>(data); }

// owner is the this pointer that build_bank() hands to the columns, so the cast in editor_of()
// holds.
void step_edited(void* owner, int step, int id, int value) {
  editor_of(owner)->step_edit(step, id, value);
}

void run_menu_item(Main_Menu::Item item) {
  if (Editor_UI* e = Editor_UI::instance()) e->menu_action(item);
}

}  // namespace

// Widgets created between begin() and end() become children of the window, which then owns them.
Arp_Editor_Window::Arp_Editor_Window(Double_Window* window) : window_(window) {
  window_->begin();
  build_top();
  for (int bank = 0; bank < steps / steps_per_bank; ++bank)
    build_bank(bank, bank_y + bank * (TS_Arp_Step::height + bank_gap));
  window_->end();
}

void Arp_Editor_Window::build_top() {
  name_ = new Input(name_x, top_y, name_w, row_h, "Name", name_length);
  name_->tooltip("Arpeggiator pattern name");
  // Runs the callback on every change of the text, so the device follows the typing.
  name_->when(FL_WHEN_CHANGED);
  name_->callback([](Fl_Widget*, void* d) { editor_of(d)->name_edited(); }, this);

  root_ = new Fl_Choice(root_x, top_y, root_w, row_h, "Root");
  root_->tooltip("Show offsets relative to the selected root note");
  // The position in the menu is the root in semitones above C, 0 to 11; root_chosen() passes it on
  // as it is.
  for (const char* n : root_names) root_->add(n);
  root_->value(0);
  root_->callback([](Fl_Widget*, void* d) { editor_of(d)->root_chosen(); }, this);

  length_ = new Fl_Output(length_x, top_y, length_w, row_h, "Length");
  length_->tooltip("Pattern length (48 Ticks/Beat)");
  length_->value("4096:24");
  length_->clear_visible_focus();

  reset_ = new Fl_Button(reset_x, buttons_y, reset_w, button_h, "RESET");
  reset_->tooltip("Undo all changes made to this pattern.");
  reset_->callback([](Fl_Widget*, void* d) { editor_of(d)->reset(); }, this);

  all_notes_off_ = new Fl_Button(notes_off_x, buttons_y, off_w, button_h, "All N Off");
  all_notes_off_->tooltip("All notes off");
  all_notes_off_->callback(
      [](Fl_Widget*, void*) { run_menu_item(Main_Menu::Item::all_notes_off); });
  all_sound_off_ = new Fl_Button(sound_off_x, buttons_y, off_w, button_h, "All S Off");
  all_sound_off_->tooltip("All sound off");
  all_sound_off_->callback(
      [](Fl_Widget*, void*) { run_menu_item(Main_Menu::Item::all_sound_off); });

  // The mini piano (MiniPiano, 202 x 45) goes into this group; until it
  // does, the place stays empty.
  piano_area_ = new Fl_Group(piano_x, piano_y, piano_w, piano_h);
  // Closes the group again; otherwise the bank labels built next would become its children.
  piano_area_->end();
}

void Arp_Editor_Window::build_bank(int bank, int y) {
  for (const Row_Label& r : row_labels) {
    auto* b = new Fl_Box(row_label_x, y + r.y, row_label_w, r.h, r.text);
    b->labelsize(row_label_size);
    b->labelfont(FL_HELVETICA_BOLD);
    b->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
  }
  for (int i = 0; i < steps_per_bank; ++i) {
    // Steps are numbered on across the banks, so the first column of the second bank has index
    // steps_per_bank.
    const int index = bank * steps_per_bank + i;
    steps_[index] = new TS_Arp_Step(steps_x + i * step_pitch, y, index, step_edited, this);
  }
}

bool Arp_Editor_Window::have_pattern() const {
  return pxk && pxk->arp_pattern && pxk->arp_pattern->has_image();
}

void Arp_Editor_Window::set_title(const std::string& name) {
  title_ = trimmed(name);
  window_->copy_label(title_.c_str());
}

// A queued fill carries this pointer and must not outlive the editor. It is removed from the
// scheduler it was queued on, even if the global one has changed since.
Arp_Editor_Window::~Arp_Editor_Window() {
  if (fill_scheduler_) fill_scheduler_->remove_timeout(fill_due, this);
}

void Arp_Editor_Window::show_pattern(int, const std::string& name) {
  // Whatever step the device was told before, a new (or re-sent) pattern
  // starts without one: the next edit announces its step.
  announced_ = -1;
  std::string shown(name);
  for (char& c : shown) c = printable(c);
  name_->value(trimmed(shown).c_str());
  set_title(shown);
  if (!scheduler) {
    fill_steps();
    return;
  }
  // Drops a fill that is still waiting, so several patterns in quick succession leave one fill
  // queued, which reads the newest pattern.
  if (fill_scheduler_) fill_scheduler_->remove_timeout(fill_due, this);
  fill_scheduler_ = scheduler;
  scheduler->add_timeout(0.0, fill_due, this);
}

void Arp_Editor_Window::fill_due(void* data) {
  auto* self = static_cast<Arp_Editor_Window*>(data);
  // The timeout has fired, so there is nothing left for the destructor or show_pattern() to
  // remove.
  self->fill_scheduler_ = nullptr;
  self->fill_steps();
}

void Arp_Editor_Window::fill_steps() {
  if (have_pattern()) {
    const Arp_Pattern_Dump& p = *pxk->arp_pattern;
    for (TS_Arp_Step* s : steps_) {
      const int i = s->index();
      const int t = p.get_value(Param::step_type, i), v = p.get_value(Param::step_velocity, i);
      const int d = p.get_value(Param::step_duration, i), r = p.get_value(Param::step_repeat, i);
      // A step with any absent value is skipped whole and its column keeps what it showed.
      if (t == Param::absent || v == Param::absent || d == Param::absent || r == Param::absent)
        continue;
      s->show_step(t, v, d, r);
    }
  }
  show_length();
}

// The first column with negative ticks ends the pattern: 24, 24, -1, 48 gives 48, and the last
// step does not count.
int Arp_Editor_Window::pattern_ticks() const {
  int ticks = 0;
  for (const TS_Arp_Step* s : steps_) {
    const int t = s->ticks();
    if (t < 0) break;
    ticks += t;
  }
  return ticks;
}

// Shows beats and leftover ticks: 108 ticks at 48 per beat give "2:12".
void Arp_Editor_Window::show_length() {
  const int ticks = pattern_ticks();
  char text[24];
  std::snprintf(text, sizeof text, "%d:%d", ticks / ticks_per_beat, ticks % ticks_per_beat);
  length_->value(text);
}

// A value message carries no step number, so the step goes out first whenever it differs from the
// last one announced. Two edits in a row to step 5 send the step once and then both values.
void Arp_Editor_Window::step_edit(int step, int id, int value) {
  if (!have_pattern()) return;
  if (step != announced_) {
    send_parameter(Param::pattern_step, step);
    announced_ = step;
  }
  send_parameter(id, value);
  // Velocity does not affect the length; a change to another field may.
  if (id != Param::step_velocity) show_length();
}

// Renames the pattern in the name list of ROM 0, and only for patterns of the user bank. ui is
// tested last, so the name is stored even when there is no interface to refresh.
void Arp_Editor_Window::store_user_name(const char* name12) {
  if (!have_pattern() || pxk->arp_pattern->rom_id() != user_bank) return;
  ROM* bank = pxk->rom(0);
  if (bank && bank->set_name(arp_name_type, pxk->arp_pattern->number(), name12) && ui)
    ui->refresh_user_pattern_browsers();
}

void Arp_Editor_Window::name_edited() {
  if (!have_pattern()) return;
  const char* typed = name_->value();
  const int typed_length = static_cast<int>(std::strlen(typed));
  char name[name_length + 1];
  bool replaced = false;
  // Pads the name with blanks to its full length. Bytes outside 32-126 become blanks too, so a
  // two-byte UTF-8 character turns into two blanks. Padding does not set replaced.
  for (int i = 0; i < name_length; ++i) {
    const char c = i < typed_length ? typed[i] : ' ';
    name[i] = printable(c);
    replaced |= name[i] != c;
  }
  name[name_length] = 0;
  if (replaced) {
    // The field shows what the device got, the cursor where it was.
    const int cursor = name_->position();
    // The length is capped at what was typed, which keeps the padding out of the field.
    name_->value(name, typed_length < name_length ? typed_length : name_length);
    name_->position(cursor);
  }
  // The whole name goes out on each change, so the blanks overwrite what a longer name left
  // behind.
  for (int i = 0; i < name_length; ++i)
    send_parameter(Param::pattern_name_first + i, static_cast<unsigned char>(name[i]));
  store_user_name(name);
  set_title(name);
}

void Arp_Editor_Window::reset() {
  if (!have_pattern()) return;
  // Sending the pattern back shows it again (and forgets the announced
  // step); the name it had comes back into the name lists as well.
  pxk->upload_pattern();
  // Checked again, since the upload runs in between.
  if (have_pattern()) store_user_name(pxk->arp_pattern->name());
}

void Arp_Editor_Window::root_chosen() {
  // FLTK reports -1 when no item is chosen; that counts as C.
  const int root = root_->value() < 0 ? 0 : root_->value();
  for (TS_Arp_Step* s : steps_) s->set_root(root);
}
