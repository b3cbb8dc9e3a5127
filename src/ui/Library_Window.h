#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/Library_Queries.h"
#include "library/Program_Library.h"
#include "ui/widgets/Library_List.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class DND_Box;
class Double_Window;
class Fl_Double_Window;
class Fl_Widget;
class Filter_Input;
class Fl_Gui_Wakeup;
class Library_Import;
class Library_Sorter;
class Wake_Relay;
class Scheduler;

// The "Library" window: the programs of the program library in a list that
// the filter "F " (the name browsers' rules, over name and category), "Only
// what this device can play" and "Favourites only" narrow; the selected
// entries are loaded into the edit buffer, stored to a user location through
// the save dialog, exported as one bank file, deleted, marked as favourites,
// and files and folders are imported into the library (chosen, or dropped on
// the window). Built hidden; without an open library it says so and its
// controls are inactive.
class Library_Window {
 public:
  static constexpr int width = 700;
  static constexpr int height = 460;
  // How often the window looks for changes of the library made elsewhere
  // (programs that arrived from the device, another running editor).
  static constexpr double check_seconds = 1.0;

  enum Action {
    load,
    store,
    export_file,
    remove,
    favourite,
    import_files,
    import_folder,
    action_count
  };

  // status_text reads what the main window's status line shows now.
  explicit Library_Window(std::function<std::string()> status_text = {});
  ~Library_Window();
  Library_Window(const Library_Window&) = delete;
  Library_Window& operator=(const Library_Window&) = delete;

  Fl_Double_Window* window() const;
  // Shown by the placement rule, with the library as it is now.
  void show();
  // Reads the library again and shows it.
  void refresh();
  // The filter and the two checks applied to the entries.
  void apply_query();
  // Takes the newest query's result when it is ready (the wake-up of the
  // queries' worker runs it) and shows it.
  void take_results();
  // True from a query's submission until its result is shown.
  bool query_waiting() const { return waiting_; }
  // Files and folders imported into the library in the background, with
  // the progress window.
  void import_paths(std::vector<std::string> paths);
  Library_Import* import() const { return import_.get(); }
  // Start-up: opens library at path in the background, as
  // start_program_library would at once; the window says it is loading
  // meanwhile. When it is open (finish_opening, which the wake-up runs) it
  // is the program's library, its notice is shown and the list follows.
  void open_in_background(Program_Library& library, const std::string& path);
  void finish_opening();
  // Tests: queries run only when settle() (or queries().run_pending()) says
  // so, on the calling thread; settle() then shows the result.
  void use_manual_queries();
  // Tests: the opened library is taken only when finish_opening() is
  // called, not by the wake-up.
  void use_manual_opening() { manual_opening_ = true; }
  Library_Queries& queries() { return *queries_; }
  void settle();
  // A button's (or its key's) action on the selected entries.
  void run(Action action);
  // Files or folders dropped on the window: checked now, imported into the
  // library after a zero delay (a single program file too: here it is the
  // library the user drops on).
  void files_dropped(const std::string& text);

  Library_List* list() const { return list_; }
  Filter_Input* filter() const { return filter_; }
  Fl_Check_Button* only_playable() const { return only_playable_; }
  Fl_Check_Button* favourites_only() const { return favourites_only_; }
  Fl_Button* button(Action action) const { return buttons_[action]; }
  // The narrowest the window can be made with its buttons clear of each
  // other.
  int min_width() const { return min_width_; }
  // "N of M programs"; the notice shown without a library.
  std::string count_text() const;
  std::string note_text() const;
  bool library_shown() const;

 private:
  std::string status_now() const { return status_text_ ? status_text_() : ""; }
  std::function<std::string()> status_text_;
  static void button_pressed(Fl_Widget* w, void* data);
  static void check_changed(Fl_Widget* w, void* self);
  static void check_library(void* self);
  static void import_dropped(void* self);
  void build_top_row();
  void build_bottom_rows();
  bool library_loading() const;
  Library_List::Row row_of(Library_List::Item item) const;
  int64_t id_of(Library_List::Item item) const;
  // A result shown, once the list's order for its entries is there.
  void show_result(Library_Queries::Result result);
  void take_order();
  void fill_list(Library_Queries::Result result);
  // The rows a query let through (in the library's order) in the list's.
  std::vector<Library_List::Item> in_list_order(const std::vector<uint32_t>& rows,
                                                std::size_t count) const;
  void update_controls();
  void note(const std::string& text);
  bool device_synced() const;
  bool load_selected();
  void store_selected();
  void export_selected();
  void remove_selected();
  void toggle_favourites();
  void import_into_library();
  void import_folder_into_library();

  std::unique_ptr<Double_Window> window_;
  DND_Box* drop_box_ = nullptr;
  std::vector<std::string> dropped_;
  Filter_Input* filter_ = nullptr;
  Fl_Check_Button* only_playable_ = nullptr;
  Fl_Check_Button* favourites_only_ = nullptr;
  Library_List* list_ = nullptr;
  Fl_Box* no_library_ = nullptr;
  Fl_Box* count_ = nullptr;
  Fl_Box* note_ = nullptr;
  Fl_Button* buttons_[action_count] = {};
  // The wake-up outlives the queries' worker, which calls it.
  std::unique_ptr<Fl_Gui_Wakeup> wakeup_;
  std::shared_ptr<Wake_Relay> relay_;  // for the library's opening
  std::unique_ptr<Library_Queries> queries_;
  std::unique_ptr<Library_Sorter> sorter_;
  std::unique_ptr<Library_Import> import_;
  uint64_t wanted_ticket_ = 0;  // the query whose result is shown next
  bool waiting_ = false;
  // The entries the list's items are rows of, as the shown result had them.
  std::shared_ptr<const Library_Entries> entries_;
  // Those rows in the order the list is sorted by, worked out once per
  // change of the entries or of the sort, so a typed character only picks
  // from it; empty: the library's order.
  std::vector<uint32_t> order_;
  std::shared_ptr<const Library_Entries> sorted_entries_;
  int sorted_column_ = -1;
  bool sorted_ascending_ = true;
  // The order asked of the sorter, and the result that waits for it.
  std::shared_ptr<const Library_Entries> sort_asked_;
  int sort_asked_column_ = -1;
  bool sort_asked_ascending_ = true;
  std::optional<Library_Queries::Result> pending_;
  const Program_Library* queried_library_ = nullptr;  // what the last query was over
  uint64_t queried_generation_ = 0;
  bool loading_shown_ = false;
  Program_Library* opening_ = nullptr;        // the library opening in the background
  std::vector<std::string> waiting_imports_;  // until it is open
  bool manual_opening_ = false;
  std::string count_label_;
  std::string note_label_;
  std::string no_library_label_;
  bool noted_ = false;         // the action in progress wrote the note line
  bool synced_shown_ = false;  // what "Only what this device can play" last followed
  Scheduler* timer_scheduler_ = nullptr;
  int min_width_ = width;
};
