#pragma once

#include <cstdint>
#include <vector>

#include "library/Program_Library.h"
#include "ui/widgets/Library_List.h"

// How the Library window shows the library's entries: one entry's row, and
// the order of all of them by a column of the list.
namespace Library_Rows {

// What the list shows of an entry.
Library_List::Row row_of(const Program_Library::Entry& e);

// The rows of entries in the order of column (a Library_List::Column) and
// direction, ties in the library's order (newest first). Empty when column
// is -1: the library's order as it is.
std::vector<uint32_t> sorted_order(const Library_Entries& entries, int column, bool ascending);

}  // namespace Library_Rows
