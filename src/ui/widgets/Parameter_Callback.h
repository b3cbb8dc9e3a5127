#pragma once

class Fl_Widget;

// The one toolkit callback of every parameter control. Its user data points
// at the control's PWid::id field, from which it reads the id and layer; it
// turns the user's change into one PXK::edit_parameter call (or the value
// display's and the target browsers' special cases).
void parameter_callback(Fl_Widget* w, void* data);
