/*
 * Shows the owner's item numbers as table rows and turns mouse and keyboard input into selection
 * changes and callbacks. set_items swaps the numbers and carries selection and cursor across by
 * entry id, while painting gets each row's text through formatted(), which keeps a bounded cache.
 * Events change the table's own row selection together with cursor_ and anchor_, then tell the
 * owner; sorting, activating and deleting are the owner's work.
 */
#include "ui/widgets/Library_List.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "ui/Ui_Scale.h"

namespace {

struct Column_Text {
  const char* title;
  int width;  // 0: takes what the others leave
};
constexpr Column_Text columns[Library_List::column_count] = {
    {"", 22}, {"Name", 120}, {"Category", 84}, {"ROMs", 120}, {"From", 0}, {"Added", 124},
};
constexpr int stretch_min = 80;
constexpr int text_pad = 4;

// Returns a reference, so painting copies no strings; the shared empty string serves the favourite
// column, which is drawn as a star instead.
const std::string& cell_text(const Library_List::Row& row, int column) {
  static const std::string none;
  switch (column) {
    case Library_List::name_column:
      return row.name;
    case Library_List::category_column:
      return row.category;
    case Library_List::roms_column:
      return row.roms;
    case Library_List::from_column:
      return row.from;
    case Library_List::added_column:
      return row.added;
    default:
      return none;
  }
}

}  // namespace

// The unsigned char casts are needed because tolower is undefined for negative values other than
// EOF, which bytes above 127 can be. When one text is the start of the other the shorter sorts
// first: "Bass" comes before "bass 2".
int Library_List::compare_text(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Library_List::Library_List(int x, int y, int w, int h) : Fl_Table_Row(x, y, w, h) {
  type(SELECT_MULTI);
  col_header(1);
  col_header_height(header_h);
  col_resize(1);
  row_header(0);
  cols(column_count);
  for (int c = 0; c < column_count; ++c) col_width(c, columns[c].width);
  color(FL_BACKGROUND2_COLOR);
  selection_color(FL_SELECTION_COLOR);
  // The toolkit's own callback stays silent; the owner hears through the std::function members.
  when(FL_WHEN_NEVER);
  end();
  fit_columns();
}

// Gives the From column what the fixed columns leave, with room for the scrollbar kept even when
// none shows. At 100 % the others take 22 + 120 + 84 + 120 + 124 = 470, so an inner width of 600
// leaves 130, while 500 would leave 30 and is raised to 80, making the table wider than its view.
void Library_List::fit_columns() {
  const int inner = w() - Fl::box_dw(box()) - Fl::scrollbar_size();
  int fixed = 0;
  for (int c = 0; c < column_count; ++c)
    if (c != from_column) fixed += col_width(c);
  col_width(from_column, std::max(stretch_min, inner - fixed));
}

void Library_List::resize(int x, int y, int w, int h) {
  Fl_Table_Row::resize(x, y, w, h);
  // Must come before fit_columns, which adds up the other columns' widths and needs them already
  // scaled.
  follow_scale();
  fit_columns();
}

int Library_List::px(int pixels) const { return Ui_Scale::font_size(this, pixels); }

// Does nothing while the factor is unchanged, so widths the user dragged survive a plain resize; a
// new factor puts the fixed columns back to their scaled defaults.
void Library_List::follow_scale() {
  const double f = Ui_Scale::factor_of(this);
  if (f == scale_) return;
  scale_ = f;
  col_header_height(px(header_h));
  for (int c = 0; c < column_count; ++c)
    if (c != from_column) col_width(c, px(columns[c].width));
  // Every row at the new height, keeping the selection.
  if (!items_.empty()) set_items(std::vector<Item>(items_), {});
}

void Library_List::set_items(std::vector<Item> items, const std::function<void()>& switch_source) {
  // The ids are read before switch_source runs, since afterwards id_of may answer for other
  // entries.
  const std::vector<int64_t> kept = selected_ids();
  const int64_t cursor_id =
      cursor_ >= 0 && cursor_ < row_count() && id_of ? id_of(items_[cursor_]) : 0;
  if (switch_source) switch_source();
  items_ = std::move(items);
  const int n = row_count();
  // Row heights: the new rows take the last row's height, so one row set
  // first spares a pass over all of them (which the toolkit makes quadratic).
  const int height = px(row_h);
  // Rows that exist keep their old height, so on a change of scale the count drops to zero before
  // a single row is set up again.
  if (n > 0 && (Fl_Table_Row::rows() == 0 || row_height(0) != height)) {
    Fl_Table_Row::rows(0);
    Fl_Table_Row::rows(1);
    row_height(0, height);
  }
  Fl_Table_Row::rows(n);
  select_all_rows(0);
  cursor_ = anchor_ = -1;
  if (!kept.empty() && id_of) {
    const std::unordered_set<int64_t> wanted(kept.begin(), kept.end());
    for (int r = 0; r < n; ++r) {
      const int64_t id = id_of(items_[r]);
      if (wanted.count(id)) {
        select_row(r, 1);
        // The first row still selected takes the cursor for now, and the row that had it before
        // takes it over if it turns up further down.
        if (id == cursor_id || cursor_ < 0) cursor_ = anchor_ = r;
      }
    }
  }
  redraw();
}

// The reference points into the cache and dies when a later call clears it, so use it before
// asking for another row. The key is the item number, not the row, so re-sorting keeps the cached
// rows usable.
const Library_List::Row& Library_List::formatted(int r) const {
  static const Row none;
  if (r < 0 || r >= row_count() || !format_row) return none;
  const Item item = items_[r];
  auto found = formatted_.find(item);
  if (found != formatted_.end()) return found->second;
  // What was in view a moment ago is formatted again cheaply; what is kept
  // stays bounded however far the user scrolls.
  if (formatted_.size() >= kept_rows) formatted_.clear();
  return formatted_.emplace(item, format_row(item)).first->second;
}

Library_List::Row Library_List::row(int r) const { return formatted(r); }

std::vector<Library_List::Row> Library_List::shown_rows() const {
  std::vector<Row> out;
  out.reserve(items_.size());
  // Goes round the cache, which a long list would otherwise fill and clear again and again.
  for (Item item : items_) out.push_back(format_row ? format_row(item) : Row());
  return out;
}

void Library_List::forget_formatted() {
  formatted_.clear();
  redraw();
}

// Only records the mark for the heading and does not call on_sort, so the owner can set it without
// starting a sort. A column out of range becomes -1.
void Library_List::set_sort(int column, bool ascending) {
  sort_column_ = column >= 0 && column < column_count ? column : -1;
  sort_ascending_ = ascending;
  redraw();
}

std::vector<int64_t> Library_List::selected_ids() const {
  std::vector<int64_t> ids;
  auto* self = const_cast<Library_List*>(this);
  const int n = std::min(self->Fl_Table_Row::rows(), row_count());
  if (!id_of) return ids;
  // row_selected gives -1 for a row the table does not have, hence the test for exactly 1.
  for (int r = 0; r < n; ++r)
    if (self->row_selected(r) == 1) ids.push_back(id_of(items_[r]));
  return ids;
}

int Library_List::selected_count() const {
  auto* self = const_cast<Library_List*>(this);
  const int n = std::min(self->Fl_Table_Row::rows(), row_count());
  int count = 0;
  for (int r = 0; r < n; ++r) count += self->row_selected(r) == 1;
  return count;
}

void Library_List::select_only(int row) { move_cursor_row(row, false); }

// Clamps the target, so callers may step past either end. Extending leaves anchor_ in place: with
// the anchor at 3, moving to 6 selects 3 to 6, and moving back to 5 then shrinks that to 3 to 5.
// on_selection runs even when the cursor stays on its row, but not for an empty list.
void Library_List::move_cursor_row(int to, bool extend) {
  const int n = row_count();
  if (n == 0) return;
  to = std::clamp(to, 0, n - 1);
  select_all_rows(0);
  if (extend && anchor_ >= 0 && anchor_ < n) {
    for (int r = std::min(anchor_, to); r <= std::max(anchor_, to); ++r) select_row(r, 1);
  } else {
    select_row(to, 1);
    anchor_ = to;
  }
  cursor_ = to;
  // Scrolls no further than needed. With 10 rows visible from row 0, going to row 12 puts row 3 on
  // top, so 12 is the last one in view.
  const int visible = std::max(1, (h() - px(header_h) - Fl::box_dh(box())) / px(row_h));
  if (to < toprow)
    row_position(to);
  else if (to >= toprow + visible)
    row_position(to - visible + 1);
  redraw();
  if (on_selection) on_selection();
}

int Library_List::handle(int event) {
  switch (event) {
    case FL_FOCUS:
    case FL_UNFOCUS:
      redraw();  // the cursor row's mark
      return 1;
    case FL_PUSH: {
      if (Fl::focus() != this) Fl::focus(this);
      int r = -1, c = -1;
      ResizeFlag resizing = RESIZE_NONE;
      const TableContext where = cursor2rowcol(r, c, resizing);
      // Heading clicks are taken before the base class sees them; a press on a column border has a
      // resize flag and goes on to it, so columns can still be dragged wider.
      if (where == CONTEXT_COL_HEADER && resizing == RESIZE_NONE && c >= 0 &&
          Fl::event_button() == FL_LEFT_MOUSE) {
        set_sort(c, c == sort_column_ ? !sort_ascending_ : true);
        if (on_sort) on_sort();
        return 1;
      }
      const int taken = Fl_Table_Row::handle(event);
      if (where != CONTEXT_CELL || r < 0 || r >= row_count()) return taken;
      cursor_ = r;
      // Shift keeps the anchor, so a later Shift+arrow extends from the same row as this click.
      if (!(Fl::event_state() & FL_SHIFT)) anchor_ = r;
      if (on_selection) on_selection();
      if (Fl::event_clicks() > 0 && Fl::event_button() == FL_LEFT_MOUSE && on_activate)
        on_activate();
      return 1;
    }
    case FL_DRAG:
    case FL_RELEASE: {
      const int taken = Fl_Table_Row::handle(event);
      if (on_selection) on_selection();
      return taken;
    }
    case FL_KEYBOARD: {
      const int key = Fl::event_key();
      const bool shift = Fl::event_state(FL_SHIFT) != 0;
      // One row less than fits, so a page step keeps a row of the old view in sight.
      const int page = std::max(1, (h() - px(header_h)) / px(row_h) - 1);
      const int n = row_count();
      // With no cursor yet, -1 makes Down land on row 0.
      const int from = cursor_ < 0 ? -1 : cursor_;
      switch (key) {
        case FL_Up:
          move_cursor_row(from < 0 ? 0 : from - 1, shift);
          return 1;
        case FL_Down:
          move_cursor_row(from + 1, shift);
          return 1;
        case FL_Page_Up:
          move_cursor_row(from - page, shift);
          return 1;
        case FL_Page_Down:
          move_cursor_row(from + page, shift);
          return 1;
        case FL_Home:
          move_cursor_row(0, shift);
          return 1;
        case FL_End:
          move_cursor_row(n - 1, shift);
          return 1;
        case FL_Enter:
        case FL_KP_Enter:
          if (on_activate) on_activate();
          return 1;
        case FL_Delete:
          if (on_delete) on_delete();
          return 1;
        default:
          break;
      }
      if ((Fl::event_state() & FL_CTRL) && key == 'a') {
        select_all_rows(1);
        redraw();
        if (on_selection) on_selection();
        return 1;
      }
      // Tests the typed text rather than the key, as "*" sits on different keys from one layout to
      // another.
      if (Fl::event_text() && Fl::event_text()[0] == '*') {
        if (on_favourite) on_favourite();
        return 1;
      }
      return Fl_Table_Row::handle(event);
    }
    default:
      return Fl_Table_Row::handle(event);
  }
}

void Library_List::draw_star(int x, int y, int w, int h, bool on, bool selected) {
  if (!on) return;
  const double cx = x + w / 2.0, cy = y + h / 2.0 + 0.5;
  const double outer = std::min(w, h) * 0.38, inner = outer * 0.42;
  fl_color(selected ? FL_YELLOW : fl_rgb_color(214, 150, 0));
  fl_begin_polygon();
  // Ten points, outer and inner by turns, the first straight up.
  for (int i = 0; i < 10; ++i) {
    // Screen y grows downwards, so -90 degrees points up; each step is 36 degrees.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double radius = i % 2 ? inner : outer;
    fl_vertex(cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  fl_end_polygon();
}

void Library_List::draw_cell(TableContext context, int r, int c, int x, int y, int w, int h) {
  switch (context) {
    case CONTEXT_STARTPAGE:
      fl_font(FL_HELVETICA, px(text_size));
      return;
    case CONTEXT_COL_HEADER:
      if (c < 0 || c >= column_count) return;
      fl_push_clip(x, y, w, h);
      fl_draw_box(FL_THIN_UP_BOX, x, y, w, h, FL_BACKGROUND_COLOR);
      fl_color(FL_FOREGROUND_COLOR);
      fl_font(FL_HELVETICA_BOLD, px(text_size));
      // The sort mark keeps its own room at the right.
      fl_draw(columns[c].title, x + text_pad, y, w - 2 * text_pad - (c == sort_column_ ? 12 : 0), h,
              FL_ALIGN_LEFT | FL_ALIGN_CLIP, nullptr, 0);
      if (c == sort_column_) {
        // A small triangle at the right: up for ascending, down for descending.
        const int cx = x + w - 10, cy = y + h / 2;
        fl_color(FL_FOREGROUND_COLOR);
        if (sort_ascending_)
          fl_polygon(cx - 4, cy + 2, cx + 4, cy + 2, cx, cy - 3);
        else
          fl_polygon(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 3);
      }
      fl_pop_clip();
      return;
    case CONTEXT_CELL: {
      if (r < 0 || r >= row_count()) return;
      const Row& row = formatted(r);
      const bool selected = row_selected(r) == 1;
      const Fl_Color back = selected ? selection_color() : FL_BACKGROUND2_COLOR;
      fl_push_clip(x, y, w, h);
      fl_color(back);
      fl_rectf(x, y, w, h);
      if (c == favourite_column) {
        draw_star(x, y, w, h, row.favourite, selected);
      } else {
        fl_color(selected ? fl_contrast(FL_FOREGROUND_COLOR, back) : FL_FOREGROUND_COLOR);
        fl_font(FL_HELVETICA, px(text_size));
        // Names come from files: an "@" in one is text, not a symbol.
        fl_draw(cell_text(row, c).c_str(), x + text_pad, y, w - 2 * text_pad, h, FL_ALIGN_LEFT,
                nullptr, 0);
      }
      // The cursor row of the focused list, for the keyboard user.
      if (r == cursor_ && Fl::focus() == this) {
        fl_color(FL_FOREGROUND_COLOR);
        fl_line_style(FL_DOT);
        // Each cell draws its own piece of the two lines, which join across the columns to frame
        // the whole row.
        fl_xyline(x, y, x + w - 1);
        fl_xyline(x, y + h - 1, x + w - 1);
        // The line style is global drawing state and would carry over into whatever is drawn next.
        fl_line_style(0);
      }
      fl_pop_clip();
      return;
    }
    default:
      return;
  }
}
