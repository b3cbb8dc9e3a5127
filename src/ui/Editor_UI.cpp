#include "ui/Editor_UI.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_ask.H>

#include "ui/Exit_Actions.h"

namespace {
constexpr int main_width = 845;
constexpr int main_height = 620;
constexpr int status_height = 20;
constexpr double status_seconds = 1.5;

void main_window_closed(Fl_Widget*, void*) { quit_with_questions(); }
}  // namespace

Editor_UI::Editor_UI() {
  main_window_ = new Fl_Double_Window(main_width, main_height, "tessaran");
  main_window_->callback(main_window_closed);
  status_line_ = new Fl_Box(0, main_height - status_height, main_width, status_height);
  status_line_->box(FL_THIN_DOWN_BOX);
  status_line_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  status_line_->labelsize(12);
  main_window_->resizable(main_window_);
  main_window_->end();
}

Editor_UI::~Editor_UI() { Fl::remove_timeout(clear_status, this); }

std::string Editor_UI::status_text() const { return status_; }

void Editor_UI::clear_status(void* data) {
  auto* self = static_cast<Editor_UI*>(data);
  self->status_.clear();
  self->status_line_->copy_label("");
  self->status_line_->redraw();
}

void Editor_UI::status(const std::string& text) {
  status_ = text;
  status_line_->copy_label(text.c_str());
  status_line_->redraw();
  Fl::remove_timeout(clear_status, this);
  if (!text.empty()) Fl::add_timeout(status_seconds, clear_status, this);
}

void Editor_UI::alert(const std::string& text) { fl_alert("%s", text.c_str()); }

void Editor_UI::message(const std::string& text) { fl_message("%s", text.c_str()); }

int Editor_UI::choice(const std::string& question, const std::string& b0, const std::string& b1,
                      const std::string& b2) {
  return fl_choice("%s", b0.c_str(), b1.empty() ? nullptr : b1.c_str(),
                   b2.empty() ? nullptr : b2.c_str(), question.c_str());
}

void Editor_UI::flush() { Fl::check(); }

void Editor_UI::set_colour(int index, int r, int g, int b) {
  if (index == FL_BACKGROUND_COLOR)
    Fl::background(static_cast<uchar>(r), static_cast<uchar>(g), static_cast<uchar>(b));
  else
    Fl::set_color(static_cast<Fl_Color>(index), static_cast<uchar>(r), static_cast<uchar>(g),
                  static_cast<uchar>(b));
  Fl::reload_scheme();
}

void Editor_UI::set_tooltips(bool on) {
  if (on)
    Fl_Tooltip::enable();
  else
    Fl_Tooltip::disable();
}

void Editor_UI::resize_main_window(int w, int h) {
  main_window_->resize(main_window_->x(), main_window_->y(), w, h);
}
