#include "ui/widgets/PPCD_Choice.h"

namespace {
constexpr int audity_2000 = 2;  // model code
constexpr int audity_destinations = 9;
}  // namespace

PPCD_Choice::PPCD_Choice(int x, int y, int w, int h, const char* label)
    : Cord_Choice(x, y, w, h, label) {}

bool PPCD_Choice::uses(int position, int extra, int model) const {
  (void)extra;
  // The Audity 2000 has "Off" and the eight effect sends only.
  return model != audity_2000 || position < audity_destinations;
}
