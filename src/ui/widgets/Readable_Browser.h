#pragma once

#include <FL/Fl_Hold_Browser.H>

#include "ui/Contrast.h"

// A list that stays readable while it is disabled: its lines are drawn in
// the disabled colour that still stands 3:1 on the greyed list, where the
// toolkit's own greying would leave them barely visible. Lines are plain
// text (no format or column characters).
class Readable_Browser : public Fl_Hold_Browser, public Contrast::Own_Text_Colours {
 public:
  Readable_Browser(int x, int y, int w, int h, const char* label = nullptr);
  Contrast::Text_Colours drawn_text(bool selected) const override;

 protected:
  void item_draw(void* item, int x, int y, int w, int h) const override;
};
