/*
 * Builds the program panel in one pass: two toggle buttons on top, and below them a framed group
 * with the ROM choice, the list and the filter line. Positions are worked out from the top and the
 * bottom edge, and the list gets the space between. The ROM choice and the filter are both handed
 * the list, so it has to exist before they are connected.
 */
#include "ui/Program_Panel.h"

#include <FL/Fl_Button.H>

#include "model/Param.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/ROM_Choice.h"

namespace {
constexpr int pad = 4;
constexpr int row_h = 22;
constexpr int label_size = 12;
constexpr int filter_label_w = 16;
constexpr int clear_w = 22;
}  // namespace

Program_Panel::Program_Panel(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  // Three gaps of pad and two equal buttons share the width: w 212 gives (212 - 12) / 2 = 100
  // each.
  const int half = (w - 3 * pad) / 2;
  copy = new Fl_Button(x + pad, y + 2, half, row_h - 2, "COPY");
  copy->type(FL_TOGGLE_BUTTON);
  copy->labelsize(label_size);
  copy->tooltip(
      "Copy Program (You will need to select a target below. This copies the already "
      "saved version of the selected program and NOT the edit buffer. Use \"SAVE\" to "
      "save the edit buffer). Backspace cancels.");
  save = new Fl_Button(x + 2 * pad + half, y + 2, half, row_h - 2, "SAVE");
  save->type(FL_TOGGLE_BUTTON);
  save->labelsize(label_size);
  save->tooltip(
      "Save the edit buffer (You will need to select a target below). Backspace "
      "cancels.");

  const int group_y = y + row_h + 2;
  group = new Fl_Group(x, group_y, w, y + h - group_y, "PROGRAM");
  group->box(FL_ENGRAVED_FRAME);
  group->labelsize(label_size);
  group->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  const int inner_x = x + pad;
  const int inner_w = w - 2 * pad;
  const int rom_y = group_y + 16;
  rom = new ROM_Choice(inner_x, rom_y, inner_w, row_h);
  rom->textsize(label_size);
  rom->set_id(Param::channel_rom, 0);
  const int list_y = rom_y + row_h + 2;
  const int filter_y = y + h - pad - row_h;
  // With y 0 and h 300 the list starts at 64 and the filter line at 274, which leaves the list 208
  // high.
  browser = new Browser(inner_x, list_y, inner_w, filter_y - 2 - list_y);
  browser->textsize(label_size);
  browser->set_id(Param::program_select, 0);
  rom->link(browser);
  filter = new Filter_Input(inner_x + filter_label_w, filter_y,
                            inner_w - filter_label_w - clear_w - 2, row_h, browser);
  filter->label("F ");
  filter->labelsize(label_size);
  filter->textsize(label_size);
  filter->add_clear_button(inner_x + inner_w - clear_w, filter_y, clear_w, row_h);
  group->end();
  // Added height goes to the list; the ROM choice and the filter line keep theirs.
  group->resizable(browser);
  end();
  resizable(group);
}
