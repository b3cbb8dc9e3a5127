/*
 * Gives knobs the toolkit's background colour and scales its foreground colour until others are
 * written.
 */
#include "ui/widgets/Widget_Style.h"

Fl_Color Widget_Style::knob_colour = FL_BACKGROUND_COLOR;
Fl_Color Widget_Style::scale_colour = FL_FOREGROUND_COLOR;
