/*
 * Lists the parameters in which the edit buffer differs from a second program, and copies or
 * blends values from that program into the buffer. The work centres on refresh, which compares the
 * two programs into rows_, rebuilds the list and sets texts and buttons; taking, blending, a
 * change of source and the follow timer all lead to it. List lines are tied to rows_ through
 * line_rows_, while the selection is held as parameter id and layer so that it outlives a rebuild.
 * The second program is borrowed from the device or owned here as library_program_.
 */
#include "ui/Compare_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Hor_Value_Slider.H>
#include <FL/Fl_Input.H>

#include <cstring>

#include "app/Context.h"
#include "app/Notices.h"
#include "app/Scheduler.h"
#include "device/PXK.h"
#include "library/Program_Library.h"
#include "model/PWid.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"
#include "model/Widget_Table.h"
#include "ui/Dialog_Style.h"
#include "ui/Effects_Panel.h"
#include "ui/Main_Window.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Main.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Menu_Style.h"

namespace {

// FLTK reads the widths up to the terminating 0 and keeps the pointer without copying, so the
// array has to outlive the browser.
constexpr int columns[] = {250, 175, 175, 0};

// Layers count from 0 and a negative one means the program itself: -1 gives "Program", 0 gives
// "Layer 1".
std::string layer_heading(int layer) {
  return layer < 0 ? "Program" : "Layer " + std::to_string(layer + 1);
}

// A list line is format text: an "@" in a value would start a format.
std::string plain(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    // Doubling makes the browser print the character itself: "a@b" is stored as "a@@b" and shown
    // as "a@b".
    if (c == '@') out += '@';
  }
  return out;
}

// Looked up on each call instead of being kept, because pxk may be null and the device object can
// be replaced while the window exists.
const Program_Dump* edit_buffer() { return pxk ? pxk->images().edit_buffer() : nullptr; }

}  // namespace

Compare_Window::Compare_Window(std::function<void(int id, int layer)> show_control)
    : show_control_(std::move(show_control)) {
  window_ = new Fl_Double_Window(width, height, "Compare");
  source_ = new Fl_Choice(110, 10, 190, 24, "Compare with:");
  Menu_Style::pop_up_flat(source_);
  // The order of the two items matters: set_source and source_changed take index 0 as the loaded
  // program and 1 as the library.
  source_->add("The program as loaded");
  source_->add("A library entry");
  source_->value(0);
  source_->tooltip("The program the edit buffer is compared with");
  source_->callback(source_changed, this);
  library_input_ = new Fl_Input(400, 10, 230, 24, "Library name:");
  library_input_->tooltip(
      "A name or part of one (* and ? as in the library): the newest matching entry is "
      "compared. Press Enter.");
  // Enter runs the callback even when the text is unchanged, so the same name can be searched
  // again.
  library_input_->when(FL_WHEN_ENTER_KEY_ALWAYS);
  library_input_->callback(library_entered, this);
  names_ = new Fl_Box(10, 40, width - 20, 22);
  names_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);

  // Column headings over the list's columns.
  const char* headings[] = {"Parameter", "Edit buffer", "Other program"};
  // The headings start at 14, 264 and 439, following the column widths from slightly inside the
  // list's left edge at 10.
  int x = 14;
  for (int c = 0; c < 3; ++c) {
    auto* heading = new Fl_Box(x, 64, columns[c] - 4, 20, headings[c]);
    heading->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    heading->labelfont(FL_BOLD);
    x += columns[c];
  }
  // The list gets what is left between the 86 pixels above it and the 140 below for summary, blend
  // controls and buttons: 304 at the initial height of 530.
  list_ = new Fl_Hold_Browser(10, 86, width - 20, height - 86 - 140);
  list_->column_widths(columns);
  list_->column_char('\t');
  list_->callback(line_clicked, this);
  list_->when(FL_WHEN_CHANGED);

  summary_ = new Fl_Box(10, height - 136, width - 20, 22);

  blend_ = new Fl_Hor_Value_Slider(110, height - 106, 250, 24, "Blend %:");
  blend_->align(FL_ALIGN_LEFT);
  blend_->range(0, 100);
  blend_->step(1);
  blend_->value(0);
  blend_->tooltip(
      "Moves the edit buffer toward the other program: 0 % is the edit buffer as the blend "
      "started, 100 % the other program. Each drag is one undo step.");
  // The release has to be reported even if the value did not change since the last drag event,
  // because blend_moved ends the undo step on it.
  blend_->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE_ALWAYS);
  blend_->callback(blend_moved, this);
  auto* switches = new Fl_Box(370, height - 106, 60, 24, "Switch:");
  switches->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
  switch_sounds_ = new Fl_Check_Button(435, height - 106, 70, 24, "Sounds");
  switch_sounds_->tooltip("Instruments, riffs, patterns and linked programs switch at 50 %");
  switch_filters_ = new Fl_Check_Button(505, height - 106, 65, 24, "Filters");
  switch_filters_->tooltip("Filter types switch at 50 %");
  switch_cords_ = new Fl_Check_Button(435, height - 80, 70, 24, "Cords");
  switch_cords_->tooltip("Patchcord sources and destinations switch at 50 %");
  switch_modes_ = new Fl_Check_Button(505, height - 80, 65, 24, "Modes");
  switch_modes_->tooltip("Choices, buttons and envelope modes switch at 50 %");
  for (Fl_Check_Button* b : {switch_sounds_, switch_filters_, switch_cords_, switch_modes_})
    b->value(1);
  summary_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);

  const int y = height - 40;
  take_row_ = new Fl_Button(10, y, 110, 28, "Take row");
  take_row_->tooltip("The other program's value of the selected parameter into the edit buffer");
  take_section_ = new Fl_Button(130, y, 110, 28, "Take section");
  take_section_->tooltip("The other program's values of the selected row's section");
  take_layer_ = new Fl_Button(250, y, 110, 28, "Take layer");
  take_layer_->tooltip("The other program's values of the selected row's layer (or program)");
  // One callback serves the three buttons; take_pressed tells them apart by the widget pointer.
  for (Fl_Button* b : {take_row_, take_section_, take_layer_}) b->callback(take_pressed, this);
  close_ = new Fl_Button(width - 100, y, 90, 28, "Close");
  close_->callback(close_pressed, this);
  window_->end();
  // Extra height and width go to the list, while the rows of controls keep their size.
  window_->resizable(list_);
  window_->size_range(width, 300);
  Dialog_Style::compact(window_);
  update_buttons();
}

Compare_Window::~Compare_Window() {
  // The timer holds a bare pointer to this window, so it has to be gone before the object is.
  if (scheduler) scheduler->remove_timeout(follow, this);
  delete window_;
}

void Compare_Window::show() {
  compared_bytes_.clear();
  refresh();
  Window_Placement::show_window(window_);
  // Calling show on an open window must not start a second timer beside the running one.
  if (scheduler && !scheduler->has_timeout(follow, this))
    scheduler->add_timeout(follow_interval, follow, this);
}

void Compare_Window::hide() {
  if (scheduler) scheduler->remove_timeout(follow, this);
  window_->hide();
}

void Compare_Window::follow(void* self) {
  auto* w = static_cast<Compare_Window*>(self);
  // A window closed in some way other than hide() ends the timer here, since it is not repeated;
  // the next show() starts it again.
  if (!w->window_->shown()) return;
  // The byte check runs about five times a second, the full comparison and list rebuild just when
  // it finds a change.
  if (w->edit_buffer_changed()) w->refresh();
  if (scheduler) scheduler->repeat_timeout(follow_interval, follow, self);
}

// The result is borrowed and may be null: no device, no copy as loaded, or no library entry chosen
// yet. Callers fetch it anew instead of storing it for use; compared_other_ serves merely to
// notice a different pointer.
const Program_Dump* Compare_Window::other() const {
  if (source_kind_ == Source::library) return library_program_.get();
  return pxk ? pxk->images().revert_copy() : nullptr;
}

bool Compare_Window::edit_buffer_changed() const {
  const Program_Dump* edit = edit_buffer();
  const Program_Dump* o = other();
  if (o != compared_other_) return true;
  // Without an image there is a change only if the last refresh did have bytes, which avoids
  // refreshing an empty window on each tick.
  if (!edit || !edit->has_image()) return !compared_bytes_.empty();
  // The sizes are compared first, so memcmp runs on buffers of equal length.
  return compared_bytes_.size() != static_cast<std::size_t>(edit->length()) ||
         std::memcmp(compared_bytes_.data(), edit->bytes(), compared_bytes_.size()) != 0;
}

void Compare_Window::refresh() {
  const Program_Dump* edit = edit_buffer();
  const Program_Dump* o = other();
  // Another program to blend with starts at the edit buffer again.
  if (o != compared_other_) blend_->value(0);
  // So does an edit buffer changed by anything but the blend (an undo, an
  // edit, another program): the next drag starts from it.
  if (edit && blend_state_.started() && !blend_state_.continues(*edit)) blend_->value(0);
  // Replaced only after the check above, which needs the previous pointer. Together with
  // compared_bytes_ it is what edit_buffer_changed measures against.
  compared_other_ = o;
  compared_bytes_.clear();
  rows_.clear();
  // If either program is absent rows_ stays empty, and the summary below has to tell that case
  // from two identical programs.
  if (edit && edit->has_image()) {
    compared_bytes_.assign(edit->bytes(), edit->bytes() + edit->length());
    if (o) rows_ = compare_programs(*edit, *o);
  }
  std::string other_name;
  if (o)
    other_name =
        source_kind_ == Source::library ? library_label_ : "as loaded: " + std::string(o->name());
  names_text_ = "Edit buffer: " + std::string(edit ? edit->name() : "(no program)") +
                "      Other: " + (o ? other_name : "(none)");
  // An FLTK label keeps the pointer and not a copy, so the text lives in a member; the same holds
  // for the summary.
  names_->label(names_text_.c_str());
  // The order of the tests matters: an empty rows_ means identical programs only once both are
  // known to exist.
  if (!edit || !edit->has_image())
    summary_text_ = "No program is loaded.";
  else if (!o)
    summary_text_ = source_kind_ == Source::library
                        ? "Type a library name and press Enter."
                        : "There is no program as loaded to compare with.";
  else if (rows_.empty())
    summary_text_ = "The programs are identical.";
  else
    summary_text_ = std::to_string(rows_.size()) +
                    (rows_.size() == 1 ? " parameter differs." : " parameters differ.");
  summary_->label(summary_text_.c_str());
  if (edit && edit->has_image() && o)
    blend_->activate();
  else
    blend_->deactivate();
  fill_list();
  window_->redraw();
}

void Compare_Window::fill_list() {
  // The selection stays on its parameter while the list is rebuilt.
  const int selected_id = selection_id_, selected_layer = selection_layer_;
  list_->clear();
  line_rows_.clear();
  // -99 stands for no layer yet, so the first row opens a heading even if its section is general.
  int layer = -99;
  Program_Section section = Program_Section::general;
  int select_line = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Program_Difference& d = rows_[i];
    // A heading appears wherever layer or section differs from the row before. Two rows in one
    // section of Layer 1 followed by one in Layer 2 give line_rows_ -1, 0, 1, -1, 2.
    if (d.layer != layer || d.section != section) {
      layer = d.layer;
      section = d.section;
      list_->add(("@b" + layer_heading(layer) + " - " + section_name(section)).c_str());
      line_rows_.push_back(-1);
    }
    list_->add(("  " + plain(d.name) + "\t" + plain(d.text) + "\t" + plain(d.other_text)).c_str());
    // Pushed together with the browser line, so after this the size of line_rows_ is the number of
    // that line, counted from 1 as FLTK does.
    line_rows_.push_back(static_cast<int>(i));
    if (d.id == selected_id && d.layer == selected_layer)
      select_line = static_cast<int>(line_rows_.size());
  }
  // When the selected parameter no longer differs, no line is selected, but its id and layer are
  // kept; should it differ again, a later rebuild selects it again.
  if (select_line > 0) list_->value(select_line);
  update_buttons();
}

int Compare_Window::row_of_line(int line) const {
  // The browser reports 0 when nothing is selected; that gives -1, the same answer as for a
  // heading.
  if (line < 1 || line > static_cast<int>(line_rows_.size())) return -1;
  return line_rows_[static_cast<std::size_t>(line - 1)];
}

// Searches by id and layer because row indexes shift with each comparison; -1 means the selected
// parameter is not among the current differences.
int Compare_Window::selected_row() const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == selection_id_ && rows_[i].layer == selection_layer_)
      return static_cast<int>(i);
  return -1;
}

void Compare_Window::select_row(int index) {
  // Also catches the -1 that line_clicked passes on when no row belongs to the click.
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  selection_id_ = rows_[static_cast<std::size_t>(index)].id;
  selection_layer_ = rows_[static_cast<std::size_t>(index)].layer;
  for (std::size_t line = 0; line < line_rows_.size(); ++line)
    if (line_rows_[line] == index) list_->value(static_cast<int>(line) + 1);
  update_buttons();
  // Called last, when selection, list and buttons already agree, since it hands control to code
  // outside this window.
  if (show_control_) show_control_(selection_id_, selection_layer_);
}

void Compare_Window::update_buttons() {
  const bool any = selected_row() >= 0;
  for (Fl_Button* b : {take_row_, take_section_, take_layer_}) {
    if (any)
      b->activate();
    else
      b->deactivate();
  }
}

Fl_Button* Compare_Window::take_button(Scope scope) const {
  return scope == Scope::row ? take_row_ : scope == Scope::section ? take_section_ : take_layer_;
}

void Compare_Window::take(Scope scope) {
  const int index = selected_row();
  Program_Dump* edit = pxk ? pxk->images().edit_buffer() : nullptr;
  if (index < 0 || !edit) return;
  // This refers into rows_, which refresh rebuilds, so the status text below has to be composed
  // before that call.
  const Program_Difference& chosen = rows_[static_cast<std::size_t>(index)];
  std::vector<Program_Difference> taken;
  for (const Program_Difference& d : rows_) {
    const bool same_layer = d.layer == chosen.layer;
    // Comparing addresses picks exactly the chosen row. The section scope also needs the same
    // layer, because the same section can occur in several layers.
    if ((scope == Scope::row && &d == &chosen) ||
        (scope == Scope::section && same_layer && d.section == chosen.section) ||
        (scope == Scope::layer && same_layer))
      taken.push_back(d);
  }
  // The collected rows are written in one call, so that a whole section or layer is a single undo
  // step. A negative result brings no status message.
  const int written = take_differences(*edit, taken);
  if (written >= 0 && notices) {
    const std::string what = scope == Scope::row       ? chosen.name
                             : scope == Scope::section ? std::string(section_name(chosen.section)) +
                                                             " of " + layer_heading(chosen.layer)
                                                       : layer_heading(chosen.layer);
    notices->status("Took " + std::to_string(written) + (written == 1 ? " value" : " values") +
                    " (" + what + ") from the other program. Undo takes them back.");
  }
  refresh();
}

void Compare_Window::set_source(Source source) {
  source_kind_ = source;
  // Keeps the menu in step when the source is set from code; value() runs no callback, so this
  // does not loop back through source_changed.
  source_->value(source == Source::library ? 1 : 0);
  refresh();
}

// Leaves source_kind_ as it is: an entry found while comparing with the loaded program is stored
// but not compared until set_source chooses the library.
bool Compare_Window::choose_library_entry(const std::string& text) {
  Program_Library* library = program_library;
  if (!library) {
    library_label_ = "(no library)";
    library_program_.reset();
    refresh();
    return false;
  }
  Program_Library::Query query;
  query.text = text;
  const std::vector<std::size_t> found = library->filter(query);
  std::vector<uint8_t> image;
  int packet_size = 0;
  const Program_Library::Entry* entry =
      found.empty() ? nullptr : &library->entries()[found.front()];
  // A missing match, an image that cannot be fetched and one that fails the check end alike: the
  // earlier library program is dropped, so its differences do not stay on display under a new
  // search. The check also fills in packet_size for the constructor below.
  if (!entry || !library->image(entry->id, image) ||
      Program_File::check(image.data(), image.size(), packet_size) != Program_File::Verdict::ok) {
    library_label_ = "no library entry matches \"" + text + "\"";
    library_program_.reset();
    refresh();
    return false;
  }
  // The new program is built before the old one is freed, so their addresses differ and refresh,
  // with the library as source, notices another program and returns the blend to 0.
  library_program_ = std::make_unique<Program_Dump>(static_cast<int>(image.size()), image.data(),
                                                    packet_size, false);
  library_label_ = "library: " + std::string(entry->name());
  refresh();
  return true;
}

Fl_Check_Button* Compare_Window::blend_switch(Program_Blend::Kind kind) const {
  switch (kind) {
    case Program_Blend::Kind::sounds:
      return switch_sounds_;
    case Program_Blend::Kind::filter_types:
      return switch_filters_;
    case Program_Blend::Kind::cords:
      return switch_cords_;
    case Program_Blend::Kind::modes:
      return switch_modes_;
    default:
      // Kinds without a check box give null, so callers have to test the result.
      return nullptr;
  }
}

void Compare_Window::blend_to(int percent, bool release) {
  Program_Dump* edit = pxk ? pxk->images().edit_buffer() : nullptr;
  const Program_Dump* o = other();
  if (!edit || !edit->has_image() || !o) return;
  // Setting the slider here serves calls from code; value() does not fire the callback, so a drag
  // does not recurse.
  blend_->value(percent);
  // The blend goes on from where it started as long as nobody changed the
  // edit buffer or the other program since its last move.
  const bool same_other = blend_other_.size() == static_cast<std::size_t>(o->length()) &&
                          std::memcmp(blend_other_.data(), o->bytes(), blend_other_.size()) == 0;
  if (!blend_state_.started() || !same_other || !blend_state_.continues(*edit)) {
    blend_state_.start(*edit, *o);
    // A copy of the bytes, not the pointer, so that changed contents at the same address also
    // begin a new blend.
    blend_other_.assign(o->bytes(), o->bytes() + o->length());
  }
  // Read on each move, so a box ticked in the middle of a blend counts from the next move on.
  Program_Blend::Switches switches;
  switches.sounds = switch_sounds_->value() != 0;
  switches.filter_types = switch_filters_->value() != 0;
  switches.cords = switch_cords_->value() != 0;
  switches.modes = switch_modes_->value() != 0;
  // The slider's 0 to 100 becomes a fraction: 25 gives 0.25. It counts from the program the blend
  // started with, not from the previous move, so going from 60 back to 30 means 30 % of the whole
  // way.
  const int written = blend_state_.move(*edit, percent / 100.0, switches);
  if (release) {
    blend_state_.release(*edit);
    if (written >= 0 && notices)
      notices->status("Blended to " + std::to_string(percent) +
                      " % of the other program. Undo takes the drag back.");
  }
  // Updates the list at once and records the blended bytes, so the follow timer does not take them
  // for a foreign change.
  refresh();
}

void Compare_Window::blend_moved(Fl_Widget*, void* self) {
  auto* w = static_cast<Compare_Window*>(self);
  // A drag is one step; a key or a click without a drag is a step of its own.
  const bool dragging = Fl::event() == FL_DRAG || Fl::event() == FL_PUSH;
  // Press, drag and release arrive as calls with release false, ending in one with true. The
  // slider steps by whole numbers, so the cast loses nothing.
  w->blend_to(static_cast<int>(w->blend_->value()), !dragging);
}

void Compare_Window::source_changed(Fl_Widget*, void* self) {
  auto* w = static_cast<Compare_Window*>(self);
  w->set_source(w->source_->value() == 1 ? Source::library : Source::as_loaded);
  // A library comparison needs a name, so the input is made ready for typing.
  if (w->source_kind_ == Source::library) w->library_input_->take_focus();
}

void Compare_Window::library_entered(Fl_Widget*, void* self) {
  auto* w = static_cast<Compare_Window*>(self);
  // A name typed is a library entry to compare with.
  if (w->source_kind_ != Source::library) w->set_source(Source::library);
  // The source was switched beforehand because choose_library_entry does not do it.
  w->choose_library_entry(w->library_input_->value());
}

void Compare_Window::line_clicked(Fl_Widget*, void* self) {
  auto* w = static_cast<Compare_Window*>(self);
  int row = w->row_of_line(w->list_->value());
  // A heading stands for the first row below it.
  if (row < 0 && w->list_->value() > 0) row = w->row_of_line(w->list_->value() + 1);
  w->select_row(row);
}

void Compare_Window::take_pressed(Fl_Widget* b, void* self) {
  auto* w = static_cast<Compare_Window*>(self);
  w->take(b == w->take_row_ ? Scope::row : b == w->take_section_ ? Scope::section : Scope::layer);
}

void Compare_Window::close_pressed(Fl_Widget*, void* self) {
  static_cast<Compare_Window*>(self)->hide();
}

bool Compare_Window::show_control_in(Main_Window& main, int id, int layer) {
  // Program parameters come with a negative layer and are looked up at index 0 of the table.
  PWid* control = widget_table.at(id, layer < 0 ? 0 : layer);
  // A null table entry stays null through the cast, so a parameter without a control and a control
  // that is no FLTK widget both return false.
  auto* widget = dynamic_cast<Fl_Widget*>(control);
  if (!widget) return false;
  int tab = -1;
  if (main.main_editor()->contains(widget)) tab = Main_Window::main_tab;
  if (main.program_editor()->contains(widget)) tab = Main_Window::program_tab;
  for (int l = 0; l < 4; ++l)
    if (main.voice_editor(l)->contains(widget)) tab = l + 1;
  // The effects panel is tracked apart from the tabs, since it shares the lower panel and is
  // brought forward by swap_panels.
  const bool in_effects = main.effects_panel()->contains(widget);
  if (tab < 0 && !in_effects) return false;
  // Pressing the tab shown would go back to the one before it.
  if (tab >= 0 && main.current_tab() != tab) main.select_tab(tab);
  // visible_r also looks at the parents, so this test means something only after the right tab was
  // selected above.
  if (tab == Main_Window::main_tab && !widget->visible_r()) {
    // The multisetup face hides the layer strips.
    main.tab_row()->master->value(0);
    // Changing a button by value() does not run its callback, so the switch of faces has to be
    // called explicitly.
    main.master_toggled();
  }
  if (tab == Main_Window::program_tab && !widget->visible_r()) {
    // The links face and the program face share the tab.
    main.tab_row()->links->value(!main.tab_row()->links->value());
    main.links_toggled();
  }
  if (in_effects) {
    // The lower panel has to be showing before its effects side can be brought forward, hence the
    // tab first and the swap second.
    if (!main.lower_panel()->visible()) main.select_tab(Main_Window::program_tab);
    if (!main.effects_panel()->visible()) main.swap_panels();
  }
  widget->take_focus();
  widget->redraw();
  // Reports whether the control really ended up visible, so false is possible even after the tab
  // and faces were changed.
  return widget->visible_r();
}
