#pragma once

// The owner of the process-wide objects: the configuration store, the device
// object, the transport with its input processing and drivers, the built-in
// simulated synthesizer, the program library and the running whole-device
// job. It holds the user interface and the scheduler it is given (they
// outlive it). The running program has one, made by main; every test makes
// its own with fakes. The one that exists is `Process::current()`; the names
// the core uses for its objects (cfg, pxk, midi, ...) are accessors onto it
// (app/Context.h).
//
// This floor sees none of the owned types: each part comes with the
// function that ends it, written where its type is complete (owned() and
// lent() below make them), so this class only orders their ends. The device
// object and the configuration store are made by Process::replace_device()
// and Process::replace_config_store() on the device floor.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Screen_Views.h"

class Scheduler;
class Config_Store;
class PXK;
class Midi_Link;
class Midi_Driver;
class Input_Processor;
class Program_Library;
class Dump_Listener;
class Device_Transfers;
class Gui_Wakeup;
class Model_Host;
struct Exchange_Flags;
class Widget_Host;
struct Window_Places;
enum class Program_Origin;

// What the command line asks of the start-up.
struct Start_Settings {
  int requested_device_id = -1;  // -1: the device used last time
  bool autoconnect = true;
  bool help_requested = false;
  int scale_percent = 0;     // "--scale": the size for this run; 0: none given
  std::string option_error;  // why an option was refused, for the terminal
};

// Save warnings held back while the program ends, said once afterwards.
struct Held_Save_Warnings {
  bool held = false;
  std::string text;
};

// The library that keeps every program the editor sees, and whether its
// failure to write was told already (once per library).
struct Arrival_Keeping {
  Program_Library* keeper = nullptr;
  bool failure_told = false;
};

class Process {
 public:
  // A part and the function that ends it.
  template <typename T>
  using Owned = std::unique_ptr<T, void (*)(T*)>;
  // Owned parts are deleted by the owner; lent ones (a test's rig keeps
  // them) are only forgotten.
  template <typename T>
  static Owned<T> owned(std::unique_ptr<T> part) {
    return Owned<T>(part.release(), [](T* p) { delete p; });
  }
  template <typename T>
  static Owned<T> lent(T* part) {
    return Owned<T>(part, [](T*) {});
  }
  template <typename T>
  static Owned<T> none() {
    return Owned<T>(nullptr, [](T*) {});
  }

  // Becomes the current owner; the one it replaces is current again after it.
  Process();
  // Ends everything it owns (end_objects()).
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  static Process* current() { return current_; }

  // Given, not owned.
  Screen_Views& screen() { return screen_; }
  Scheduler* scheduler() const { return scheduler_; }
  void set_scheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

  Start_Settings& start_settings() { return start_; }

  // The configuration store. A store replaced or ended saves itself as it
  // goes (when it is due), still current while it does.
  Config_Store* config() const { return config_.get(); }
  Config_Store& set_config_store(std::unique_ptr<Config_Store> store);
  // The store of device id, for the built-in synthesizer's folder or the
  // real devices': the ports of the old one are remembered in it first; the
  // new one is applied, its saved ports found in today's lists, and what
  // its loading had to say is shown on the status line. (Device floor.)
  Config_Store& replace_config_store(int id, bool builtin_synth);
  void end_config_store();

  // The device object. Replacing it ends the old one, if any, and after it
  // the store (the next device object connects with the store of its id),
  // then makes a fresh one, which is not connected. (Device floor.)
  PXK* device() const { return device_.get(); }
  PXK& replace_device();
  // Ends the device object, then the configuration store.
  void end_device();
  // Tests only: the device object handed over without ending it, to see
  // what the rest of the program does while the one it began with is not
  // the current one; and a device object of the test's own (lent) or the
  // one handed over made the current one (the one it replaces ends).
  Owned<PXK> take_device() { return std::move(device_); }
  void set_device(Owned<PXK> device) { device_ = std::move(device); }

  // The transport and what ends with it. The drivers end after the
  // transport, the last given first.
  Midi_Link* transport() const { return transport_.get(); }
  void set_transport(Owned<Midi_Link> transport) { transport_ = std::move(transport); }
  void set_input(Owned<Input_Processor> input) { input_ = std::move(input); }
  void add_driver(Owned<Midi_Driver> driver) { drivers_.push_back(std::move(driver)); }
  // The built-in synthesizer lives in a room of its own: only its end is
  // known here.
  void set_builtin_synth(Owned<void> synth) { builtin_synth_ = std::move(synth); }
  void* builtin_synth() const { return builtin_synth_.get(); }
  // What wakes the GUI thread when input arrives: the transport holds it,
  // so it ends right after the transport.
  void set_transport_wakeup(Owned<Gui_Wakeup> wakeup) { wakeup_ = std::move(wakeup); }
  void end_transport();

  // The program library the running program made (whether it opened or
  // not: what opening had to say is shown from it).
  Program_Library* library() const { return library_.get(); }
  void set_library(Owned<Program_Library> library);
  // The library of the running program, null when none could be opened
  // (the name the core uses: `program_library`), and the one that keeps
  // every program the editor sees.
  Program_Library* program_library() const { return program_library_; }
  void set_program_library(Program_Library* library) { program_library_ = library; }
  Arrival_Keeping& arrivals() { return arrivals_; }
  // Who is told of every program image the editor sees (the name the model
  // uses: `program_receiver`); null while nobody keeps programs.
  using Program_Receiver_Function = void(const uint8_t* image, std::size_t length,
                                         Program_Origin origin, const std::string& where);
  Program_Receiver_Function* program_receiver() const { return program_receiver_; }
  void set_program_receiver(Program_Receiver_Function* receiver) { program_receiver_ = receiver; }

  // The one running whole-device job (a backup or a restore): it takes the
  // device's dumps while it runs, sets itself here when it starts and clears
  // itself when it ends. The jobs' holder (made by the floor that runs
  // them, on first use) ends before the transport goes.
  Dump_Listener* running_job() const { return running_job_; }
  void set_running_job(Dump_Listener* job) { running_job_ = job; }
  Device_Transfers* jobs() const { return jobs_.get(); }
  void set_jobs(Owned<Device_Transfers> jobs) { jobs_ = std::move(jobs); }

  Held_Save_Warnings& save_warnings() { return save_warnings_; }

  // The state that ties a request to the device to its reply (made on first
  // use by midi/Exchange_Flags.h); it ends with the owner, after all else.
  Exchange_Flags* exchange_flags() const { return exchange_.get(); }
  void set_exchange_flags(Owned<Exchange_Flags> flags) { exchange_ = std::move(flags); }

  // The device object's face to the program model (the name the model
  // uses: `model_host`); null while there is none.
  Model_Host* model_host() const { return model_host_; }
  void set_model_host(Model_Host* host) { model_host_ = host; }

  // Whom the widgets report to (ui/widgets/Widget_Host.h); null while the
  // screen has installed none.
  Widget_Host* widget_host() const { return widget_host_; }
  void set_widget_host(Widget_Host* host) { widget_host_ = host; }

  // Whether names are asked for without a pause after each batch, while no
  // configuration store holds the setting.
  bool& fast_sync() { return fast_sync_; }

  // Tests stand in for the end of the program (ui/Exit_Actions.h).
  struct Exit_Seams {
    void (*exit)() = nullptr;
    void (*process_end)(int status) = nullptr;
  };
  Exit_Seams& exit_seams() { return exit_seams_; }

  // Where the secondary windows were placed against the main window
  // (ui/Window_Placement.cpp, which makes it on first use).
  Window_Places* window_places() const { return window_places_.get(); }
  void set_window_places(Owned<Window_Places> places) { window_places_ = std::move(places); }

  // Ends, in this order: the device object (it writes its caches and puts
  // muted layers back on the device, through the store and the transport),
  // the configuration store (which saves itself, with the names of the
  // ports the device object remembered), the whole-device jobs (done with
  // the device now; they keep time-outs on the scheduler and the progress
  // window on screen), the input processing and the transport, the built-in
  // synthesizer and the drivers under the transport, and last the program
  // library, which nothing writes to any more. The user interface and the
  // scheduler are not owned and stay.
  void end_objects();

 private:
  static Process* current_;
  Process* previous_ = nullptr;

  // First, so that it ends last: the other parts may still use it as they end.
  Owned<Exchange_Flags> exchange_ = none<Exchange_Flags>();
  Screen_Views screen_;
  Scheduler* scheduler_ = nullptr;
  Start_Settings start_;

  Owned<PXK> device_ = none<PXK>();
  Owned<Config_Store> config_ = none<Config_Store>();
  Dump_Listener* running_job_ = nullptr;
  Owned<Device_Transfers> jobs_ = none<Device_Transfers>();
  Owned<Input_Processor> input_ = none<Input_Processor>();
  Owned<Midi_Link> transport_ = none<Midi_Link>();
  Owned<Gui_Wakeup> wakeup_ = none<Gui_Wakeup>();
  Owned<void> builtin_synth_ = none<void>();
  std::vector<Owned<Midi_Driver>> drivers_;
  Owned<Program_Library> library_ = none<Program_Library>();
  Program_Library* program_library_ = nullptr;
  Arrival_Keeping arrivals_;
  Program_Receiver_Function* program_receiver_ = nullptr;

  Held_Save_Warnings save_warnings_;
  Model_Host* model_host_ = nullptr;
  Widget_Host* widget_host_ = nullptr;
  bool fast_sync_ = false;
  Exit_Seams exit_seams_;
  Owned<Window_Places> window_places_ = none<Window_Places>();
};
