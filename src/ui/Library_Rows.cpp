#include "ui/Library_Rows.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "device/Rom_Tables.h"

namespace {

// The name record is the category, a separator and the name proper.
constexpr std::size_t name_start = 4;

// The file's name of a path; a device's name as it is.
std::string short_source(std::string_view where) {
  const std::size_t slash = where.find_last_of('/');
  return std::string(slash == std::string::npos ? where : where.substr(slash + 1));
}

std::string roms_of(const Program_Library::Entry& e) {
  std::string out;
  for (int rom : e.roms()) {
    if (rom == 0) continue;
    if (!out.empty()) out += ", ";
    out += rom_name(rom);
  }
  return out;
}

std::string from_of(const Program_Library::Entry& e) {
  std::string out = short_source(e.first_from());
  if (e.source_count > 1) out += " (+" + std::to_string(e.source_count - 1) + ")";
  return out;
}

std::string name_of(const Program_Library::Entry& e) {
  return e.name().size() > name_start ? std::string(e.name().substr(name_start)) : "";
}

}  // namespace

namespace Library_Rows {

Library_List::Row row_of(const Program_Library::Entry& e) {
  Library_List::Row row;
  row.id = e.id;
  row.favourite = e.favourite;
  row.name = name_of(e);
  row.category = e.category();
  row.roms = roms_of(e);
  row.from = from_of(e);
  row.added = e.added();
  return row;
}

std::vector<uint32_t> sorted_order(const Library_Entries& entries, int column, bool ascending) {
  if (column < 0 || column >= Library_List::column_count) return {};
  std::vector<uint32_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  // One column's text per entry, made for this sort and dropped after it:
  // what the list keeps stays small.
  std::vector<std::string> keys;
  if (column != Library_List::favourite_column) {
    keys.reserve(entries.size());
    for (const Program_Library::Entry& e : entries) {
      switch (column) {
        case Library_List::name_column:
          keys.push_back(name_of(e));
          break;
        case Library_List::category_column:
          keys.emplace_back(e.category());
          break;
        case Library_List::roms_column:
          keys.push_back(roms_of(e));
          break;
        case Library_List::from_column:
          keys.push_back(from_of(e));
          break;
        default:
          keys.emplace_back(e.added());
          break;
      }
    }
  }
  auto key = [&](uint32_t a, uint32_t b) {
    // Marked entries first: the mark is what this column shows.
    if (column == Library_List::favourite_column)
      return entries[a].favourite == entries[b].favourite ? 0 : (entries[a].favourite ? -1 : 1);
    return Library_List::compare_text(keys[a], keys[b]);
  };
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int k = key(a, b);
    return ascending ? k < 0 : k > 0;
  });
  return order;
}

}  // namespace Library_Rows
