#pragma once

#include <FL/Fl_Table_Row.H>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The list of the Library window: one row per program entry, in columns
// (favourite mark, name, category, the ROMs it needs, where it came from,
// when), several rows selectable. The list holds only the owner's item
// numbers; a row is formatted when it comes into view and a few hundred
// formatted rows are kept, so a quarter of a million entries cost no more
// to show than twenty.
//
// Mouse: click selects, Ctrl+click adds or removes a row, Shift+click and
// dragging select a range, double-click activates; a click on a column's
// heading sorts by that column. Keys: Up, Down, Page Up,
// Page Down, Home and End move the selection (Shift extends it), Ctrl+A
// selects all, Enter activates, "*" toggles the favourite mark, Delete
// deletes.
class Library_List : public Fl_Table_Row {
 public:
  enum Column {
    favourite_column,
    name_column,
    category_column,
    roms_column,
    from_column,
    added_column,
    column_count
  };
  static constexpr int row_h = 18;
  static constexpr int header_h = 20;
  static constexpr int text_size = 12;

  // What a row shows, formatted by the owner when it comes into view.
  struct Row {
    int64_t id = 0;
    bool favourite = false;
    std::string name;  // without the category
    std::string category;
    std::string roms;  // "Composer, XTREM"
    std::string from;  // the device, or the file's name; "(+2)" for more sources
    std::string added;
  };

  // The owner's number for an entry (an index into what it holds).
  using Item = uint32_t;
  // At most this many formatted rows are kept.
  static constexpr std::size_t kept_rows = 400;

  Library_List(int x, int y, int w, int h);

  // The owner formats an item's row and tells its entry's id; set both
  // before the first set_items.
  std::function<Row(Item)> format_row;
  std::function<int64_t(Item)> id_of;

  // The items shown, in order. The selection follows the entries (by id)
  // that are still shown. When the items name other entries than before
  // (another set of them), switch_source makes the change once the
  // selection's ids are read.
  void set_items(std::vector<Item> items, const std::function<void()>& switch_source = {});
  const std::vector<Item>& items() const { return items_; }
  int row_count() const { return static_cast<int>(items_.size()); }
  // Row r (counting from 0) as it is drawn.
  Row row(int r) const;
  // Every row shown, formatted: for short lists (and checks) only.
  std::vector<Row> shown_rows() const;
  // The entries behind the items changed: rows are formatted anew.
  void forget_formatted();
  // Ids of the selected rows, in the order shown.
  std::vector<int64_t> selected_ids() const;
  int selected_count() const;
  // Selects only row (counting from 0) and brings it into view.
  void select_only(int row);

  // The column the rows are sorted by (-1: in the owner's order) and the
  // direction; a click on a column's heading sorts by it, a second click
  // turns the order round. The owner sorts (on_sort tells it to).
  int sort_column() const { return sort_column_; }
  bool sort_ascending() const { return sort_ascending_; }
  void set_sort(int column, bool ascending);
  // Case-insensitive, as the user reads names: <0, 0 or >0.
  static int compare_text(const std::string& a, const std::string& b);

  // Double-click or Enter; "*"; Delete; any change of the selection.
  std::function<void()> on_activate;
  std::function<void()> on_sort;
  std::function<void()> on_favourite;
  std::function<void()> on_delete;
  std::function<void()> on_selection;

  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;

 protected:
  void draw_cell(TableContext context, int r, int c, int x, int y, int w, int h) override;

 private:
  // A measure of 100 % at the size of the window the list is in.
  int px(int pixels) const;
  // Header, columns and rows follow a change of that size.
  void follow_scale();
  double scale_ = 1.0;
  // The last column takes the width the others leave.
  void fit_columns();
  // Moves the cursor row by delta (or to an end), selecting as the keys do.
  void move_cursor_row(int to, bool extend);
  static void draw_star(int x, int y, int w, int h, bool on, bool selected);

  const Row& formatted(int r) const;

  std::vector<Item> items_;
  mutable std::unordered_map<Item, Row> formatted_;
  int sort_column_ = -1;
  bool sort_ascending_ = true;
  int cursor_ = -1;
  int anchor_ = -1;
};
