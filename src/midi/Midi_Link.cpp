/*
 * Carries MIDI between the ports and the rest of the program through two byte rings. Outgoing
 * messages are queued by send_sysex and send_event and written to the device by tick; incoming
 * bytes are read by tick, put together by the assemblers and queued for read_input. tick runs on a
 * timer thread, or as a ticker under a manual clock. A stream may be replaced only after quiesce
 * has switched transfer off and tick has acknowledged that it is idle. Transfer is switched on
 * when both the device's input and output are open.
 */
#include "midi/Midi_Link.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef __linux__
#include <pthread.h>
#endif

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Manual_Clock.h"
#include "app/Midi_Status.h"
#include "app/Notices.h"
#include "midi/Gui_Wakeup.h"
#include "midi/Midi_Filter.h"
#include "midi/Midi_Logger.h"
#include "midi/Midi_Message.h"

namespace {

// In seconds, so the input handler is run up to a hundred times a second.
constexpr double poll_period = 0.01;
constexpr char timer_failure[] = "*** Could not start MIDI timer.";

// Counts the status byte and its data bytes: 3 for a note on, 2 for a program change.
std::size_t event_length(uint8_t status) {
  return 1 + static_cast<std::size_t>(Midi::data_length(status));
}

// The problems of the MIDI systems as one line for the port list.
std::string joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += (text.empty() ? "" : " ") + problem;
  return text;
}

}  // namespace

// Only lists the ports; none is opened here, and the timer starts with the first port that is.
// Null drivers are skipped.
Midi_Link::Midi_Link(std::vector<Midi_Driver*> drivers, Manual_Clock* clock)
    : clock_(clock),
      input_ring_(Byte_Ring::create(ring_size)),
      output_ring_(Byte_Ring::create(ring_size)),
      input_channel_mask_(Midi_Filter::all_channels),
      controller_channel_mask_(Midi_Filter::all_channels),
      device_assembler_(*this, Midi_Filter::device_input),
      controller_assembler_(controller_sink_, Midi_Filter::controller_input) {
  if (notices) {
    notices->status("Populating MIDI ports...");
    notices->flush();
  }
  for (Midi_Driver* driver : drivers) {
    if (!driver) continue;
    drivers_.push_back(driver);
    std::vector<std::string> outputs = driver->output_names();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      // The ports of all drivers form one list, and each entry keeps the index its own driver
      // uses. With two outputs on the first driver and three on the second, port 3 is the second
      // driver's index 1.
      outputs_.push_back({driver, static_cast<int>(i)});
      output_names_.push_back(outputs[i]);
      if (device_view) device_view->add_output_port(outputs[i]);
    }
    std::vector<std::string> inputs = driver->input_names();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      inputs_.push_back({driver, static_cast<int>(i)});
      input_names_.push_back(inputs[i]);
      if (device_view) device_view->add_input_port(inputs[i]);
    }
    for (std::string& problem : driver->problems()) problems_.push_back(std::move(problem));
  }
  if (notices) {
    // A system that lists nothing today says why, where the ports would be.
    std::string text;
    for (const std::string& problem : problems_) text += (text.empty() ? "*** " : " ") + problem;
    notices->status(text);
    if (!problems_.empty()) device_view->show_port_problems(joined(problems_));
    notices->flush();
  }
}

// The order matters: transfer goes off, the timer sends what is still queued and acknowledges,
// then it is stopped, and only then do the streams go. Clearing timer_started_ early keeps the GUI
// callbacks from running the input handler meanwhile.
Midi_Link::~Midi_Link() {
  if (timer_started_) {
    idle_acknowledged_.store(false, std::memory_order_release);
    forwarding_enabled_.store(false, std::memory_order_release);
    timer_started_ = false;
    transfer_enabled_.store(false, std::memory_order_release);
    wake();
    wait_until_idle();
    stop_timer();
  }
  // The input streams call wake() until they are gone.
  device_in_.reset();
  device_out_.reset();
  controller_in_.reset();
}

// ---- The timer -------------------------------------------------------------

bool Midi_Link::start_timer() {
  if (timer_started_) return true;
  // Under a manual clock with no separate scheduler, the clock runs the timeouts as well.
  poll_scheduler_ = scheduler ? scheduler : clock_;
  gui_wake_pending_.store(false, std::memory_order_relaxed);
  last_woken_run_ = -1.0;
  if (poll_scheduler_) poll_scheduler_->add_timeout(0.0, poll, this);
  timer_started_ = true;
  if (clock_) {
    ticker_id_ = clock_->add_ticker([this](double) { tick(); });
    return true;
  }
  try {
    // Set before the thread exists: timer_main tests it first and would return at once if it still
    // read false.
    thread_running_.store(true, std::memory_order_release);
    thread_ = std::thread(&Midi_Link::timer_main, this);
  } catch (const std::system_error&) {
    // No thread came into being, so the state is taken back and a later attempt to open a port can
    // try again.
    thread_running_.store(false);
    timer_started_ = false;
    if (poll_scheduler_) poll_scheduler_->remove_timeout(poll, this);
    if (notices) notices->status(timer_failure);
    std::fprintf(stderr, "%s\n", timer_failure);
    return false;
  }
  return true;
}

void Midi_Link::stop_timer() {
  if (poll_scheduler_) {
    // Both timeouts hold a pointer to this link and must not outlive it.
    poll_scheduler_->remove_timeout(poll, this);
    poll_scheduler_->remove_timeout(poll_soon, this);
  }
  soon_armed_ = false;
  if (clock_) {
    clock_->remove_ticker(ticker_id_);
    ticker_id_ = 0;
  }
  thread_running_.store(false, std::memory_order_release);
  // The thread may be in its idle sleep, and the join would otherwise have to wait until that
  // ends.
  wake();
  if (thread_.joinable()) thread_.join();
}

void Midi_Link::timer_main() {
  // Periods are counted from the start, so waking late once does not shift
  // every later tick; after a long stall (a suspended machine) the count
  // starts again instead of racing to catch up. When there is no traffic it
  // sleeps until woken (see the class comment).
  constexpr long period_ns = tick_period_us * 1000L;
  constexpr long max_behind = 50;
#ifdef __linux__
  // Named, so that a look at the process's threads tells ours from the
  // MIDI system's.
  pthread_setname_np(pthread_self(), "tessaran-timer");
#endif
  wakeup_.restart();
  int idle_ticks = 0;
  while (thread_running_.load(std::memory_order_acquire)) {
    // Sleeping needs both a run of ticks without work and inputs that can all wake the timer. An
    // input that cannot would go unread while the timer slept.
    if (idle_ticks >= idle_ticks_before_sleep && inputs_wake_.load(std::memory_order_acquire)) {
      // Clearing the request before looking means that whatever is queued
      // from here on posts the wake-up, and whatever was queued before is
      // seen by this tick.
      wake_requested_.exchange(false, std::memory_order_acq_rel);
      if (tick()) {
        idle_ticks = 0;
        wakeup_.restart();
      } else {
        sleep_until_woken();
      }
      continue;
    }
    wakeup_.sleep_period(period_ns);
    idle_ticks = tick() ? 0 : idle_ticks + 1;
    wakeup_.catch_up(period_ns, max_behind);
  }
}

void Midi_Link::sleep_until_woken() {
  gauges_.note_sleep();
  wakeup_.wait(gauges_.idle_wait_ms());
}

void Midi_Link::wake() {
  // Only the call that finds no request pending posts; the timer clears the
  // request each time before it looks for work and sleeps.
  if (clock_) return;
  if (!wake_requested_.exchange(true, std::memory_order_acq_rel)) wakeup_.post();
}

void Midi_Link::update_input_wakeups() {
  // A closed input does not count against sleeping. With only the device's input open, its own
  // flag decides; with both closed the timer may sleep.
  inputs_wake_.store((!device_in_ || device_in_wakes_) && (!controller_in_ || controller_in_wakes_),
                     std::memory_order_release);
}

// Only problems that were not in the last list are announced, while the port list is refreshed on
// every change. Going from A to A and B announces B; going back to A announces nothing but still
// updates the list.
void Midi_Link::check_port_problems() {
  std::vector<std::string> now;
  for (Midi_Driver* driver : drivers_)
    for (std::string& problem : driver->problems()) now.push_back(std::move(problem));
  std::string text;
  for (const std::string& problem : now)
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
      text += (text.empty() ? "*** " : " ") + problem;
  // Must be worked out before the move below, which takes the contents of now.
  const bool changed = now != problems_;
  problems_ = std::move(now);
  if (changed && device_view) device_view->show_port_problems(joined(problems_));
  if (text.empty()) return;
  std::fprintf(stderr, "%s\n", text.c_str());
  if (notices) notices->status(text);
}

void Midi_Link::poll(void* data) {
  auto* link = static_cast<Midi_Link*>(data);
  // Returning here also ends the chain of polls, since the next one is due only if this call
  // reaches repeat_timeout.
  if (!link->timer_started_) return;
  if (link->gui_wakeup_) {
    // Input wakes the GUI thread; this timeout is left to look at the MIDI
    // systems as often as the poll does.
    constexpr double problem_check_period = polls_per_problem_check * poll_period;
    link->check_port_problems();
    link->run_woken_input();
    if (link->timer_started_ && link->poll_scheduler_)
      link->poll_scheduler_->repeat_timeout(problem_check_period, poll, link);
    return;
  }
  // A MIDI system that goes away while we run (a JACK server ended) is
  // said at once; looked at a few times a second.
  if (++link->polls_since_check_ >= polls_per_problem_check) {
    link->polls_since_check_ = 0;
    link->check_port_problems();
  }
  if (link->input_handler_) link->input_handler_();
  if (link->timer_started_ && link->poll_scheduler_)
    link->poll_scheduler_->repeat_timeout(poll_period, poll, link);
}

bool Midi_Link::set_gui_wakeup(Gui_Wakeup* wakeup) {
  // The timer thread reads gui_wakeup_ without a lock, so it may change only while that thread is
  // not running.
  if (timer_started_) return false;
  gui_wakeup_ = wakeup;
  gui_wake_pending_.store(false, std::memory_order_relaxed);
  return true;
}

// Only the first entry queued since the last run posts a wake, so a burst of messages costs the
// GUI thread one.
void Midi_Link::wake_gui() {
  if (gui_wakeup_ && !gui_wake_pending_.exchange(true, std::memory_order_acq_rel))
    gui_wakeup_->wake();
}

void Midi_Link::take_woken_input() {
  if (!timer_started_) return;
  // A run already due reads this input too; the flag stays set until then,
  // so that the timer does not wake us for every message meanwhile.
  if (soon_armed_) return;
  if (poll_scheduler_) {
    // Keeps runs at least one poll period apart. After a run at 5.000 s, a wake at 5.004 s arms
    // the next run for 0.006 s later. A negative last_woken_run_ means there was no run yet, and
    // the input is read at once.
    const double wait = last_woken_run_ + poll_period - poll_scheduler_->now();
    if (last_woken_run_ >= 0.0 && wait > 0.0) {
      arm_soon(wait);
      return;
    }
  }
  run_woken_input();
}

void Midi_Link::poll_soon(void* data) {
  auto* link = static_cast<Midi_Link*>(data);
  link->soon_armed_ = false;
  if (link->timer_started_) link->run_woken_input();
}

void Midi_Link::run_woken_input() {
  // Cleared before the ring is read (see the class comment).
  gui_wake_pending_.exchange(false, std::memory_order_acq_rel);
  if (poll_scheduler_) last_woken_run_ = poll_scheduler_->now();
  if (input_handler_) input_handler_();
  // Entries the handler left behind have already used up their wake, and perhaps nothing new
  // arrives to cause another, so a further run is armed.
  if (timer_started_ && input_ring_->read_space() > 0) arm_soon(poll_period);
}

void Midi_Link::arm_soon(double seconds) {
  // At most one poll_soon is pending at a time; a second request relies on the one already due.
  if (soon_armed_ || !poll_scheduler_) return;
  soon_armed_ = true;
  poll_scheduler_->add_timeout(seconds, poll_soon, this);
}

// On return the output ring has been sent and tick touches no stream until transfer is switched on
// again, so the caller may replace one. The caller must switch transfer back on itself. Changing
// the output also clears forwarding, because forwarded events are written to that stream.
void Midi_Link::quiesce(bool clear_forwarding) {
  // Cleared before transfer goes off, so that an acknowledgement from an earlier stop cannot be
  // taken for this one.
  idle_acknowledged_.store(false, std::memory_order_release);
  if (clear_forwarding) forwarding_enabled_.store(false, std::memory_order_release);
  transfer_enabled_.store(false, std::memory_order_release);
  wake();
  wait_until_idle();
}

void Midi_Link::wait_until_idle() {
  if (clock_) {
    // No thread: run the tick here. It acknowledges on the first call with
    // nothing queued, the second at the latest.
    for (int i = 0; i < 4 && !idle_acknowledged_.load(std::memory_order_acquire); ++i) tick();
    return;
  }
  while (!idle_acknowledged_.load(std::memory_order_acquire))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool Midi_Link::tick() {
  // The ring must be empty too: messages queued before transfer went off still go out to the old
  // port before the timer reports idle.
  if (!transfer_enabled_.load(std::memory_order_acquire) && output_ring_->read_space() == 0) {
    // Drops half a message from the old port, which would otherwise be joined to the first bytes
    // of the next one.
    device_assembler_.reset();
    controller_assembler_.reset();
    idle_acknowledged_.store(true, std::memory_order_release);
    return false;
  }
  bool worked = false;
  // Each round takes at most one message from each input and sends one entry, so a long output
  // queue does not hold up the input. With nothing to send the loop ends after one round; further
  // input waits for the next tick, and returning true keeps the timer from sleeping until then.
  for (;;) {
    std::size_t length = 0;
    if (transfer_enabled_.load(std::memory_order_acquire) && device_in_ &&
        device_in_->read(receive_buffer_, sizeof receive_buffer_, length)) {
      device_assembler_.feed(receive_buffer_, length, device_id_.load(std::memory_order_relaxed),
                             input_channel_mask_.load(std::memory_order_relaxed));
      worked = true;
    }
    if (forwarding_enabled_.load(std::memory_order_acquire) && controller_in_ &&
        controller_in_->read(receive_buffer_, sizeof receive_buffer_, length)) {
      controller_assembler_.feed(receive_buffer_, length, 0,
                                 controller_channel_mask_.load(std::memory_order_relaxed));
      worked = true;
    }
    if (output_ring_->read_space() == 0) break;
    send_output_entry();
    worked = true;
  }
  return worked;
}

void Midi_Link::send_output_entry() {
  uint8_t first = 0;
  output_ring_->peek(&first, 1);
  // The first byte tells the two kinds of entry apart: a SysEx start means a three-byte header and
  // then the message, anything else a channel event.
  if (first == Midi::sysex_start) {
    uint8_t header[Sysex_Assembler::header_size];
    output_ring_->read(header, sizeof header);
    uint32_t length = header[1] * 128u + header[2];
    length = output_ring_->read(send_buffer_, std::min<uint32_t>(length, sizeof send_buffer_));
    write_out(send_buffer_, length);
  } else {
    // Events take three bytes in the ring whatever their kind; event_length leaves the unused one
    // out of what is written, so a program change goes out as two bytes.
    uint8_t event[3];
    output_ring_->read(event, sizeof event);
    write_out(event, event_length(event[0]));
  }
}

// Without an output the data is dropped. A failed write is reported and not tried again, as the
// entry has already left the ring.
void Midi_Link::write_out(const uint8_t* data, std::size_t length) {
  if (!device_out_) return;
  if (!device_out_->write(data, length, driver_error_))
    std::fprintf(stderr, "%s\n", driver_error_.c_str());
}

// Moves the event to the basic channel if that option is on and the device is not in omni mode:
// status 0x95 with basic channel 2 becomes 0x92. The program gets the same changed event as the
// device.
void Midi_Link::forward_controller_event(uint8_t status, uint8_t data1, uint8_t data2) {
  if (map_controller_channel_.load(std::memory_order_relaxed) &&
      midi_mode_.load(std::memory_order_relaxed) != midi_mode_omni)
    status = static_cast<uint8_t>((status & Midi_Status::kind_mask) |
                                  basic_channel_.load(std::memory_order_relaxed));
  // The fourth byte tells the reader where the event came from: 1 for the controller, 0 for the
  // device.
  const uint8_t entry[4] = {status, data1, data2, 1};
  queue_input(entry, sizeof entry);
  // Written straight to the port, since this already runs within tick. The device gets the event
  // even when the input ring had no room for the program's copy.
  write_out(entry, event_length(status));
}

void Midi_Link::sysex_entry(const uint8_t* entry, std::size_t entry_length) {
  if (!queue_input(entry, entry_length)) return;
  gauges_.note_input(input_ring_->write_space(), static_cast<uint32_t>(entry_length));
}

void Midi_Link::channel_event(uint8_t status, uint8_t data1, uint8_t data2) {
  const uint8_t entry[4] = {status, data1, data2, 0};
  queue_input(entry, sizeof entry);
}

bool Midi_Link::queue_input(const uint8_t* entry, std::size_t length) {
  // Whole entries only: a reader must never find half of one.
  if (input_ring_->write_space() < length) {
    std::fprintf(stderr, "*** MIDI input buffer full: %s of %zu bytes dropped.\n",
                 entry[0] == Midi::sysex_start ? "SysEx message" : "event", length);
    return false;
  }
  input_ring_->write(entry, static_cast<uint32_t>(length));
  // Comes after the write, so that the woken thread finds the entry in the ring.
  wake_gui();
  return true;
}

// ---- Ports -----------------------------------------------------------------

bool Midi_Link::open_output(int port) {
  if (port < 0 || static_cast<std::size_t>(port) >= outputs_.size()) return false;
  if (port == output_port_) return true;
  if (timer_started_) quiesce(true);
  if (!start_timer()) return false;
  // The old stream is closed before the new one is opened. If opening fails, no output is left and
  // transfer stays off.
  device_out_.reset();
  output_port_ = -1;
  std::string error;
  const Port_Ref& ref = outputs_[static_cast<std::size_t>(port)];
  std::unique_ptr<Midi_Out_Stream> stream = ref.driver->open_output(ref.index, error);
  if (!stream) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  device_out_ = std::move(stream);
  output_port_ = port;
  if (input_open()) transfer_enabled_.store(true, std::memory_order_release);
  if (controller_open()) forwarding_enabled_.store(true, std::memory_order_release);
  wake();
  return true;
}

bool Midi_Link::open_input(int port) {
  if (port < 0 || static_cast<std::size_t>(port) >= inputs_.size()) return false;
  // Both kinds of input are chosen from the same list, and one port cannot serve as both.
  if (port == controller_port_) {
    if (notices) notices->message("In-port must be different from Ctrl-port.");
    return false;
  }
  if (port == input_port_) return true;
  if (timer_started_) quiesce(false);
  if (!start_timer()) return false;
  device_in_.reset();
  input_port_ = -1;
  update_input_wakeups();
  std::string error;
  const Port_Ref& ref = inputs_[static_cast<std::size_t>(port)];
  std::unique_ptr<Midi_In_Stream> stream = ref.driver->open_input(ref.index, error);
  if (!stream) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  device_in_wakes_ = stream->set_wakeup([this] { wake(); });
  device_in_ = std::move(stream);
  input_port_ = port;
  update_input_wakeups();
  // A channel set for the previous port does not carry over; set_input_channel has to be called
  // again after opening.
  input_channel_mask_.store(Midi_Filter::all_channels);
  if (output_open()) transfer_enabled_.store(true, std::memory_order_release);
  // Anything that came in before the wake-up was set is read now.
  wake();
  return true;
}

bool Midi_Link::open_controller(int port) {
  if (port < 0 || static_cast<std::size_t>(port) >= inputs_.size()) return false;
  if (port == input_port_) {
    if (notices) notices->message("Ctrl-port must be different from In-port");
    return false;
  }
  // quiesce switches transfer off, so its state is remembered here and restored at the end,
  // whether or not the controller could be opened.
  const bool transfer = transfer_enabled();
  forwarding_enabled_.store(false, std::memory_order_release);
  // The timer must not read the controller stream while it is replaced.
  if (timer_started_) quiesce(false);
  bool opened = false;
  if (start_timer()) {
    const int previous = controller_port_;
    controller_in_.reset();
    controller_port_ = -1;
    update_input_wakeups();
    // Choosing the port that is already open closes it: the stream is gone by now, nothing is
    // opened and the result is false.
    if (previous != port) {
      std::string error;
      const Port_Ref& ref = inputs_[static_cast<std::size_t>(port)];
      controller_in_ = ref.driver->open_input(ref.index, error);
      if (!controller_in_) {
        std::fprintf(stderr, "%s\n", error.c_str());
      } else {
        opened = true;
        controller_in_wakes_ = controller_in_->set_wakeup([this] { wake(); });
        update_input_wakeups();
        controller_port_ = port;
        // Channels 0 to 15 let one channel through; 16, or any other number, lets all through.
        int channel = cfg ? cfg->get(Option::controller_channel) : 16;
        controller_channel_mask_.store(channel >= 0 && channel < 16 ? Midi_Filter::channel(channel)
                                                                    : Midi_Filter::all_channels);
        // Taken now even without a device output: opening the output later
        // turns forwarding on but reads no option.
        if (cfg) map_controller_channel_.store(cfg->get(Option::map_controller_channel) != 0);
        if (output_open()) forwarding_enabled_.store(true, std::memory_order_release);
      }
    }
  }
  if (transfer) transfer_enabled_.store(true, std::memory_order_release);
  wake();
  return opened;
}

void Midi_Link::set_controller_channel(int channel) {
  if (channel < 0 || channel > 16) return;
  // Stored even while no controller is open; open_controller reads it from there.
  if (cfg) cfg->set(Option::controller_channel, channel);
  if (controller_open())
    controller_channel_mask_.store(channel == 16 ? Midi_Filter::all_channels
                                                 : Midi_Filter::channel(channel));
}

void Midi_Link::set_input_channel(int channel) {
  if (channel < 0 || channel > 15) return;
  if (input_open()) input_channel_mask_.store(Midi_Filter::channel(channel));
}

void Midi_Link::set_basic_channel(int channel) {
  if (channel < 0 || channel > 15) return;
  basic_channel_.store(static_cast<uint8_t>(channel));
}

// ---- Sending and receiving -------------------------------------------------

int Midi_Link::send_sysex(const uint8_t* message, std::size_t length) {
  if (!transfer_enabled() || !message || length == 0 || length > max_sysex_out) return 0;
  if (message[0] != Midi::sysex_start || message[length - 1] != Midi::sysex_end) {
    std::fprintf(stderr, "*** Not a SysEx message (%zu bytes), not sent.\n", length);
    return 0;
  }
  // Header and message are joined here so that one write puts them into the ring and the timer
  // does not find a header without its message.
  uint8_t entry[Sysex_Assembler::header_size + max_sysex_out];
  entry[0] = Midi::sysex_start;
  // The length is split into base 128, high part first: 300 bytes give 2 and 44, and the reader
  // computes 2 * 128 + 44.
  entry[1] = static_cast<uint8_t>(length / 128);
  entry[2] = static_cast<uint8_t>(length % 128);
  std::memcpy(entry + Sysex_Assembler::header_size, message, length);
  const uint32_t entry_length = static_cast<uint32_t>(length + Sysex_Assembler::header_size);
  if (output_ring_->write_space() < entry_length) {
    std::fprintf(stderr, "*** MIDI output buffer full: SysEx message of %zu bytes dropped.\n",
                 length);
    return 0;
  }
  output_ring_->write(entry, entry_length);
  wake();
  gauges_.note_output(output_ring_->write_space(), entry_length);
  if (logger_) logger_->log_sysex(message, length, 0);
  return 1;
}

// Returns true only if the space is there and transfer is still on; the loop also ends when
// transfer goes off.
bool Midi_Link::wait_for_output_space(uint32_t bytes, int timeout_ms) {
  if (bytes > ring_size) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (transfer_enabled() && output_ring_->write_space() < bytes) {
    if (!timer_started_) return false;  // nothing drains the ring
    if (clock_) {
      tick();
      // One tick sends all it can, so if there is still too little space, another tick would not
      // help.
      if (output_ring_->write_space() < bytes) return false;
      continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return transfer_enabled();
}

void Midi_Link::send_event(int status, int data1, int data2, int channel) {
  if (!transfer_enabled()) return;
  // The number is compared with 0xFF as well because the cast drops the higher bits: 0x190 would
  // pass as 0x90. Channel -1 stands for the basic channel.
  if (!Midi::is_channel_status(static_cast<uint8_t>(status)) || status > 0xFF || channel < -1 ||
      channel > 15) {
    std::fprintf(stderr, "*** Not a channel event (%02X, channel %d), not sent.\n", status & 0xFF,
                 channel);
    return;
  }
  if (channel == -1) channel = basic_channel();
  // The channel argument replaces the one in status, so 0x93 with channel 5 is sent as 0x95. Data
  // is cut to seven bits: 200 becomes 72.
  const uint8_t entry[3] = {static_cast<uint8_t>((status & Midi_Status::kind_mask) | channel),
                            static_cast<uint8_t>(data1 & 0x7F), static_cast<uint8_t>(data2 & 0x7F)};
  if (output_ring_->write_space() < sizeof entry) {
    std::fprintf(stderr, "*** MIDI output buffer full: event dropped.\n");
    return;
  }
  output_ring_->write(entry, sizeof entry);
  wake();
  if (logger_) logger_->log_event_out(entry[0], entry[1], entry[2]);
}

bool Midi_Link::read_input(Input_Entry& entry) {
  // While transfer is off the entries stay in the ring and nothing is handed out.
  if (!transfer_enabled()) return false;
  uint8_t first = 0;
  if (input_ring_->peek(&first, 1) == 0) return false;
  if (first == Midi::sysex_start) {
    uint8_t header[Sysex_Assembler::header_size];
    input_ring_->read(header, sizeof header);
    uint32_t length = header[1] * 128u + header[2];
    entry.sysex = true;
    // The length handed out counts the message without its header, and is limited to what
    // entry.bytes can hold.
    entry.length = input_ring_->read(entry.bytes, std::min<uint32_t>(length, sizeof entry.bytes));
  } else {
    entry.sysex = false;
    // One byte more than an event in the output ring, for the mark that tells controller from
    // device.
    entry.length = input_ring_->read(entry.bytes, 4);
  }
  return true;
}
