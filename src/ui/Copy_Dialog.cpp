/*
 * Runs one dialog window for four copy and save kinds. Two groups share the same rectangle, one
 * with the program list and one with the pattern list, and open() shows the one its kind needs,
 * relabels it and fills the name fields. Double-click and keys on a list reach choose() through
 * the actions set in the constructor, and OK reaches it through ok(). choose() hands the picked
 * location to the global pxk, which does the work. kind_ is set by open() and steers the later
 * calls, so open() has to come first.
 */
#include "ui/Copy_Dialog.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>

#include <string>

#include "app/Context.h"
#include "app/Notices.h"
#include "device/PXK.h"
#include "model/Program_Dump.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Parameter_Callback.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

constexpr int copy_dialog_rom = 2;
constexpr int user_bank = 0;
constexpr int pattern_names = 3;

// A program copy or save closes the window once it is done (Shift no longer
// matters): the tooltip says so.
constexpr const char* program_target_tip =
    "Double-click/Enter/Space target (or select it and press OK) to copy/save; the window closes "
    "when done. ESC/Backspace cancels.";
// The arpeggiator settings go the other way: from the chosen program into
// the loaded one.
constexpr const char* arp_source_tip =
    "Double-click/Enter/Space a program to copy its arpeggiator settings into the edit buffer "
    "(hold SHIFT to copy and close window). ESC/Backspace cancels.";
constexpr const char* pattern_target_tip =
    "Execute Copy/Save command by either double clicking or pressing Enter or Space on the "
    "target. ESC/Backspace cancels.";

// Title and list of each kind.
struct Kind_Text {
  // The key open() looks up, also given to the program list as its id and passed on to pxk by
  // choose().
  int kind;
  const char* title;
  const char* group;  // null: the pattern list keeps its label
  const char* tip;
  bool user_bank_only;
};
// A kind without a row here cannot be opened: kind_text() returns null and open() gives false.
constexpr Kind_Text kind_texts[] = {
    {Program_Copies::copy_program_code, "Copy Program", "TARGET", program_target_tip, true},
    {Program_Copies::copy_arp_settings_code, "Copy Arp Settings", "SOURCE", arp_source_tip, false},
    {Program_Copies::copy_arp_pattern_code, "Copy Arp Pattern", nullptr, pattern_target_tip, true},
    {Program_Copies::save_program, "Save Program", "TARGET", program_target_tip, true},
};

const Kind_Text* kind_text(int kind) {
  for (const Kind_Text& k : kind_texts)
    if (k.kind == kind) return &k;
  return nullptr;
}

// Geometry: one group per list, the list filling it above its filter; the
// target in words, the name fields and the buttons below.
constexpr int group_x = 5, group_y = 20, group_w = 205, group_h = 290;
// The inner widgets keep 5 pixels from the frame on both sides: 5 + 5 = 10, and 205 - 2 * 5 = 195.
constexpr int inner_x = 10, inner_w = 195, row_h = 22;
constexpr int filter_y = 283, filter_x = 25, filter_w = 150, clear_x = 180, clear_w = 25;
// These rows stack below the group, which ends at 20 + 290 = 310: target 314 to 336, names 338 to
// 360, buttons 372 to 397, within the window height of 405.
constexpr int target_y = 314, name_y = 338, buttons_y = 372, button_w = 90, button_h = 25;
constexpr int name_label_w = 42, category_w = 36, colon_w = 10;
constexpr int text_size = 12;
constexpr int category_length = 3, name_length = 12;

// Tells the kinds that have a target line and name fields from the two arpeggiator kinds, which
// hide them.
bool names_a_program(int kind) {
  return kind == Program_Copies::copy_program_code || kind == Program_Copies::save_program;
}

// Characters first..first+width of a 16-character program name, without
// trailing blanks.
std::string name_part(const char* name, int first, int width) {
  // A null name counts as blank. Padding to the full length first keeps substr from throwing on a
  // short name.
  std::string part(name ? name : "");
  part.resize(Program_Dump::name_length, ' ');
  part = part.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(width));
  // For an all-blank part find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased and the result is empty.
  part.erase(part.find_last_not_of(' ') + 1);
  return part;
}

// Takes the place of the program list's callback in open(), so it has to forward the pick itself
// before updating the target line.
void target_picked(Fl_Widget* w, void* dialog) {
  // The list's own parameter callback runs first, as it would unwatched.
  auto* self = static_cast<Copy_Dialog*>(dialog);
  Browser* b = self->program_browser();
  if (w == b) parameter_callback(b, &b->id);
  self->show_target();
}
void ok_pressed(Fl_Widget*, void* dialog) { static_cast<Copy_Dialog*>(dialog)->ok(); }
void cancel_pressed(Fl_Widget*, void* dialog) { static_cast<Copy_Dialog*>(dialog)->close(); }

// The label is drawn to the left of the field, so the caller leaves room for it in x.
Fl_Input* make_input(int x, int w, int length, const char* label) {
  Fl_Input* in = new Fl_Input(x, name_y, w, row_h, label);
  in->labelsize(text_size);
  in->textsize(text_size);
  in->maximum_size(length);
  return in;
}

// The new group becomes the toolkit's current group: widgets created after this call become its
// children until the caller calls end().
Fl_Group* make_group() {
  Fl_Group* g = new Fl_Group(group_x, group_y, group_w, group_h, "DESTINATION");
  g->box(FL_ENGRAVED_FRAME);
  g->align(FL_ALIGN_TOP);
  return g;
}

Filter_Input* make_filter(Browser* b) {
  Filter_Input* f = new Filter_Input(filter_x, filter_y, filter_w, row_h, b);
  f->add_clear_button(clear_x, filter_y, clear_w, row_h);
  return f;
}

}  // namespace

Copy_Dialog::Copy_Dialog() {
  window_ = std::make_unique<Fl_Double_Window>(width, height, "Copy");

  program_group_ = make_group();
  rom_choice_ = new ROM_Choice(inner_x, group_y + 5, inner_w, row_h);
  rom_choice_->set_id(copy_dialog_rom, 0);
  // The list starts at 20 + 10 + 22 = 52 and is 283 - 5 - 52 = 226 high, so it ends at 278, 5
  // above the filter. The pattern list has no ROM choice above it and ends at the same height.
  const int list_y = group_y + 10 + row_h;
  program_browser_ = new Browser(inner_x, list_y, inner_w, filter_y - 5 - list_y);
  program_browser_->set_id(Program_Copies::copy_program_code, 0);
  program_browser_->tooltip(program_target_tip);
  rom_choice_->link(program_browser_);
  program_filter_ = make_filter(program_browser_);
  program_group_->end();
  program_group_->resizable(program_browser_);

  pattern_group_ = make_group();
  pattern_browser_ = new Browser(inner_x, group_y + 5, inner_w, filter_y - 10 - group_y);
  pattern_browser_->set_id(Program_Copies::copy_arp_pattern_code, 0);
  pattern_browser_->tooltip(pattern_target_tip);
  pattern_filter_ = make_filter(pattern_browser_);
  pattern_group_->end();
  pattern_group_->resizable(pattern_browser_);
  pattern_group_->hide();

  target_label_ = new Fl_Box(inner_x, target_y, inner_w, row_h);
  target_label_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  target_label_->labelsize(text_size);
  category_ = make_input(inner_x + name_label_w, category_w, category_length, "Name");
  category_->tooltip("Program category (3 characters max.)");
  // The x is 10 + 42 + 36 + 10 = 98 and the width 195 - 88 = 107, so the field ends at 205, level
  // with the list.
  name_ = make_input(inner_x + name_label_w + category_w + colon_w,
                     inner_w - name_label_w - category_w - colon_w, name_length, ":");
  name_->tooltip("Program name (12 characters max.)");
  cancel_ =
      new Fl_Button(group_x + group_w - 2 * button_w - 8, buttons_y, button_w, button_h, "Cancel");
  cancel_->labelsize(text_size);
  cancel_->callback(cancel_pressed, this);
  ok_ = new Fl_Return_Button(group_x + group_w - button_w, buttons_y, button_w, button_h, "OK");
  ok_->labelsize(text_size);
  ok_->callback(ok_pressed, this);
  window_->end();
  window_->resizable(program_group_);

  // The explicit this-> is needed: a bare choose inside the initializer would name the lambda
  // being declared.
  auto choose = [this](int line, bool close) { this->choose(line, close); };
  auto cancel = [this] { close(); };
  program_browser_->set_target_actions(choose, cancel);
  pattern_browser_->set_target_actions(choose, cancel);
}

// Defined here, where Fl_Double_Window is a complete type, as unique_ptr needs for deletion.
// Deleting the window also deletes its child widgets, which is why the other members are plain
// pointers.
Copy_Dialog::~Copy_Dialog() = default;

bool Copy_Dialog::open(int kind) {
  const Kind_Text* k = kind_text(kind);
  if (!k) return false;
  // Both refusals come before any change, so a failed open() leaves kind_ and the window as they
  // were.
  if (!pxk || !pxk->images().edit_buffer()) {
    if (notices) notices->status("*** Nothing to save or copy.");
    return false;
  }
  kind_ = kind;
  window_->label(k->title);
  Browser* shown = nullptr;
  if (kind == Program_Copies::copy_arp_pattern_code) {
    program_group_->hide();
    pattern_group_->show();
    pattern_browser_->load(pattern_names, user_bank, -1);
    shown = pattern_browser_;
  } else {
    pattern_group_->hide();
    program_group_->show();
    program_group_->label(k->group);
    program_browser_->set_id(kind, 0);
    program_browser_->callback(target_picked, this);
    program_browser_->tooltip(k->tip);
    // A target must lie in the user bank, so the ROM choice is fixed there; only the arpeggiator
    // settings may be read from another ROM.
    if (k->user_bank_only) {
      rom_choice_->set_value(user_bank);
      rom_choice_->deactivate();
    } else {
      rom_choice_->activate();
      // A list never filled shows the ROM the choice stands on.
      if (program_browser_->loaded_rom() < 0) rom_choice_->set_value(rom_choice_->get_rom());
    }
    shown = program_browser_;
  }
  // The name fields hold what gets stored: the edit buffer's name for a
  // save; a copy takes the name the program was stored under.
  if (names_a_program(kind)) {
    const Program_Dump& named =
        kind == Program_Copies::copy_program_code && pxk->images().revert_copy()
            ? *pxk->images().revert_copy()
            : *pxk->images().edit_buffer();
    // Character 3 is the separator and is skipped: "Str:Fast Hit 10" gives "Str" and "Fast Hit
    // 10".
    category_->value(name_part(named.name(), 0, category_length).c_str());
    name_->value(name_part(named.name(), 4, name_length).c_str());
    const bool editable = kind == Program_Copies::save_program;
    for (Fl_Input* in : {category_, name_}) {
      in->readonly(editable ? 0 : 1);
      // A field that takes no typing looks like the window around it.
      in->color(editable ? FL_BACKGROUND2_COLOR : FL_BACKGROUND_COLOR);
      in->show();
    }
    category_->tooltip(editable ? "Program category (3 characters max.)"
                                : "A copy keeps the name the program was stored under.");
    name_->tooltip(editable ? "Program name (12 characters max.)"
                            : "A copy keeps the name the program was stored under.");
    target_label_->show();
  } else {
    category_->hide();
    name_->hide();
    target_label_->hide();
  }
  show_target();
  Window_Placement::show_window(window_.get());
  shown->take_focus();
  return true;
}

// label() keeps the pointer it is given, so the text lives in a member and the label is set again
// after each change of the string.
void Copy_Dialog::show_target() {
  const int line = program_browser_->value();
  if (!names_a_program(kind_) || !pxk) {
    target_text_.clear();
  } else if (line < 1) {
    target_text_ = "Target: choose a location above";
  } else {
    target_text_ = "Target: " + pxk->copies().user_program_words(program_browser_->value_of(line));
  }
  target_label_->label(target_text_.c_str());
  target_label_->redraw();
}

void Copy_Dialog::ok() {
  Browser* shown =
      kind_ == Program_Copies::copy_arp_pattern_code ? pattern_browser_ : program_browser_;
  const int line = shown->value();
  if (line < 1) {
    if (notices) notices->status("*** Choose a target first.");
    return;
  }
  // Passing false keeps the window open for the arpeggiator kinds; the program kinds close
  // themselves in choose().
  choose(line, false);
}

void Copy_Dialog::choose(int line, bool close_after) {
  // Checked again here because the window can stay open after open() made its own check.
  if (!pxk || !pxk->images().edit_buffer() || line < 1) return;
  // A double-click chooses without a click first: the words follow.
  show_target();
  switch (kind_) {
    case Program_Copies::copy_arp_settings_code:
      pxk->copy(kind_, program_browser_->value_of(line), 0, rom_choice_->get_rom());
      break;
    case Program_Copies::copy_arp_pattern_code:
      pxk->copy(kind_, 0, pattern_browser_->value_of(line));
      break;
    case Program_Copies::copy_program_code:
      // When store_to gives false the window stays open for another choice. The return skips
      // close_after, which has no say for the program kinds.
      if (pxk->store_to(kind_, program_browser_->value_of(line))) close();
      return;
    case Program_Copies::save_program: {
      const std::string category(category_->value());
      const std::string name(name_->value());
      if (pxk->store_to(kind_, program_browser_->value_of(line), category.c_str(), name.c_str()))
        close();
      return;
    }
    default:
      return;
  }
  if (close_after) close();
}

// Only hides: the widgets and lists remain for the next open().
void Copy_Dialog::close() { window_->hide(); }
