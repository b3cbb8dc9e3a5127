/*
 * Keeps the controller assignments in two maps, one for each direction, written and emptied
 * together; looking up an unassigned controller gives 0.
 */
#include "device/Channel_State.h"

int Channel_State::control_of(int controller) const {
  auto it = controller_map_.find(controller);
  return it == controller_map_.end() ? 0 : it->second;
}

void Channel_State::clear_controls() {
  controller_map_.clear();
  control_map_.clear();
}

void Channel_State::assign_control(int controller, int control) {
  controller_map_[controller] = control;
  control_map_[control] = controller;
}
