#include "ui/Question_Dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ui/Literal_Text.h"
#include "ui/Ui_Scale.h"

namespace {
constexpr int pad = 10;
constexpr int button_w = 100, button_h = 25, button_gap = 10;
constexpr int min_text_w = 300, max_text_w = 560, min_text_h = 40;
constexpr int text_size = 14;

void* index_data(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }
}  // namespace

Question_Dialog::Question_Dialog() {
  window_ = std::make_unique<Fl_Window>(min_text_w + 2 * pad, 100, "Question");
  text_ = new Fl_Box(pad, pad, min_text_w, min_text_h);
  text_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  text_->labelsize(text_size);
  // Laid out right to left: the cautious answer sits at the right, where
  // the toolkit's boxes put their first button.
  buttons_[0] = new Fl_Return_Button(0, 0, button_w, button_h);
  buttons_[1] = new Fl_Button(0, 0, button_w, button_h);
  buttons_[2] = new Fl_Button(0, 0, button_w, button_h);
  for (int i = 0; i < 3; ++i) buttons_[i]->callback(pressed, index_data(i));
  window_->end();
  window_->set_modal();
  window_->callback(closed, this);
  window_->user_data(this);
}

Question_Dialog::~Question_Dialog() = default;

void Question_Dialog::open(const std::string& question, const std::string& b0,
                           const std::string& b1, const std::string& b2) {
  answer_ = -1;
  Fl_Widget* before = Fl::focus();
  if (!before)
    asked_from_.reset();
  else if (before->top_window() != window_.get())
    asked_from_ = std::make_unique<Fl_Widget_Tracker>(before);
  question_ = Literal_Text::of(question);
  const std::string given[3] = {b0, b1, b2};
  int shown = 0;
  for (int i = 0; i < 3; ++i) {
    labels_[i] = Literal_Text::of(given[i]);
    if (i == 0 || !given[i].empty()) shown = i + 1;
  }
  // The text decides the box's size: wide enough for its longest line (within
  // bounds), tall enough for its lines.
  fl_font(text_->labelfont(), text_size);
  int tw = 0, th = 0;
  fl_measure(question_.c_str(), tw, th, 0);
  const int buttons_w = shown * button_w + (shown - 1) * button_gap;
  const int text_w = std::clamp(tw, std::max(min_text_w, buttons_w), max_text_w);
  tw = text_w;
  th = 0;
  fl_measure(question_.c_str(), tw, th, 0);
  const int text_h = std::max(min_text_h, th + 4);
  const int win_w = text_w + 2 * pad;
  const int buttons_y = pad + text_h + pad;
  window_->size(win_w, buttons_y + button_h + pad);
  text_->resize(pad, pad, text_w, text_h);
  text_->label(question_.c_str());
  for (int i = 0; i < 3; ++i) {
    Fl_Button* b = buttons_[i];
    if (i >= shown || (i > 0 && given[i].empty())) {
      b->hide();
      continue;
    }
    b->label(labels_[i].c_str());
    b->resize(win_w - pad - (i + 1) * button_w - i * button_gap, buttons_y, button_w, button_h);
    b->show();
  }
  Ui_Scale::apply_current_laid_out(window_.get());
  window_->hotspot(buttons_[0]);
  window_->show();
  buttons_[0]->take_focus();
}

int Question_Dialog::ask(const std::string& question, const std::string& b0, const std::string& b1,
                         const std::string& b2) {
  if (waiting_) {
    // Asked while this box still waits for an answer (a timer's question
    // during "Overwrite ...?"): the new question gets a box of its own, so
    // that neither takes the other's text or answer.
    Question_Dialog nested;
    return nested.ask(question, b0, b1, b2);
  }
  open(question, b0, b1, b2);
  waiting_ = true;
  while (window_->shown() && answer_ < 0) Fl::wait();
  waiting_ = false;
  if (answer_ < 0) answer_ = 0;
  return answer_;
}

void Question_Dialog::finish(int answer) {
  answer_ = answer;
  window_->hide();
  std::unique_ptr<Fl_Widget_Tracker> before = std::move(asked_from_);
  if (before && !before->deleted() && before->widget()->visible_r()) before->widget()->take_focus();
}

void Question_Dialog::pressed(Fl_Widget* w, void* data) {
  auto* self = static_cast<Question_Dialog*>(w->window()->user_data());
  self->finish(static_cast<int>(reinterpret_cast<intptr_t>(data)));
}

// Escape and the window manager's close give the cautious answer.
void Question_Dialog::closed(Fl_Widget*, void* data) {
  static_cast<Question_Dialog*>(data)->finish(0);
}
