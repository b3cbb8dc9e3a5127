// The Library window's list over many items: only the rows in view are
// formatted, and the selection follows the entries when the items change.

#include "ui/widgets/Library_List.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int many = 200000;

class Library_List_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
    window = std::make_unique<Fl_Double_Window>(600, 400);
    list = new Library_List(0, 0, 600, 400);
    window->end();
    // Item i is the entry with id 1000 + i.
    list->format_row = [this](Library_List::Item item) {
      formatted.push_back(item);
      Library_List::Row row;
      row.id = 1000 + item;
      row.name = "Sound " + std::to_string(item);
      return row;
    };
    list->id_of = [](Library_List::Item item) { return int64_t{1000} + item; };
    std::vector<Library_List::Item> items(many);
    for (int i = 0; i < many; ++i) items[i] = static_cast<Library_List::Item>(i);
    list->set_items(std::move(items));
    window->show();
    window->wait_for_expose();
    Fl::flush();
  }
  // Rows that fit in the list, and one partly shown.
  int rows_in_view() const {
    return (list->h() - Library_List::header_h) / Library_List::row_h + 2;
  }
  std::set<Library_List::Item> distinct() const { return {formatted.begin(), formatted.end()}; }

  std::unique_ptr<Fl_Double_Window> window;
  Library_List* list = nullptr;
  std::vector<Library_List::Item> formatted;
};

TEST_F(Library_List_Test, OnlyTheRowsInViewAreFormattedEachOnce) {
  ASSERT_FALSE(formatted.empty()) << "the first rows were drawn";
  EXPECT_LE(static_cast<int>(formatted.size()), rows_in_view());
  EXPECT_EQ(formatted.size(), distinct().size()) << "a row's columns share one formatting";
  EXPECT_EQ(*distinct().begin(), 0u);
  EXPECT_GE(*distinct().rbegin(), static_cast<Library_List::Item>(rows_in_view() - 3))
      << "every row in view";

  // Drawn again: the rows are kept.
  formatted.clear();
  list->redraw();
  Fl::flush();
  EXPECT_TRUE(formatted.empty());

  // Far down: the rows there, and none between.
  list->select_only(many - 1);
  Fl::flush();
  ASSERT_FALSE(formatted.empty());
  EXPECT_LE(static_cast<int>(formatted.size()), rows_in_view());
  EXPECT_GE(*distinct().begin(), static_cast<Library_List::Item>(many - rows_in_view()));
  EXPECT_EQ(list->row(many - 1).name, "Sound 199999");
  EXPECT_EQ(list->selected_ids(), std::vector<int64_t>{1000 + many - 1});
}

TEST_F(Library_List_Test, WhatIsKeptStaysBoundedHoweverFarTheUserScrolls) {
  // Page by page through a few thousand rows, each page drawn.
  for (int r = 0; r < 5000; r += rows_in_view()) {
    list->select_only(r);
    Fl::flush();
  }
  // Back to the top: formatted anew, since only a few hundred are kept.
  formatted.clear();
  list->select_only(0);
  Fl::flush();
  EXPECT_FALSE(formatted.empty());
  EXPECT_LE(static_cast<int>(formatted.size()), rows_in_view());
}

TEST_F(Library_List_Test, TheSelectionFollowsTheEntriesWhenTheItemsChange) {
  list->select_only(10);
  list->select_row(12, 1);
  ASSERT_EQ(list->selected_ids(), (std::vector<int64_t>{1010, 1012}));
  // Another order, one of the two gone, the rows behind the items changed.
  list->forget_formatted();
  list->set_items({12, 11, 3, 9});
  EXPECT_EQ(list->selected_ids(), std::vector<int64_t>{1012});
  EXPECT_EQ(list->selected_count(), 1);
  EXPECT_EQ(list->row_count(), 4);
  EXPECT_EQ(list->row(2).name, "Sound 3");
  EXPECT_EQ(list->row(4).name, "") << "past the end";
  const std::vector<Library_List::Row> rows = list->shown_rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, 1012);
  EXPECT_EQ(rows[3].name, "Sound 9");
}

}  // namespace
