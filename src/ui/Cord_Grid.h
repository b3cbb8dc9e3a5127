#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>

#include <vector>

#include "ui/widgets/Cord_Choice.h"
#include "ui/widgets/Value_Output.h"

// The patchcords of a layer or of the program, laid out as framed groups of
// four cords ("1-4", "5-8", ...), each cord a row of source, destination and
// amount. The voice editors and the program editor differ only in the
// choice classes and the widths.

struct Cord_Widgets {
  Cord_Choice* source;
  Cord_Choice* destination;
  Value_Output* amount;
};

struct Cord_Grid_Layout {
  int source_w;
  int destination_w;
  int amount_w;
  int gap;  // between the three controls of a cord, and between groups
  int pad;  // inside a group's frame
  int text_size;

  static constexpr int cords_per_group = 4;
  static constexpr int row_h = 20;
  static constexpr int header_h = 13;  // the group's "1-4" label

  constexpr int group_w() const { return 2 * pad + source_w + destination_w + amount_w + 2 * gap; }
  constexpr int group_h() const { return header_h + cords_per_group * row_h + 2; }
};

namespace cord_grid {

constexpr const char* group_labels[] = {"1-4", "5-8", "9-12", "13-16", "17-20", "21-24"};
constexpr const char* source_tip = "Modulation Source";
constexpr const char* destination_tip = "Modulation Destination";
constexpr const char* amount_tip =
    "Modulation Amount (double click to toggle between 0 and current value)";
constexpr int amount_min = -100;
constexpr int amount_max = 100;

// Builds groups (of four cords each) in the current group, columns to a row,
// starting at (x, y); the cords go to out in cord order.
template <class Source, class Destination>
void build(int x, int y, int groups, int columns, const Cord_Grid_Layout& l,
           std::vector<Cord_Widgets>& out) {
  for (int g = 0; g < groups; ++g) {
    const int gx = x + (g % columns) * (l.group_w() + l.gap);
    const int gy = y + (g / columns) * (l.group_h() + l.gap);
    auto* frame = new Fl_Group(gx, gy, l.group_w(), l.group_h(), group_labels[g]);
    frame->box(FL_ENGRAVED_FRAME);
    frame->labelsize(l.text_size);
    frame->align(FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    for (int c = 0; c < Cord_Grid_Layout::cords_per_group; ++c) {
      const int ry = gy + Cord_Grid_Layout::header_h + c * Cord_Grid_Layout::row_h;
      const int h = Cord_Grid_Layout::row_h - 1;
      int cx = gx + l.pad;
      Cord_Widgets w{};
      w.source = new Source(cx, ry, l.source_w, h);
      cx += l.source_w + l.gap;
      w.destination = new Destination(cx, ry, l.destination_w, h);
      cx += l.destination_w + l.gap;
      w.amount = new Value_Output(cx, ry, l.amount_w, h);
      w.source->tooltip(source_tip);
      w.destination->tooltip(destination_tip);
      w.amount->tooltip(amount_tip);
      for (Cord_Choice* choice : {w.source, w.destination}) {
        choice->textsize(l.text_size);
        choice->labelsize(l.text_size);
      }
      w.amount->textsize(l.text_size);
      w.amount->box(FL_DOWN_BOX);
      w.amount->Fl_Valuator::range(amount_min, amount_max);
      out.push_back(w);
    }
    frame->end();
  }
}

}  // namespace cord_grid
