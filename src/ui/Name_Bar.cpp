/*
 * Holds the two inputs for a program's category and name and keeps their text to what
 * device_text() lets through. Each edit runs typed(), which corrects the input if needed and then
 * passes text and cursor to the edit buffer. Text from the model comes in through set_text(),
 * which takes the same filter but does not write back.
 */
#include "ui/Name_Bar.h"

#include <FL/Fl_Input.H>
#include <FL/fl_utf8.h>

#include <cstring>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Program_Dump.h"
#include "ui/widgets/Input.h"

namespace {
constexpr int label_size = 12;
constexpr int number_label_w = 60;  // room for "%02d.%03d.%d" left of the category
constexpr int category_w = 36;
constexpr int colon_w = 10;

void category_typed(Fl_Widget*, void* bar) { static_cast<Name_Bar*>(bar)->typed(0); }
void name_typed(Fl_Widget*, void* bar) { static_cast<Name_Bar*>(bar)->typed(1); }
}  // namespace

Name_Bar::Name_Bar(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  const int category_x = x + number_label_w;
  const int name_x = category_x + category_w + colon_w;
  category = new Input(category_x, y, category_w, h);
  category->value("cat");
  category->labelsize(label_size);
  category->textsize(label_size);
  category->tooltip("Program category (3 characters max.)");
  category->callback(category_typed, this);
  // Reports each change as it is typed, not only when the input is left.
  category->when(FL_WHEN_CHANGED);
  name = new Input(name_x, y, x + w - name_x, h, ":");
  name->value("Program Name");
  name->labelsize(label_size);
  name->textsize(label_size);
  name->tooltip("Program name (12 characters max.)");
  name->callback(name_typed, this);
  name->when(FL_WHEN_CHANGED);
  end();
  // The inputs keep their size when the bar is resized.
  resizable(nullptr);
}

// Walks the text one character at a time and notes the output length on reaching the cursor. For
// the bytes 6E C3 A9 31 with cursor 3, the two-byte character becomes one "_", the result is "n_1"
// and the cursor comes back as 2.
std::string Name_Bar::device_text(const char* utf8, int width, int& cursor) {
  std::string out;
  const int length = utf8 ? static_cast<int>(std::strlen(utf8)) : 0;
  int new_cursor = -1;
  for (int at = 0; at < length && static_cast<int>(out.size()) < width;) {
    if (at >= cursor && new_cursor < 0) new_cursor = static_cast<int>(out.size());
    int bytes = 1;
    const unsigned char c = static_cast<unsigned char>(utf8[at]);
    if (c >= 0x80) {
      bytes = fl_utf8len1(static_cast<char>(c));
      if (bytes < 1 || at + bytes > length) bytes = 1;  // a broken sequence: one byte
      out += '_';
    } else {
      out += (c >= 32 && c <= 126) ? static_cast<char>(c) : '_';
    }
    at += bytes;
  }
  // A cursor at the end, or beyond the part that fitted into width, lands at the end of the
  // result.
  cursor = new_cursor < 0 ? static_cast<int>(out.size()) : new_cursor;
  return out;
}

void Name_Bar::set_category_label(const std::string& text) {
  category_label_ = text;
  // FLTK's label() keeps only the pointer, so the text has to live on in category_label_.
  category->label(category_label_.c_str());
  redraw();
}

void Name_Bar::set_text(int part, const std::string& text) {
  Fl_Input* input = part == 0 ? category : name;
  const int width = part == 0 ? category_length : name_length;
  int cursor = 0;
  input->value(device_text(text.c_str(), width, cursor).c_str());
}

void Name_Bar::typed(int part) {
  Fl_Input* input = part == 0 ? category : name;
  const int width = part == 0 ? category_length : name_length;
  int cursor = input->position();
  const std::string text = device_text(input->value(), width, cursor);
  // Rewritten only when the filter changed something, since setting the value moves the cursor,
  // which then has to be put back.
  if (text != input->value()) {
    input->value(text.c_str());
    input->position(cursor);
  }
  if (pxk && pxk->images().edit_buffer())
    pxk->images().edit_buffer()->set_name_part(text.c_str(), part, cursor);
}
