#include "ui/widgets/PCS_Choice.h"

namespace {
constexpr int last_base_source = 73;
}  // namespace

PCS_Choice::PCS_Choice(int x, int y, int w, int h, const char* label)
    : Cord_Choice(x, y, w, h, label) {}

bool PCS_Choice::uses(int position, int extra, int model) const {
  (void)model;
  // "MIDI/MIDI L" is entry 73; the four after it need the extra controllers.
  return position < last_base_source + 1 + extra;
}
