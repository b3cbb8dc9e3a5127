#include "ui/Notice_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "ui/Literal_Text.h"
#include "ui/Ui_Scale.h"
#include "ui/Window_Placement.h"

Notice_Window::Notice_Window() {
  window_ = new Fl_Double_Window(400, 150, "tessaran");
  window_->callback(close_pressed, this);
  // As the toolkit's own message box marks a notice.
  icon_ = new Fl_Box(margin, margin, icon_size, icon_size, "i");
  icon_->box(FL_THIN_UP_BOX);
  icon_->labelfont(FL_TIMES_BOLD);
  icon_->labelsize(34);
  icon_->color(FL_WHITE);
  icon_->labelcolor(FL_BLUE);
  text_box_ = new Fl_Box(2 * margin + icon_size, margin, min_text_w, icon_size);
  text_box_->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  text_box_->labelsize(text_size);
  close_ = new Fl_Return_Button(0, 0, button_w, button_h, "Close");
  close_->labelsize(text_size);
  close_->callback(close_pressed, this);
  window_->end();
  // Above the main window, taking no events from it.
  window_->set_non_modal();
}

Notice_Window::~Notice_Window() { delete window_; }

void Notice_Window::show(const std::string& text, Fl_Window* over) {
  if (text.empty()) return;
  if (text_.empty())
    text_ = text;
  else if (text_.find(text) == std::string::npos)
    text_ += "\n\n" + text;
  label_ = Literal_Text::of(text_);
  text_box_->label(label_.c_str());
  layout();
  if (over && over->shown()) map(over);
}

bool Notice_Window::show_pending(Fl_Window* over) {
  if (!pending()) return true;
  if (!over || !over->shown()) return false;
  map(over);
  return true;
}

void Notice_Window::map(Fl_Window* over) {
  if (shown()) {
    raise();
    return;
  }
  // The window a new non-modal window belongs to (and stays above on a
  // desktop) is the toolkit's first window: that is to be the main window,
  // not a passing one such as "Synchronizing".
  Fl::first_window(over);
  Window_Placement::show_window_placed_again(window_);
}

void Notice_Window::raise() {
  if (shown()) window_->show();
}

void Notice_Window::close() {
  window_->hide();
  text_.clear();
  label_.clear();
  text_box_->label(nullptr);
}

bool Notice_Window::shown() const { return window_->shown() && window_->visible(); }

void Notice_Window::close_pressed(Fl_Widget*, void* self) {
  static_cast<Notice_Window*>(self)->close();
}

void Notice_Window::layout() {
  fl_font(text_box_->labelfont(), text_size);
  int w = 0, h = 0;
  fl_measure(label_.c_str(), w, h, 0);
  if (w > max_text_w) {
    w = max_text_w;
    h = 0;
    fl_measure(label_.c_str(), w, h, 0);
  }
  // A word longer than the widest line the window allows is cut by the
  // toolkit, however long: the window takes the whole width of the screen
  // before that happens.
  const int screen_text_w = Fl::w() - 2 * (3 * margin + icon_size);
  w = std::max(min_text_w, std::min(w, std::max(max_text_w, screen_text_w)));
  h = std::max(h, icon_size);
  // A left-aligned label is drawn 3 pixels in from either side of its box.
  w += 6;
  const int text_x = 2 * margin + icon_size;
  const int win_w = text_x + w + margin;
  const int win_h = margin + h + margin + button_h + margin;
  // Every widget is placed here, the icon too: the scale takes this layout
  // as the window's size at 100 %.
  icon_->resize(margin, margin, icon_size, icon_size);
  text_box_->resize(text_x, margin, w, h);
  close_->resize(win_w - margin - button_w, win_h - margin - button_h, button_w, button_h);
  window_->size(win_w, win_h);
  Ui_Scale::apply_current_laid_out(window_);
  window_->redraw();
}
