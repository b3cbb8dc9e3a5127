/*
 * Shows the library through a chain of requests and wake-ups. apply_query submits a snapshot with
 * the filter settings; the wake-up runs take_results, and show_result either fills the list at
 * once or asks the sorter for an order and parks the result in pending_ until take_order fetches
 * it. Tickets, the identity of the shared entries, and the sort's column and direction tell stale
 * answers from wanted ones. Buttons and list keys meet in run, which hands the selected ids to
 * Library_Actions or starts an import. A timer that show starts looks for changes made elsewhere.
 */
#include "ui/Library_Window.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <cstdint>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Drop_Path.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "app/Transfer_View.h"
#include "device/PXK.h"
#include "library/Library_Actions.h"
#include "library/Program_Library.h"
#include "ui/Dialog_Style.h"
#include "ui/Fl_Gui_Wakeup.h"
#include "ui/Library_Import.h"
#include "ui/Library_Rows.h"
#include "ui/Library_Sorter.h"
#include "ui/Literal_Text.h"
#include "ui/Wake_Relay.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Filter_Input.h"

namespace {

// Geometry: the filter row, the list, the count line and the buttons.
constexpr int margin = 8;
constexpr int row_h = 22;
constexpr int top_y = 8;
constexpr int filter_x = 26, filter_w = 150, clear_w = 24;
constexpr int playable_x = 216, playable_w = 220;
constexpr int favourites_x = 442, favourites_w = 130;
constexpr int list_y = 38;
// Adds up from the top as 4 of space, the 20 high count line, 8 of space, the 26 high buttons and
// the margin of 8: 66. build_bottom_rows places its rows by these sums.
constexpr int bottom_h = 66;
constexpr int count_w = 200;
constexpr int button_h = 26;
constexpr int gap = 6;

constexpr const char* no_library_text = "No program library is open.";
constexpr const char* loading_text = "Loading the program library...";

struct Button_Row {
  Library_Window::Action action;
  const char* label;
  int width;
  const char* tip;
};
// Left to right; the two imports stand apart at the right end.
constexpr Button_Row button_rows[] = {
    {Library_Window::load, "Load", 70,
     "Load the selected program into the device's edit buffer (also double-click or Enter)"},
    {Library_Window::store, "Store to...", 90,
     "Load the selected program, then choose the user location to store it to"},
    {Library_Window::export_file, "Export...", 84,
     "Write the selected programs into one bank file"},
    {Library_Window::remove, "Delete", 70,
     "Delete the selected programs from the library (also the Delete key)"},
    {Library_Window::favourite, "Favourite", 84,
     "Mark the selected programs as favourites, or unmark them (also the * key)"},
    {Library_Window::import_files, "Import...", 84,
     "Add the programs of a program file or a bank file to the library (files and folders can "
     "also be dropped on this window)"},
    {Library_Window::import_folder, "Import folder...", 112,
     "Add the programs of every .syx file in a folder and its subfolders to the library"},
};
// Row i has to hold action i, because build_bottom_rows looks up rows by action:
// button_rows[import_folder] must be row 6. A row out of place or left out stops the build here
// instead of giving a button the wrong label and width.
constexpr bool imports_last() {
  const std::size_t n = sizeof(button_rows) / sizeof(button_rows[0]);
  for (std::size_t i = 0; i < n; ++i)
    if (button_rows[i].action != static_cast<Library_Window::Action>(i)) return false;
  return n == Library_Window::action_count;
}
static_assert(imports_last(), "one row per action, in the order of the actions");

}  // namespace

Library_Window::Library_Window(std::function<std::string()> status_text)
    : status_text_(std::move(status_text)) {
  // One wake-up serves the queries, the sorter and the opening of a library, and it does not say
  // which of them called. The handler therefore tries each in turn, and each returns early when it
  // has nothing ready.
  wakeup_ = std::make_unique<Fl_Gui_Wakeup>([this] {
    take_results();
    take_order();
    if (!manual_opening_) finish_opening();
  });
  queries_ = std::make_unique<Library_Queries>(Library_Queries::Mode::thread);
  // Shared, because the callback given to the opening thread keeps its own copy and may run after
  // this window is gone. The destructor cuts the relay's tie to the wake-up.
  relay_ = std::make_shared<Wake_Relay>(wakeup_.get());
  Fl_Gui_Wakeup* wakeup = wakeup_.get();
  // On the worker: only the wake-up; the result is taken on this thread.
  queries_->on_result([wakeup] { wakeup->wake(); });
  sorter_ =
      std::make_unique<Library_Sorter>(Library_Sorter::Mode::thread, [wakeup] { wakeup->wake(); });
  import_ = std::make_unique<Library_Import>();
  import_->on_finished = [this] { note(status_now()); };
  window_ = std::make_unique<Double_Window>(width, height, "Library");
  build_top_row();

  const int list_h = height - list_y - bottom_h;
  list_ = new Library_List(margin, list_y, width - 2 * margin, list_h);
  list_->on_activate = [this] { run(load); };
  list_->on_favourite = [this] { run(favourite); };
  list_->on_delete = [this] { run(remove); };
  list_->on_selection = [this] { update_controls(); };
  // The list's items are row numbers into entries_, so both the text and the id of a row are
  // looked up there when the list asks.
  list_->format_row = [this](Library_List::Item item) { return row_of(item); };
  list_->id_of = [this](Library_List::Item item) { return id_of(item); };
  // A new sort goes through the whole query again; show_result then finds that the column or
  // direction differs from the order it holds and asks for another.
  list_->on_sort = [this] { apply_query(); };
  no_library_ = new Fl_Box(margin, list_y, width - 2 * margin, list_h);
  no_library_->box(FL_THIN_DOWN_BOX);
  no_library_->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  no_library_->hide();

  build_bottom_rows();
  // Over everything, shown only while files are dragged over the window.
  drop_box_ = new DND_Box(0, 0, width, height);
  drop_box_->label("Drop .syx files or folders here to add them to the library");
  window_->set_drop_box(drop_box_);
  window_->on_drop = [this](const std::string& text) { files_dropped(text); };
  window_->end();
  window_->resizable(list_);
  // Has to follow build_bottom_rows, which works out min_width_ from the room left between the
  // buttons.
  window_->size_range(min_width_, 300);
  Dialog_Style::compact(window_.get());
  no_library_->labelsize(14);
  // Comes last because it reads the filter and the checks and writes the list, the count line and
  // the buttons, which must all exist by then.
  refresh();
}

Library_Window::~Library_Window() {
  // The queries' worker stops before the wake-up it calls is gone; an
  // opening still running wakes nothing (the library ends it).
  queries_.reset();
  // Joins the sorter's thread, whose callback holds a bare pointer to the wake-up.
  sorter_.reset();
  relay_->unhook();
  // Null when no timeout was ever added. Otherwise both timeouts carry this window as their data
  // and must be gone before it is.
  if (!timer_scheduler_) return;
  timer_scheduler_->remove_timeout(check_library, this);
  timer_scheduler_->remove_timeout(import_dropped, this);
}

Fl_Double_Window* Library_Window::window() const { return window_.get(); }

void Library_Window::files_dropped(const std::string& text) {
  std::vector<std::string> paths;
  std::string error;
  if (!Drop_Path::take(text, paths, error)) {
    if (notices) notices->status(error);
    note(error);
    return;
  }
  dropped_ = std::move(paths);
  // The desktop finishes the drag before the files are read.
  if (!scheduler) return;
  // Kept so that the destructor removes the timeout from the scheduler it was added to, not from
  // whatever the global points to by then.
  timer_scheduler_ = scheduler;
  scheduler->add_timeout(0.0, import_dropped, this);
}

void Library_Window::import_dropped(void* data) {
  auto* self = static_cast<Library_Window*>(data);
  const std::vector<std::string> paths = std::move(self->dropped_);
  self->dropped_.clear();
  if (paths.empty()) return;
  // The end of the import opens (and so refreshes) this window.
  self->import_paths(paths);
}

void Library_Window::build_top_row() {
  // The row keeps its sizes when the window grows: the space goes to an
  // empty box at its right end.
  auto* row = new Fl_Group(0, top_y, width, row_h);
  filter_ = new Filter_Input(filter_x, top_y, filter_w, row_h);
  filter_->on_change = [this](const char*) { apply_query(); };
  filter_->add_clear_button(filter_x + filter_w + 4, top_y, clear_w, row_h);
  only_playable_ =
      new Fl_Check_Button(playable_x, top_y, playable_w, row_h, "Only what this device can play");
  only_playable_->tooltip(
      "Show only the programs whose instruments are in the sound ROMs of the device in use");
  only_playable_->callback(check_changed, this);
  favourites_only_ =
      new Fl_Check_Button(favourites_x, top_y, favourites_w, row_h, "Favourites only");
  favourites_only_->tooltip("Show only the programs marked as favourites");
  favourites_only_->callback(check_changed, this);
  // Takes what is left of the row: 700 - 442 - 130 = 128 pixels at the built width.
  auto* room =
      new Fl_Box(favourites_x + favourites_w, top_y, width - favourites_x - favourites_w, row_h);
  row->resizable(room);
  row->end();
}

void Library_Window::build_bottom_rows() {
  const int count_y = height - bottom_h + 4;
  auto* lines = new Fl_Group(0, count_y, width, 20);
  count_ = new Fl_Box(margin, count_y, count_w, 20);
  count_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  note_ = new Fl_Box(margin + count_w, count_y, width - 2 * margin - count_w, 20);
  note_->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  // The count keeps its 200 pixels and the note line takes all the growth, as notes can hold long
  // names.
  lines->resizable(note_);
  lines->end();

  const int buttons_y = height - margin - button_h;
  auto* row = new Fl_Group(0, buttons_y, width, button_h);
  int x = margin;
  for (const Button_Row& b : button_rows) {
    if (b.action == import_files || b.action == import_folder) continue;
    buttons_[b.action] = new Fl_Button(x, buttons_y, b.width, button_h, b.label);
    x += b.width + gap;
  }
  const Button_Row& folder = button_rows[import_folder];
  const Button_Row& files = button_rows[import_files];
  const int files_x = width - margin - files.width;
  const int folder_x = files_x - gap - folder.width;
  // At the built width the five left buttons end with x at 436 and the folder button starts at
  // 490, so the room is 54 wide and min_width_ becomes 700 - 54 = 646.
  auto* room = new Fl_Box(x, buttons_y, folder_x - x, button_h);
  buttons_[import_folder] =
      new Fl_Button(folder_x, buttons_y, folder.width, button_h, folder.label);
  buttons_[import_files] = new Fl_Button(files_x, buttons_y, files.width, button_h, files.label);
  for (const Button_Row& b : button_rows) {
    buttons_[b.action]->tooltip(b.tip);
    buttons_[b.action]->callback(button_pressed, this);
  }
  row->resizable(room);
  row->end();
  // Narrower than this the room between the buttons would be gone and the
  // imports would slide over the others.
  min_width_ = width - room->w();
}

// One callback serves the whole row: the index at which the pressed widget stands in buttons_ is
// its action.
void Library_Window::button_pressed(Fl_Widget* w, void* data) {
  auto* self = static_cast<Library_Window*>(data);
  for (int a = 0; a < action_count; ++a)
    if (self->buttons_[a] == w) self->run(static_cast<Action>(a));
}

void Library_Window::check_changed(Fl_Widget*, void* self) {
  static_cast<Library_Window*>(self)->apply_query();
}

void Library_Window::show() {
  refresh();
  Window_Placement::show_window(window_.get());
  list_->take_focus();
  // check_library lets its timer lapse once the window is hidden, so each showing has to start it
  // again. The has_timeout test keeps a second show of an open window from adding another.
  if (scheduler && !scheduler->has_timeout(check_library, this)) {
    timer_scheduler_ = scheduler;
    scheduler->add_timeout(check_seconds, check_library, this);
  }
}

void Library_Window::check_library(void* data) {
  auto* self = static_cast<Library_Window*>(data);
  if (!self->window_->shown()) return;  // looked at again when shown
  Program_Library* library = Library_Actions::open_library();
  // Another connection's writes (refresh reads them) and this program's own
  // arrivals both count as changes of the entries.
  if (library) library->refresh();
  // Compared with what apply_query last recorded. The pointer catches a library that was opened,
  // closed or exchanged, the generation a change within the same one.
  const bool changed = library != self->queried_library_ ||
                       (library && library->generation() != self->queried_generation_);
  // A change of the entries or of the loading state needs the full refresh, which also switches
  // between the list and the notice. A device that only became synced, or stopped being so, alters
  // just the playable filter and its check box, for which a new query is enough.
  if (changed || self->loading_shown_ != self->library_loading())
    self->refresh();
  else if (self->device_synced() != self->synced_shown_)
    self->apply_query();
  if (scheduler) {
    self->timer_scheduler_ = scheduler;
    scheduler->repeat_timeout(check_seconds, check_library, self);
  }
}

bool Library_Window::device_synced() const { return pxk && pxk->names().synced(); }

bool Library_Window::library_shown() const { return list_->visible(); }

bool Library_Window::library_loading() const { return opening_ != nullptr; }

void Library_Window::open_in_background(Program_Library& library, const std::string& path) {
  // Stays set until finish_opening clears it, and the pointer is used there, so library must live
  // at least that long. Meanwhile library_loading is true and import_paths collects its paths
  // instead of starting.
  opening_ = &library;
  std::shared_ptr<Wake_Relay> relay = relay_;
  // On the opening thread: only the wake-up.
  start_program_library_in_background(library, path, [relay] { relay->wake(); });
  if (window_->shown()) refresh();
}

// Runs on each wake-up, those of queries and sorts included, so it must cope with there being no
// opening at all and with one that is still under way.
void Library_Window::finish_opening() {
  if (!opening_) return;
  Program_Library& library = *opening_;
  finish_program_library(library);
  if (library.opening()) return;  // not ready yet
  // Cleared before the calls below, which both depend on it: refresh would still count the library
  // as loading, and import_paths would put the waiting paths back in the queue.
  opening_ = nullptr;
  // Said once, over the shown window: the old file was moved aside, or a
  // newer version's library was left alone.
  show_program_library_notice(library);
  if (window_->shown()) refresh();
  if (!waiting_imports_.empty()) import_paths(std::move(waiting_imports_));
  waiting_imports_.clear();
}

Library_List::Row Library_Window::row_of(Library_List::Item item) const {
  // An item may be asked for when there are no entries or fewer than it names; it then gets an
  // empty row, and from id_of the id 0.
  if (!entries_ || item >= entries_->size()) return {};
  return Library_Rows::row_of((*entries_)[item]);
}

int64_t Library_Window::id_of(Library_List::Item item) const {
  return entries_ && item < entries_->size() ? (*entries_)[item].id : 0;
}

void Library_Window::refresh() {
  Program_Library* library = Library_Actions::open_library();
  if (library) library->refresh();
  loading_shown_ = library_loading();
  if (!library) {
    no_library_label_ = loading_shown_ ? loading_text : no_library_text;
    // The reason is added only when no opening is running; while one is, the loading text stands
    // alone.
    if (!loading_shown_ && program_library && !program_library->error().empty())
      no_library_label_ += "\n" + program_library->error();
    // FLTK reads '@' in a label as the start of a symbol, and an error text may contain one.
    // copy_label is needed because the converted string is gone at the end of this statement.
    no_library_->copy_label(Literal_Text::of(no_library_label_).c_str());
    list_->hide();
    no_library_->show();
  } else {
    no_library_->hide();
    list_->show();
  }
  apply_query();
}

void Library_Window::apply_query() {
  Program_Library* library = Library_Actions::open_library();
  // These three record what the query below is made from. check_library compares against them, so
  // a query sent without updating them would be repeated at the next check or would hide a change.
  synced_shown_ = device_synced();
  queried_library_ = library;
  queried_generation_ = library ? library->generation() : 0;
  if (!library) {
    // A result still on its way is for a library no longer shown.
    wanted_ticket_ = 0;
    waiting_ = false;
    pending_.reset();
    list_->set_items({}, [this] { entries_.reset(); });
    count_label_.clear();
    count_->label(count_label_.c_str());
    update_controls();
    window_->redraw();
    return;
  }
  Program_Library::Query query;
  query.text = filter_->value();
  query.only_favourites = favourites_only_->value() != 0;
  // Without a synced device the check has no effect even if it is still ticked: update_controls
  // greys it out, but its value stays, and the list shows programs for any ROMs.
  query.only_playable = synced_shown_ && only_playable_->value() != 0;
  if (query.only_playable) query.playable = Library_Actions::playable_roms();
  // The list keeps showing the last result (and stays usable) until this
  // one comes.
  wanted_ticket_ = queries_->submit(library->snapshot(), std::move(query));
  waiting_ = true;
  if (!wakeup_->ready()) queries_->run_pending();  // no wake-up: here and now
  update_controls();
}

void Library_Window::take_results() {
  Library_Queries::Result result;
  if (!queries_->take_result(result)) return;
  // An older query's, or one over a library no longer shown.
  if (result.ticket != wanted_ticket_ || !result.entries) return;
  waiting_ = false;
  show_result(std::move(result));
}

void Library_Window::show_result(Library_Queries::Result result) {
  const int column = list_->sort_column();
  const bool ascending = list_->sort_ascending();
  // A column below 0 means the library's own order, which needs no sorting. Otherwise the order at
  // hand serves only if it was made for this very entries object, column and direction. Typing in
  // the filter changes none of these, so such results are shown at once.
  const bool sorted_as_wanted =
      column < 0 || (sorted_entries_ == result.entries && sorted_column_ == column &&
                     sorted_ascending_ == ascending);
  if (sorted_as_wanted) {
    if (column < 0) {
      // An empty order_ makes in_list_order pass the rows through as they are. Forgetting
      // sorted_entries_ with it makes a later choice of a column ask for a new order instead of
      // trusting the emptied one.
      order_.clear();
      sorted_entries_.reset();
      sorted_column_ = -1;
    }
    // An older result may still be waiting for its order; left here, it could replace this newer
    // one when that order arrives.
    pending_.reset();
    fill_list(std::move(result));
    return;
  }
  // Sorted on the sorter's thread; the list shows what it shows until the
  // order comes.
  const bool asked = sort_asked_ == result.entries && sort_asked_column_ == column &&
                     sort_asked_ascending_ == ascending;
  // Submitting raises the sorter's request number, which throws away a sort already running. While
  // the same order is on its way only pending_ is exchanged, so steady typing cannot put off the
  // sort again and again.
  if (!asked) {
    sort_asked_ = result.entries;
    sort_asked_column_ = column;
    sort_asked_ascending_ = ascending;
    sorter_->submit(result.entries, column, ascending);
  }
  // The order covers every row of the entries, not just those that passed a filter, so it fits
  // whichever result over the same entries is waiting when it comes.
  pending_ = std::move(result);
  waiting_ = true;
  if (!wakeup_->ready()) {
    sorter_->run_pending();  // no wake-up: here and now
    take_order();
  }
}

void Library_Window::take_order() {
  Library_Sorter::Order order;
  if (!sorter_->take(order)) return;
  // Cleared even if the order turns out to be unwanted, or show_result would take it as still on
  // its way and never ask again. The sort can change while its new query is out; this order is
  // then dropped, and that query's result asks for the right one.
  sort_asked_.reset();
  // For entries or a sort no longer wanted.
  if (!pending_ || order.entries != pending_->entries || order.column != list_->sort_column() ||
      order.ascending != list_->sort_ascending())
    return;
  order_ = std::move(order.rows);
  sorted_entries_ = std::move(order.entries);
  sorted_column_ = order.column;
  sorted_ascending_ = order.ascending;
  Library_Queries::Result result = std::move(*pending_);
  pending_.reset();
  waiting_ = false;
  fill_list(std::move(result));
}

void Library_Window::fill_list(Library_Queries::Result result) {
  const bool new_entries = result.entries != entries_;
  // The items name entries by their row: rows shown before another set of
  // entries came may now be other entries.
  auto take_entries = [&] {
    // With the same entries object a row number still means the same program, so the rows the list
    // has already formatted remain right and are kept.
    if (!new_entries) return;
    entries_ = result.entries;
    list_->forget_formatted();
  };
  std::vector<Library_List::Item> items = in_list_order(result.rows, result.entries->size());
  count_label_ =
      std::to_string(items.size()) + " of " + std::to_string(result.entries->size()) + " programs";
  // The change of entries_ is handed to the list along with the new items, not made before the
  // call, because the old items index into the old entries.
  list_->set_items(std::move(items), take_entries);
  // label keeps the pointer and copies nothing, so the text has to live in a member, and the label
  // is set again after each change because the string's buffer may have moved.
  count_->label(count_label_.c_str());
  update_controls();
  window_->redraw();
}

// Marks the rows that passed, then walks order_ and picks the marked ones, which takes one pass
// over each and no sorting. With rows {0, 2, 3} of 5 and order_ {3, 1, 0, 4, 2} the marks are 1,
// 0, 1, 1, 0 and the items come out as {3, 0, 2}. Row numbers outside count are skipped.
std::vector<Library_List::Item> Library_Window::in_list_order(const std::vector<uint32_t>& rows,
                                                              std::size_t count) const {
  if (order_.empty()) return rows;  // the library's own order, as the query gives it
  std::vector<char> passes(count, 0);
  for (uint32_t i : rows)
    if (i < passes.size()) passes[i] = 1;
  std::vector<Library_List::Item> items;
  items.reserve(rows.size());
  for (uint32_t i : order_)
    if (i < passes.size() && passes[i]) items.push_back(i);
  return items;
}

void Library_Window::use_manual_queries() {
  queries_ = std::make_unique<Library_Queries>(Library_Queries::Mode::manual);
  queries_->on_result([] {});
  wanted_ticket_ = 0;
  sorter_ = std::make_unique<Library_Sorter>(Library_Sorter::Mode::manual, [] {});
  // The request went to the sorter just replaced and will not be answered. Remembering it would
  // leave show_result waiting for that order.
  sort_asked_.reset();
}

// The order matters: taking the query's result may submit a sort, which the second pair then runs
// and shows in the same call.
void Library_Window::settle() {
  queries_->run_pending();
  take_results();
  sorter_->run_pending();
  take_order();
}

void Library_Window::import_paths(std::vector<std::string> paths) {
  // Dropped (or named with --import) while the library is still being read:
  // it goes in once the library is open.
  if (opening_) {
    // Added to what already waits, so paths from several calls during the opening all go into one
    // import.
    waiting_imports_.insert(waiting_imports_.end(), paths.begin(), paths.end());
    return;
  }
  import_->start(std::move(paths));
}

void Library_Window::update_controls() {
  const bool open = Library_Actions::open_library() != nullptr;
  // Without a library the selection counts as none, whatever the hidden list holds, which turns
  // off each button that needs one. Load and store want exactly one program, the other three at
  // least one.
  const int selected = open ? list_->selected_count() : 0;
  auto set = [](Fl_Widget* w, bool on) { on ? w->activate() : w->deactivate(); };
  set(filter_, open);
  set(filter_->clear_button(), open);
  set(favourites_only_, open);
  set(only_playable_, open && device_synced());
  set(buttons_[load], selected == 1);
  set(buttons_[store], selected == 1);
  set(buttons_[export_file], selected > 0);
  set(buttons_[remove], selected > 0);
  set(buttons_[favourite], selected > 0);
  set(buttons_[import_files], open);
  set(buttons_[import_folder], open);
}

std::string Library_Window::count_text() const { return count_label_; }

std::string Library_Window::note_text() const {
  return library_shown() ? note_label_ : no_library_label_;
}

void Library_Window::note(const std::string& text) {
  // Tells run that the action wrote a line of its own.
  noted_ = true;
  note_label_ = text;
  // Notes name files and programs.
  note_->copy_label(Literal_Text::of(note_label_).c_str());
  note_->redraw();
}

void Library_Window::run(Action action) {
  // The list's keys and double-click come here without passing a button, so greyed out buttons
  // alone would not keep an action from running without a library.
  if (!Library_Actions::open_library()) return;
  // What the action says in the status line shows here too, where the user
  // is looking.
  const std::string before = status_now();
  noted_ = false;
  switch (action) {
    case load:
      load_selected();
      break;
    case store:
      store_selected();
      break;
    case export_file:
      export_selected();
      break;
    case remove:
      remove_selected();
      break;
    case favourite:
      toggle_favourites();
      break;
    case import_files:
      import_into_library();
      break;
    case import_folder:
      import_folder_into_library();
      break;
    default:
      return;
  }
  const std::string after = status_now();
  // A note the action wrote itself wins, such as the one on deleted programs. Otherwise the status
  // line is copied only if it changed; an unchanged one belongs to something earlier, and the old
  // note stays.
  if (!noted_ && after != before) note(after);
}

bool Library_Window::load_selected() {
  const std::vector<int64_t> ids = list_->selected_ids();
  // False unless exactly one program is selected and the load was accepted. store_selected relies
  // on this: opening the save dialog after a failed load would offer whatever the edit buffer held
  // before.
  if (ids.size() != 1 || !Library_Actions::load(ids.front())) return false;
  // The device's answers follow in the status line; what was asked for
  // stays here.
  const Program_Library* library = Library_Actions::open_library();
  const Program_Library::Entry* e = library ? library->find(ids.front()) : nullptr;
  note("Sent to the edit buffer: " + (e ? std::string(e->name()) : std::string()));
  return true;
}

void Library_Window::store_selected() {
  // The save dialog stores the edit buffer: the entry goes there first.
  if (load_selected() && program_view) program_view->show_copy_dialog(Program_Copies::save_program);
}

void Library_Window::export_selected() {
  const std::vector<int64_t> ids = list_->selected_ids();
  if (ids.empty() || !transfer_view) return;
  const std::string path =
      transfer_view->choose_save_file("Export programs", Library_Actions::export_suggestion(ids));
  // An empty path means that no file was chosen, and nothing is written.
  if (!path.empty()) Library_Actions::export_entries(ids, path);
}

void Library_Window::remove_selected() {
  const std::vector<int64_t> ids = list_->selected_ids();
  if (ids.empty()) return;
  const int removed = Library_Actions::remove_entries(ids);
  // With nothing deleted, the list and the note line are left as they are.
  if (removed == 0) return;
  refresh();
  // Gives "Deleted 1 program." for one and "Deleted 3 programs." for three.
  note("Deleted " + std::to_string(removed) + (removed == 1 ? " program." : " programs."));
}

void Library_Window::toggle_favourites() {
  const std::vector<int64_t> ids = list_->selected_ids();
  if (ids.empty() || Library_Actions::toggle_favourites(ids) == 0) return;
  // More than the marks can change: with "Favourites only" ticked an unmarked program has to leave
  // the list, and an order by the favourite column no longer holds.
  refresh();
}

void Library_Window::import_into_library() {
  if (!transfer_view) return;
  // The chooser is given the export directory to start from, or an empty one when there is no
  // configuration.
  const std::string directory = cfg ? cfg->export_directory() : "";
  const std::string path = transfer_view->choose_open_file("Import into the library", directory);
  if (path.empty()) return;
  // The end of the import opens (and so refreshes) this window.
  import_paths({path});
}

void Library_Window::import_folder_into_library() {
  if (!transfer_view) return;
  const std::string directory = cfg ? cfg->export_directory() : "";
  const std::string path =
      transfer_view->choose_folder("Import a folder into the library", directory);
  if (path.empty()) return;
  // A folder takes the same way as a single file, so it too waits if the library is still opening.
  import_paths({path});
}
