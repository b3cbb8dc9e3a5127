#include "ui/widgets/PPCS_Choice.h"

namespace {
constexpr int audity_2000 = 2;  // model code
constexpr int first_extra = 21;
constexpr int last_extra = 24;
}  // namespace

PPCS_Choice::PPCS_Choice(int x, int y, int w, int h, const char* label)
    : Cord_Choice(x, y, w, h, label) {}

bool PPCS_Choice::uses(int position, int extra, int model) const {
  // "MIDI/MIDI M" to "MIDI/MIDI P" (entries 21-24) need the extra controllers.
  if (extra == 0 && position >= first_extra && position <= last_extra) return false;
  if (model == audity_2000)
    return position < first_extra && position != 1 && position != 2 && position != 8;
  return true;
}
