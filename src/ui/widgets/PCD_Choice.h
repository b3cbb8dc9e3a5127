#pragma once

#include "ui/widgets/Cord_Choice.h"

// The layer patchcord destination: every destination; filled by the layer patchcord editor.
class PCD_Choice : public Cord_Choice {
 public:
  PCD_Choice(int x, int y, int w, int h, const char* label = nullptr);

 protected:
  Cord_List list() const override { return Cord_List::layer_destination; }
  bool uses(int position, int extra, int model) const override;
  bool fills_itself() const override { return false; }
};
