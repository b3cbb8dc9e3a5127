#include "device/Device_Handle.h"

#include <utility>

#include "app/Context.h"

PXK* Device_Handle::get() const {
  const std::shared_ptr<State> state = state_.lock();
  // Another device object opened in its place makes the handle's as good as
  // gone: nothing done for the old one may reach the new one.
  if (!state || !state->device || state->device != pxk) return nullptr;
  return state->device;
}

void Device_Handle::when_ended(std::function<void(PXK& device)> action) {
  action_ = std::make_shared<Action>(std::move(action));
  if (const std::shared_ptr<State> state = state_.lock()) state->actions.push_back(action_);
}

Device_Life::Device_Life(PXK& device) : state_(std::make_shared<Device_Handle::State>()) {
  state_->device = &device;
}

Device_Life::~Device_Life() { end(); }

Device_Handle Device_Life::handle() const {
  Device_Handle h;
  h.state_ = state_;
  return h;
}

void Device_Life::end() {
  if (!state_->device) return;
  PXK& device = *state_->device;
  state_->device = nullptr;
  // An action may drop handles (its own among them) as it runs.
  std::vector<std::weak_ptr<Device_Handle::Action>> actions = std::move(state_->actions);
  state_->actions.clear();
  for (const auto& weak : actions)
    if (const std::shared_ptr<Device_Handle::Action> action = weak.lock()) (*action)(device);
}
