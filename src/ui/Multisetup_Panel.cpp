/*
 * Shows the multisetups in a list and turns clicks and the two buttons into calls on the device
 * object's setups(). Loading goes through choose_line() and saving through save(), and both act on
 * the line selected in the browser, where 0 means none. The list, the selection and the name field
 * are filled from outside through the Setup_View methods. The browser starts inactive and is
 * switched off again by each load; within this class only set_setup_browser_active() switches it
 * on.
 */
#include "ui/Multisetup_Panel.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>

#include <string>

#include "app/Context.h"
#include "app/Notices.h"
#include "device/PXK.h"
#include "model/Program_Dump.h"
#include "ui/Exit_Actions.h"
#include "ui/widgets/Input.h"
#include "ui/widgets/Readable_Browser.h"

namespace {
constexpr int pad = 6;
constexpr int row_h = 22;
constexpr int label_size = 12;

void line_chosen(Fl_Widget*, void* panel) { static_cast<Multisetup_Panel*>(panel)->choose_line(); }
// A click only picks the line (the target of "Save"): loading it would put
// that multisetup over the current one before it could be saved. A
// double-click or Enter loads it, as "Load" does.
void line_clicked(Fl_Widget*, void* panel) {
  // The callback also runs for a single click, so the event decides. event_clicks() is 0 for a
  // single click and above 0 from the second click on.
  const bool enter =
      Fl::event() == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter);
  if (enter || Fl::event_clicks() > 0) static_cast<Multisetup_Panel*>(panel)->choose_line();
}
void save_pressed(Fl_Widget*, void* panel) { static_cast<Multisetup_Panel*>(panel)->save(); }
}  // namespace

Multisetup_Panel::Multisetup_Panel(int x, int y, int w, int h)
    : Fl_Group(x, y, w, h, "MULTISETUP") {
  box(FL_ENGRAVED_FRAME);
  labelsize(label_size);
  align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  const int inner_w = w - 2 * pad;
  const int list_y = y + 18;
  // What is left after the title (18), two rows and three gaps. With h = 200 the list gets 120: it
  // ends at 138, the input covers 144 to 166, the buttons 172 to 194, and 6 remain below.
  const int list_h = h - 18 - 2 * row_h - 3 * pad;
  browser = new Readable_Browser(x + pad, list_y, inner_w, list_h);
  browser->textsize(label_size);
  browser->callback(line_clicked, this);
  // RELEASE_ALWAYS reports clicks on a line that is already selected too; without it the second
  // click of a double-click could go unnoticed. ENTER_KEY lets Enter reach line_clicked().
  browser->when(FL_WHEN_RELEASE_ALWAYS | FL_WHEN_ENTER_KEY);
  browser->deactivate();
  const int input_y = list_y + list_h + pad;
  save_as = new Input(x + pad + 52, input_y, inner_w - 52, row_h, "Save as");
  save_as->labelsize(label_size);
  save_as->textsize(label_size);
  save_as->maximum_size(name_length);
  save_as->tooltip("MultiSetup name (16 characters max.)");
  const int button_y = input_y + row_h + pad;
  const int button_w = (inner_w - pad) / 2;
  save_button = new Fl_Button(x + pad, button_y, button_w, row_h, "Save");
  save_button->labelsize(label_size);
  save_button->tooltip("Save MultiSetup");
  save_button->callback(save_pressed, this);
  load_button = new Fl_Button(x + pad + button_w + pad, button_y, button_w, row_h, "Load");
  load_button->labelsize(label_size);
  load_button->callback(line_chosen, this);
  end();
}

void Multisetup_Panel::choose_line() {
  const int line = browser->value();
  if (!pxk || line < 1) return;
  if (ask_dismiss_changes(0) != 1) return;
  // The user has agreed to lose the edits, so the buffer stops counting as modified before the
  // other multisetup is asked for.
  if (pxk->images().edit_buffer()) pxk->images().edit_buffer()->set_modified(false);
  // Blocks a further choice while this load is under way.
  browser->deactivate();
  pxk->setups().select(line);
}

void Multisetup_Panel::save() {
  const int line = browser->value();
  // Nothing to store, or nowhere to store it: say so and stay usable.
  if (!pxk || !pxk->images().setup()) {
    if (notices) notices->status("*** No multisetup to save.");
    return;
  }
  if (line < 1) {
    if (notices) notices->status("*** Select the multisetup to save to.");
    return;
  }
  save_button->deactivate();
  std::string name(save_as->value());
  // Gives the name exactly 16 characters: "Bass" gets 12 spaces added, and a longer text is cut.
  name.resize(name_length, ' ');
  pxk->setups().store(line - 1, name.c_str());
  save_button->activate();
}

void Multisetup_Panel::set_setup_names(const std::vector<std::string>& lines) {
  Fl_Hold_Browser* b = browser;
  // Clearing also drops the selection, so a line has to be selected again before loading or
  // saving.
  b->clear();
  for (const std::string& line : lines) b->add(line.c_str());
}

void Multisetup_Panel::select_setup_line(int line) {
  Fl_Hold_Browser* b = browser;
  // A line outside the list is ignored and the old selection stays.
  if (line >= 1 && line <= b->size()) {
    b->value(line);
    b->middleline(line);
  }
}

void Multisetup_Panel::set_setup_line(int line, const std::string& text) {
  Fl_Hold_Browser* b = browser;
  if (line >= 1 && line <= b->size()) b->text(line, text.c_str());
}

void Multisetup_Panel::set_setup_browser_active(bool on) {
  on ? browser->activate() : browser->deactivate();
}

void Multisetup_Panel::set_setup_name_field(const std::string& name) {
  save_as->value(name.substr(0, name_length).c_str());
}
