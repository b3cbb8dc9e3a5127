#pragma once

class Fl_Widget;

// A label that changes at run time (a ROM's name, a program's) must stay
// readable in the box it was given: its size goes down from `largest` one
// point at a time until it fits the widget's width less a small margin,
// but not below `smallest`.
void fit_label_size(Fl_Widget* widget, int largest, int smallest = 9);

// Whether the widget's label fits its width at its present size.
bool label_fits(const Fl_Widget* widget);
