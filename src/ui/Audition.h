#pragma once

class Keyboard_Screen;
class Main_Menu;

// Auditioning: the device's "A&udition" switch (the main editor's button and
// the menu entry), and the note the b key sounds while it is held (chosen on
// a mini piano).
class Audition {
 public:
  Audition(Keyboard_Screen& keyboard, Main_Menu& menu) : keyboard_(keyboard), menu_(menu) {}

  // "A&udition" switched (button or menu): the device is told, the menu
  // entry takes the state.
  void audition_switched(bool on);

  // The audition note of the b key (set from the mini piano).
  void set_audition_note(int note, int velocity);
  int audition_note() const { return note_; }
  bool audition_note_sounding() const { return sounding_ >= 0; }
  // The b key went down or up.
  void audition_key(bool down);
  // The note the b key started stops.
  void audition_off();

 private:
  void say_silence(bool on);
  Keyboard_Screen& keyboard_;
  Main_Menu& menu_;
  int note_ = 57;
  int velocity_ = 100;
  int sounding_ = -1;  // the note the b key started, -1 none
};
