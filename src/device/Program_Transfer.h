#pragma once

#include <cstddef>
#include <cstdint>

class PXK;

// The transfer of one program between the device and the device object's
// edit buffer: reception of a dump into the staging buffer, packet by
// packet (closed loop: each packet answered with ACK or NAK), and the upload
// of the edit buffer in open loop (every packet at once) or closed loop
// (the header, then one packet per ACK, a NAKed packet sent again up to
// three times).
class Program_Transfer {
 public:
  explicit Program_Transfer(PXK& device) : p(device) {}
  Program_Transfer(const Program_Transfer&) = delete;
  Program_Transfer& operator=(const Program_Transfer&) = delete;

  // One program dump message (header or data packet); a whole dump goes
  // into the device object's edit buffer.
  void take(const uint8_t* m, std::size_t length);
  // The received part of a program dump (0: none in progress).
  int staged_length() const { return staging.received; }
  // The exchange will not be completed (its reply timer ran out): what
  // arrived of a program dump is dropped, so the next dump starts from its
  // header, and a closed-loop upload takes no more ACKs.
  void end();

  // The upload of the edit buffer: packet 0 with closed 0 or 1 starts one;
  // closed -1 sends packet n of the upload in progress.
  void upload(int packet, int closed);
  void ack(int packet);
  void nak(int packet);

 private:
  struct Staging {
    static constexpr int size = 1616;
    uint8_t bytes[size] = {};
    int received = 0;  // 0: no dump in progress
    int number = 0;
    bool closed = false;
    int packet_size = 0;
    int next_packet = 0;  // the number the next data packet must carry
    // The dump was dropped with a message already: the rest of it goes
    // without another.
    bool failure_told = false;
  };
  struct Upload_State {
    int offset = 0;
    int packet = -1;  // packet last sent, -1 before the first upload
    bool closed = false;
    int full_packets = 0;  // N
    int rest = 0;          // R
    int last_packet() const { return rest > 0 ? full_packets + 1 : full_packets; }
  };

  void drop_staged();
  void take_staged_program();
  void send_upload_packet(int n);
  void finish_upload();

  PXK& p;
  Staging staging;
  Upload_State upload_state;
  uint8_t nak_count = 0;
};
