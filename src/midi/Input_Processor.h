#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class Message_Log;

// The GUI thread's view of the input ring and of the transport's state. Each
// ring entry is either a SysEx message (F0, length / 128, length % 128, then
// the message bytes, F0 ... F7) or a 4-byte channel event (status, data 1,
// data 2, source: 0 device input, 1 controller input).
class Input_Source {
 public:
  virtual ~Input_Source() = default;
  // Both device ports are open; while it is off the ring is left alone.
  virtual bool transfer_enabled() const = 0;
  // The MIDI timer runs; the poll re-arms itself only while it does.
  virtual bool timer_running() const = 0;
  virtual std::size_t read_space() const = 0;
  virtual std::size_t peek(uint8_t* destination, std::size_t n) const = 0;
  virtual std::size_t read(uint8_t* destination, std::size_t n) = 0;
};

// Empties the input ring every 10 ms: SysEx messages go to the device
// object's dispatch and into the message log, channel events move the
// on-screen controls (display only: the device already has them) and are
// logged as "IE." lines.
class Input_Processor {
 public:
  // The largest message the timer thread hands over is 1021 bytes.
  static constexpr std::size_t receive_capacity = 1024;
  static constexpr double poll_interval = 0.01;

  // One complete incoming SysEx message (E-mu or universal).
  using Sysex_Handler = std::function<void(const uint8_t* message, std::size_t length)>;
  // While it answers true, incoming SysEx is read and thrown away, one
  // message per poll.
  using Cancel_Check = std::function<bool()>;
  // The device object's controller map: MIDI controller number -> control
  // index 1-15 (1-12 sliders "A" to "L", 13-15 footswitches 1-3), 0 when
  // the controller is not assigned.
  using Controller_Lookup = std::function<int(int controller)>;

  explicit Input_Processor(Input_Source* source = nullptr);
  ~Input_Processor();
  Input_Processor(const Input_Processor&) = delete;
  Input_Processor& operator=(const Input_Processor&) = delete;

  void set_source(Input_Source* source) { source_ = source; }
  Input_Source* source() const { return source_; }
  void set_sysex_handler(Sysex_Handler handler) { sysex_handler_ = std::move(handler); }
  void set_cancel_check(Cancel_Check check) { cancel_check_ = std::move(check); }
  void set_controller_lookup(Controller_Lookup lookup) { controller_lookup_ = std::move(lookup); }
  // The log that receives the "I." and "IE." lines; the program's message
  // log unless set.
  void set_log(Message_Log* log);

  // Arms the poll at once through the scheduler (the MIDI timer has
  // started); it then re-arms itself every poll_interval while the timer
  // runs. stop() takes it off the scheduler.
  void start();
  void stop();

  // One poll: reads everything the ring holds.
  void poll();
  // What one channel event does to the screen.
  void route_event(uint8_t status, uint8_t data1, uint8_t data2, uint8_t source);

 private:
  void take_sysex(const uint8_t* message, std::size_t length);
  void discard(std::size_t length);
  void route_controller(uint8_t controller, uint8_t value);

  Input_Source* source_;
  Message_Log* log_;
  Sysex_Handler sysex_handler_;
  Cancel_Check cancel_check_;
  Controller_Lookup controller_lookup_;
  uint8_t receive_[receive_capacity];
};

// The poll as a scheduler timeout; data is the Input_Processor.
void process_midi_in(void* data);
