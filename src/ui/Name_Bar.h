#pragma once

#include <FL/Fl_Group.H>

#include <string>

class Fl_Input;

// The program's name at the top right of the main window: the category
// (3 characters, labelled with the program's number) and the name (12).
// What is typed goes into the edit buffer as the device can show it.
class Name_Bar : public Fl_Group {
 public:
  static constexpr int category_length = 3;
  static constexpr int name_length = 12;

  Name_Bar(int x, int y, int w, int h);

  // The text a name part becomes: one character per character typed, each
  // that the device cannot show (anything outside printable ASCII, every
  // multi-byte UTF-8 character among them) as "_", at most width of them.
  // cursor (a byte offset into utf8) comes back as the offset in the result.
  static std::string device_text(const char* utf8, int width, int& cursor);

  void set_category_label(const std::string& text);
  // The inputs show the model's text (no callback).
  void set_text(int part, const std::string& text);
  // part 0 category, 1 name: the input's text went into the edit buffer.
  void typed(int part);

  Fl_Input* category;
  Fl_Input* name;

 private:
  std::string category_label_;
};
