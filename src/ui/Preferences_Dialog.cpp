/*
 * Shows the preferences and passes each change on to the configuration store, the MIDI transport
 * or a hook. The constructor places most controls from tables whose order matches the stored
 * option values, so a control's position in its row is also the number that gets saved. The public
 * setters go the other way and bring the controls in line with given values without storing them;
 * some also run the matching hook so that the setting takes effect. User actions arrive in the
 * static callbacks, which store the value when cfg exists and then run the hook. The export
 * directory is the exception, as an edit counts only after APPLY.
 */
#include "ui/Preferences_Dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>

#include <cstdint>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Sync_State.h"
#include "midi/Midi_Link.h"
#include "ui/Dialog_Style.h"
#include "ui/Port_Menu.h"
#include "ui/Ui_Scale.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Contrast_Button.h"
#include "ui/widgets/Menu_Style.h"

namespace {

constexpr const char* controller_select_label = "Select... (optional)";
constexpr int no_option = -1;
// The item behind the sixteen channels: items 0 to 15 are channels 1 to 16, and 16 is "All".
constexpr int all_channels = 16;
// default_pressed() resets every option number from the first to the last, so the colour options
// have to stay together in Option, with nothing else between them.
constexpr int first_colour_option = Option::background_red;
constexpr int last_colour_option = Option::knob_scale_colour;

// One check button: where it goes, how it starts and where its state is stored. The check field
// picks the slot in checks_, so rows may be reordered freely, but a check without a row would
// leave its slot without a button.
struct Check_Row {
  Preferences_Dialog::Check check;
  const char* label;
  const char* tooltip;
  int option;  // no_option: the check has a hook instead
  int x, y, w;
  bool initially_on;
};

constexpr const char* download_tooltip =
    "Closed loop downloads require tessaran to acknowledge each packet using handshake "
    "messages. Advantage: a checksum is used to validate each packet. Disadvantage: it's "
    "slower. (Default: enabled)";
constexpr const char* upload_tooltip =
    "Closed loop uploads require the device to acknowledge each packet using handshake "
    "messages. Advantage: a checksum is used to validate each packet. Disadvantage: it's "
    "slower. (Default: enabled)";
constexpr const char* map_tooltip =
    "When enabled voice messages from the controller will always leave tessaran on the channel "
    "that is selected in tessaran. This is helpful when your controller does not allow you to "
    "change the MIDI channel or if you do not want to switch channels on the controller all "
    "the time.";

// Frame positions (each frame's label sits above it). The "Knob job" frame
// holds two rows of drag modes and, below them, the knobs' value captions.
constexpr int confirm_y = 63;
constexpr int knob_job_y = 111;
constexpr int knob_job_h = 74;
// What the knob job frame has beyond a height of 30, here 44, moves down each frame below it:
// export_y = 203, performance_y = 253, controller_y = 341, colours_y = 413 and size_y = 495. A
// further row in that frame needs a change to knob_job_h alone.
constexpr int below_knob_job = knob_job_h - 30;
constexpr int export_y = 159 + below_knob_job;
constexpr int performance_y = 209 + below_knob_job;
constexpr int controller_y = 297 + below_knob_job;
constexpr int colours_y = 369 + below_knob_job;
constexpr int size_y = 451 + below_knob_job;

// The y values are offsets into the frames above. The last row, for example, sits at 111 + 48 =
// 159 and ends at 181, inside the knob job frame, which ends at 185.
constexpr Check_Row check_rows[] = {
    {Preferences_Dialog::confirm_exit, "Exit", "Wether to show a confirmation dialog on exit",
     Option::confirm_exit, 20, confirm_y + 4, 70, true},
    {Preferences_Dialog::confirm_dismiss, "Dismiss",
     "Wether to show a confirmation dialog for dismiss", Option::confirm_dismiss, 110,
     confirm_y + 4, 85, true},
    {Preferences_Dialog::confirm_randomize, "Randomize",
     "Wether to show a confirmation dialog for randomize", Option::confirm_randomize, 200,
     confirm_y + 4, 90, true},
    {Preferences_Dialog::closed_loop_download, "Closed loop preset download", download_tooltip,
     Option::closed_loop_download, 20, performance_y + 3, 260, true},
    {Preferences_Dialog::closed_loop_upload, "Closed loop preset upload", upload_tooltip,
     Option::closed_loop_upload, 20, performance_y + 25, 260, true},
    {Preferences_Dialog::fast_sync, fast_sync_label, fast_sync_tooltip, no_option, 20,
     performance_y + 47, 260, false},
    {Preferences_Dialog::map_controller, "Map to Basic Channel", map_tooltip,
     Option::map_controller_channel, 20, controller_y + 29, 260, true},
    {Preferences_Dialog::show_values, "Show values under knobs",
     "Show the value of every knob under its name, where there is room for it "
     "(hovering a control always shows its value)",
     no_option, 20, knob_job_y + 48, 260, false},
};

// In the order of the option's values; the fourth starts a second row.
constexpr const char* drag_labels[Preferences_Dialog::drag_modes] = {"Radially", "Horizontally",
                                                                     "Vertically", "Both ways"};
constexpr const char* drag_tooltips[Preferences_Dialog::drag_modes] = {
    "Turn a knob by pointing around it", "Drag right to raise a knob's value, left to lower it",
    "Drag up to raise a knob's value, down to lower it",
    "Drag up or right to raise a knob's value, down or left to lower it"};
// Positions run parallel to drag_labels. The fourth entry goes back to x 20 and down to y 26, just
// below the 22 pixel high first row.
constexpr int drag_x[Preferences_Dialog::drag_modes] = {20, 110, 210, 20};
constexpr int drag_y[Preferences_Dialog::drag_modes] = {4, 4, 4, 26};
constexpr int drag_w[Preferences_Dialog::drag_modes] = {86, 96, 82, 90};
// "Vertically", until set_knob_drag_mode() is called.
constexpr int initial_drag_mode = 2;

// The five theme colours in the order of the "Colors" row: toolkit index and
// the first of its three options.
struct Theme_Colour {
  Fl_Color index;
  // The red option; green and blue are expected at the next two numbers, as colour_pressed()
  // writes them.
  int first_option;
  bool labelled;
};
constexpr Theme_Colour theme[] = {
    {FL_BACKGROUND_COLOR, Option::background_red, true},
    {FL_FOREGROUND_COLOR, Option::foreground_red, false},
    {FL_BACKGROUND2_COLOR, Option::background2_red, true},
    {FL_INACTIVE_COLOR, Option::inactive_red, true},
    {FL_SELECTION_COLOR, Option::selection_red, true},
};
// FL_BACKGROUND2_COLOR, which also replaces colour numbers outside the table.
constexpr int default_theme_colour = 2;
constexpr int swatch_x = 85;
// Swatches are 38 wide, so a step of 42 leaves 4 pixels between them: they start at 85, 127, 169,
// 211 and 253.
constexpr int swatch_step = 42;

// Returns the group still open, so widgets made next land in it until the caller runs end(). A
// caller that wants an empty frame ends it at once.
Fl_Group* frame(int y, int h, const char* label) {
  auto* g = new Fl_Group(10, y, Preferences_Dialog::width - 20, h, label);
  g->box(FL_ENGRAVED_FRAME);
  g->align(FL_ALIGN_TOP_LEFT);
  g->labelsize(13);
  return g;
}

void set_toolkit_colour(Fl_Color index, uchar r, uchar g, uchar b) {
  // Fl::background() also recomputes the grey ramp that box edges are drawn with, which
  // set_color() on the single index would leave at the old shade.
  if (index == FL_BACKGROUND_COLOR)
    Fl::background(r, g, b);
  else
    Fl::set_color(index, r, g, b);
  // Lets the active scheme rebuild whatever it derives from the colours.
  Fl::reload_scheme();
}

// Position of w in the row, compared by pointer, or -1 when it is not there.
int index_in(Fl_Button* const* row, int count, Fl_Widget* w) {
  for (int i = 0; i < count; ++i)
    if (row[i] == w) return i;
  return -1;
}

}  // namespace

Preferences_Dialog::Preferences_Dialog() {
  // A hook with a default: a caller may replace it. It returns true when r, g and b hold an
  // accepted colour; FLTK's chooser returns 0 when cancelled.
  choose_colour = [](const char* title, uchar& r, uchar& g, uchar& b) {
    return fl_color_chooser(title, r, g, b) != 0;
  };
  window_ = new Fl_Double_Window(width, height, "Preferences");
  window_->callback(close_requested, this);
  auto* heading = new Fl_Box(10, 5, width - 20, 25, "Preferences");
  heading->labelfont(FL_BOLD);
  heading->labelsize(16);
  portable_ = new Fl_Box(10, 28, width - 20, 15, "Using portable configuration");
  portable_->labelsize(11);
  portable_->hide();

  frame(confirm_y, 30, "Confirm")->end();
  auto* knob_job = frame(knob_job_y, knob_job_h, "Knob job");
  knob_job->tooltip("Choose how knobs should behave when you drag them");
  for (int i = 0; i < drag_modes; ++i) {
    drag_[i] =
        new Fl_Round_Button(drag_x[i], knob_job_y + drag_y[i], drag_w[i], 22, drag_labels[i]);
    // FLTK keeps one radio button pressed among the children of one group, so all four have to be
    // created before knob_job->end().
    drag_[i]->type(FL_RADIO_BUTTON);
    drag_[i]->tooltip(drag_tooltips[i]);
    drag_[i]->callback(drag_mode_chosen, this);
  }
  drag_[initial_drag_mode]->value(1);
  knob_job->end();

  auto* exports = frame(export_y, 32, "Export directory");
  export_input_ = new Fl_Input(15, export_y + 5, 210, 22);
  export_input_->tooltip(
      "Export files will be written here\n(to use a directory relative to where tessaran was "
      "launched from, use ./ as prefix. Eg: ./export)");
  export_input_->maximum_size(export_directory_size);
  // The callback runs on each edit, which lets export_edited() turn on APPLY as soon as the text
  // differs from what was set.
  export_input_->when(FL_WHEN_CHANGED);
  export_input_->callback(export_edited, this);
  apply_ = new Fl_Button(230, export_y + 5, 60, 22, "APPLY");
  apply_->tooltip("Confirm new export directory");
  apply_->callback(apply_pressed, this);
  apply_->deactivate();
  exports->end();

  frame(performance_y, 70, "MIDI performance")->end();

  auto* controller = frame(controller_y, 54, "Controller");
  controller_menu_ = new Menu_Button(15, controller_y + 4, 165, 22, controller_select_label);
  controller_menu_->tooltip(
      "Control: Select the MIDI port that your controller is connected to (select again to "
      "disconnect).");
  controller_menu_->callback(controller_chosen, this);
  channel_ = new Fl_Choice(240, controller_y + 4, 50, 22, "Channel");
  Menu_Style::pop_up_flat(channel_);
  channel_->tooltip(
      "Control Channel: Data to the control port will only be accepted for the selected "
      "channel(s).");
  // Item index is channel minus 1, and "All" follows at 16, matching all_channels.
  for (int c = 1; c <= 16; ++c) channel_->add(std::to_string(c).c_str());
  channel_->add("All");
  channel_->value(0);
  channel_->callback(channel_chosen, this);
  controller->end();

  // The check buttons go into the window itself, over their frames, so that
  // one table can place all of them.
  for (const Check_Row& r : check_rows) {
    auto* b = new Fl_Check_Button(r.x, r.y, r.w, 22, r.label);
    b->tooltip(r.tooltip);
    b->value(r.initially_on);
    b->callback(check_changed, this);
    // Stored by check, not by row, so that the setters can address a button by name.
    checks_[r.check] = b;
  }

  auto* colours = frame(colours_y, 60, "Colors");
  default_ = new Fl_Button(15, colours_y + 5, 64, 22, "DEFAULT");
  default_->tooltip("Use tessaran's default colors");
  default_->callback(default_pressed, this);
  for (int i = 0; i < theme_colours; ++i) {
    const int x = swatch_x + i * swatch_step;
    auto* b = new Contrast_Button(x, colours_y + 5, 38, 22, theme[i].labelled ? "-" : nullptr);
    b->box(FL_BORDER_BOX);
    b->down_box(FL_BORDER_BOX);
    // The swatch holds the colour's index rather than its RGB value, so after a change in the
    // colour map a redraw is enough to show it.
    b->color(theme[i].index);
    b->callback(colour_pressed, this);
    colour_buttons_[i] = b;
    // Two radio dots under each swatch; each row keeps one of its five
    // pressed (the rows interleave, so the toolkit's radio groups cannot).
    auto* k = new Fl_Round_Button(x, colours_y + 33, 18, 18);
    // Two dots of 18 with a gap of 2 are as wide as the swatch above them, 38.
    auto* s = new Fl_Round_Button(x + 20, colours_y + 33, 18, 18);
    // A toggle switches itself off when pressed a second time; set_knob_colours(), reached from
    // both callbacks, presses it again.
    for (Fl_Button* r : {k, s}) r->type(FL_TOGGLE_BUTTON);
    k->callback(knob_colour_chosen, this);
    s->callback(scale_colour_chosen, this);
    knob_row_[i] = k;
    scale_row_[i] = s;
  }
  // The first dot's label is drawn to its left and so serves as the caption for both rows.
  knob_row_[0]->label("Knob/-scale");
  knob_row_[0]->labelsize(10);
  knob_row_[0]->align(FL_ALIGN_LEFT);
  colours->end();

  // The size of every window and its text.
  auto* size = frame(size_y, 32, "Size");
  size_ = new Fl_Choice(15, size_y + 5, 80, 22);
  size_->tooltip("The size of every window and its text");
  for (int percent : Ui_Scale::steps) size_->add((std::to_string(percent) + " %").c_str());
  size_->value(0);
  size_->callback(size_chosen, this);
  size->end();

  Dialog_Style::compact(window_);
  // Only the dots are set; no hook runs during construction.
  show_knob_colours(default_theme_colour, default_theme_colour);
  window_->end();
}

Preferences_Dialog::~Preferences_Dialog() { delete window_; }

Fl_Color Preferences_Dialog::theme_colour(int number) {
  // A number outside the table, such as one from a stored option, gives entry 2 instead of reading
  // past the end.
  if (number < 0 || number >= theme_colours) number = default_theme_colour;
  return theme[number].index;
}

void Preferences_Dialog::redraw_all_windows() {
  // FLTK's window list holds the shown windows, so hidden ones are not visited; they are drawn
  // when they are next shown.
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) w->redraw();
}

void Preferences_Dialog::show() { Window_Placement::show_window(window_); }

void Preferences_Dialog::close() {
  window_->hide();
  // An edit that was not applied is dropped, so the field shows the stored directory when the
  // dialog comes back.
  restore_export_directory();
}

void Preferences_Dialog::restore_export_directory() {
  export_input_->value(cfg ? cfg->export_directory() : "");
  apply_->deactivate();
}

// The parameters run exit, randomize, dismiss, unlike the order on screen. All three are bool, so
// the compiler does not notice a swapped pair.
void Preferences_Dialog::set_confirmations(bool exit, bool randomize, bool dismiss) {
  checks_[confirm_exit]->value(exit);
  checks_[confirm_randomize]->value(randomize);
  checks_[confirm_dismiss]->value(dismiss);
}

void Preferences_Dialog::set_knob_drag_mode(int mode) {
  // An unknown mode changes neither the buttons nor the knobs.
  if (mode < 0 || mode >= drag_modes) return;
  // setonly() also releases the other radio buttons of the group, which value(1) would not do.
  drag_[mode]->setonly();
  if (on_knob_drag_mode) on_knob_drag_mode(mode);
}

// Upload comes first here, although the download check is the upper one on screen.
void Preferences_Dialog::set_closed_loop(bool upload, bool download) {
  checks_[closed_loop_upload]->value(upload);
  checks_[closed_loop_download]->value(download);
}

void Preferences_Dialog::set_export_directory(const std::string& path) {
  export_input_->value(path.c_str());
  // Setting the text from code does not run export_edited(), and a directory that was just set has
  // nothing to apply.
  apply_->deactivate();
}

void Preferences_Dialog::set_controller_channel(int channel) {
  // Valid items are 0 to 16, with 16 for "All"; others leave the choice alone. The transport is
  // not told.
  if (channel >= 0 && channel <= all_channels) channel_->value(channel);
}

void Preferences_Dialog::set_map_controller(bool on) { checks_[map_controller]->value(on); }

void Preferences_Dialog::add_controller_port(const std::string& name) {
  controller_names_.push_back(name);
  controller_menu_->add(Port_Menu::item_text(name).c_str());
}

void Preferences_Dialog::clear_controller_ports() {
  controller_names_.clear();
  controller_menu_->clear();
  controller_menu_->copy_label(controller_select_label);
}

void Preferences_Dialog::select_controller_port(int index) {
  // The names follow the menu's order, so one index serves both. Anything outside, such as the -1
  // from controller_chosen(), shows the select label.
  if (index >= 0 && index < static_cast<int>(controller_names_.size())) {
    controller_menu_->value(index);
    controller_menu_->copy_label(
        Port_Menu::label_text(controller_names_[static_cast<std::size_t>(index)]).c_str());
  } else {
    controller_menu_->copy_label(controller_select_label);
  }
  controller_menu_->redraw();
}

void Preferences_Dialog::press_one(Fl_Button* const* row, int count, int chosen) {
  // value() runs no callback, so this cannot call back into the colour actions. A chosen outside
  // the row would release every button, which is why show_knob_colours() corrects its numbers
  // first.
  for (int i = 0; i < count; ++i) row[i]->value(i == chosen ? 1 : 0);
}

void Preferences_Dialog::show_knob_colours(int knob, int scale) {
  if (knob < 0 || knob >= theme_colours) knob = default_theme_colour;
  if (scale < 0 || scale >= theme_colours) scale = default_theme_colour;
  press_one(knob_row_, theme_colours, knob);
  press_one(scale_row_, theme_colours, scale);
}

// Shows the pair, hands the hook toolkit colours rather than numbers, and redraws. Both steps
// replace a bad number the same way: (7, 1) presses dots 2 and 1 and passes FL_BACKGROUND2_COLOR
// and FL_FOREGROUND_COLOR. Storing the numbers is left to the callers.
void Preferences_Dialog::set_knob_colours(int knob, int scale) {
  show_knob_colours(knob, scale);
  if (on_knob_colours) on_knob_colours(theme_colour(knob), theme_colour(scale));
  redraw_all_windows();
}

void Preferences_Dialog::show_portable_label(bool shown) {
  if (shown)
    portable_->show();
  else
    portable_->hide();
}

void Preferences_Dialog::set_fast_sync(bool on) { checks_[fast_sync]->value(on); }

void Preferences_Dialog::set_size(int percent) {
  for (int i = 0; i < Ui_Scale::step_count; ++i) {
    if (Ui_Scale::steps[i] != percent) continue;
    size_->value(i);
    return;
  }
  // The size is none of the steps, so no entry is chosen rather than a wrong one.
  size_->value(-1);
  size_->redraw();
}

void Preferences_Dialog::size_chosen(Fl_Widget* w, void* self) {
  const int i = static_cast<Fl_Choice*>(w)->value();
  auto* s = static_cast<Preferences_Dialog*>(self);
  // The menu index is turned into a percentage here; the hook does not see the index. The range
  // test also covers -1, the value when nothing is chosen.
  if (i >= 0 && i < Ui_Scale::step_count && s->on_size) s->on_size(Ui_Scale::steps[i]);
}

void Preferences_Dialog::set_show_values(bool on) {
  // Setting the check does not run check_changed(), so the hook is called here. The store is not
  // written.
  checks_[show_values]->value(on);
  if (on_show_values) on_show_values(on);
}

// ---- Actions ---------------------------------------------------------------

void Preferences_Dialog::close_requested(Fl_Widget*, void* self) {
  static_cast<Preferences_Dialog*>(self)->close();
}

void Preferences_Dialog::check_changed(Fl_Widget* w, void* self) {
  auto* s = static_cast<Preferences_Dialog*>(self);
  const bool on = static_cast<Fl_Check_Button*>(w)->value() != 0;
  for (const Check_Row& r : check_rows) {
    if (s->checks_[r.check] != w) continue;
    // A row with an option is stored and needs no more. The other two go their own ways: fast_sync
    // just runs its hook, while show_values is stored and then runs its hook.
    if (r.option != no_option) {
      if (cfg) cfg->set(r.option, on ? 1 : 0);
    } else if (r.check == fast_sync && s->on_fast_sync) {
      s->on_fast_sync(on);
    } else if (r.check == show_values) {
      // Kept beside the 40 options: their file has no room for it.
      if (cfg) cfg->side().set_bool(Side_Key::show_values, on);
      if (s->on_show_values) s->on_show_values(on);
    }
  }
}

void Preferences_Dialog::drag_mode_chosen(Fl_Widget* w, void* self) {
  auto* s = static_cast<Preferences_Dialog*>(self);
  for (int mode = 0; mode < drag_modes; ++mode) {
    if (s->drag_[mode] != w) continue;
    // The position in drag_ is the option's value: "Horizontally" stores 1.
    if (cfg) cfg->set(Option::knob_drag_mode, mode);
    if (s->on_knob_drag_mode) s->on_knob_drag_mode(mode);
  }
}

void Preferences_Dialog::export_edited(Fl_Widget*, void* self) {
  static_cast<Preferences_Dialog*>(self)->apply_->activate();
}

void Preferences_Dialog::apply_pressed(Fl_Widget*, void* self) {
  // On a refusal, or without a store, the field goes back to the stored directory, or to empty
  // when there is no store. APPLY goes off either way, until the next edit.
  auto* s = static_cast<Preferences_Dialog*>(self);
  // The store checks the folder and says why it refuses one.
  if (!cfg || !cfg->set_export_directory(s->export_input_->value())) s->restore_export_directory();
  s->apply_->deactivate();
}

void Preferences_Dialog::controller_chosen(Fl_Widget*, void* self) {
  auto* s = static_cast<Preferences_Dialog*>(self);
  const int index = s->controller_menu_->value();
  // Choosing the port that is open closes it: open_controller says false then.
  const bool opened = midi && midi->open_controller(index);
  // -1 stands for no controller and is stored both when the port was closed and when it could not
  // be opened.
  if (cfg) cfg->set(Option::controller_port, opened ? index : -1);
  s->select_controller_port(opened ? index : -1);
}

void Preferences_Dialog::channel_chosen(Fl_Widget*, void* self) {
  auto* s = static_cast<Preferences_Dialog*>(self);
  const int channel = s->channel_->value();
  // One of the two writes the option, not both; the store is used directly when there is no
  // transport.
  if (midi)
    midi->set_controller_channel(channel);  // stores the option too
  else if (cfg)
    cfg->set(Option::controller_channel, channel);
}

void Preferences_Dialog::default_pressed(Fl_Widget*, void*) {
  if (!cfg) return;
  for (int option = first_colour_option; option <= last_colour_option; ++option)
    cfg->reset_to_default(option);
  // Resetting changes the stored numbers, so apply() comes after the loop, once all of them are
  // back at their defaults.
  cfg->apply(true);
  redraw_all_windows();
}

void Preferences_Dialog::colour_pressed(Fl_Widget* w, void* self) {
  auto* s = static_cast<Preferences_Dialog*>(self);
  const int i = index_in(s->colour_buttons_, theme_colours, w);
  if (i < 0 || !s->choose_colour) return;
  const Theme_Colour& t = theme[i];
  uchar r = 0, g = 0, b = 0;
  // The chooser starts from the colour in use.
  Fl::get_color(t.index, r, g, b);
  // Cancelled: this returns before the toolkit or the store has been touched.
  if (!s->choose_colour("New color:", r, g, b)) return;
  set_toolkit_colour(t.index, r, g, b);
  if (cfg) {
    // For the third swatch these are background2_red and the two numbers after it. Without a store
    // the colour still changes, but is not kept.
    cfg->set(t.first_option, r);
    cfg->set(t.first_option + 1, g);
    cfg->set(t.first_option + 2, b);
  }
  redraw_all_windows();
}

void Preferences_Dialog::knob_colour_chosen(Fl_Widget* w, void* self) {
  auto* s = static_cast<Preferences_Dialog*>(self);
  const int i = index_in(s->knob_row_, theme_colours, w);
  if (i < 0) return;
  if (cfg) cfg->set(Option::knob_colour, i);
  // The hook takes both colours at once, so the scale colour is read back from its own row; the
  // default stands in if no dot there is pressed.
  int pressed_scale = default_theme_colour;
  for (int k = 0; k < theme_colours; ++k)
    if (s->scale_row_[k]->value()) pressed_scale = k;
  // Also presses the clicked dot again in case the click switched it off, and releases the other
  // four.
  s->set_knob_colours(i, pressed_scale);
}

void Preferences_Dialog::scale_colour_chosen(Fl_Widget* w, void* self) {
  auto* s = static_cast<Preferences_Dialog*>(self);
  const int i = index_in(s->scale_row_, theme_colours, w);
  if (i < 0) return;
  if (cfg) cfg->set(Option::knob_scale_colour, i);
  // The counterpart of knob_colour_chosen(): here the scale is new and the knob colour is read
  // from its dots.
  int pressed_knob = default_theme_colour;
  for (int k = 0; k < theme_colours; ++k)
    if (s->knob_row_[k]->value()) pressed_knob = k;
  s->set_knob_colours(pressed_knob, i);
}
