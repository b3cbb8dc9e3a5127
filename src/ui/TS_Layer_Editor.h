#pragma once

#include <FL/Fl_Group.H>

// A voice tab's editor: instrument, envelopes, LFOs and patchcords of one
// layer (0-3).
class TS_Layer_Editor : public Fl_Group {
 public:
  TS_Layer_Editor(int x, int y, int w, int h, int layer);

  int layer() const { return layer_; }

 private:
  int layer_;
};
