#pragma once

#include <FL/Fl_Value_Output.H>

#include <string>

// The formatted value display: the value of the parameter touched last in
// that parameter's unit (see model/Formatted_Value.h). Not a parameter
// control itself.
class Formatted_Output : public Fl_Value_Output {
 public:
  Formatted_Output(int x, int y, int w, int h, const char* label = nullptr);

  // Shows value as a value of parameter id of layer (0-3).
  void show(int id, int layer, int value);
  // The text for the current id and value.
  int format(char* buffer) override;
  // The text this display shows for a value of parameter id of layer (the
  // filter frequency read with that layer's filter type); every control
  // that shows a value in its unit takes it from here.
  static std::string text_of(int id, int layer, double value);

  int id = 0;
  int layer = 0;
};
