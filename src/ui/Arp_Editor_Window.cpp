/*
 * Lays out an arpeggiator pattern editor in a given window and keeps it in step with the pattern
 * held in pxk's images. Requests, stores and uploads go out through pxk->patterns(); show_pattern
 * takes a pattern's name at once and leaves the step columns to a scheduler timeout when there is
 * a scheduler. Edits in a column come back through step_edited to step_edit, which sends them as
 * parameters, with the step number first when it changed. Only a pattern whose ROM id is user_bank
 * can be edited, and refresh_context enables or disables the controls to match.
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
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Param.h"
#include "ui/Label_Fit.h"
#include "ui/Main_Menu.h"
#include "ui/Port_Menu.h"
#include "ui/TS_Arp_Step.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Input.h"
#include "ui/widgets/Menu_Style.h"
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
constexpr int buttons_y = top_y + row_h + 6, button_h = 22;
constexpr int reset_x = 48, reset_w = 64;
constexpr int notes_off_x = 120, sound_off_x = 202, off_w = 74;
constexpr int store_to_x = 346, store_to_w = 146, store_x = 496, store_w = 52;
constexpr int context_y = buttons_y + button_h + 6;
constexpr int pattern_x = 62, pattern_w = 166;
constexpr int context_x = 236, context_w = 520, context_size = 12;
// The rows stack downwards from top_y: the buttons start at 6 + 24 + 6 = 36, the pattern row at 36
// + 22 + 6 = 64 and the first bank of steps at 64 + 24 + 6 = 94.
constexpr int bank_y = context_y + row_h + 6, bank_gap = 16;
constexpr int user_patterns = ROM::user_arp_count;
constexpr int row_label_x = 4, row_label_w = 66;
constexpr int steps_x = 78, step_pitch = 42;
constexpr int row_label_size = 10;

// The position in this list is the number given to set_root, so "C" is 0 and "B" is 11.
constexpr const char* root_names[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                        "F#", "G",  "G#", "A",  "A#", "B"};

// The row labels beside each bank of columns.
struct Row_Label {
  const char* text;
  int y;
  int h;
};
// The offsets count from the top of a bank and come from TS_Arp_Step, so the labels stay level
// with the fields of the columns.
constexpr Row_Label row_labels[] = {
    {"OP", TS_Arp_Step::type_y, TS_Arp_Step::type_h},
    {"TIME", TS_Arp_Step::duration_y, TS_Arp_Step::value_h},
    {"REPEAT", TS_Arp_Step::repeat_y, TS_Arp_Step::value_h},
    {"VELOCITY", TS_Arp_Step::velocity_y, TS_Arp_Step::value_h},
    {"OFFSET", TS_Arp_Step::offset_y, TS_Arp_Step::offset_h},
};

// Characters the device's display cannot show become blanks.
char printable(char c) { return c >= 32 && c <= 126 ? c : ' '; }

// Removes blanks at the end only: "Riff  " gives "Riff", and a text of nothing but blanks gives an
// empty string.
std::string trimmed(const std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

Arp_Editor_Window* editor_of(void* data) { return static_cast<Arp_Editor_Window*>(data); }

void step_edited(void* owner, int step, int id, int value) {
  editor_of(owner)->step_edit(step, id, value);
}

}  // namespace

Arp_Editor_Window::Arp_Editor_Window(Double_Window* window, Menu_Runner run_menu)
    : run_menu_(std::move(run_menu)), window_(window) {
  // Widgets created between begin() and end() become children of the window, which deletes them
  // with itself; the destructor here therefore frees none.
  window_->begin();
  build_top();
  for (int bank = 0; bank < steps / steps_per_bank; ++bank)
    build_bank(bank, bank_y + bank * (TS_Arp_Step::height + bank_gap));
  window_->end();
}

void Arp_Editor_Window::build_top() {
  name_ = new Input(name_x, top_y, name_w, row_h, "Name", name_length);
  name_->tooltip("Arpeggiator pattern name");
  // The callback runs on each change of the text, not only on Enter or when the field loses focus.
  name_->when(FL_WHEN_CHANGED);
  name_->callback([](Fl_Widget*, void* d) { editor_of(d)->name_edited(); }, this);

  root_ = new Fl_Choice(root_x, top_y, root_w, row_h, "Root");
  Menu_Style::pop_up_flat(root_);
  root_->tooltip("Show offsets relative to the selected root note");
  for (const char* n : root_names) root_->add(n);
  root_->value(0);
  root_->callback([](Fl_Widget*, void* d) { editor_of(d)->root_chosen(); }, this);

  length_ = new Fl_Output(length_x, top_y, length_w, row_h, "Length");
  length_->tooltip("Pattern length (48 Ticks/Beat)");
  length_->value("");
  length_->clear_visible_focus();

  reset_ = new Fl_Button(reset_x, buttons_y, reset_w, button_h, "Revert");
  reset_->tooltip("Undo all changes made to this pattern.");
  reset_->callback([](Fl_Widget*, void* d) { editor_of(d)->reset(); }, this);

  all_notes_off_ = new Fl_Button(notes_off_x, buttons_y, off_w, button_h, "All N Off");
  all_notes_off_->tooltip("All notes off");
  all_notes_off_->callback(
      [](Fl_Widget*, void* d) {
        Arp_Editor_Window* e = editor_of(d);
        if (e->run_menu_) e->run_menu_(Main_Menu::Item::all_notes_off);
      },
      this);
  all_sound_off_ = new Fl_Button(sound_off_x, buttons_y, off_w, button_h, "All S Off");
  all_sound_off_->tooltip("All sound off");
  all_sound_off_->callback(
      [](Fl_Widget*, void* d) {
        Arp_Editor_Window* e = editor_of(d);
        if (e->run_menu_) e->run_menu_(Main_Menu::Item::all_sound_off);
      },
      this);

  store_target_ = new Fl_Choice(store_to_x, buttons_y, store_to_w, button_h, "Store to");
  Menu_Style::pop_up_flat(store_target_);
  store_target_->tooltip("The user pattern that \"Store\" writes");
  store_ = new Fl_Button(store_x, buttons_y, store_w, button_h, "Store");
  store_->tooltip("Copy the pattern shown into the user pattern chosen in \"Store to\"");
  store_->callback([](Fl_Widget*, void* d) { editor_of(d)->store(); }, this);

  pattern_ = new Fl_Choice(pattern_x, context_y, pattern_w, row_h, "Pattern");
  Menu_Style::pop_up_flat(pattern_);
  pattern_->tooltip("Open a user pattern of the device for editing");
  pattern_->callback([](Fl_Widget*, void* d) { editor_of(d)->pattern_chosen(); }, this);
  context_ = new Fl_Box(context_x, context_y, context_w, row_h);
  context_->labelsize(context_size);
  context_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);

  // The mini piano (MiniPiano, 202 x 45) goes into this group; until it
  // does, the place stays empty.
  piano_area_ = new Fl_Group(piano_x, piano_y, piano_w, piano_h);
  // An Fl_Group makes itself the current group when constructed; without end() the step columns
  // built next would become its children instead of the window's.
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
    const int index = bank * steps_per_bank + i;
    steps_[index] = new TS_Arp_Step(steps_x + i * step_pitch, y, index, step_edited, this);
  }
}

bool Arp_Editor_Window::have_pattern() const {
  return pxk && pxk->images().arp_pattern() && pxk->images().arp_pattern()->has_image();
}

bool Arp_Editor_Window::editable() const {
  return have_pattern() && pxk->images().arp_pattern()->rom_id() == user_bank;
}

const char* Arp_Editor_Window::context_text() const { return context_text_.c_str(); }

void Arp_Editor_Window::fill_user_lists() {
  const ROM* bank = pxk ? pxk->identity().rom(user_bank) : nullptr;
  for (Fl_Choice* c : {pattern_, store_target_}) {
    // The choice survives the rebuild by position, which is also the pattern number.
    const int kept = c->value();
    c->clear();
    if (!bank) continue;
    for (int i = 0; i < user_patterns; ++i) {
      const char* record = bank->get_name(arp_name_type, i);
      char line[32];
      // The precision limits the read to name_length characters, so the record needs no
      // terminating zero. A missing record leaves just the number, "005" for pattern 5. The number
      // also keeps the texts distinct, since adding an item whose text is already in an FLTK menu
      // replaces that item and would shift the positions.
      std::snprintf(line, sizeof line, "%03d %.*s", i, name_length, record ? record : "");
      c->add(Port_Menu::item_text(trimmed(line)).c_str());
    }
    // size() counts the menu's terminating item, so the last real position is size() - 2.
    if (kept >= 0 && kept < c->size() - 1) c->value(kept);
  }
}

void Arp_Editor_Window::refresh_context() {
  fill_user_lists();
  char text[160];
  if (!have_pattern()) {
    std::snprintf(text, sizeof text, "No pattern loaded: choose a user pattern to edit.");
  } else {
    const Arp_Pattern_Dump& p = *pxk->images().arp_pattern();
    const std::string name = trimmed(std::string(p.name(), name_length));
    if (editable()) {
      std::snprintf(text, sizeof text,
                    "User pattern %03d \"%s\": edits go to the device at once; Revert undoes "
                    "them.",
                    p.number(), name.c_str());
    } else {
      const ROM* rom = pxk->identity().rom(pxk->identity().slot_of_rom(p.rom_id()));
      const std::string rom_name = rom ? rom->name() : "ROM " + std::to_string(p.rom_id());
      std::snprintf(text, sizeof text,
                    "%s pattern %03d \"%s\" (read only): Store copies it to a user pattern.",
                    rom_name.c_str(), p.number(), name.c_str());
    }
  }
  context_text_ = text;
  context_->copy_label(context_text_.c_str());
  fit_label_size(context_, context_size);
  const bool edit = editable();
  for (TS_Arp_Step* s : steps_) edit ? s->activate() : s->deactivate();
  edit ? name_->activate() : name_->deactivate();
  edit ? reset_->activate() : reset_->deactivate();
  have_pattern() ? store_->activate() : store_->deactivate();
  have_pattern() ? store_target_->activate() : store_target_->deactivate();
  if (!pxk || !pxk->identity().rom(user_bank))
    pattern_->deactivate();
  else
    pattern_->activate();
  if (edit) {
    pattern_->value(pxk->images().arp_pattern()->number());
    // The open pattern becomes the store target only while none is chosen; a target the user
    // picked stays when another pattern is opened.
    if (store_target_->value() < 0) store_target_->value(pxk->images().arp_pattern()->number());
  } else {
    // The list holds user patterns only, so for a pattern of another ROM, or for none, it shows no
    // choice.
    pattern_->value(-1);
  }
  if (!have_pattern()) {
    name_->value("");
    length_->value("");
    window_->copy_label("Arp editor");
  }
  window_->redraw();
}

void Arp_Editor_Window::pattern_chosen() {
  if (!pxk || pattern_->value() < 0) return;
  // The first entry, position 0, goes out as request 1, whereas store() passes its list position
  // unchanged.
  pxk->patterns().request(pattern_->value() + 1);
}

void Arp_Editor_Window::store() {
  if (!pxk || store_target_->value() < 0) return;
  pxk->patterns().store(store_target_->value());
}

void Arp_Editor_Window::set_title(const std::string& name) {
  title_ = trimmed(name);
  window_->copy_label(title_.c_str());
}

Arp_Editor_Window::~Arp_Editor_Window() {
  // fill_scheduler_ is set only while a fill is pending. The timeout must go before the object
  // does, or fill_due would run on a deleted editor, and it has to be removed from the scheduler
  // that took it, even if the global one has changed since.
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
  // A fill still waiting is replaced, so patterns arriving in quick succession cause one fill.
  // fill_steps reads the image when it runs, so it shows the pattern present then.
  if (fill_scheduler_) fill_scheduler_->remove_timeout(fill_due, this);
  fill_scheduler_ = scheduler;
  scheduler->add_timeout(0.0, fill_due, this);
}

void Arp_Editor_Window::fill_due(void* data) {
  auto* self = static_cast<Arp_Editor_Window*>(data);
  // The timeout has fired, so nothing is left for the destructor or the next show_pattern to
  // remove.
  self->fill_scheduler_ = nullptr;
  self->fill_steps();
}

void Arp_Editor_Window::fill_steps() {
  refresh_context();
  if (have_pattern()) {
    const Arp_Pattern_Dump& p = *pxk->images().arp_pattern();
    for (TS_Arp_Step* s : steps_) {
      const int i = s->index();
      const int t = p.get_value(Param::step_type, i), v = p.get_value(Param::step_velocity, i);
      const int d = p.get_value(Param::step_duration, i), r = p.get_value(Param::step_repeat, i);
      // If one of the four values is absent, the column keeps what it showed before.
      if (t == Param::absent || v == Param::absent || d == Param::absent || r == Param::absent)
        continue;
      s->show_step(t, v, d, r);
    }
  }
  if (have_pattern()) show_length();
}

// Adds up the steps until the first one with a negative tick count, which ends the pattern: 24,
// 12, -1, 48 gives 36.
int Arp_Editor_Window::pattern_ticks() const {
  int ticks = 0;
  for (const TS_Arp_Step* s : steps_) {
    const int t = s->ticks();
    if (t < 0) break;
    ticks += t;
  }
  return ticks;
}

void Arp_Editor_Window::show_length() {
  const int ticks = pattern_ticks();
  char text[24];
  // Whole beats, then the ticks left over: 100 ticks show as "2:4".
  std::snprintf(text, sizeof text, "%d:%d", ticks / ticks_per_beat, ticks % ticks_per_beat);
  length_->value(text);
}

void Arp_Editor_Window::step_edit(int step, int id, int value) {
  if (!editable()) return;
  // A step value is sent without its step number, so the device must be told the step beforehand.
  // Two edits in a row to step 5 send the step number once and then both values.
  if (step != announced_) {
    send_parameter(Param::pattern_step, step);
    announced_ = step;
  }
  send_parameter(id, value);
  // show_length adds up the columns, so a column must already hold its new value when it reports
  // the edit.
  if (id != Param::step_velocity) show_length();
}

void Arp_Editor_Window::store_user_name(const char* name12) {
  if (!have_pattern() || pxk->images().arp_pattern()->rom_id() != user_bank) return;
  ROM* bank = pxk->identity().rom(0);
  // The browsers are refreshed only after the bank has accepted the name.
  if (bank && bank->set_name(arp_name_type, pxk->images().arp_pattern()->number(), name12) &&
      program_view)
    program_view->refresh_user_pattern_browsers();
}

void Arp_Editor_Window::name_edited() {
  if (!editable()) return;
  const char* typed = name_->value();
  const int typed_length = static_cast<int>(std::strlen(typed));
  char name[name_length + 1];
  bool replaced = false;
  for (int i = 0; i < name_length; ++i) {
    const char c = i < typed_length ? typed[i] : ' ';
    // Works byte by byte and fills up with blanks to name_length. A letter that takes two bytes in
    // UTF-8 becomes two blanks, so the length stays the same and the cursor position still fits.
    name[i] = printable(c);
    replaced |= name[i] != c;
  }
  name[name_length] = 0;
  if (replaced) {
    // The field shows what the device got, the cursor where it was.
    const int cursor = name_->position();
    // The padding is left out here; otherwise the blanks would fill the field and leave no room
    // for typing.
    name_->value(name, typed_length < name_length ? typed_length : name_length);
    name_->position(cursor);
  }
  // All positions are sent, the padding included, so that shortening a name leaves none of its old
  // characters behind on the device.
  for (int i = 0; i < name_length; ++i)
    send_parameter(Param::pattern_name_first + i, static_cast<unsigned char>(name[i]));
  store_user_name(name);
  set_title(name);
}

void Arp_Editor_Window::reset() {
  if (!editable()) return;
  // Sending the pattern back shows it again (and forgets the announced
  // step); the name it had comes back into the name lists as well.
  pxk->patterns().upload();
  if (have_pattern()) store_user_name(pxk->images().arp_pattern()->name());
}

void Arp_Editor_Window::root_chosen() {
  // No choice counts as root 0, "C". Only the columns are told of the root; no parameter is sent
  // from here.
  const int root = root_->value() < 0 ? 0 : root_->value();
  for (TS_Arp_Step* s : steps_) s->set_root(root);
}
