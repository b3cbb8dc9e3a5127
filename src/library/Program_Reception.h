#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One program dump coming in from the device, packet by packet, as the
// editor's own reception takes it: the header (answered with ACK 0 in
// closed loop), then the data packets (in closed loop each checked and
// answered with ACK, or with NAK and dropped), until the last, shorter
// packet. Then the whole dump is checked: its checksums, a length the
// family sends (1605 ... 1615 bytes), and the program number it carries.
class Program_Reception {
 public:
  enum class Result {
    ignored,   // a data packet before any header
    more,      // taken (or refused with NAK); more packets to come
    complete,  // the whole dump is in and passed its checks
    bad,       // the dump cannot be kept: reason() says why
  };

  // Before each request.
  void reset();
  // m is a whole program dump message (the dispatcher's minimum length);
  // expected the number the header must carry (-1 the edit buffer).
  Result packet(const uint8_t* m, std::size_t length, int expected);

  bool header_seen() const { return header_seen_; }
  // A packet of this dump was refused with NAK.
  bool refused_packet() const { return nak_sent_; }
  const std::string& reason() const { return reason_; }
  // The dump's bytes as received (after complete), and then it is reset.
  std::vector<uint8_t> take();

 private:
  Result header(const uint8_t* m, std::size_t length);
  Result data(const uint8_t* m, std::size_t length, int expected);
  Result bad(const char* why);

  std::vector<uint8_t> bytes_;
  bool header_seen_ = false;
  bool closed_ = false;
  bool nak_sent_ = false;
  std::string reason_;
};
