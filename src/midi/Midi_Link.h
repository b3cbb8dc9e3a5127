#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "midi/Byte_Ring.h"
#include "midi/Link_Gauges.h"
#include "midi/Midi_Driver.h"
#include "midi/Sysex_Assembler.h"
#include "midi/Timer_Wakeup.h"

class Gui_Wakeup;
class Manual_Clock;
class Scheduler;
class Midi_Logger;

// The MIDI transport: the synthesizer's output and input ports, an optional
// controller keyboard input, and the 1 ms timer that moves bytes between the
// driver streams and two byte rings.
//
// Threads. Everything here is called on the GUI thread except tick(), which
// the timer runs (and which calls the GUI wake-up, when one is set). The GUI
// queues messages for the device into the output ring (send_sysex,
// send_event) and takes what came in from the input ring (read_input). The
// timer drains the output ring to the device, assembles SysEx from the
// device input into the input ring, and forwards controller events to the
// device (queuing a copy for the display). The two sides share only the
// rings and a few atomic flags and values, each with one writer; ports are
// changed only after the timer has acknowledged that it is idle.
//
// Construction:
//   Midi_Link link({rtmidi_driver, loopback_driver});        // real 1 ms thread
//   Midi_Link link({loopback_driver}, &manual_clock);         // tests
// Port indexes run over the drivers in the order given: first every port of
// the first driver, then those of the next. The drivers are not owned and
// must outlive the link.
//
// Manual tick mode (a Manual_Clock given): no thread is started. The tick
// runs as a ticker of the clock, once per simulated millisecond, on the
// test's thread; so a test can run editor, loopback driver and simulated
// synthesizer together with clock.advance() and nothing ever sleeps. Port
// changes then run the tick directly for the idle handshake. tick() may also
// be called by hand.
//
// The real timer keeps its 1 ms period only while there is traffic. After
// idle_ticks_before_sleep ticks in a row that found nothing to do, the
// thread sleeps until it is woken: by send_sysex and send_event after
// queueing, by the idle handshake and shutdown, and by the input streams
// when a message arrives (Midi_In_Stream::set_wakeup). The first tick after
// a wake-up runs at once and the period starts again from there. The sleep
// is bounded by default_idle_wait_ms, so that even a wake-up that never came
// would not hold anything for good; every source of work wakes the timer, so
// the bound is long and an idle timer costs one wake-up a second. With an
// open input stream that cannot wake the timer, it never sleeps and polls
// every 1 ms as before. The wake-up is a flag and a semaphore; the rings and
// flags stay free of locks.
//
// The GUI poll. When the timer starts, a timeout due at once is registered
// with the process-wide scheduler (the given clock when there is none); it
// calls the input handler (set_input_handler) and re-arms itself every
// 0.01 s while the timer runs. The handler empties the input ring with
// read_input; it must not re-arm anything itself.
//
// The woken GUI. With a Gui_Wakeup set (the program sets one; tests that
// drive the poll by the clock do not), nothing polls: the timer calls
// wake() after it queued input, and the GUI thread answers with
// take_woken_input, which runs the input handler at once, or 0.01 s after
// the last run when that was more recent, so that under traffic the
// handler still runs at most every 0.01 s and reads what came meanwhile in
// one go. What a run leaves in the ring (transfer disabled, a cancelled
// transfer dropping one message a run) is read again 0.01 s later, as the
// poll did. The scheduled timeout stays, but comes every 0.25 s only, to
// look at the MIDI systems' problems; it then runs the handler as well, so a
// wake-up that never arrived delays input by no more than that.
// Lost wake-ups: one flag, gui_wake_pending_, set by the timer with the
// wake-up and cleared by the GUI thread just before the handler reads the
// ring. Only the timer's write that finds it clear calls wake(), so whatever
// is queued after the clear wakes the GUI again, and whatever was queued
// before it is seen by that run.
class Midi_Link : private Sysex_Assembler::Sink {
 public:
  static constexpr uint32_t ring_size = 2048;
  // Empty ticks in a row before the timer sleeps until woken.
  static constexpr int idle_ticks_before_sleep = 32;

  // One entry taken from the input ring.
  struct Input_Entry {
    bool sysex = false;
    // SysEx: the message F0 ... F7. Event: status, data 1, data 2, source
    // (0 the device input, 1 the controller input).
    uint8_t bytes[Sysex_Assembler::buffer_size] = {};
    std::size_t length = 0;
  };

  explicit Midi_Link(std::vector<Midi_Driver*> drivers, Manual_Clock* clock = nullptr);
  ~Midi_Link() override;
  Midi_Link(const Midi_Link&) = delete;
  Midi_Link& operator=(const Midi_Link&) = delete;

  // Port names, in the order of the port menus.
  const std::vector<std::string>& output_names() const { return output_names_; }
  const std::vector<std::string>& input_names() const { return input_names_; }
  // Why a MIDI system lists no ports (Midi_Driver::problems, all drivers):
  // as at construction, and looked at again by the GUI poll, which says in
  // the status line (and on standard error) what is new, such as a JACK
  // server that went away.
  const std::vector<std::string>& port_problems() const { return problems_; }

  // Index into output_names(). False for an index outside the list, on a
  // driver error (its text goes to standard error) or when the timer cannot
  // start.
  bool open_output(int port);
  // Index into input_names(); the controller's port is refused with a message.
  bool open_input(int port);
  // Choosing the controller port already open closes it and returns false;
  // choosing the device input is refused with a message.
  bool open_controller(int port);
  bool output_open() const { return output_port_ >= 0; }
  bool input_open() const { return input_port_ >= 0; }
  bool controller_open() const { return controller_port_ >= 0; }
  int output_port() const { return output_port_; }
  int input_port() const { return input_port_; }
  int controller_port() const { return controller_port_; }

  // 0-15 one channel, 16 all; stored as the controller-channel option.
  void set_controller_channel(int channel);
  // The one channel (0-15) whose messages the device input passes.
  void set_input_channel(int channel);

  // Queues a SysEx message (F0 ... F7) for the device. 1 when queued, 0 when
  // not: transfer disabled, longer than 1024 bytes, or no room in the ring.
  int send_sysex(const uint8_t* message, std::size_t length);
  // Queues a channel event; channel -1 means basic_channel().
  void send_event(int status, int data1, int data2, int channel = -1);

  // The message filters of the device input and the controller input
  // (Midi_Filter masks): synchronisation narrows them, normal work opens
  // them again.
  void set_input_filters(uint32_t device, uint32_t controller) {
    device_assembler_.set_filter(device);
    controller_assembler_.set_filter(controller);
  }

  // Free bytes in the output ring now; a SysEx message takes its length + 3,
  // an event 3.
  uint32_t output_space() const { return output_ring_->write_space(); }
  // Waits, at most timeout_ms, until the output ring has room for bytes:
  // for a caller that must queue more than the ring holds and cannot come
  // back later (a transfer that puts the device back as the device object
  // goes away). Without the timer thread (manual clock) the tick runs here.
  // False when there is no room in time or transfer is disabled.
  bool wait_for_output_space(uint32_t bytes, int timeout_ms);

  // Takes the next entry of the input ring; false when it is empty or
  // transfer is disabled.
  bool read_input(Input_Entry& entry);

  void set_input_handler(std::function<void()> handler) { input_handler_ = std::move(handler); }
  // Turns the poll into the woken GUI (see the class comment); null turns
  // it back. Not owned: it must outlive the link or be unset first. Only
  // while no port is open (the timer reads it): false otherwise.
  bool set_gui_wakeup(Gui_Wakeup* wakeup);
  // GUI thread: the answer to Gui_Wakeup::wake().
  void take_woken_input();
  // Runs the input handler now, between two polls (while the timer runs):
  // for a caller that must see a reply as soon as it is in the ring.
  void poll_input_now() {
    if (timer_started_ && input_handler_) input_handler_();
  }
  // Not owned; null for none.
  void set_logger(Midi_Logger* logger) { logger_ = logger; }

  // Values shared with the timer, written by the device object.
  void store_device_id(int id) { device_id_.store(static_cast<uint8_t>(id & 0x7F)); }
  int device_id() const { return device_id_.load(); }
  void set_basic_channel(int channel);
  int basic_channel() const { return basic_channel_.load(); }
  // 0 Omni, 1 Poly, 2 Multi, 255 unknown.
  void set_midi_mode(int mode) { midi_mode_.store(static_cast<uint8_t>(mode)); }
  int midi_mode() const { return midi_mode_.load(); }

  // Where the link stands: whether the timer runs, whether messages move
  // between the rings and the ports, whether the controller's channel
  // messages are passed on.
  struct Link_Status {
    bool timer_started;
    bool transfer_enabled;
    bool forwarding_enabled;
    // Whether the controller's channel messages go out on the basic channel
    // (taken from the configuration as the ports open).
    bool map_controller_channel;
  };
  Link_Status status() const {
    return {timer_started_, transfer_enabled(), forwarding_enabled_.load(),
            map_controller_channel_.load()};
  }

  // The rings' marks and the timer's sleeps (midi/Link_Gauges.h).
  Link_Gauges& gauges() { return gauges_; }
  const Link_Gauges& gauges() const { return gauges_; }

  // One period of the timer; see the class comment. True when it moved
  // anything (read an input message or sent an output entry).
  bool tick();

 private:
  static constexpr std::size_t max_sysex_out = 1024;
  static constexpr uint8_t initial_device_id = 127;
  static constexpr int midi_mode_omni = 0;
  static constexpr int midi_mode_unknown = 255;
  // The timer's period in microseconds.
  static constexpr int tick_period_us = 1000;
  // The longest sleep without a wake-up.
  static constexpr int default_idle_wait_ms = 1000;
  struct Port_Ref {
    Midi_Driver* driver;
    int index;
  };
  // Channel messages from the controller keyboard are forwarded, not queued.
  class Controller_Sink : public Sysex_Assembler::Sink {
   public:
    explicit Controller_Sink(Midi_Link& link) : link_(link) {}
    void sysex_entry(const uint8_t*, std::size_t) override {}
    void channel_event(uint8_t status, uint8_t data1, uint8_t data2) override {
      link_.forward_controller_event(status, data1, data2);
    }

   private:
    Midi_Link& link_;
  };

  bool transfer_enabled() const { return transfer_enabled_.load(std::memory_order_acquire); }
  void check_port_problems();
  bool start_timer();
  void stop_timer();
  void timer_main();
  void quiesce(bool clear_forwarding);
  void wait_until_idle();
  // Any thread: makes a sleeping timer run a tick now.
  void wake();
  void sleep_until_woken();
  // Remembers whether every open input stream wakes the timer.
  void update_input_wakeups();
  static void poll(void* data);
  // The woken GUI's runs of the input handler (GUI thread).
  static void poll_soon(void* data);
  void run_woken_input();
  void arm_soon(double seconds);
  // Timer thread: input was queued.
  void wake_gui();

  void forward_controller_event(uint8_t status, uint8_t data1, uint8_t data2);
  void send_output_entry();
  void write_out(const uint8_t* data, std::size_t length);
  void sysex_entry(const uint8_t* entry, std::size_t entry_length) override;
  void channel_event(uint8_t status, uint8_t data1, uint8_t data2) override;
  bool queue_input(const uint8_t* entry, std::size_t length);

  std::vector<Port_Ref> outputs_;
  std::vector<Port_Ref> inputs_;
  std::vector<std::string> output_names_;
  std::vector<std::string> input_names_;
  std::vector<Midi_Driver*> drivers_;
  std::vector<std::string> problems_;
  static constexpr int polls_per_problem_check = 25;
  int polls_since_check_ = 0;
  int output_port_ = -1;
  int input_port_ = -1;
  int controller_port_ = -1;

  Manual_Clock* clock_;
  Scheduler* poll_scheduler_ = nullptr;
  int ticker_id_ = 0;
  std::thread thread_;
  std::atomic<bool> thread_running_{false};
  bool timer_started_ = false;
  // Set by every wake() and cleared by the sleeping timer; only the wake()
  // that sets it posts the wake-up, so posts stay few.
  std::atomic<bool> wake_requested_{false};
  Timer_Wakeup wakeup_;
  std::atomic<bool> inputs_wake_{true};
  bool device_in_wakes_ = false;      // GUI thread only
  bool controller_in_wakes_ = false;  // GUI thread only

  std::function<void()> input_handler_;
  // Written only while the timer is stopped; read by the timer.
  Gui_Wakeup* gui_wakeup_ = nullptr;
  std::atomic<bool> gui_wake_pending_{false};
  bool soon_armed_ = false;       // GUI thread only
  double last_woken_run_ = -1.0;  // GUI thread only, the scheduler's time
  Midi_Logger* logger_ = nullptr;

  // Shared with the timer (see the class comment for who writes what).
  std::unique_ptr<Byte_Ring> input_ring_;
  std::unique_ptr<Byte_Ring> output_ring_;
  std::unique_ptr<Midi_In_Stream> device_in_;
  std::unique_ptr<Midi_Out_Stream> device_out_;
  std::unique_ptr<Midi_In_Stream> controller_in_;
  std::atomic<bool> transfer_enabled_{false};
  std::atomic<bool> forwarding_enabled_{false};
  std::atomic<bool> idle_acknowledged_{false};
  std::atomic<bool> map_controller_channel_{true};
  std::atomic<uint8_t> device_id_{initial_device_id};
  std::atomic<uint8_t> basic_channel_{0};
  std::atomic<uint8_t> midi_mode_{midi_mode_unknown};
  std::atomic<uint16_t> input_channel_mask_;
  std::atomic<uint16_t> controller_channel_mask_;
  Link_Gauges gauges_{ring_size, default_idle_wait_ms};

  // Timer-only state: fixed buffers, allocated with the link.
  Controller_Sink controller_sink_{*this};
  Sysex_Assembler device_assembler_;
  Sysex_Assembler controller_assembler_;
  uint8_t receive_buffer_[Sysex_Assembler::buffer_size] = {};
  uint8_t send_buffer_[Sysex_Assembler::buffer_size + Sysex_Assembler::header_size] = {};
  std::string driver_error_;
};
