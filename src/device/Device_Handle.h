#pragma once

#include <functional>
#include <memory>
#include <vector>

class PXK;

// A hold on one device object for work that outlives a single call (a
// backup or restore of the whole device). It reads as that object while the
// object lives and is the program's device object, and as nothing from the
// moment the object begins to end or another has taken its place, so the
// holder asks it wherever it would use the device instead of keeping a
// pointer that may dangle.
//
// A handle may carry one action for the object's end: it runs once, first
// thing in the object's destructor, while the object's state and the
// transport still exist, so that the holder can put back on the device at
// once what it changed there. It does not run when the handle went first.
// GUI thread only.
class Device_Handle {
 public:
  Device_Handle() = default;

  PXK* get() const;
  explicit operator bool() const { return get() != nullptr; }
  // Replaces the action set before, if any.
  void when_ended(std::function<void(PXK& device)> action);

 private:
  friend class Device_Life;
  using Action = std::function<void(PXK&)>;
  struct State {
    PXK* device = nullptr;  // null once the object ends
    std::vector<std::weak_ptr<Action>> actions;
  };
  std::weak_ptr<State> state_;
  std::shared_ptr<Action> action_;
};

// The device object's side of its handles: it hands them out and ends them.
class Device_Life {
 public:
  explicit Device_Life(PXK& device);
  // Ends the handles if end() was not called.
  ~Device_Life();
  Device_Life(const Device_Life&) = delete;
  Device_Life& operator=(const Device_Life&) = delete;

  Device_Handle handle() const;
  // Every handle reads as nothing from now on; then their end actions run,
  // with the object given to them. Once only.
  void end();

 private:
  std::shared_ptr<Device_Handle::State> state_;
};
