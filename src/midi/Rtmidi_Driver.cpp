#include "midi/Rtmidi_Driver.h"

#include <dlfcn.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "midi/Byte_Ring.h"

namespace {

// RtMidi's own queue, unused while our callback takes every message.
constexpr unsigned int input_queue_size = 512;
// What may wait for the timer: many short messages or a few long dumps.
// A message that does not fit is dropped whole and reported.
constexpr uint32_t input_ring_size = 1u << 16;
constexpr char alsa_sequencer[] = "/dev/snd/seq";

std::string system_label(RtMidi::Api api) {
  switch (api) {
    case RtMidi::LINUX_ALSA:
      return "ALSA";
    case RtMidi::UNIX_JACK:
      return "JACK";
    case RtMidi::MACOSX_CORE:
      return "CoreMIDI";
    case RtMidi::WINDOWS_MM:
      return "WinMM";
    default:
      return RtMidi::getApiDisplayName(api);
  }
}

// libjack reports a missing server at length on standard error, before RtMidi
// adds its own words. We ask the server ourselves first, with libjack quiet,
// so that a machine without JACK gets one line. libjack is reached through
// the process's symbol table: it is loaded when RtMidi was built with JACK.
std::atomic<bool> jack_quiet{false};

void jack_message(const char* text) {
  if (!jack_quiet.load()) std::fprintf(stderr, "%s\n", text);
}

// A JACK server that goes away (ended, crashed) while we run tells its
// clients through their shutdown callback; RtMidi sets none on its own.
void jack_went_away(void* gone) { static_cast<std::atomic<bool>*>(gone)->store(true); }

// Opens a client of our own, active and with the shutdown callback setting
// gone; null when no server answers. It stays open as the driver's watch.
void* open_jack_watch(const std::string& client_name, std::atomic<bool>* gone) {
  using Open = void* (*)(const char*, int, int*, ...);
  using Close = int (*)(void*);
  using Set_Handler = void (*)(void (*)(const char*));
  using On_Shutdown = void (*)(void*, void (*)(void*), void*);
  using Activate = int (*)(void*);
  auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "jack_client_open"));
  auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "jack_client_close"));
  auto set_error = reinterpret_cast<Set_Handler>(dlsym(RTLD_DEFAULT, "jack_set_error_function"));
  auto set_info = reinterpret_cast<Set_Handler>(dlsym(RTLD_DEFAULT, "jack_set_info_function"));
  auto on_shutdown = reinterpret_cast<On_Shutdown>(dlsym(RTLD_DEFAULT, "jack_on_shutdown"));
  auto activate = reinterpret_cast<Activate>(dlsym(RTLD_DEFAULT, "jack_activate"));
  if (!open || !close) return nullptr;
  if (set_error) set_error(jack_message);
  if (set_info) set_info(jack_message);
  constexpr int no_start_server = 0x01;  // JackNoStartServer
  int status = 0;
  jack_quiet.store(true);
  void* client = open(client_name.c_str(), no_start_server, &status);
  jack_quiet.store(false);
  if (!client) return nullptr;
  if (on_shutdown) on_shutdown(client, jack_went_away, gone);
  if (activate) activate(client);
  return client;
}

// Closes the watch on a thread of its own, which frees the flag after it:
// a server that does not answer would hold the caller, and once the client
// is closed no callback can come.
void close_jack_watch(void* client, std::atomic<bool>* gone) {
  using Close = int (*)(void*);
  auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "jack_client_close"));
  if (!client || !close) {
    if (!client) delete gone;
    return;
  }
  try {
    std::thread([close, client, gone] {
      close(client);
      delete gone;
    }).detach();
  } catch (const std::system_error&) {
    // No thread: the client stays open until the process ends.
  }
}

// With an error callback RtMidi reports instead of throwing; the text is
// kept for the caller.
void keep_error(RtMidiError::Type, const std::string& text, void* data) {
  *static_cast<std::string*>(data) = text;
}

// A JACK client being opened (and RtMidi opens one in each constructor)
// waits for its server without a time-out of its own: a server that is
// stopped or hung would hold the caller for good. So such work runs on a
// thread of its own and is waited for at most timeout_ms. Work that does
// not come back in time is abandoned: its thread runs on, and destroys what
// the work made if it ever comes back. work must capture nothing of the
// caller's by reference. False when abandoned.
template <typename Result>
bool run_bounded(int timeout_ms, std::function<Result()> work, Result& result) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
    bool abandoned = false;
    Result result;
  };
  auto shared = std::make_shared<Shared>();
  try {
    std::thread([shared, work = std::move(work)]() mutable {
      Result made = work();
      std::unique_lock<std::mutex> lock(shared->mutex);
      if (shared->abandoned) return;  // made goes here, on this thread
      shared->result = std::move(made);
      shared->done = true;
      shared->done_cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock<std::mutex> lock(shared->mutex);
  if (!shared->done_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                [&] { return shared->done; })) {
    shared->abandoned = true;
    return false;
  }
  result = std::move(shared->result);
  return true;
}

constexpr char jack_not_answering[] = "the JACK server does not answer";

// Input arrives on RtMidi's own thread (ALSA's reader, JACK's process
// callback) and is copied into a fixed ring that the MIDI timer reads, each
// message as a 4-byte length and its bytes. The copy takes no lock and
// allocates nothing, which JACK's real-time thread requires, and lets us
// wake the timer the moment something has come in.
class Rtmidi_In_Stream : public Midi_In_Stream {
 public:
  Rtmidi_In_Stream(RtMidi::Api api, const std::string& client_name)
      : queue_(Byte_Ring::create(input_ring_size)), in_(api, client_name, input_queue_size) {
    in_.setErrorCallback(keep_error, &error_);
    // SysEx, timing and active sensing all come through; the transport's
    // own filters decide what is kept.
    in_.ignoreTypes(false, false, false);
    in_.setCallback(&Rtmidi_In_Stream::received, this);
  }

  RtMidiIn& port() { return in_; }
  const std::string& error() const { return error_; }

  bool read(uint8_t* buffer, std::size_t capacity, std::size_t& length) override {
    report_dropped();
    if (remaining_ == 0) {
      uint8_t header[entry_header];
      if (queue_->peek(header, entry_header) < entry_header) return false;
      const uint32_t size = decode_length(header);
      // The body is published after the header; wait for the whole entry.
      if (queue_->read_space() < entry_header + size) return false;
      queue_->read(header, entry_header);
      remaining_ = size;
    }
    if (capacity == 0) return false;
    length =
        queue_->read(buffer, static_cast<uint32_t>(std::min<std::size_t>(capacity, remaining_)));
    remaining_ -= static_cast<uint32_t>(length);
    return true;
  }

  bool set_wakeup(std::function<void()> wake) override {
    if (wake_set_.load(std::memory_order_acquire)) return true;
    wake_ = std::move(wake);
    wake_set_.store(true, std::memory_order_release);
    return true;
  }

 private:
  static constexpr uint32_t entry_header = 4;

  static uint32_t decode_length(const uint8_t* h) {
    return h[0] | (uint32_t{h[1]} << 8) | (uint32_t{h[2]} << 16) | (uint32_t{h[3]} << 24);
  }

  // On RtMidi's thread.
  static void received(double, std::vector<unsigned char>* message, void* data) {
    auto* self = static_cast<Rtmidi_In_Stream*>(data);
    if (!message || message->empty()) return;
    const auto size = static_cast<uint32_t>(std::min<std::size_t>(message->size(), UINT32_MAX));
    if (self->queue_->write_space() < entry_header + size) {
      self->dropped_.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    const uint8_t header[entry_header] = {
        static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
        static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    self->queue_->write(header, entry_header);
    self->queue_->write(message->data(), size);
    if (self->wake_set_.load(std::memory_order_acquire)) self->wake_();
  }

  // On the reader's thread, which may write to standard error.
  void report_dropped() {
    const uint32_t dropped = dropped_.load(std::memory_order_relaxed);
    if (dropped == reported_) return;
    std::fprintf(stderr, "*** MIDI input: %u message(s) dropped, the input queue was full.\n",
                 dropped - reported_);
    reported_ = dropped;
  }

  std::string error_;
  std::unique_ptr<Byte_Ring> queue_;
  std::function<void()> wake_;
  std::atomic<bool> wake_set_{false};
  std::atomic<uint32_t> dropped_{0};
  uint32_t reported_ = 0;
  uint32_t remaining_ = 0;  // bytes of the current message not yet handed out
  // Last, so that it is destroyed first: its destructor stops the thread
  // that runs received(), which uses everything above.
  RtMidiIn in_;
};

class Rtmidi_Out_Stream : public Midi_Out_Stream {
 public:
  Rtmidi_Out_Stream(RtMidi::Api api, const std::string& client_name) : out_(api, client_name) {
    out_.setErrorCallback(keep_error, &error_);
  }

  RtMidiOut& port() { return out_; }
  const std::string& error() const { return error_; }

  bool write(const uint8_t* data, std::size_t length, std::string& error) override {
    error_.clear();
    out_.sendMessage(data, length);
    if (error_.empty()) return true;
    error = error_;
    return false;
  }

 private:
  std::string error_;
  RtMidiOut out_;
};

// Opens the port named name on an RtMidi object; false with error filled.
template <typename Stream>
bool open_named(Stream& stream, const Rtmidi_Driver::Port& port, const char* own_name,
                std::string& error) {
  auto& p = stream.port();
  unsigned int count = p.getPortCount();
  for (unsigned int i = 0; i < count; ++i) {
    if (p.getPortName(i) != port.name) continue;
    p.openPort(i, own_name);
    if (p.isPortOpen()) return true;
    error = port.label + ": " + (stream.error().empty() ? "could not be opened" : stream.error());
    return false;
  }
  error = port.label + ": the port is no longer there.";
  return false;
}

}  // namespace

Rtmidi_Driver::Rtmidi_Driver(std::string client_name, std::vector<std::string> systems)
    : client_name_(std::move(client_name)), systems_(std::move(systems)) {}

namespace {

struct Listing {
  bool answered = false;  // the system's server is running and answered
  // JACK: the watch client and its went-away flag (see open_jack_watch).
  void* watch = nullptr;
  std::atomic<bool>* gone = nullptr;
  std::vector<Rtmidi_Driver::Port> inputs;
  std::vector<Rtmidi_Driver::Port> outputs;
  std::string error;
};

// The ports of one system, as RtMidi lists them.
Listing list_ports(RtMidi::Api api, const std::string& client_name, const std::string& label) {
  Listing listing;
  if (api == RtMidi::UNIX_JACK) {
    listing.gone = new std::atomic<bool>(false);
    listing.watch = open_jack_watch(client_name, listing.gone);
    if (!listing.watch) {
      delete listing.gone;
      listing.gone = nullptr;
      return listing;
    }
  }
  listing.answered = true;
  std::string error;
  try {
    RtMidiIn in(api, client_name);
    in.setErrorCallback(keep_error, &error);
    RtMidiOut out(api, client_name);
    out.setErrorCallback(keep_error, &error);
    for (unsigned int i = 0, n = in.getPortCount(); i < n; ++i) {
      std::string name = in.getPortName(i);
      listing.inputs.push_back({static_cast<int>(api), name, label + ": " + name});
    }
    for (unsigned int i = 0, n = out.getPortCount(); i < n; ++i) {
      std::string name = out.getPortName(i);
      listing.outputs.push_back({static_cast<int>(api), name, label + ": " + name});
    }
  } catch (const RtMidiError& e) {
    listing.inputs.clear();
    listing.outputs.clear();
    listing.error = e.getMessage();
  }
  return listing;
}

}  // namespace

// The ports are listed on first use rather than at construction, so that
// the transport can say "Populating MIDI ports..." while this (slow, with a
// JACK check) work is done.
void Rtmidi_Driver::enumerate() {
  if (enumerated_) return;
  enumerated_ = true;
  const std::vector<std::string>& systems = systems_;
  std::vector<RtMidi::Api> compiled;
  RtMidi::getCompiledApi(compiled);
  for (RtMidi::Api api : compiled) {
    if (api == RtMidi::RTMIDI_DUMMY || api == RtMidi::UNSPECIFIED) continue;
    if (!systems.empty() &&
        std::find(systems.begin(), systems.end(), RtMidi::getApiName(api)) == systems.end())
      continue;
    const std::string label = system_label(api);
    if (api == RtMidi::LINUX_ALSA && access(alsa_sequencer, R_OK | W_OK) != 0) {
      std::fprintf(stderr, "%s: no MIDI sequencer on this machine, no ports listed.\n",
                   label.c_str());
      continue;
    }
    Listing listing;
    if (api == RtMidi::UNIX_JACK) {
      const std::string client = client_name_;
      if (!run_bounded<Listing>(
              jack_answer_ms, [api, client, label] { return list_ports(api, client, label); },
              listing)) {
        std::fprintf(stderr, "%s: %s, no ports listed.\n", label.c_str(), jack_not_answering);
        problems_.push_back(label + ": " + jack_not_answering + ".");
        continue;
      }
      if (!listing.answered) {
        std::fprintf(stderr, "%s: no JACK server running, no ports listed.\n", label.c_str());
        continue;
      }
    } else {
      listing = list_ports(api, client_name_, label);
    }
    if (!listing.error.empty()) {
      std::fprintf(stderr, "%s: %s\n", label.c_str(), listing.error.c_str());
      close_jack_watch(listing.watch, listing.gone);
      continue;
    }
    if (listing.watch) {
      jack_watch_ = listing.watch;
      jack_gone_ = listing.gone;
    }
    inputs_.insert(inputs_.end(), listing.inputs.begin(), listing.inputs.end());
    outputs_.insert(outputs_.end(), listing.outputs.begin(), listing.outputs.end());
    apis_.push_back(static_cast<int>(api));
  }
}

std::vector<std::string> Rtmidi_Driver::problems() {
  enumerate();
  if (jack_gone_ && jack_gone_->load() && !jack_gone_reported_) {
    jack_gone_reported_ = true;
    problems_.push_back(system_label(RtMidi::UNIX_JACK) + ": the JACK server has gone away.");
  }
  return problems_;
}

Rtmidi_Driver::~Rtmidi_Driver() { close_jack_watch(jack_watch_, jack_gone_); }

std::vector<std::string> Rtmidi_Driver::input_names() {
  enumerate();
  std::vector<std::string> names;
  for (const Port& p : inputs_) names.push_back(p.label);
  return names;
}

std::vector<std::string> Rtmidi_Driver::output_names() {
  enumerate();
  std::vector<std::string> names;
  for (const Port& p : outputs_) names.push_back(p.label);
  return names;
}

namespace {

template <typename Stream>
struct Opened {
  std::unique_ptr<Stream> stream;
  std::string error;
};

// Makes a stream of ours and has it open: the named port of another
// program (port set), or a port of its own that others connect to
// (virtual_name set). On JACK the wait is bounded (see run_bounded).
template <typename Stream>
Opened<Stream> open_stream(int api, const std::string& client_name, const Rtmidi_Driver::Port* port,
                           const char* own_name, const std::string& virtual_name) {
  auto open = [api, client_name, port_copy = port ? *port : Rtmidi_Driver::Port{},
               named = port != nullptr, own = std::string(own_name ? own_name : ""), virtual_name] {
    Opened<Stream> opened;
    try {
      auto stream = std::make_unique<Stream>(static_cast<RtMidi::Api>(api), client_name);
      if (named) {
        if (!open_named(*stream, port_copy, own.c_str(), opened.error)) return opened;
      } else {
        stream->port().openVirtualPort(virtual_name);
        if (!stream->error().empty()) {
          opened.error = stream->error();
          return opened;
        }
      }
      opened.stream = std::move(stream);
    } catch (const RtMidiError& e) {
      opened.error = (named ? port_copy.label + ": " : std::string()) + e.getMessage();
    }
    return opened;
  };
  if (api != RtMidi::UNIX_JACK) return open();
  Opened<Stream> opened;
  if (!run_bounded<Opened<Stream>>(Rtmidi_Driver::jack_answer_ms, open, opened)) {
    opened.stream.reset();
    opened.error = (port ? port->label + ": " : std::string("JACK: ")) + jack_not_answering + ".";
  }
  return opened;
}

}  // namespace

std::unique_ptr<Midi_In_Stream> Rtmidi_Driver::open_input(int index, std::string& error) {
  enumerate();
  if (index < 0 || static_cast<std::size_t>(index) >= inputs_.size()) {
    error = "No MIDI input " + std::to_string(index) + ".";
    return nullptr;
  }
  const Port& port = inputs_[static_cast<std::size_t>(index)];
  Opened<Rtmidi_In_Stream> opened =
      open_stream<Rtmidi_In_Stream>(port.api, client_name_, &port, "in", "");
  if (!opened.stream) error = opened.error;
  return std::move(opened.stream);
}

std::unique_ptr<Midi_Out_Stream> Rtmidi_Driver::open_output(int index, std::string& error) {
  enumerate();
  if (index < 0 || static_cast<std::size_t>(index) >= outputs_.size()) {
    error = "No MIDI output " + std::to_string(index) + ".";
    return nullptr;
  }
  const Port& port = outputs_[static_cast<std::size_t>(index)];
  Opened<Rtmidi_Out_Stream> opened =
      open_stream<Rtmidi_Out_Stream>(port.api, client_name_, &port, "out", "");
  if (!opened.stream) error = opened.error;
  return std::move(opened.stream);
}

bool Rtmidi_Driver::pick_system(const std::string& system, int& api, std::string& error) {
  enumerate();
  for (int a : apis_) {
    if (system.empty() || RtMidi::getApiName(static_cast<RtMidi::Api>(a)) == system) {
      api = a;
      return true;
    }
  }
  error =
      system.empty() ? "No MIDI system available." : "MIDI system " + system + " not available.";
  return false;
}

std::unique_ptr<Midi_In_Stream> Rtmidi_Driver::open_virtual_input(const std::string& port_name,
                                                                  const std::string& system,
                                                                  std::string& error) {
  int api = 0;
  if (!pick_system(system, api, error)) return nullptr;
  Opened<Rtmidi_In_Stream> opened =
      open_stream<Rtmidi_In_Stream>(api, client_name_, nullptr, nullptr, port_name);
  if (!opened.stream) error = opened.error;
  return std::move(opened.stream);
}

std::unique_ptr<Midi_Out_Stream> Rtmidi_Driver::open_virtual_output(const std::string& port_name,
                                                                    const std::string& system,
                                                                    std::string& error) {
  int api = 0;
  if (!pick_system(system, api, error)) return nullptr;
  Opened<Rtmidi_Out_Stream> opened =
      open_stream<Rtmidi_Out_Stream>(api, client_name_, nullptr, nullptr, port_name);
  if (!opened.stream) error = opened.error;
  return std::move(opened.stream);
}
