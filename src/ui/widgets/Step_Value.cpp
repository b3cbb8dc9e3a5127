/*
 * Shows one number of a pattern step, such as velocity, duration or repeat, and lets the wheel
 * change it. format() supplies the displayed text, using duration_text() for durations. A
 * right-click goes to restore(), which fetches the value from the device's pattern image through
 * stored_step_value() and fires the callback.
 */
#include "ui/widgets/Step_Value.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstring>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Param.h"
#include "model/Value_Lists.h"
#include "ui/widgets/Widget_Rules.h"

namespace {

struct Step_Range {
  int id;
  int min;
  int max;
};
constexpr int longest_duration = 19;
constexpr Step_Range step_ranges[] = {
    {Param::step_velocity, 0, 127},
    {Param::step_duration, 0, longest_duration},
    {Param::step_repeat, 1, 32},
};

// Duration d shows note value 25 - d: 1 is "1/32", 19 "2/1".
constexpr int duration_name_base = 25;

}  // namespace

// On false, *value is left untouched: there is no device, no pattern image, or no such value in
// it.
bool stored_step_value(int id, int step, int* value) {
  if (!pxk || !pxk->images().arp_pattern() || !pxk->images().arp_pattern()->has_image()) return false;
  const int v = pxk->images().arp_pattern()->get_value(id, step);
  if (v == Param::absent) return false;
  *value = v;
  return true;
}

Step_Value::Step_Value(int x, int y, int w, int h, int id, int step_index)
    : Fl_Value_Output(x, y, w, h), id_(id), step_(step_index) {
  step(1);
  // An id without a row here keeps the toolkit's default range.
  for (const Step_Range& r : step_ranges)
    if (r.id == id) bounds(r.min, r.max);
  value(minimum());
  box(FL_DOWN_BOX);
  color(FL_BACKGROUND2_COLOR);
  textsize(11);
  align(FL_ALIGN_CENTER);
}

void Step_Value::show_value(int v) {
  if (value(v)) redraw();
}

void Step_Value::duration_text(int v, char out[text_size]) {
  if (v == 0) {
    std::snprintf(out, text_size, "Off");
    return;
  }
  const int index = duration_name_base - v;
  // A number outside the named durations, or past the end of the list, is printed as it is instead
  // of indexing the table.
  if (v < 0 || v > longest_duration || index >= note_values.count) {
    std::snprintf(out, text_size, "%d", v);
    return;
  }
  std::snprintf(out, text_size, "%.5s", note_values.texts[index]);
  // A name shorter than five characters keeps no trailing blanks.
  for (int n = static_cast<int>(std::strlen(out)); n > 0 && out[n - 1] == ' '; --n) out[n - 1] = 0;
}

int Step_Value::format(char* buffer) {
  if (id_ == Param::step_duration) {
    char text[text_size];
    duration_text(get_value(), text);
    std::strcpy(buffer, text);
    return static_cast<int>(std::strlen(buffer));
  }
  return std::sprintf(buffer, "%d", get_value());
}

void Step_Value::restore() {
  int v = 0;
  // Without a stored value nothing changes and no callback runs; otherwise it runs even if the
  // value was already shown.
  if (!stored_step_value(id_, step_, &v)) return;
  value(v);
  redraw();
  do_callback();
}

int Step_Value::handle(int event) {
  if (take_right_button(event, false, [this] { restore(); })) return 1;
  if (event == FL_MOUSEWHEEL) {
    const int n = wheel_notches(this);
    if (n == 0) return 0;
    const int lo = static_cast<int>(minimum()), hi = static_cast<int>(maximum());
    int v = get_value() + n;
    // Passing an end wraps to the opposite end and drops the excess: velocity 126 plus 3 notches
    // is 129 and becomes 0, while 0 minus 1 becomes 127.
    if (v > hi) v = lo;
    if (v < lo) v = hi;
    if (value(v)) do_callback();
    return 1;
  }
  return Fl_Value_Output::handle(event);
}
