#include "model/PWid.h"

#include "model/Widget_Table.h"

void PWid::bind_to_table(int new_id, int new_layer) {
  id = new_id;
  layer = new_layer;
  widget_table.bind(new_id, new_layer, this);
}
