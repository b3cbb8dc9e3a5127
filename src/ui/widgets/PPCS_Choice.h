#pragma once

#include "ui/widgets/Cord_Choice.h"

// The program patchcord source: the Audity 2000 has fewer; MIDI M-P only with the extra
// controllers.
class PPCS_Choice : public Cord_Choice {
 public:
  PPCS_Choice(int x, int y, int w, int h, const char* label = nullptr);

 protected:
  Cord_List list() const override { return Cord_List::program_source; }
  bool uses(int position, int extra, int model) const override;
};
