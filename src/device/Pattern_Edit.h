#pragma once

#include <cstddef>
#include <cstdint>

class PXK;

// The arpeggiator pattern editor's side of the device object: which
// pattern comes into the editor, storing it into the user bank and sending
// it back. The pattern itself is one of the device object's images.
class Pattern_Edit {
 public:
  explicit Pattern_Edit(PXK& device) : p(device) {}
  Pattern_Edit(const Pattern_Edit&) = delete;
  Pattern_Edit& operator=(const Pattern_Edit&) = delete;

  // The pattern of browser line k (user patterns) for the pattern editor.
  void request(int line);
  // Sends the held pattern back and shows it again.
  void upload();
  // The arpeggiator pattern the basic channel plays: the master
  // arpeggiator's when the channel's "Arp" is "M", else the program's in
  // the edit buffer. number -1: none (no multisetup, or no program).
  struct Pattern_Ref {
    int number = -1;
    int rom = 0;
    bool master = false;
  };
  Pattern_Ref in_use() const;
  // The Window menu's "Arp editor": the pattern in use comes into the
  // editor (only shown again when it is the one held); with none in use
  // the editor opens on its pattern chooser.
  void edit_in_use();
  // The held pattern, as the device has it now, copied into user pattern
  // target (0-99) by the device; the copy is then fetched for editing.
  // False (and nothing sent) without a pattern or with a target outside
  // the user bank.
  bool store(int target);
  // A pattern dump arrived for the editor (not for the synchronisation).
  void arrived(const uint8_t* m, std::size_t length);

 private:
  PXK& p;
  // The user pattern store() wrote and fetches again, -1 for none.
  int stored_ = -1;
};
