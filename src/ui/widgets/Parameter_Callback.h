#pragma once

class Fl_Widget;

// The one toolkit callback of every parameter control. Its user data points
// at the control's PWid::id field, from which it reads the id and layer; it
// turns the user's change into one edit of the device (or the value
// display's and the target browsers' special cases).
void parameter_callback(Fl_Widget* w, void* data);

// A drawn editor that edits several parameters and is none of them (the
// keyboard's range bars and transposes, the envelope editor). It names each
// edit and calls back through parameter_callback, which sends it as it is:
// such an edit does not touch the value displays.
class Parameter_Editor {
 public:
  struct Edit {
    int id = 0, value = 0, layer = 0;
  };
  virtual ~Parameter_Editor() = default;
  const Edit& edit() const { return edit_; }

 protected:
  // The widget's callback is parameter_callback, set by connect().
  static void connect(Fl_Widget* self);
  void report_edit(Fl_Widget* self, int id, int value, int layer);

 private:
  Edit edit_;
};
