/*
 * Reads and edits a program dump in place: a parameter id and layer become a slot, the slot a
 * position in the payload stream, and that position an offset in the packetized image. get and set
 * share this path, and set then renews the packet checksums. Images come from blank, which frames
 * a zeroed stream, or from from_bytes, which keeps received bytes. packet_size_ and form_ must
 * match bytes_, since the parameter offsets derive from them.
 */
#include "sim/Sim_Program.h"

#include <algorithm>
#include <iterator>

#include "sim/Sim_Codes.h"

namespace {

// Where each parameter block of a program lives in the payload stream, as
// slot = E·uses_extension − S·uses_short + 158·layer + id − delta, with E the
// extension (0 or 4) and S the short form (0 or 1). Slots 0–15 are the name
// characters, one byte each; every later slot takes two stream bytes.
struct Slot_Block {
  int first;
  int last;
  // Turns an id into its slot in the standard form on layer 0. Id 1153 gives 1153 − 1066 = 87,
  // which becomes 91 in the extended form and 86 in the short one.
  int delta;
  bool uses_extension;
  bool uses_short;
  bool layered;
};

constexpr Slot_Block slot_blocks[] = {
    {899, 914, 899, false, false, false},   // name characters
    {915, 966, 899, false, false, false},   // program
    {967, 970, 899, false, false, false},   // extra controllers (extended form only)
    {1025, 1043, 957, true, false, false},  // arpeggiator (1043 not in the short form)
    {1153, 1168, 1066, true, true, false},  // effects
    {1281, 1300, 1178, true, true, false},  // links
    {1409, 1439, 1286, true, true, true},   // layer common
    {1537, 1539, 1383, true, true, true},   // filter
    {1665, 1674, 1508, true, true, true},   // LFOs
    {1793, 1834, 1626, true, true, true},   // envelopes
    {1921, 1992, 1712, true, true, true},   // patchcords
};
constexpr int slots_per_layer = 158;
constexpr int name_offset = sim_size::header + 9;

int payload_of(Sim_Program_Form form) {
  switch (form) {
    case Sim_Program_Form::short_form:
      return sim_size::payload_short;
    case Sim_Program_Form::extended:
      return sim_size::payload_extended;
    default:
      return sim_size::payload_standard;
  }
}

// The form is judged by total length alone; any length not singled out here, shorter ones
// included, counts as standard.
Sim_Program_Form form_of_length(std::size_t length) {
  if (length > 1607) return Sim_Program_Form::extended;
  if (length == 1605) return Sim_Program_Form::short_form;
  return Sim_Program_Form::standard;
}

// Lays a payload stream out as header plus packets of packet_size bytes.
std::vector<uint8_t> frame(const std::vector<uint8_t>& header, const uint8_t* payload,
                           int payload_length, int packet_size) {
  std::vector<uint8_t> out(header);
  const int per_packet = packet_size - sim_size::packet_overhead;
  int k = 1;
  // The last packet carries only what is left. A 1494-byte stream in 255-byte packets makes six
  // packets of 244 payload bytes and one of 30, so the image is 36 + 6 × 255 + 41 = 1607 bytes.
  for (int at = 0; at < payload_length; at += per_packet, ++k) {
    int n = std::min(per_packet, payload_length - at);
    // Byte 3, the device id, stays 0 in the image; packet() fills it in on the copy it returns.
    const uint8_t start[] = {sim_cmd::sysex_start,
                             sim_cmd::emu_manufacturer,
                             sim_cmd::emu_family,
                             0,
                             sim_cmd::emu_fixed,
                             sim_cmd::program_dump,
                             sim_cmd::data_closed,
                             lo7(k),
                             hi7(k)};
    out.insert(out.end(), std::begin(start), std::end(start));
    out.insert(out.end(), payload + at, payload + at + n);
    out.push_back(Sim_Program::checksum(payload + at, n));
    out.push_back(sim_cmd::sysex_end);
  }
  return out;
}

}  // namespace

// The complement of the sum, cut to seven bits so that it is a legal SysEx data byte. A sum of 300
// has low bits 44 and gives 83.
uint8_t Sim_Program::checksum(const uint8_t* data, std::size_t length) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < length; ++i) sum += data[i];
  return static_cast<uint8_t>(~sum & 0x7F);
}

Sim_Program Sim_Program::blank(Sim_Program_Form form) {
  // Header fields after the program number are the device's own: payload
  // length (28 bits), the program-level slot count, the slots per layer and
  // the layer count; the rest is zero. The editor keeps them as received.
  std::vector<uint8_t> header(sim_size::header, 0);
  const int payload = payload_of(form);
  // The name takes 16 single bytes and every later slot two, so the standard form has (1494 − 16)
  // / 2 − 4 × 158 = 107 program-level slots besides the name.
  const int program_slots = (payload - 16) / 2 - sim_size::layers * slots_per_layer;
  header[0] = sim_cmd::sysex_start;
  header[1] = sim_cmd::emu_manufacturer;
  header[2] = sim_cmd::emu_family;
  header[4] = sim_cmd::emu_fixed;
  header[5] = sim_cmd::program_dump;
  header[6] = sim_cmd::header_closed;
  // A blank image has program number −1 until set_number() is called.
  header[7] = lo7(-1);
  header[8] = hi7(-1);
  // Seven bits per byte, lowest first: 1494 is stored as 86, 11, 0, 0.
  for (int i = 0; i < 4; ++i) header[9 + i] = (payload >> (7 * i)) & 0x7F;
  header[13] = lo7(program_slots);
  header[14] = hi7(program_slots);
  header[15] = lo7(slots_per_layer);
  header[16] = hi7(slots_per_layer);
  header[17] = sim_size::layers;
  header[sim_size::header - 1] = sim_cmd::sysex_end;

  std::vector<uint8_t> stream(payload, 0);
  std::fill(stream.begin(), stream.begin() + sim_size::name, ' ');
  Sim_Program p;
  p.packet_size_ = sim_size::packet;
  p.form_ = form;
  p.bytes_ = frame(header, stream.data(), payload, sim_size::packet);
  return p;
}

// Checks the size and the header's first and last bytes only; packet framing and checksums are
// taken as received. When it refuses, out keeps its old contents.
bool Sim_Program::from_bytes(const uint8_t* bytes, std::size_t length, int packet_size,
                             Sim_Program& out) {
  // The shortest image is a header and one packet with a single payload byte. A packet size no
  // larger than the overhead would make payload_offset() divide by zero or a negative number.
  if (length < static_cast<std::size_t>(sim_size::header) + 12 ||
      packet_size <= sim_size::packet_overhead)
    return false;
  if (bytes[0] != sim_cmd::sysex_start || bytes[sim_size::header - 1] != sim_cmd::sysex_end)
    return false;
  out.bytes_.assign(bytes, bytes + length);
  out.packet_size_ = packet_size;
  out.form_ = form_of_length(length);
  return true;
}

int Sim_Program::data_packets() const {
  if (bytes_.empty()) return 0;
  int rest = length() - sim_size::header;
  // A shorter last packet counts as a whole one.
  return rest / packet_size_ + (rest % packet_size_ ? 1 : 0);
}

// Works on a copy, so the stored image keeps its own device id and sub-command. A k outside the
// image gives an empty vector.
std::vector<uint8_t> Sim_Program::packet(int k, uint8_t sub_command, int device_id) const {
  if (k < 0 || k > data_packets()) return {};
  int start = 0, n = sim_size::header;
  if (k > 0) {
    start = sim_size::header + (k - 1) * packet_size_;
    n = std::min(packet_size_, length() - start);
  }
  std::vector<uint8_t> out(bytes_.begin() + start, bytes_.begin() + start + n);
  out[3] = static_cast<uint8_t>(device_id & 0x7F);
  out[6] = sub_command;
  return out;
}

// Skips the framing between packets. With 255-byte packets, position 243 is at offset 288 and
// position 244 at 300, past the checksum, F7 and the next packet's nine leading bytes.
int Sim_Program::payload_offset(int s) const {
  const int per_packet = packet_size_ - sim_size::packet_overhead;
  return name_offset + (s % per_packet) + (s / per_packet) * packet_size_;
}

int Sim_Program::slot_of(int id, int layer) const {
  const int e = form_ == Sim_Program_Form::extended ? 4 : 0;
  const int s = form_ == Sim_Program_Form::short_form ? 1 : 0;
  for (const Slot_Block& b : slot_blocks) {
    if (id < b.first || id > b.last) continue;
    // Without the extra controllers slots 68 to 71 belong to the arpeggiator, so ids 967 to 970
    // must not resolve to them.
    if (b.first == 967 && e == 0) return -1;
    // In the short form slot 86 already holds the first effects parameter, 1153.
    if (id == sim_param::arp_last && s == 1) return -1;
    if (b.layered && (layer < 0 || layer >= sim_size::layers)) return -1;
    return (b.uses_extension ? e : 0) - (b.uses_short ? s : 0) +
           (b.layered ? slots_per_layer * layer : 0) + id - b.delta;
  }
  return -1;
}

int Sim_Program::offset_of(int id, int layer) const {
  if (bytes_.empty()) return 0;
  int k = slot_of(id, layer);
  if (k < 0) return 0;
  // Slots from 16 on start at 16 + 2 · (k − 16) = 2k − 16 in the stream.
  int offset = k < sim_size::name ? payload_offset(k) : payload_offset(2 * k - 16);
  // The low byte needs room for its high byte, the checksum and F7 behind it, or a truncated image
  // would be read past its payload.
  if (offset >= length() - 3) return 0;
  return offset;
}

int Sim_Program::get(int id, int layer) const {
  int at = offset_of(id, layer);
  if (at == 0) return absent;
  if (id <= sim_param::program_name_last) return bytes_[at];
  // The high byte is located on its own because an odd payload size per packet can split the pair
  // across two packets.
  int high_at = payload_offset(2 * slot_of(id, layer) - 15);
  int v = bytes_[at] | (bytes_[high_at] << 7);
  // Values are 14-bit two's complement: bytes 127 and 127 make 16383, which reads as −1.
  return v > 8191 ? v - 16384 : v;
}

// The value is not range-checked, only cut to the stored bits. False means the form or layer has
// no such parameter, or the image is empty.
bool Sim_Program::set(int id, int value, int layer) {
  int at = offset_of(id, layer);
  if (at == 0) return false;
  if (id <= sim_param::program_name_last) {
    bytes_[at] = static_cast<uint8_t>(value & 0x7F);
  } else {
    int high_at = payload_offset(2 * slot_of(id, layer) - 15);
    bytes_[at] = lo7(value);
    bytes_[high_at] = hi7(value);
  }
  // The image stays a valid dump after every change.
  update_checksums();
  return true;
}

std::string Sim_Program::name() const {
  if (length() < name_offset + sim_size::name) return std::string(sim_size::name, ' ');
  return std::string(bytes_.begin() + name_offset, bytes_.begin() + name_offset + sim_size::name);
}

// Pads with blanks or cuts to 16 characters. Going through set() keeps the checksums right and
// makes this do nothing on an empty image.
void Sim_Program::set_name(const std::string& name) {
  for (int i = 0; i < sim_size::name; ++i) {
    char c = i < static_cast<int>(name.size()) ? name[i] : ' ';
    set(sim_param::program_first + i, static_cast<unsigned char>(c));
  }
}

int Sim_Program::number() const { return bytes_.empty() ? -1 : read14(&bytes_[7]); }
int Sim_Program::rom() const { return bytes_.empty() ? 0 : read14_unsigned(&bytes_[33]); }

// The header carries no checksum, so changing the number or ROM id needs no update_checksums().
void Sim_Program::set_number(int number) {
  if (bytes_.empty()) return;
  bytes_[7] = lo7(number);
  bytes_[8] = hi7(number);
}

void Sim_Program::set_rom(int rom) {
  if (bytes_.empty()) return;
  bytes_[33] = lo7(rom);
  bytes_[34] = hi7(rom);
}

// The zeros first fill up the short last packet and then start new ones. form_ stays as it was, so
// every parameter keeps its slot and offset.
void Sim_Program::grow(int extra_payload) {
  if (bytes_.empty() || extra_payload <= 0) return;
  // Collect the payload stream, extend it and lay it out again.
  std::vector<uint8_t> header(bytes_.begin(), bytes_.begin() + sim_size::header);
  std::vector<uint8_t> stream;
  for (int k = 1; k <= data_packets(); ++k) {
    int start = sim_size::header + (k - 1) * packet_size_;
    int n = std::min(packet_size_, length() - start);
    // Leaves out the nine leading bytes, the checksum and F7, which frame() writes anew.
    stream.insert(stream.end(), bytes_.begin() + start + 9, bytes_.begin() + start + n - 2);
  }
  stream.resize(stream.size() + extra_payload, 0);
  bytes_ = frame(header, stream.data(), static_cast<int>(stream.size()), packet_size_);
}

void Sim_Program::update_checksums() {
  for (int k = 1; k <= data_packets(); ++k) {
    int start = sim_size::header + (k - 1) * packet_size_;
    int n = std::min(packet_size_, length() - start);
    // A tail too short to be a packet is left alone; its payload length would be negative.
    if (n < sim_size::packet_overhead) continue;
    bytes_[start + n - 2] = checksum(&bytes_[start + 9], n - sim_size::packet_overhead);
  }
}
