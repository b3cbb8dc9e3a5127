/*
 * Holds one note for as long as a key is down and passes the audition switch to the menu and, once
 * the names are synced, the device, with sounding_ linking key down to release.
 */
#include "ui/Audition.h"

#include "app/Context.h"
#include "app/Midi_Status.h"
#include "app/Notices.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "midi/Midi_Link.h"
#include "ui/Bank_Actions.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Main_Menu.h"

void Audition::audition_switched(bool on) {
  menu_.set_tick(Main_Menu::Item::audit, on);
  say_silence(on);
  if (pxk && pxk->names().synced()) audition();
}

void Audition::set_audition_note(int note, int velocity) {
  note_ = note;
  velocity_ = velocity;
}

void Audition::audition_key(bool down) {
  if (down) {
    // A key that repeats while held does not strike the note again.
    if (sounding_ >= 0 || !midi) return;
    say_silence(true);
    sounding_ = note_;
    midi->send_event(Midi_Status::note_on, sounding_, velocity_);
    keyboard_.note_state(sounding_, 1);
    return;
  }
  audition_off();
}

// A bank file opened as the device plays nothing: the user hears that from
// the status line rather than from a silent speaker.
void Audition::say_silence(bool on) {
  const std::string note = Bank_Actions::silence_note();
  if (on && !note.empty() && notices) notices->status(note);
}

void Audition::audition_off() {
  if (sounding_ < 0) return;
  // The release uses the note that was started, so a set_audition_note() call in between leaves no
  // note hanging.
  const int note = sounding_;
  sounding_ = -1;
  if (midi) midi->send_event(Midi_Status::note_off, note, 0);
  keyboard_.note_state(note, -1);
}
