/*
 * Lays out the patchcord grid of one layer with its copy button and binds each cord's source,
 * destination and amount to that layer. The constructor fills cords_, which bind() then indexes,
 * so the grid must yield all 24 entries first.
 */
#include "ui/TS_Layer_Patchcords.h"

#include <FL/Fl_Button.H>

#include "device/PXK.h"
#include "model/Param.h"
#include "ui/widgets/PCD_Choice.h"
#include "ui/widgets/PCS_Choice.h"

namespace {
constexpr int label_size = 12;
constexpr int copy_w = 52;
constexpr int copy_h = 16;
constexpr int inset = 4;
}  // namespace

TS_Layer_Patchcords::TS_Layer_Patchcords(int x, int y, int w, int h, Copy_Request on_copy)
    : Fl_Group(x, y, w, h, "PATCHCORDS"), on_copy_(std::move(on_copy)) {
  box(FL_ENGRAVED_FRAME);
  labelsize(label_size);
  align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  copy_ = new Fl_Button(x + w - inset - copy_w, y + 1, copy_w, copy_h, "COPY");
  copy_->labelsize(label_size - 1);
  copy_->tooltip("Copy patchcords to voice...");
  copy_->callback(copy_pressed, this);
  cords_.reserve(cords);
  cord_grid::build<PCS_Choice, PCD_Choice>(x + inset, y + title_h, groups, columns, layout, cords_);
  // The destinations do not depend on the program: their menus are complete
  // from the start.
  for (Cord_Widgets& c : cords_) static_cast<PCD_Choice*>(c.destination)->fill();
  end();
}

void TS_Layer_Patchcords::bind(int layer) {
  layer_ = layer;
  constexpr int stride = 3;
  // Each cord owns three consecutive ids: cord 5 has its source at layer_cord_first + 15, its
  // destination at + 16 and its amount at + 17. The separate loops keep the binding order by kind.
  for (int n = 0; n < cords; ++n)
    cords_[n].source->set_id(Param::layer_cord_first + stride * n, layer);
  for (int n = 0; n < cords; ++n)
    cords_[n].destination->set_id(Param::layer_cord_first + 1 + stride * n, layer);
  for (int n = 0; n < cords; ++n)
    cords_[n].amount->set_id(Param::layer_cord_first + 2 + stride * n, layer);
}

void TS_Layer_Patchcords::copy_pressed(Fl_Widget*, void* self) {
  auto* cords = static_cast<TS_Layer_Patchcords*>(self);
  // Calling an empty std::function would throw, so without a request function the button does
  // nothing.
  if (cords->on_copy_) cords->on_copy_(Program_Copies::copy_patchcords, cords->layer_);
}
