#pragma once

#include "ui/widgets/Cord_Choice.h"

// The program patchcord destination: the Audity 2000 has only Off and the effect sends.
class PPCD_Choice : public Cord_Choice {
 public:
  PPCD_Choice(int x, int y, int w, int h, const char* label = nullptr);

 protected:
  Cord_List list() const override { return Cord_List::program_destination; }
  bool uses(int position, int extra, int model) const override;
};
