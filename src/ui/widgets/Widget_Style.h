#pragma once

#include <FL/Enumerations.H>

// Looks of the parameter controls that the preferences change. Editor_UI
// writes them when the configuration is applied and redraws the windows.
struct Widget_Style {
  // Knob face and scale (ticks), as toolkit colour indexes (options 38, 39).
  static Fl_Color knob_colour;
  static Fl_Color scale_colour;
};
