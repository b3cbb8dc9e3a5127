/*
 * Keeps the display's own toolkit buffer in step with a source buffer. mirror copies the whole
 * text once, then a listener repeats each deletion and insertion. The wrap column is worked out
 * from the width in pixels.
 */
#include "ui/widgets/Text_Display.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/fl_draw.H>

#include "midi/Text_Buffer.h"

Text_Display::Text_Display(int x, int y, int w, int h, const char* label)
    : Fl_Text_Display(x, y, w, h, label), text_(new Fl_Text_Buffer()) {
  buffer(text_);
  textfont(FL_COURIER);
  textsize(12);
  rewrap();
}

Text_Display::~Text_Display() {
  // The listener captures this, so it must be removed before the display goes away.
  mirror(nullptr);
  // The base destructor runs later and must not find a deleted buffer.
  buffer(nullptr);
  delete text_;
}

void Text_Display::mirror(Text_Buffer* source) {
  if (source_) source_->set_listener({});
  source_ = source;
  text_->text(source ? source->text().c_str() : "");
  if (!source) return;
  source->set_listener(
      [this](std::size_t position, const std::string& inserted, std::size_t deleted) {
        const int at = static_cast<int>(position);
        // Deletion comes first because both edits refer to the same position.
        if (deleted) text_->remove(at, at + static_cast<int>(deleted));
        if (!inserted.empty()) text_->insert(at, inserted.c_str());
      });
}

void Text_Display::show_end(bool scroll) {
  insert_position(text_->length());
  if (scroll) show_insert_position();
}

int Text_Display::wrap_column_for(int width) const {
  fl_font(textfont(), textsize());
  const double char_width = fl_width('0');
  if (char_width <= 0) return 1;
  // With 7-pixel characters, 500 pixels hold 71 columns, and the margin leaves 67.
  const int columns = static_cast<int>(width / char_width) - column_margin;
  return columns > 1 ? columns : 1;
}

void Text_Display::resize(int x, int y, int w, int h) {
  // Compared before the base class overwrites the old width.
  const bool width_changed = w != this->w();
  Fl_Text_Display::resize(x, y, w, h);
  if (width_changed) rewrap();
}

void Text_Display::rewrap() {
  wrap_column_ = wrap_column_for(w());
  wrap_mode(WRAP_AT_COLUMN, wrap_column_);
}
