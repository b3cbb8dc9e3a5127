#pragma once

#include <FL/Fl_Group.H>

#include "ui/TS_Layer_Patchcords.h"

class Browser;
class Button;
class Choice;
class Envelope_Editor;
class Filter_Input;
class Fl_Button;
class Fl_Knob;
class ROM_Choice;

// A voice tab's editor: instrument, envelopes, LFOs and patchcords of one
// layer (0-3).
class TS_Layer_Editor : public Fl_Group {
 public:
  // The size of the graphical envelope editor inside "ENVELOPES".
  static constexpr int envelope_w = 415;
  static constexpr int envelope_h = 242;

  // on_copy opens the copy dialog of a layer copy kind for a layer.
  TS_Layer_Editor(int x, int y, int w, int h, int layer, TS_Layer_Patchcords::Copy_Request on_copy);

  int layer() const { return layer_; }
  // Binds every control to layer, in the order the program dump lists them.
  void bind(int layer);

  // The three copy buttons (envelopes, LFOs, patchcords) may be used; they
  // are not while every layer is edited at once.
  void set_copy_buttons_active(bool on);
  Fl_Button* envelope_copy() const { return envelope_copy_; }
  Fl_Button* lfo_copy() const { return lfo_copy_; }
  Fl_Button* patchcord_copy() const;

  ROM_Choice* instrument_rom() const { return instrument_rom_; }
  Browser* instrument_browser() const { return instrument_; }
  Filter_Input* instrument_filter() const { return filter_; }
  // The group holding the envelope editor.
  Fl_Group* envelope_area() const { return envelope_area_; }
  Envelope_Editor* envelope_editor() const { return envelope_editor_; }
  TS_Layer_Patchcords* patchcords() const { return patchcords_; }

  // The controls of LFO 1 or 2.
  struct Lfo_Row {
    Choice* shape;
    Button* sync;
    Fl_Knob* rate;
    Fl_Knob* delay;
    Fl_Knob* variation;
  };
  const Lfo_Row& lfo(int n) const { return lfos_[n - 1]; }
  // A tempo-synced rate (a note value) leaves no room for the random rate
  // variation: that knob is inactive while the rate is synced.
  void show_lfo_rate_synced(int lfo, bool synced);

 private:
  void build_instrument(int x, int y, int w, int h);
  void build_envelopes(int x, int y, int w, int h);
  void build_lfos(int x, int y, int w, int h);
  static void copy_pressed(Fl_Widget* w, void* self);

  int layer_;
  TS_Layer_Patchcords::Copy_Request on_copy_;
  ROM_Choice* instrument_rom_ = nullptr;
  Browser* instrument_ = nullptr;
  Filter_Input* filter_ = nullptr;
  Fl_Group* envelope_area_ = nullptr;
  Envelope_Editor* envelope_editor_ = nullptr;
  Fl_Button* envelope_copy_ = nullptr;
  Fl_Button* lfo_copy_ = nullptr;
  Lfo_Row lfos_[2] = {};
  TS_Layer_Patchcords* patchcords_ = nullptr;
};
