/*
 * Repeats a request until it is answered or its tries run out, then puts the failure to the user.
 * Each try arms a scheduler time-out, and expired chooses between the next try and give_up, whose
 * Retry leads back to start. An answer ends the run at once; a refusal is only noted, and the
 * time-out still runs its course.
 */
#include "device/Retried_Request.h"

#include <utility>

#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "app/Scheduler.h"
#include "midi/Sync_Log.h"

namespace {

constexpr int retry_answer = 0;
constexpr int open_device_answer = 1;

}  // namespace

Retried_Request::Retried_Request(Step step) : step_(std::move(step)) {
  // start sends a try before anything is counted, so with 0 the log would read "try 1 of 0".
  if (step_.tries < 1) step_.tries = 1;
}

Retried_Request::~Retried_Request() {
  if (scheduler) scheduler->remove_timeout(&Retried_Request::expired, this);
}

void Retried_Request::start() {
  stop();
  running_ = true;
  sent_ = 0;
  refusals_ = 0;
  send_try();
}

void Retried_Request::send_try() {
  ++sent_;
  last_refused_ = false;
  if (scheduler) {
    scheduler->remove_timeout(&Retried_Request::expired, this);
    // Armed before the send, so that an answer taken inside send can still remove it.
    scheduler->add_timeout(step_.timeout ? step_.timeout() : 1.0, &Retried_Request::expired, this);
  }
  if (step_.send) step_.send();
}

void Retried_Request::answered() { stop(); }

void Retried_Request::refused() {
  if (!running_) return;
  ++refusals_;
  last_refused_ = true;
}

void Retried_Request::stop() {
  running_ = false;
  if (scheduler) scheduler->remove_timeout(&Retried_Request::expired, this);
}

void Retried_Request::expired(void* self) {
  auto* r = static_cast<Retried_Request*>(self);
  if (!r->running_) return;
  sync_logf("\n%s: %s (try %d of %d).\n", r->step_.name.c_str(),
            r->last_refused_ ? "answered with CANCEL" : "no answer", r->sent_, r->step_.tries);
  // sent_ already counts the try that just expired: of 3 tries, the first two expiries send again
  // and the third gives up.
  if (r->sent_ < r->step_.tries) {
    r->send_try();
    return;
  }
  r->running_ = false;
  r->give_up();
}

void Retried_Request::give_up() {
  if (step_.given_up) step_.given_up();
  const std::string text = step_.failure_text ? step_.failure_text(*this) : step_.name + " failed.";
  if (!device_view) return;
  if (device_view->open_device_dialog_shown()) {
    device_view->set_device_info(text);
    return;
  }
  const int answer = notices->choice(text, "Retry", "Open device...", "");
  if (answer == retry_answer) {
    start();
  } else if (answer == open_device_answer) {
    if (step_.open_device) {
      // May destroy this object: nothing of it is used after the call.
      const std::function<void()> open = step_.open_device;
      // Called through the local copy, because the member would be destroyed in mid-call together
      // with this object.
      open();
      return;
    }
    device_view->show_open_device_dialog();
    device_view->set_device_info(text);
  }
}
