#pragma once

#include "ui/widgets/Cord_Choice.h"

// The layer patchcord source: up to the MIDI controllers the program has.
class PCS_Choice : public Cord_Choice {
 public:
  PCS_Choice(int x, int y, int w, int h, const char* label = nullptr);

 protected:
  Cord_List list() const override { return Cord_List::layer_source; }
  bool uses(int position, int extra, int model) const override;
};
