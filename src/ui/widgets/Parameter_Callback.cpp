#include "ui/widgets/Parameter_Callback.h"

// Placeholder until the parameter controls land.
void parameter_callback(Fl_Widget*, void*) {}
