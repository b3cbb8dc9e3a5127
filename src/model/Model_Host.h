#pragma once

#include <memory>
#include <string>

#include "app/Context.h"

class Program_Dump;
class Multisetup_Dump;

// What the program model needs from the device object. The images and the
// program files never talk to MIDI or to the name tables themselves: the
// device object implements this interface and installs itself as model_host
// (tests install a fake). Everything on the screen goes through
// User_Interface instead.
class Model_Host {
 public:
  virtual ~Model_Host() = default;

  // ---- The program selected on the device ---------------------------------
  // A new program image takes its number and ROM id from here.
  virtual int selected_program() const = 0;
  virtual int selected_rom() const = 0;
  // Writes a user program's name (16 characters) into the user-program name
  // table at number and refreshes the program browsers.
  virtual void register_user_program_name(int number, const char* name) = 0;

  // ---- Sending ------------------------------------------------------------
  // One parameter edit to the device.
  virtual void send_parameter(int id, int value) = 0;
  // A complete SysEx message (F0 ... F7), sent unchanged.
  virtual void send_sysex(const unsigned char* bytes, int length) = 0;
  // The single path from the controls to the images and the device; undo and
  // redo replay their entries through it.
  virtual void edit_parameter(int id, int value, int layer) = 0;
  // True while the editor edits all four layers at once.
  virtual bool edit_all_layers() const = 0;
  // How many more single parameter edits the way to the device takes now
  // without dropping any: a stream of many edits (a blend) sends what fits
  // and the rest when there is room again.
  virtual int parameter_edits_that_fit() const { return 1 << 20; }

  // ---- Multisetup ---------------------------------------------------------
  // The current multisetup image; null while no device is connected and
  // synchronised.
  virtual const Multisetup_Dump* multisetup() const = 0;
  // The MIDI channel being edited (0-15).
  virtual int current_channel() const = 0;
  // MIDI mode (385) and FX control channel (140) of the multisetup being
  // shown; they decide how the effects section is bound.
  virtual void remember_midi_mode(int midi_mode, int fx_channel) = 0;
  // One line for the sync log (protocol trouble worth a note).
  virtual void sync_log(const std::string& text) = 0;

  // ---- Program files ------------------------------------------------------
  // The edit buffer, null when no program is loaded.
  virtual Program_Dump* edit_buffer() = 0;
  // Discards the edit buffer and the revert copy and takes these two.
  virtual void replace_program(std::unique_ptr<Program_Dump> edit,
                               std::unique_ptr<Program_Dump> revert) = 0;
  // Uploads an image to the device (closed or open loop by configuration).
  virtual void upload(Program_Dump& dump) = 0;
  // What follows every newly loaded program: the device is told, edit-all
  // mode is switched off, mute and solo are cleared, the program is shown.
  virtual void on_program_loaded() = 0;
};

// The installed host (held by the owner of the process objects); null when
// there is no device object.
inline constexpr Process_Link<Model_Host, &Process_Links::model_host> model_host{};
