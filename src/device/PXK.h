#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "device/Channel_State.h"
#include "device/Device_Handle.h"
#include "device/Device_Identity.h"
#include "device/Layer_Mute.h"
#include "device/Name_Sync.h"
#include "device/PXK_Model_Host.h"
#include "device/Pattern_Edit.h"
#include "device/Program_Copies.h"
#include "device/Program_Images.h"
#include "device/Program_Transfer.h"
#include "device/ROM.h"
#include "device/Retried_Request.h"
#include "device/Setup_Transfer.h"

class Program_Dump;
class Multisetup_Dump;
class Arp_Pattern_Dump;

// The connected synthesizer. Exactly one exists at a time, owned by the
// owner of the process objects and reached through pxk (app/Context.h); the
// owner replaces it by a fresh one (Process::replace_device()) whenever the
// user opens another device, changes the device id, cancels a
// synchronisation or deletes the name caches.
//
// Lifecycle: created -> inquiring (identity().inquiry_pending()) ->
// identified (family 516, hardware configuration requested) -> configured
// (ROM slots filled) -> synchronising -> synchronised (names().synced()).
//
// Its state lives in collaborators behind this face, each keeping its own
// private: identity() (what the device said about itself, the ROM slots),
// channel() (the multisetup in use), images() (the programs, multisetups and
// pattern being edited), mutes() (mute and solo), transfer() (a program
// going either way), names() (the name synchronisation, its state and
// the multisetup names), copies() (copies, saves, start over, randomize) and
// setups() (loading, selecting and storing multisetups). The device object
// keeps the operations that tie them together and forwards the ones the
// program is known by.
//
// The incoming_* handlers are called by the SysEx dispatcher
// (device/Sysex_Dispatch.h) under the exchange flags; they are virtual so a
// test can watch the routing.
class PXK {
 public:
  // Sends nothing. Clears request_pending: a request left unanswered by the
  // previous device object must not block this one's identification.
  PXK();
  // Writes what is due, in the order the device and the name caches need
  // (see PXK.cpp), and leaves the names of its ports in the configuration
  // store, which its owner ends after it (Process::end_device()).
  virtual ~PXK();
  PXK(const PXK&) = delete;
  PXK& operator=(const PXK&) = delete;
  // For work on this device object that outlives a call: null once the
  // object ends or is no longer the program's device object.
  Device_Handle handle() const { return life_.handle(); }

  // Opens the configured ports (when autoconnect) and inquires; shows the
  // "Open device" dialog when the ports are not set or do not open.
  void connect(bool autoconnect, int id);
  // Sends the device inquiry for id (-1 or 127: any device) twice; every
  // 0.6 s without a valid reply it is sent again, and after the third try the
  // user is told what answered, if anything, and what to check.
  void inquire(int id);

  // Handlers of incoming messages (m is the whole message, F0 ... F7).
  virtual void incoming_inquiry_data(const uint8_t* m, std::size_t length);
  virtual void incoming_hardware_config(const uint8_t* m, std::size_t length);
  // Names (PXK_Sync.cpp), program packets and the handshake
  // (PXK_Transfer.cpp), multisetup and pattern dumps (PXK_Setup.cpp).
  virtual void incoming_generic_name(const uint8_t* m, std::size_t length);
  virtual void incoming_preset_dump(const uint8_t* m, std::size_t length);
  virtual void incoming_arp_dump(const uint8_t* m, std::size_t length);
  virtual void incoming_setup_dump(const uint8_t* m, std::size_t length);
  virtual void incoming_ACK(int packet);
  virtual void incoming_NAK(int packet);
  // CANCEL: the start-up request waiting for its answer was refused.
  void incoming_cancel();

  // Where the programs of this device come from, as the program library
  // names the source: the model, marked when it is the built-in simulator.
  std::string source_name() const;

  // Starts the name synchronisation (PXK_Sync.cpp); true when one was
  // started (names().started() tells so afterwards).
  bool Synchronize();

  // The multisetup in use: its number, the basic channel and its program,
  // the controller assignments.
  Channel_State& channel() { return channel_; }
  const Channel_State& channel() const { return channel_; }
  // What the device said about itself: its id, model and ROM slots.
  Device_Identity& identity() { return identity_; }
  const Device_Identity& identity() const { return identity_; }

  // The edit buffer and its revert copy, the multisetups and the pattern
  // being edited.
  Program_Images& images() { return images_; }
  const Program_Images& images() const { return images_; }

  // ---- Program transfer (PXK_Transfer.cpp) -------------------------------
  // After a program was received or imported: the device is told, edit-all
  // mode goes off, mute and solo are cleared, and 0.1 s later the program
  // is shown.
  void on_program_loaded();
  // Discards both images and takes these two.
  void replace_program(std::unique_ptr<Program_Dump> edit, std::unique_ptr<Program_Dump> revert);
  // The upload of the edit buffer: packet 0 with closed 0 or 1 starts one
  // (open loop: every packet at once; closed loop: the header, then one
  // packet per ACK); closed -1 sends packet n of the upload in progress.
  void upload(int packet, int closed);
  // Starts an upload of the edit buffer in the configured loop mode.
  void upload_edit_buffer();
  // The program transfer in either direction (the staging of a dump, the
  // upload's handshake).
  Program_Transfer& transfer() { return transfer_; }

  // ---- Multisetup and pattern transfers (Setup_Transfer, Pattern_Edit) ----
  // Loading, selecting, storing and fetching multisetups.
  Setup_Transfer& setups() { return setups_; }
  // Takes the held (or current) multisetup into the user interface; 0.1 s
  // later shows it and selects the basic channel.
  void load_setup() { setups_.load(); }
  // The arpeggiator pattern editor's requests, stores and uploads.
  Pattern_Edit& patterns() { return patterns_; }

  // ---- Parameter edits (PXK_Edit.cpp) -------------------------------------
  // The single path from every control to the images and the device.
  void edit_parameter(int id, int value, int layer);
  // Edit-all-layers mode: every layer edit goes to the four layers at once.
  void set_edit_all(bool on);
  bool edit_all_layers() const { return edit_all; }

  // ---- Mute and solo (Layer_Mute) ------------------------------------------
  // The "M" and "S" buttons of a layer (0-3).
  void mute(int layer, bool on) { mutes_.mute(layer, on); }
  void solo(int layer, bool on) { mutes_.solo(layer, on); }
  // Which layers are muted and soloed. Every muted layer gets its real
  // volume back (mutes().restore()) before the device's edit buffer is read
  // again or replaced, and when this object goes.
  Layer_Mute& mutes() { return mutes_; }

  // ---- Copy, store, revert, randomize (Program_Copies) -------------------
  // Copies, saves, start over, randomize and the questions they ask.
  Program_Copies& copies() { return copies_; }
  void copy(int code, int source, int target, int rom = 0) {
    copies_.copy(code, source, target, rom);
  }
  bool store_to(int code, int target, const char* category = nullptr, const char* name = nullptr) {
    return copies_.store_to(code, target, category, name);
  }
  void randomize_program() { copies_.randomize(); }

  // ---- Synchronisation and name caches (PXK_Sync.cpp, Name_Sync) ---------
  // The name synchronisation, its state and the multisetup names.
  Name_Sync& names() { return names_; }

 private:
  // Parts of the operations above, and of the synchronisation's timer step.
  friend class Sync_Step;
  friend class Program_Copies;
  friend class Setup_Transfer;
  // Fills the device-information box (identity().device_info()) and starts
  // the sync log with the same text. Does nothing before the hardware
  // configuration arrived.
  void show_device_info();
  // The value held for (id, layer) goes back into its control (a chooser
  // that has no valid entry chosen).
  void refresh_widget(int id, int layer);
  static void show_program_timeout(void* self);
  // A whole program dump arrived: it becomes the edit buffer and its
  // revert copy; then the start-up's request is answered and the program
  // shown.
  friend class Program_Transfer;
  void take_program(const uint8_t* bytes, int length, int packet_size);
  void program_taken();
  // Parameter edits
  bool write_value(int id, int value, int layer);
  void follow_up(int id, int value, int layer);
  void select_channel(int channel);
  void select_program_number(int number);
  void send_program_change();
  void request_channel_program(bool closed_wait);
  void show_channel_controls();
  void show_effects();
  Device_Identity identity_;
  Program_Images images_;
  static constexpr int no_layer = 5;
  int current_layer = no_layer;
  Channel_State channel_;
  Program_Transfer transfer_{*this};
  Pattern_Edit patterns_{*this};
  bool edit_all = false;
  PXK_Model_Host model_link{*this};
  Name_Sync names_{*this};
  Program_Copies copies_{*this};
  Setup_Transfer setups_{*this};
  // Mute and solo select layers and follow edit-all mode.
  friend class Layer_Mute;
  Layer_Mute mutes_{*this};

  static void hardware_config_timeout(void* self);
  // The steps of the start-up that wait for the device (PXK_identify.cpp,
  // PXK_Setup.cpp).
  Retried_Request::Step inquiry_step();
  Retried_Request::Step hardware_config_step();
  Retried_Request::Step setup_step();
  Retried_Request::Step program_step();
  std::string inquiry_failure_text(const Retried_Request& r) const;
  // What the SysEx device id check of a failure text says.
  std::string device_id_advice() const;
  // The failure text of a request the device answered with CANCEL.
  static std::string refusal_text(const char* what, const Retried_Request& r);
  // The last inquiry reply turned away (another device, another family).
  struct Rejected_Reply {
    int device = -1;
    int family = -1;
  };
  Rejected_Reply rejected_reply;
  Retried_Request inquiry_request{inquiry_step()};
  Retried_Request hardware_request{hardware_config_step()};
  Retried_Request setup_request{setup_step()};
  Retried_Request program_request{program_step()};
  bool startup_program_asked = false;
  void apply_model_features();
  void clear_rom_slots();
  Device_Life life_{*this};
};
