/*
 * Builds the editing page of one layer and points its controls at that layer's parameters. The
 * constructor lays out the LFO band, the envelopes beside the instrument list, and the patchcords,
 * then calls bind(), which hands the existing widgets their ids. Calling bind() again turns the
 * same page to another layer without building anything. The copy buttons for envelopes and LFOs
 * meet in one callback that passes a copy kind and the current layer to on_copy_; the patchcord
 * group holds the same request function for its own button.
 */
#include "ui/TS_Layer_Editor.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

#include "device/PXK.h"
#include "model/Param.h"
#include "model/Value_Lists.h"
#include "ui/TS_Layer_Patchcords.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Envelope_Editor.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

constexpr int label_size = 12;
constexpr int text_size = 11;
constexpr int pad = 4;
constexpr int title_h = 16;  // a group's label inside its frame
constexpr int row_h = 22;
constexpr int copy_w = 44;
constexpr int gap = 4;

// The bands of the editor, from its top left corner. The LFOs share the top
// band with the value box of the main window, so they end left of it.
constexpr int lfo_y = 4;
constexpr int lfo_w = 635;
constexpr int lfo_h = 80;
// With the values here the middle band starts at 4 + 80 + 4 = 88 and is 16 + 242 + 4 = 262 high,
// which puts the patchcords at 88 + 262 + 4 = 354.
constexpr int middle_y = lfo_y + lfo_h + gap;
constexpr int middle_h = title_h + TS_Layer_Editor::envelope_h + pad;
// The sum is 4 + 415 + 4 + 44 + 4 = 471, so the instrument frame starts at 475 and takes whatever
// width the editor has beyond that.
constexpr int envelopes_w = pad + TS_Layer_Editor::envelope_w + pad + copy_w + pad;
constexpr int instrument_x = envelopes_w + gap;
constexpr int patchcords_y = middle_y + middle_h + gap;

// An LFO row: the row label, the shape list, "Sync" and three knobs with
// their labels on the left. Offsets from the group's left edge.
constexpr int lfo_row_h = 31;
constexpr int lfo_knob = 30;
constexpr int lfo_label_x = 6;
constexpr int lfo_label_w = 12;
constexpr int shape_x = 22;
constexpr int shape_w = 140;
constexpr int sync_x = 172;
constexpr int sync_w = 48;

// Filled by position below, and all five fields are ints, so two ids in the wrong order would
// compile and bind the wrong knob.
struct Lfo_Ids {
  int shape, rate, delay, variation, sync;
};
constexpr Lfo_Ids lfo_ids[2] = {
    {Param::lfo1_shape, Param::lfo1_rate, Param::lfo1_delay, Param::lfo1_variation,
     Param::lfo1_sync},
    {Param::lfo2_shape, Param::lfo2_rate, Param::lfo2_delay, Param::lfo2_variation,
     Param::lfo2_sync},
};
constexpr const char* lfo_row_labels[2] = {"1", "2"};

// The member pointer names the Lfo_Row field that receives the knob, so one loop can build all
// three columns for either LFO.
struct Knob_Column {
  const char* label;
  int x;  // of the knob; the label sits left of it
  int min, max;
  Fl_Knob* TS_Layer_Editor::Lfo_Row::*slot;
};
constexpr Knob_Column lfo_knobs[] = {
    {"Rate", 270, -25, 127, &TS_Layer_Editor::Lfo_Row::rate},
    {"Delay", 370, -25, 127, &TS_Layer_Editor::Lfo_Row::delay},
    {"Variation", 490, 0, 100, &TS_Layer_Editor::Lfo_Row::variation},
};

// A framed group with its label inside at the top.
Fl_Group* frame(int x, int y, int w, int h, const char* label) {
  // A new Fl_Group becomes the current group, so widgets created after this call land inside the
  // frame until the caller ends it. Each build method must therefore call end() before it returns.
  auto* g = new Fl_Group(x, y, w, h, label);
  g->box(FL_ENGRAVED_FRAME);
  g->labelsize(label_size);
  g->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  return g;
}

Fl_Button* copy_button(int x, int y, const char* tip, Fl_Callback* cb, void* data) {
  auto* b = new Fl_Button(x, y, copy_w, row_h, "COPY");
  b->labelsize(text_size);
  b->tooltip(tip);
  b->callback(cb, data);
  return b;
}

}  // namespace

TS_Layer_Editor::TS_Layer_Editor(int x, int y, int w, int h, int layer,
                                 TS_Layer_Patchcords::Copy_Request on_copy)
    : Fl_Group(x, y, w, h), layer_(layer), on_copy_(std::move(on_copy)) {
  // The builders have to run before bind(), which uses the controls they create. The envelope
  // editor also takes layer_ while it is built, so that field is set in the initializer list.
  build_lfos(x, y + lfo_y, lfo_w, lfo_h);
  build_envelopes(x, y + middle_y, envelopes_w, middle_h);
  build_instrument(x + instrument_x, y + middle_y, w - instrument_x, middle_h);
  // on_copy_ is passed on as a copy because copy_pressed() still needs this editor's own one.
  patchcords_ =
      new TS_Layer_Patchcords(x, y + patchcords_y, w, TS_Layer_Patchcords::height, on_copy_);
  end();
  bind(layer);
}

void TS_Layer_Editor::build_instrument(int x, int y, int w, int h) {
  Fl_Group* g = frame(x, y, w, h, "INSTRUMENT");
  constexpr int filter_label_w = 16;
  constexpr int clear_w = 22;
  const int inner_x = x + pad;
  const int inner_w = w - 2 * pad;
  const int rom_y = y + title_h;
  instrument_rom_ = new ROM_Choice(inner_x, rom_y, inner_w, row_h);
  instrument_rom_->textsize(text_size);
  const int list_y = rom_y + row_h + 2;
  // The filter row is placed from the bottom edge and the list fills what is left between. For h =
  // 262 the list starts at y + 40 and the filter at y + 236, so the list is 236 - 2 - 40 = 194
  // high.
  const int filter_y = y + h - pad - row_h;
  instrument_ = new Browser(inner_x, list_y, inner_w, filter_y - 2 - list_y);
  instrument_->textsize(text_size);
  instrument_rom_->link(instrument_);
  filter_ = new Filter_Input(inner_x + filter_label_w, filter_y,
                             inner_w - filter_label_w - clear_w - 2, row_h, instrument_);
  filter_->label("F ");
  filter_->labelsize(label_size);
  filter_->textsize(text_size);
  filter_->add_clear_button(inner_x + inner_w - clear_w, filter_y, clear_w, row_h);
  g->end();
}

void TS_Layer_Editor::build_envelopes(int x, int y, int w, int h) {
  Fl_Group* g = frame(x, y, w, h, "ENVELOPES");
  envelope_area_ = new Fl_Group(x + pad, y + title_h, envelope_w, envelope_h);
  envelope_editor_ = new Envelope_Editor(x + pad, y + title_h, envelope_w, envelope_h, layer_);
  // Ending the inner group here makes the copy button a child of the frame, so envelope_area()
  // holds nothing but the envelope editor.
  envelope_area_->end();
  envelope_copy_ = copy_button(x + pad + envelope_w + pad, y + title_h,
                               "Copy envelopes to voice...", copy_pressed, this);
  g->end();
}

void TS_Layer_Editor::build_lfos(int x, int y, int w, int h) {
  Fl_Group* g = frame(x, y, w, h, "LFO");
  for (int n = 0; n < 2; ++n) {
    const int ry = y + title_h + n * lfo_row_h;
    const int cy = ry + (lfo_knob - row_h) / 2;  // controls centred on the knobs
    auto* label = new Fl_Box(x + lfo_label_x, cy, lfo_label_w, row_h, lfo_row_labels[n]);
    label->labelsize(label_size);
    label->labelfont(FL_BOLD);
    Lfo_Row& row = lfos_[n];
    row.shape = new Choice(x + shape_x, cy, shape_w, row_h);
    row.shape->textsize(text_size);
    row.shape->tooltip("LFO Shape");
    for (int i = 0; i < lfo_shapes.count; ++i)
      row.shape->add(lfo_shapes.texts[i], 0, nullptr, nullptr, 0);
    row.sync = new Button(x + sync_x, cy, sync_w, row_h, "Sync");
    row.sync->type(FL_TOGGLE_BUTTON);
    row.sync->labelsize(text_size);
    for (const Knob_Column& k : lfo_knobs) {
      auto* knob = new Fl_Knob(x + k.x, ry, lfo_knob, lfo_knob, k.label);
      knob->labelsize(text_size);
      knob->align(FL_ALIGN_LEFT);
      // The qualified name picks the base class's two-argument range() whatever Fl_Knob declares
      // under that name.
      knob->Fl_Valuator::range(k.min, k.max);
      row.*k.slot = knob;
    }
  }
  // Centred on the two rows together: (62 - 22) / 2 = 20 below the title, since the button serves
  // both LFOs.
  lfo_copy_ = copy_button(x + w - pad - copy_w, y + title_h + (2 * lfo_row_h - row_h) / 2,
                          "Copy LFO's to voice...", copy_pressed, this);
  g->end();
}

void TS_Layer_Editor::bind(int layer) {
  layer_ = layer;
  instrument_rom_->set_id(Param::instrument_rom, layer);
  instrument_->set_id(Param::instrument, layer);
  envelope_editor_->set_layer(layer);
  for (int n = 0; n < 2; ++n) {
    const Lfo_Ids& ids = lfo_ids[n];
    lfos_[n].shape->set_id(ids.shape, layer);
    lfos_[n].rate->set_id(ids.rate, layer);
    lfos_[n].delay->set_id(ids.delay, layer);
    lfos_[n].variation->set_id(ids.variation, layer);
    lfos_[n].sync->set_id(ids.sync, layer);
  }
  patchcords_->bind(layer);
}

Fl_Button* TS_Layer_Editor::patchcord_copy() const { return patchcords_->copy_button(); }

void TS_Layer_Editor::set_copy_buttons_active(bool on) {
  for (Fl_Widget* b : {static_cast<Fl_Widget*>(envelope_copy_), static_cast<Fl_Widget*>(lfo_copy_),
                       static_cast<Fl_Widget*>(patchcord_copy())})
    on ? b->activate() : b->deactivate();
}

void TS_Layer_Editor::show_lfo_rate_synced(int lfo, bool synced) {
  // lfo counts from 1 while lfos_ counts from 0; other numbers are ignored.
  if (lfo < 1 || lfo > 2) return;
  Fl_Knob* variation = lfos_[lfo - 1].variation;
  synced ? variation->deactivate() : variation->activate();
}

void TS_Layer_Editor::copy_pressed(Fl_Widget* w, void* self) {
  auto* editor = static_cast<TS_Layer_Editor*>(self);
  if (!editor->on_copy_) return;
  // Both buttons share this callback, so the widget tells them apart, and anything but the
  // envelope button counts as the LFO one. The layer is read at the press and follows the latest
  // bind().
  const int kind =
      w == editor->envelope_copy_ ? Program_Copies::copy_envelopes : Program_Copies::copy_lfos;
  editor->on_copy_(kind, editor->layer_);
}
