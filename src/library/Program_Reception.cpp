/*
 * Gathers one program dump in bytes_ as its packets arrive and decides when it is whole and fit to
 * keep. packet() hands a header to header(), which starts the buffer, and what follows to data(),
 * which appends it and checks the whole dump after the short last packet. bad() abandons the dump,
 * take() hands it over.
 */
#include "library/Program_Reception.h"

#include <utility>

#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "model/Dump_Bytes.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"

namespace {
// Offset of a 14-bit number: the program number in a header, the packet number in a data packet.
constexpr std::size_t number_pos = 7;
// Data packets: 9 bytes before the payload, the checksum and F7 after it.
constexpr std::size_t data_header = 9;
}  // namespace

void Program_Reception::reset() {
  bytes_.clear();
  header_seen_ = false;
  closed_ = false;
  nak_sent_ = false;
  reason_.clear();
}

Program_Reception::Result Program_Reception::packet(const uint8_t* m, std::size_t length,
                                                    int expected) {
  const uint8_t sub = m[Emu::pos_argument];
  if (sub == Dump_Sub::closed_header || sub == Dump_Sub::open_header) return header(m, length);
  if (!header_seen_) return Result::ignored;
  return data(m, length, expected);
}

// A header that arrives in the middle of a dump replaces what was gathered so far.
Program_Reception::Result Program_Reception::header(const uint8_t* m, std::size_t length) {
  if (length != static_cast<std::size_t>(Program_Dump::header_size)) return bad("wrong length");
  closed_ = m[Emu::pos_argument] == Dump_Sub::closed_header;
  if (closed_) send_ack(0);
  bytes_.assign(m, m + length);
  header_seen_ = true;
  nak_sent_ = false;
  return Result::more;
}

Program_Reception::Result Program_Reception::data(const uint8_t* m, std::size_t length,
                                                  int expected) {
  // Framing takes 11 bytes; with fewer, the unsigned payload length below would wrap around.
  if (length < data_header + 2) return bad("wrong length");
  // Larger than any program of the family: not acknowledged.
  if (bytes_.size() + length > static_cast<std::size_t>(Program_Dump::extended_length))
    return bad("wrong length");
  if (closed_) {
    const int packet = read14u(m + number_pos);
    if (Dump_Bytes::checksum(m + data_header, length - data_header - 2) != m[length - 2]) {
      // The refused packet is not appended, so bytes_ still ends where its repeat belongs.
      send_nak(packet);
      nak_sent_ = true;
      return Result::more;
    }
    send_ack(packet);
  }
  bytes_.insert(bytes_.end(), m, m + length);
  if (length > Dump_Sub::last_packet_max) return Result::more;
  int packet_size = 0;
  switch (Program_File::check(bytes_.data(), bytes_.size(), packet_size)) {
    case Program_File::Verdict::ok:
      break;
    case Program_File::Verdict::bad_checksum:
      return bad("bad checksum");
    case Program_File::Verdict::unsupported:
      return bad("wrong length");
  }
  if (read14(bytes_.data() + number_pos) != expected) return bad("wrong program number");
  return Result::complete;
}

// With header_seen_ cleared, the abandoned dump's remaining packets are ignored until a new header
// comes.
Program_Reception::Result Program_Reception::bad(const char* why) {
  reason_ = why;
  bytes_.clear();
  header_seen_ = false;
  return Result::bad;
}

std::vector<uint8_t> Program_Reception::take() {
  std::vector<uint8_t> out = std::move(bytes_);
  reset();
  return out;
}
