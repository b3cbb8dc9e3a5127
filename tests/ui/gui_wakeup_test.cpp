#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ui/Fl_Gui_Wakeup.h"

// The toolkit's side of the woken GUI: a wake-up from another thread ends
// the event loop's sleep and runs the answer on the loop's thread, once for
// however many wake-ups came before the loop looked.

namespace {

using Clock = std::chrono::steady_clock;

// Runs the event loop until done() holds; false after seconds.
template <typename Predicate>
bool loop_until(Predicate done, double seconds = 10.0) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    Fl::wait(1.0);
  }
  return true;
}

}  // namespace

TEST(GuiWakeup, AWakeUpFromAnotherThreadRunsTheAnswerOnTheLoopsThread) {
  int answers = 0;
  std::thread::id answered_on;
  Fl_Gui_Wakeup wakeup([&] {
    ++answers;
    answered_on = std::this_thread::get_id();
  });
  ASSERT_TRUE(wakeup.ready());

  std::thread timer([&] { wakeup.wake(); });
  EXPECT_TRUE(loop_until([&] { return answers > 0; }));
  timer.join();
  EXPECT_EQ(answered_on, std::this_thread::get_id());

  // Three wake-ups before the loop looks: one answer, and the pipe is empty
  // afterwards (the loop would otherwise answer again at once).
  std::thread burst([&] {
    for (int i = 0; i < 3; ++i) wakeup.wake();
  });
  burst.join();
  answers = 0;
  Fl::wait(0.0);
  for (int i = 0; i < 3; ++i) Fl::wait(0.0);
  EXPECT_EQ(answers, 1);
}

// Gone, the wake-up leaves nothing for the loop to watch.
TEST(GuiWakeup, DestroyedItIsNoLongerWatched) {
  int answers = 0;
  {
    Fl_Gui_Wakeup wakeup([&] { ++answers; });
    wakeup.wake();
  }
  Fl::wait(0.0);
  EXPECT_EQ(answers, 0);
}
