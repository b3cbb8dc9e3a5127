#include "ui/TS_Layer_Editor.h"

TS_Layer_Editor::TS_Layer_Editor(int x, int y, int w, int h, int layer)
    : Fl_Group(x, y, w, h), layer_(layer) {
  end();
}
