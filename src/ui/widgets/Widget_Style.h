#pragma once

#include <FL/Enumerations.H>

// Looks and feel of the parameter controls that the preferences change. The
// widget host holds them; Editor_UI writes them when the configuration is
// applied and redraws the windows.
struct Widget_Style {
  // Knob face and scale (ticks), as toolkit colour indexes (options 38, 39).
  Fl_Color knob_colour = FL_BACKGROUND_COLOR;
  Fl_Color scale_colour = FL_FOREGROUND_COLOR;
  // How a drag moves a knob (Fl_Knob::Drag_Mode; the "Knob job" preference).
  int knob_drag_mode = 0;
  // Knobs show their values under their names where there is room ("Show
  // values under knobs").
  bool show_values = false;
};
