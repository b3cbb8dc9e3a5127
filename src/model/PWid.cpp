#include "model/PWid.h"

#include "model/Widget_Table.h"

void PWid::bind_to_table(int new_id, int new_layer) {
  id = new_id;
  layer = new_layer;
  // Pseudo-parameters (the master volume knob, outputs bound to -1) are not
  // pushed by the models; controls without layer live at layer 0.
  if (new_id < 1) return;
  widget_table.bind(new_id, new_layer < 0 ? 0 : new_layer, this);
}

PWid::~PWid() { widget_table.forget(this); }
