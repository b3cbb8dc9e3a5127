/*
 * Shows a parameter value as text in its own unit; show() stores what to display and FLTK calls
 * format() when it draws.
 */
#include "ui/widgets/Formatted_Output.h"

#include <cstdio>
#include <string>

#include "model/Formatted_Value.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Widget_Table.h"

namespace {
// The toolkit formats into a buffer of this size.
constexpr int format_buffer_size = 128;
}  // namespace

Formatted_Output::Formatted_Output(int x, int y, int w, int h, const char* label)
    : Fl_Value_Output(x, y, w, h, label) {}

void Formatted_Output::show(int new_id, int new_layer, int value) {
  id = new_id;
  layer = new_layer < 0 ? 0 : new_layer;
  this->value(value);
  redraw();
}

std::string Formatted_Output::text_of(int id, int layer, double value) {
  // Stays absent unless the id is the filter frequency and the layer has a filter type control to
  // ask.
  int filter_type = Param::absent;
  if (id == Param::filter_frequency)
    if (PWid* type = widget_table.at(Param::filter_type, layer)) filter_type = type->get_value();
  return formatted_value(id, layer, value, filter_type);
}

int Formatted_Output::format(char* buffer) {
  const std::string text = text_of(id, layer, value());
  // Longer text is cut to 127 characters and a terminating zero.
  return std::snprintf(buffer, format_buffer_size, "%s", text.c_str());
}
