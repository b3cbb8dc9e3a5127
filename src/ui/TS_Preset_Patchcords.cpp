#include "ui/TS_Preset_Patchcords.h"

#include "model/Param.h"
#include "ui/widgets/PPCD_Choice.h"
#include "ui/widgets/PPCS_Choice.h"

namespace {
constexpr int label_size = 12;
constexpr int inset = 3;
}  // namespace

TS_Preset_Patchcords::TS_Preset_Patchcords(int x, int y, int w, int h)
    : Fl_Group(x, y, w, h, "PATCHCORDS") {
  box(FL_ENGRAVED_FRAME);
  labelsize(label_size);
  align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  cords_.reserve(cords);
  cord_grid::build<PPCS_Choice, PPCD_Choice>(x + inset, y + title_h, groups, groups, layout,
                                             cords_);
  end();
  // The program's cords have fixed ids: sources, then destinations, then
  // amounts. Their menus fill themselves once a program and the device's
  // model are known.
  constexpr int stride = 3;
  for (int n = 0; n < cords; ++n)
    cords_[n].source->set_id(Param::program_cord_first + stride * n, 0);
  for (int n = 0; n < cords; ++n)
    cords_[n].destination->set_id(Param::program_cord_first + 1 + stride * n, 0);
  for (int n = 0; n < cords; ++n)
    cords_[n].amount->set_id(Param::program_cord_first + 2 + stride * n, 0);
}
