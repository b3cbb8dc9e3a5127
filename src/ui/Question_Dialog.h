#pragma once

#include <memory>
#include <string>

class Fl_Window;
class Fl_Box;
class Fl_Button;
class Fl_Widget;
class Fl_Widget_Tracker;

// A question with two or three answers. The first answer is the cautious
// one: it is the default (Enter, and the focus when the box opens), and
// Escape or closing the box gives it too. The toolkit's own choice box makes
// the second answer the default instead, which would let Enter dismiss
// changes or overwrite a program.
class Question_Dialog {
 public:
  Question_Dialog();
  ~Question_Dialog();
  Question_Dialog(const Question_Dialog&) = delete;
  Question_Dialog& operator=(const Question_Dialog&) = delete;

  // Shows the question (b2 may be empty) and waits for the answer: the
  // index of the button chosen.
  int ask(const std::string& question, const std::string& b0, const std::string& b1,
          const std::string& b2);

  // The steps of ask(), for tests: open() shows the box without waiting;
  // answer() is -1 until a button was chosen (the box then hides).
  void open(const std::string& question, const std::string& b0, const std::string& b1,
            const std::string& b2);
  int answer() const { return answer_; }
  Fl_Window* window() const { return window_.get(); }
  Fl_Button* button(int index) const { return index >= 0 && index < 3 ? buttons_[index] : nullptr; }

 private:
  static void pressed(Fl_Widget* w, void* data);
  static void closed(Fl_Widget* w, void* data);
  void finish(int answer);

  std::unique_ptr<Fl_Window> window_;
  Fl_Box* text_ = nullptr;
  Fl_Button* buttons_[3] = {nullptr, nullptr, nullptr};
  std::string labels_[3];
  std::string question_;
  int answer_ = -1;
  bool waiting_ = false;  // ask() runs the event loop for this box's answer
  // The control that held the keyboard before the question: it gets it
  // back, so a question asked from a dialog leaves that dialog in front.
  std::unique_ptr<Fl_Widget_Tracker> asked_from_;
};
