#pragma once

#include <string>

class PXK;

// The multisetups of the device object: taking a received one into the
// user interface, the controller assignments derived from it, loading and
// storing multisetups on the device, and the initial one given back.
class Setup_Transfer {
 public:
  explicit Setup_Transfer(PXK& device) : p(device) {}
  Setup_Transfer(const Setup_Transfer&) = delete;
  Setup_Transfer& operator=(const Setup_Transfer&) = delete;

  // Takes the held (or current) multisetup into the user interface; 0.1 s
  // later shows it and selects the basic channel.
  void load();
  // Line k of the multisetup browser chosen: the device loads multisetup
  // k - 1 and sends it.
  void select(int line);
  // Stores the current multisetup as number n under name.
  void store(int n, const char* name);
  // The multisetup asked for when synchronisation ends, tried again when it
  // does not come.
  void fetch();
  // Sends the initial multisetup back to the device as one message.
  void upload_initial();
  // While the channel's first program after the start-up is waited for
  // (and tried again), a lost reply is not reported on its own: the step
  // asks the user once all its tries failed.
  bool startup_program_waited() const;
  // Rebuilds the controller assignments of the device object's channel
  // from the current multisetup.
  void build_controller_map();
  // The device object's share of its end: the images go, a held initial
  // multisetup is uploaded first; nothing scheduled here runs afterwards.
  void release_images();
  // What was scheduled to show a multisetup does not run on the next
  // device object.
  void cancel_timeouts();

 private:
  // "05: Live Rig": a multisetup number and the name it holds.
  std::string setup_words(int n) const;
  static void show_timeout(void* self);

  PXK& p;
};
