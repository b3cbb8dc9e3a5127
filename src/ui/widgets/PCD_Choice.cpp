/*
 * Accepts every list position, whatever the extra controllers and the model code are.
 */
#include "ui/widgets/PCD_Choice.h"

PCD_Choice::PCD_Choice(int x, int y, int w, int h, const char* label)
    : Cord_Choice(x, y, w, h, label) {}

bool PCD_Choice::uses(int position, int extra, int model) const {
  (void)position;
  (void)extra;
  (void)model;
  return true;
}
