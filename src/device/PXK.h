#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "device/Device_Handle.h"
#include "device/Channel_State.h"
#include "device/Device_Identity.h"
#include "device/Layer_Mute.h"
#include "device/Name_Sync.h"
#include "device/PXK_Model_Host.h"
#include "device/Pattern_Edit.h"
#include "device/Program_Images.h"
#include "device/Program_Transfer.h"
#include "device/ROM.h"
#include "device/Retried_Request.h"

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
// (ROM slots filled) -> synchronising -> synchronised (synced).
//
// Its state lives in collaborators behind this face, each keeping its own
// private: identity() (what the device said about itself, the ROM slots),
// channel() (the multisetup in use), images() (the programs, multisetups and
// pattern being edited), mutes() (mute and solo), transfer() (a program
// going either way) and names() (the name synchronisation, its state and
// the multisetup names). The device object keeps the operations that tie
// them together and forwards the rest.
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
  const ROM* rom(int slot) const { return identity_.rom(slot); }
  ROM* rom(int slot) { return identity_.rom(slot); }
  // Slot of a ROM id (low 8 bits compared, 0 the user bank); -1 when none.
  int slot_of_rom(int rom_id) const { return identity_.slot_of_rom(rom_id); }

  // The edit buffer and its revert copy, the multisetups and the pattern
  // being edited.
  Program_Images& images() { return images_; }
  const Program_Images& images() const { return images_; }

  bool synced = false;
  // The program asked for is a random one: it arrives as an edited program
  // with no place in the name tables.
  bool randomized = false;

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
  const Program_Transfer& transfer() const { return transfer_; }

  // ---- Multisetup and pattern transfers (PXK_Setup.cpp) -----------------
  // Takes the held (or current) multisetup into the user interface; 0.1 s
  // later shows it and selects the basic channel.
  void load_setup();
  // Line k of the multisetup browser chosen: the device loads multisetup
  // k - 1 and sends it.
  void select_setup(int line);
  // Stores the current multisetup as number n under name.
  void store_setup(int n, const char* name);
  // While the channel's first program after the start-up is waited for
  // (and tried again), a lost reply is not reported on its own: the step
  // asks the user once all its tries failed.
  bool startup_program_waited() const { return program_request.running(); }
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
  const Layer_Mute& mutes() const { return mutes_; }

  // ---- Copy, store, revert, randomize (PXK_Copy.cpp) ----------------------
  // Copy kinds shared by the copy dialogs and copy().
  enum Copy_Code {
    copy_program_code = 32,
    copy_arp_settings_code = 34,
    copy_voice = 37,
    copy_voice_common = 38,
    copy_filter = 39,
    copy_lfos = 40,
    copy_envelopes = 41,
    copy_patchcords = 42,
    copy_arp_pattern_code = 43,
    save_program = 45,
  };
  // One copy of the kind code (layer kinds: source and target layers;
  // program kinds: locations; rom is the source ROM of an arpeggiator
  // settings copy).
  void copy(int code, int source, int target, int rom = 0);
  // The question before a program copy or save (kind 32 or 45) onto user
  // location target, when that location holds another program: "Overwrite
  // 010 Str:Fast Hit 10?". Empty when nothing would be lost (the program's
  // own location).
  std::string overwrite_question(int code, int target) const;
  // A program copy or save onto target: asks the question above (Cancel,
  // the default, writes nothing), then carries it out. A save stores the
  // edit buffer under category (3 characters) and name (12) when given.
  // True when it was carried out.
  bool store_to(int code, int target, const char* category = nullptr, const char* name = nullptr);
  // "010 Str:Fast Hit 10": a user location and the name it holds.
  std::string user_program_words(int number) const;
  // The quick save: the edit buffer back into its own location.
  void quick_save();
  // Back to the program as last received or stored, after asking.
  void start_over();
  // The "Randomize" action.
  void randomize_program();
  // The question before unsaved edits are thrown away (kind 0 replacing
  // the program, 1 exit, 2 another device): 0 Cancel, 1 Dismiss (or nothing
  // to ask), 2 Save.
  int ask_dismiss_changes(int kind);

  // ---- Synchronisation and name caches (PXK_Sync.cpp, Name_Sync) ---------
  // The name synchronisation, its state and the multisetup names.
  Name_Sync& names() { return names_; }
  const Name_Sync& names() const { return names_; }
  // The "Cancel" button of the "Synchronizing" window.
  void cancel_synchronisation();
  // Deletes name caches (device: -1 none, 127 every device, else that id;
  // rom: -1 none, 1 every sound ROM, else that ROM id), then replaces the
  // device object and reconnects so the missing names are fetched again.
  // Static: the object of the moment does not survive it.
  static void delete_caches(int device, int rom);

 private:
  // Parts of the operations above, and of the synchronisation's timer step.
  friend class Sync_Step;
  // Fills the device-information box (identity().device_info()) and starts
  // the sync log with the same text. Does nothing before the hardware
  // configuration arrived.
  void show_device_info();
  // Rebuilds the controller assignments of channel() from the current
  // multisetup.
  void build_controller_map();
  // The multisetup asked for when synchronisation ends, tried again when it
  // does not come.
  void fetch_setup();
  // Sends the initial multisetup back to the device as one message.
  void upload_setup();
  // The destructor's share of the images: they go, a held initial
  // multisetup is uploaded first.
  void release_images();
  // The value held for (id, layer) goes back into its control (a chooser
  // that has no valid entry chosen).
  void refresh_widget(int id, int layer);
  // Copies the present parameters low ... high of one layer of the edit
  // buffer to another layer and sends them in groups of at most 41; returns
  // the number of parameters sent.
  int send_range(int low, int high, int source, int target);
  // "05: Live Rig": a multisetup number and the name it holds.
  std::string setup_words(int n) const;
  static void show_program_timeout(void* self);
  static void basic_channel_restore_timeout(void* self);
  static void setup_show_timeout(void* self);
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
  void store_program(int target);
  void copy_loaded_program(int target);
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
