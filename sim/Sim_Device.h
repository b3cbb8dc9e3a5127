#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "sim/Sim_Config.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_Random.h"
#include "sim/Sim_State.h"
#include "sim/Sim_Wire.h"

// A simulated synthesizer of the family, speaking the E-mu editor protocol.
// It is driven from outside: receive() hands it the bytes the editor wrote
// (whole messages or pieces, running status and real-time bytes allowed)
// with the time they were written; poll() hands out the messages that are
// due on its output by then. Single-threaded; the frontends serialise calls.
class Sim_Device {
 public:
  explicit Sim_Device(const Sim_Config& config = Sim_Config());

  void receive(const uint8_t* data, std::size_t length, double now);
  void receive(const std::vector<uint8_t>& bytes, double now) {
    receive(bytes.data(), bytes.size(), now);
  }
  std::size_t poll(double now, const Sim_Output& out);
  // Everything due by now, as a list (tests).
  std::vector<std::vector<uint8_t>> take(double now);

  std::size_t pending() const { return wire_.pending(); }
  double next_due() const { return wire_.next_due(); }

  // Everything received and sent, timestamped.
  const std::vector<Sim_Record_Entry>& record() const { return wire_.record(); }
  std::vector<std::vector<uint8_t>> received_messages() const;
  std::vector<std::vector<uint8_t>> sent_messages() const;
  void clear_record() { wire_.clear_record(); }

  Sim_State& state() { return state_; }
  const Sim_State& state() const { return state_; }
  const Sim_Faults& faults() const { return faults_; }
  // Replaces the fault switches and re-arms the one-shot ones.
  void set_faults(const Sim_Faults& faults);
  Sim_Timing& timing() { return wire_.timing(); }

  // Observers for tests.
  bool download_active() const { return download_.active; }
  int uploads_stored() const { return uploads_stored_; }
  int last_upload_target() const { return last_upload_target_; }
  int auditions() const { return auditions_; }
  int dropped() const { return dropped_; }
  // Whether the skipped-packet fault has left its packet out yet.
  bool packet_skipped() const { return skipped_once_; }
  // The messages lost by the drop faults, in order.
  const std::vector<std::vector<uint8_t>>& dropped_messages() const { return dropped_messages_; }
  // The most name requests the device has held at once: received, and their
  // answer not yet out on the line.
  int most_names_held() const { return most_names_held_; }

 private:
  struct Download {
    bool active = false;
    bool closed = false;
    Sim_Program image;
    int last_sent = -1;
    int naks = 0;
  };
  struct Upload {
    bool active = false;
    bool closed = false;
    std::vector<uint8_t> bytes;
    int packet_size = 0;
    int packets = 0;
  };

  void feed(uint8_t byte);
  void dispatch(const std::vector<uint8_t>& m);
  void dispatch_universal(const std::vector<uint8_t>& m);
  void dispatch_emu(const std::vector<uint8_t>& m);
  void channel_message(const std::vector<uint8_t>& m);

  void send_inquiry_reply();
  void send_hardware_config();
  void send_name(const std::vector<uint8_t>& m);
  void send_pattern(const std::vector<uint8_t>& m);
  void send_setup();
  void apply_parameter_edit(const std::vector<uint8_t>& m);
  void start_download(const std::vector<uint8_t>& m);
  void send_download_packet(int k);
  void download_ack(int k);
  void download_nak(int k);
  void upload_packet(const std::vector<uint8_t>& m);
  void finish_upload();
  void copy_command(const std::vector<uint8_t>& m);
  void randomize_command(const std::vector<uint8_t>& m);

  std::vector<uint8_t> emu(uint8_t command, std::initializer_list<uint8_t> args) const;
  // Queues a message; returns when its last byte is out, or a negative
  // time when a drop fault lost it.
  double emit(std::vector<uint8_t> bytes, double packet_gap = 0.0);
  // A name request is taken on: counts what the device holds.
  void hold_name_request();
  void reply_short(uint8_t command, int packet);

  Sim_State state_;
  Sim_Wire wire_;
  Sim_Faults faults_;
  int drops_left_ = 0;
  int naks_left_ = 0;
  bool corrupted_once_ = false;
  bool skipped_once_ = false;

  // Incoming stream assembly.
  std::vector<uint8_t> message_;
  bool in_sysex_ = false;
  bool sysex_overflow_ = false;
  uint8_t running_status_ = 0;
  std::size_t data_needed_ = 0;

  double act_time_ = 0.0;  // when the message being handled has arrived
  Download download_;
  Upload upload_;
  int uploads_stored_ = 0;
  int last_upload_target_ = -2;
  int auditions_ = 0;
  int dropped_ = 0;
  std::vector<std::vector<uint8_t>> dropped_messages_;
  Sim_Random drop_random_{1};
  // When the answers to the name requests held are out on the line.
  std::deque<double> name_answers_due_;
  int most_names_held_ = 0;
};
