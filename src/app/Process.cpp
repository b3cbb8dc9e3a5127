#include "app/Process.h"

#include <utility>

#include "app/Config_Store.h"

Process* Process::current_ = nullptr;

namespace {

// The part stays reachable while it ends (a store saving itself is still
// the current store), and is gone afterwards.
template <typename T>
void end_part(Process::Owned<T>& part) {
  if (!part) return;
  part.get_deleter()(part.get());
  (void)part.release();
}

}  // namespace

Process::Process() : previous_(current_) { current_ = this; }

Process::~Process() {
  end_objects();
  current_ = previous_;
}

Config_Store& Process::set_config_store(std::unique_ptr<Config_Store> store) {
  end_config_store();
  config_ = owned(std::move(store));
  return *config_;
}

void Process::end_config_store() { end_part(config_); }

void Process::end_device() {
  // The device object is no longer the current one while it ends, as when
  // it is replaced: what it still shows or sends does not come back to it.
  device_.reset();
  end_config_store();
}

void Process::end_transport() {
  input_.reset();
  transport_.reset();
  wakeup_.reset();
  builtin_synth_.reset();
  while (!drivers_.empty()) drivers_.pop_back();
}

void Process::set_library(Owned<Program_Library> library) {
  if (links_.program_library == library_.get()) links_.program_library = nullptr;
  if (state_.arrivals.keeper == library_.get()) state_.arrivals = Arrival_Keeping();
  end_part(library_);
  library_ = std::move(library);
}

void Process::end_objects() {
  end_device();
  jobs_.reset();
  end_transport();
  links_.program_library = nullptr;
  state_.arrivals = Arrival_Keeping();
  links_.program_receiver = nullptr;
  end_part(library_);
}
