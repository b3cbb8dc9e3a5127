#pragma once

class Fl_Group;

// The small type the dialogs are set in, so their labels fit the sizes the
// windows have.
namespace Dialog_Style {
constexpr int text_size = 12;
// Sets labels and texts of every control inside g (recursively) to size,
// except the widgets whose label size was changed from the toolkit's default
// (headings).
void compact(Fl_Group* g, int size = text_size);
}  // namespace Dialog_Style
