#include "library/Program_Fingerprint.h"

#include "model/Program_Dump.h"

namespace {

// Header bytes 9-32 describe the layout of the dump (sizes and counts); 7-8
// are the number and 33-34 the ROM id of the location, which are not part
// of the sound.
constexpr std::size_t layout_first = 9;
constexpr std::size_t layout_end = 33;
constexpr std::size_t packet_head = 9;  // F0 18 0F id 55 cmd sub number(2)
constexpr std::size_t packet_tail = 2;  // checksum, F7
// Marks the normalisation rule, so that a later rule can never produce the
// same bytes for something else.
constexpr uint8_t rule_version = 1;

}  // namespace

namespace Program_Fingerprint {

bool normalise(const uint8_t* image, std::size_t length, int packet_size,
               std::vector<uint8_t>& out) {
  out.clear();
  const std::size_t header = Program_Dump::header_size;
  if (!image || length < header || packet_size <= static_cast<int>(packet_head + packet_tail))
    return false;
  out.reserve(length);
  out.push_back(rule_version);
  out.insert(out.end(), image + layout_first, image + layout_end);
  const std::size_t p = static_cast<std::size_t>(packet_size);
  std::size_t skip = Program_Dump::name_length;
  for (std::size_t start = header; start < length; start += p) {
    std::size_t size = start + p <= length ? p : length - start;
    if (size <= packet_head + packet_tail) break;
    const uint8_t* payload = image + start + packet_head;
    std::size_t count = size - packet_head - packet_tail;
    std::size_t dropped = skip < count ? skip : count;
    skip -= dropped;
    out.insert(out.end(), payload + dropped, payload + count);
  }
  return true;
}

bool of(const uint8_t* image, std::size_t length, int packet_size, Sha256::Digest& out) {
  std::vector<uint8_t> bytes;
  if (!normalise(image, length, packet_size, bytes)) return false;
  out = Sha256::of(bytes.data(), bytes.size());
  return true;
}

}  // namespace Program_Fingerprint
