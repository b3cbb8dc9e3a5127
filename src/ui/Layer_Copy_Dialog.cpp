/*
 * Runs the window that copies one part of a layer to other layers of the loaded program. open()
 * checks the request, stores kind and source and resets the buttons. A click then goes through
 * target_pressed() to choose(), which makes the copy with the stored values, so open() has to come
 * first.
 */
#include "ui/Layer_Copy_Dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Program_Dump.h"
#include "ui/Window_Placement.h"

namespace {

struct Layer_Kind {
  int kind;
  const char* title;
};
constexpr Layer_Kind layer_kinds[] = {
    {Program_Copies::copy_voice, "Copy Voice"},
    {Program_Copies::copy_voice_common, "Copy Voice Common"},
    {Program_Copies::copy_filter, "Copy Filter"},
    {Program_Copies::copy_lfos, "Copy LFO's"},
    {Program_Copies::copy_envelopes, "Copy Envelopes"},
    {Program_Copies::copy_patchcords, "Copy Patchcords"},
};

// Null for a kind not in the table; open() uses that as its test of the kind.
const char* title_of(int kind) {
  for (const Layer_Kind& k : layer_kinds)
    if (k.kind == kind) return k.title;
  return nullptr;
}

constexpr const char* voice_labels[] = {"VOICE 1", "VOICE 2", "VOICE 3", "VOICE 4"};

// The step leaves a gap of 7: the buttons start at x = 15, 92, 169 and 246, and the last ends at
// 316, inside the frame that ends at 320.
constexpr int button_x = 15, button_y = 35, button_w = 70, button_h = 30, button_step = 77;

}  // namespace

Layer_Copy_Dialog::Layer_Copy_Dialog() {
  window_ = std::make_unique<Fl_Double_Window>(width, height, "Copy");
  group_ = new Fl_Group(5, 20, width - 10, height - 25, "Target");
  group_->box(FL_ENGRAVED_FRAME);
  group_->align(FL_ALIGN_TOP);
  group_->tooltip("Target layer. Click layer(s) to copy to (hold SHIFT to copy and close window).");
  for (int i = 0; i < 4; ++i) {
    targets_[i] =
        new Fl_Button(button_x + i * button_step, button_y, button_w, button_h, voice_labels[i]);
    targets_[i]->callback(target_pressed, this);
  }
  group_->end();
  window_->end();
}

Layer_Copy_Dialog::~Layer_Copy_Dialog() = default;

Fl_Button* Layer_Copy_Dialog::target(int layer) const {
  return layer >= 0 && layer < 4 ? targets_[layer] : nullptr;
}

bool Layer_Copy_Dialog::open(int kind, int source_layer) {
  const char* title = title_of(kind);
  // Tested before anything is stored, so a refused call leaves an open window with its kind and
  // source.
  if (!title || source_layer < 0 || source_layer > 3 || !pxk || !pxk->images().edit_buffer())
    return false;
  kind_ = kind;
  source_ = source_layer;
  window_->label(title);
  // An earlier opening may have left buttons inactive.
  for (Fl_Button* b : targets_) {
    b->value(0);
    b->activate();
  }
  // The source is no target: its inactive button takes no click, and choose() refuses it too.
  targets_[source_layer]->deactivate();
  Window_Placement::show_window(window_.get());
  return true;
}

void Layer_Copy_Dialog::target_pressed(Fl_Widget* w, void* self) {
  auto* d = static_cast<Layer_Copy_Dialog*>(self);
  for (int layer = 0; layer < 4; ++layer)
    if (d->targets_[layer] == w) d->choose(layer, Fl::event_state(FL_SHIFT) != 0);
}

void Layer_Copy_Dialog::choose(int layer, bool close) {
  Fl_Button* b = target(layer);
  // Tested again because the program may have gone since the window was opened, and because
  // choose() can be called without a click.
  if (!b || !b->active() || !pxk || !pxk->images().edit_buffer()) return;
  pxk->copy(kind_, source_, layer);
  if (close)
    window_->hide();
  else
    b->deactivate();
}
