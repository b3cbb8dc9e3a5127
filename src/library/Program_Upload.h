#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Midi_Outbox;
class Scheduler;

// One program image sent to the device, to its edit buffer or to a user
// location, open loop (every packet at once) or closed loop (the header,
// then one packet per ACK, a refused packet sent again up to three times,
// EOF after the last ACK), with the reply timer of an upload. The packets
// go through an outbox so that an image larger than the room left in the
// output ring still goes out whole. A successful upload is followed by the
// edit-buffer selection every program load sends (parameter 138 := 0). The
// caller hands it the device's ACKs, NAKs and CANCEL while it runs.
class Program_Upload {
 public:
  explicit Program_Upload(Midi_Outbox& out);
  ~Program_Upload();
  Program_Upload(const Program_Upload&) = delete;
  Program_Upload& operator=(const Program_Upload&) = delete;

  // image: header and packets as held; number: where it goes (-1 the edit
  // buffer), written into the header; every packet's checksum is made anew.
  // False (and nothing sent) when the image cannot be a program dump.
  bool start(const uint8_t* image, std::size_t length, int packet_size, int number, bool closed,
             int packet_delay_ms);
  bool running() const { return sent_ >= 0; }

  void ack(int packet);
  void nak(int packet);
  // The device refused the upload.
  void cancel();

  // Runs once when the upload ends: true when every packet was taken (open
  // loop: all of them posted).
  std::function<void(bool ok)> on_end;

 private:
  int last_packet() const;
  void send(int k);
  void end(bool ok);
  void arm_timer();
  void stop_timer();
  static void timeout(void* self);

  Midi_Outbox& out_;
  std::vector<uint8_t> image_;
  int packet_size_ = 0;
  bool closed_ = false;
  int packet_delay_ms_ = 0;
  int sent_ = -1;  // the packet sent last; -1 while not running
  int naks_ = 0;
  Scheduler* scheduler_ = nullptr;
};
