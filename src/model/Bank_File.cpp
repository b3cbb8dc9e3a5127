#include "model/Bank_File.h"

#include <filesystem>
#include <system_error>

#include "app/File_Util.h"
#include "app/Midi_Status.h"
#include "model/Dump_Protocol.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"

namespace {

namespace P = Dump_Protocol;

// One piece of the file as the splitter sees it: a whole message (ok), a
// message cut short by the end of the file or by a status byte (truncated),
// or bytes outside any message (not_sysex).
struct Piece {
  std::size_t offset;
  std::size_t length;
  Bank_File::Verdict verdict;
};

std::vector<Piece> split(const uint8_t* b, std::size_t n) {
  std::vector<Piece> pieces;
  std::size_t pos = 0;
  while (pos < n) {
    if (b[pos] != P::sysex_start) {
      std::size_t start = pos;
      while (pos < n && b[pos] != P::sysex_start) ++pos;
      pieces.push_back({start, pos - start, Bank_File::Verdict::not_sysex});
      continue;
    }
    // A message holds only data bytes between F0 and F7; any other status
    // byte ends it early, as it would on the device.
    std::size_t end = pos + 1;
    while (end < n && Midi_Status::is_data(b[end])) ++end;
    if (end < n && b[end] == P::sysex_end) {
      pieces.push_back({pos, end + 1 - pos, Bank_File::Verdict::ok});
      pos = end + 1;
    } else {
      pieces.push_back({pos, end - pos, Bank_File::Verdict::truncated});
      pos = end;
    }
  }
  return pieces;
}

bool is_dump_message(const uint8_t* m, std::size_t len) {
  return len > P::header_length && m[P::pos_manufacturer] == P::manufacturer &&
         m[P::pos_family] == P::family && m[P::pos_fixed] == P::fixed;
}

int read14(const uint8_t* p) {
  int v = (p[0] & 0x7F) + 128 * (p[1] & 0x7F);
  return v > 8191 ? v - 16384 : v;
}

bool is_program_data(const uint8_t* b, const Piece& p) {
  if (p.verdict != Bank_File::Verdict::ok || !is_dump_message(b + p.offset, p.length)) return false;
  const uint8_t* m = b + p.offset;
  return m[P::pos_command] == P::program_dump &&
         (m[P::pos_argument] == P::closed_data || m[P::pos_argument] == P::open_data);
}

}  // namespace

void Bank_File::parse(const uint8_t* b, std::size_t n) {
  items_.clear();
  rejects_.clear();
  error_.clear();
  if (!b) n = 0;
  std::vector<Piece> pieces = split(b, n);
  auto reject = [&](const Piece& p, Kind kind, int number, Verdict v) {
    rejects_.push_back({p.offset, kind, number, v});
  };
  auto keep = [&](Kind kind, int number, std::size_t from, std::size_t to) {
    items_.push_back({kind, number, std::vector<uint8_t>(b + from, b + to)});
  };
  for (std::size_t i = 0; i < pieces.size();) {
    const Piece& p = pieces[i];
    const uint8_t* m = b + p.offset;
    if (p.verdict != Verdict::ok) {
      reject(p, Kind::unknown, 0, p.verdict);
      ++i;
      continue;
    }
    if (!is_dump_message(m, p.length)) {
      reject(p, Kind::unknown, 0, Verdict::unknown_message);
      ++i;
      continue;
    }
    const uint8_t command = m[P::pos_command];
    if (command == P::setup_dump) {
      if (p.length >= setup_length_min)
        keep(Kind::multisetup, m[setup_number_offset], p.offset, p.offset + p.length);
      else
        reject(p, Kind::multisetup, 0, Verdict::bad_length);
      ++i;
      continue;
    }
    if (command == P::arp_dump) {
      // Bytes 6-7 and the final F7 at least, before the number is read.
      int number = p.length > P::pos_argument + 2 ? read14(m + P::pos_argument) : 0;
      if (p.length >= pattern_length_min)
        keep(Kind::arp_pattern, number, p.offset, p.offset + p.length);
      else
        reject(p, Kind::arp_pattern, number, Verdict::bad_length);
      ++i;
      continue;
    }
    const uint8_t sub = m[P::pos_argument];
    const bool header = sub == P::closed_header || sub == P::open_header;
    if (command != P::program_dump || !header) {
      // Data packets without their header are no program either.
      reject(p, Kind::unknown, 0, Verdict::unknown_message);
      ++i;
      continue;
    }
    // A header long enough for its number (bytes 7-8) names it when refused.
    const int number = p.length > 9 ? read14(m + 7) : 0;
    if (p.length != static_cast<std::size_t>(Program_Dump::header_size)) {
      reject(p, Kind::program, number, Verdict::bad_length);
      ++i;
      continue;
    }
    // The data packets that follow: all as long as the first, but for a
    // shorter last one, and no more than the largest program holds. What
    // does not fit is judged on its own.
    std::size_t total = p.length;
    std::size_t j = i + 1;
    std::size_t packet = 0;
    while (j < pieces.size() && is_program_data(b, pieces[j])) {
      const std::size_t len = pieces[j].length;
      if (total + len > static_cast<std::size_t>(Program_Dump::extended_length)) break;
      if (packet == 0) packet = len;
      if (len > packet) break;
      total += len;
      ++j;
      if (len < packet) break;
    }
    int packet_size = 0;
    switch (Program_File::check(m, total, packet_size)) {
      case Program_File::Verdict::ok:
        keep(Kind::program, number, p.offset, p.offset + total);
        break;
      case Program_File::Verdict::bad_checksum:
        reject(p, Kind::program, number, Verdict::bad_checksum);
        break;
      case Program_File::Verdict::unsupported:
        bool short_dump = total < static_cast<std::size_t>(Program_Dump::short_form_length);
        reject(p, Kind::program, number, short_dump ? Verdict::truncated : Verdict::bad_length);
        // A packet cut short is part of this dump's fault, not one of its own.
        if (short_dump && j < pieces.size() && pieces[j].verdict == Verdict::truncated) ++j;
        break;
    }
    i = j;
  }
}

bool Bank_File::read(const std::string& path) {
  items_.clear();
  rejects_.clear();
  error_.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error_ = "Could not open the file. Do you have read permissions?";
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error_ = "Could not open the file. Do you have read permissions?";
    return false;
  }
  if (size > largest_file) {
    error_ = "The file is too large for a bank file.";
    return false;
  }
  std::vector<unsigned char> bytes;
  if (!File_Util::read_file(path, bytes)) {
    error_ = "Could not open the file. Do you have read permissions?";
    return false;
  }
  parse(bytes.data(), bytes.size());
  return true;
}

bool Bank_File::write(const std::string& path) const {
  std::vector<uint8_t> all;
  for (const Item& item : items_) all.insert(all.end(), item.bytes.begin(), item.bytes.end());
  return File_Util::write_atomically(path, all.data(), all.size());
}

const char* Bank_File::verdict_text(Verdict v) {
  struct Text {
    Verdict verdict;
    const char* text;
  };
  static constexpr Text texts[] = {
      {Verdict::ok, "ok"},
      {Verdict::truncated, "truncated"},
      {Verdict::bad_checksum, "bad checksum"},
      {Verdict::not_sysex, "not SysEx"},
      {Verdict::unknown_message, "unknown message"},
      {Verdict::bad_length, "wrong length"},
  };
  for (const Text& t : texts)
    if (t.verdict == v) return t.text;
  return "unknown message";
}

std::string Bank_File::item_text(Kind kind, int number) {
  switch (kind) {
    case Kind::program:
      return number < 0 ? "program (edit buffer)" : "program " + std::to_string(number);
    case Kind::multisetup:
      return "multisetup " + std::to_string(number);
    case Kind::arp_pattern:
      return "arpeggiator pattern " + std::to_string(number);
    case Kind::unknown:
      break;
  }
  return "data";
}

std::string Bank_File::describe(const Reject& r) {
  return "At byte " + std::to_string(r.offset) + ": " + item_text(r.kind, r.number) + ": " +
         verdict_text(r.verdict) + ".";
}
