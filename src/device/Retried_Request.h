#pragma once

#include <functional>
#include <string>

// A request the editor cannot go on without (the device inquiry, the
// hardware configuration, the multisetup): each try waits its time-out, a
// try that was not answered, or was answered with a refusal, is followed by
// the next, and when the last one failed too the user is told which request
// failed and what to check, and chooses between "Retry" (the step again from
// its first try; the default, which loses nothing) and "Open device...".
// While the "Open device" dialog is up the user is choosing already: the
// text goes into its information box instead of a question.
//
// Runs on the GUI thread under the scheduler. The object may be destroyed
// from inside the "Open device..." action (a device object replaced): after
// that action nothing of it is touched.
class Retried_Request {
 public:
  static constexpr int default_tries = 3;

  struct Step {
    // For the sync log ("hardware configuration request").
    std::string name;
    // Sends one try.
    std::function<void()> send;
    // Seconds a try waits for its answer; asked at every try, the packet
    // delay may have changed meanwhile.
    std::function<double()> timeout;
    // The text the user reads once every try failed.
    std::function<std::string(const Retried_Request&)> failure_text;
    // Run when the last try failed, before the user hears of it (a pending
    // flag to clear, so that a late answer is not taken).
    std::function<void()> given_up;
    // "Open device..." chosen; empty: the dialog is shown with the text.
    std::function<void()> open_device;
    int tries = default_tries;
  };

  explicit Retried_Request(Step step);
  ~Retried_Request();
  Retried_Request(const Retried_Request&) = delete;
  Retried_Request& operator=(const Retried_Request&) = delete;

  // The first try (a running step starts again).
  void start();
  // The answer came: no further try.
  void answered();
  // The device refused the request (CANCEL): the try has failed; the next
  // one follows when the time-out is over, as after silence.
  void refused();
  // No further try and no question (the device object starts afresh).
  void stop();

  bool running() const { return running_; }
  int tries() const { return step_.tries; }
  int tries_sent() const { return sent_; }
  // Tries answered with a refusal.
  int refusals() const { return refusals_; }
  // Whether the last try was refused rather than left unanswered.
  bool last_refused() const { return last_refused_; }

 private:
  static void expired(void* self);
  void send_try();
  // Tells the user; the last thing a handler does (see above).
  void give_up();

  Step step_;
  bool running_ = false;
  int sent_ = 0;
  int refusals_ = 0;
  bool last_refused_ = false;
};
