#pragma once

#include <memory>

#include "model/Arp_Pattern_Dump.h"
#include "model/Multisetup_Dump.h"
#include "model/Program_Dump.h"

// The images the device object edits: the program in the edit buffer and
// its revert copy (as last received or stored), the current multisetup and
// its unedited copy, the multisetup held from the start of synchronisation
// until it is adopted or sent back, and the arpeggiator pattern being
// edited. Each is null until it arrived.
class Program_Images {
 public:
  Program_Dump* edit_buffer() const { return edit_buffer_.get(); }
  Program_Dump* revert_copy() const { return revert_copy_.get(); }
  Multisetup_Dump* setup() const { return setup_.get(); }
  Multisetup_Dump* setup_unedited() const { return setup_unedited_.get(); }
  Multisetup_Dump* setup_init() const { return setup_init_.get(); }
  Arp_Pattern_Dump* arp_pattern() const { return arp_pattern_.get(); }

  void set_edit_buffer(std::unique_ptr<Program_Dump> d) { edit_buffer_ = std::move(d); }
  void set_revert_copy(std::unique_ptr<Program_Dump> d) { revert_copy_ = std::move(d); }
  void set_setup(std::unique_ptr<Multisetup_Dump> d) { setup_ = std::move(d); }
  void set_setup_unedited(std::unique_ptr<Multisetup_Dump> d) { setup_unedited_ = std::move(d); }
  void set_setup_init(std::unique_ptr<Multisetup_Dump> d) { setup_init_ = std::move(d); }
  void set_arp_pattern(std::unique_ptr<Arp_Pattern_Dump> d) { arp_pattern_ = std::move(d); }
  // The image handed over, this one left without it.
  std::unique_ptr<Program_Dump> take_edit_buffer() { return std::move(edit_buffer_); }
  std::unique_ptr<Multisetup_Dump> take_setup() { return std::move(setup_); }

 private:
  std::unique_ptr<Program_Dump> edit_buffer_;
  std::unique_ptr<Program_Dump> revert_copy_;
  std::unique_ptr<Multisetup_Dump> setup_;
  std::unique_ptr<Multisetup_Dump> setup_unedited_;
  std::unique_ptr<Multisetup_Dump> setup_init_;
  std::unique_ptr<Arp_Pattern_Dump> arp_pattern_;
};
