/*
 * Passes the text of a search field on as a filter query, to a browser, to an on_change function,
 * or to both. Each edit runs changed(), which first holds the text to max_chars. The clear button
 * goes through the same callback, so emptying the field updates the same targets as typing.
 */
#include "ui/widgets/Filter_Input.h"

#include <FL/Fl_Button.H>

#include <string>

#include "ui/widgets/Browser.h"
#include "ui/widgets/Text_Keys.h"

const char* const Filter_Input::help_text =
    "* matches any sequence of 0 or more characters.\n"
    "? matches any single character.\n"
    "[set] matches any character in the set.\n"
    "[^set] or [!set] matches any character not in the set.\n"
    "{X|Y|Z} or {X,Y,Z} matches any one of the subexpressions literally.\n"
    "\\x quotes the character x so it has no special meaning.\n"
    "x all other characters must be matched exactly.\n"
    "NOTE: Your query is automatically expanded to '*query*'";

Filter_Input::Filter_Input(int x, int y, int w, int h, Browser* browser)
    : Fl_Input(x, y, w, h, "F "), browser_(browser) {
  // The toolkit cuts typed and pasted text at this size.
  maximum_size(max_chars);
  tooltip(help_text);
  when(FL_WHEN_CHANGED);
  callback(changed);
}

int Filter_Input::handle(int event) {
  // The field's own editing comes first; only a key it declines is offered to text_field_key().
  if (Fl_Input::handle(event)) return 1;
  return event == FL_KEYBOARD && text_field_key(this);
}

void Filter_Input::changed(Fl_Widget* w, void*) {
  Filter_Input* in = static_cast<Filter_Input*>(w);
  // Text set from outside the toolkit's editing is held to the same size.
  if (in->size() > max_chars) in->value(std::string(in->value(), max_chars).c_str());
  if (in->browser_) in->browser_->set_filter(in->value());
  // Calling an empty std::function would throw, hence the test.
  if (in->on_change) in->on_change(in->value());
}

Fl_Button* Filter_Input::add_clear_button(int x, int y, int w, int h) {
  // The button keeps a pointer to this field, which must therefore outlive any press.
  clear_button_ = new Fl_Button(x, y, w, h, "C");
  clear_button_->callback(clear_pressed, this);
  return clear_button_;
}

void Filter_Input::clear_pressed(Fl_Widget*, void* self) {
  static_cast<Filter_Input*>(self)->clear_filter();
}

void Filter_Input::clear_filter() {
  value("");
  // Setting the value from code does not run the callback, so without this call the list would
  // stay filtered.
  do_callback();
}
