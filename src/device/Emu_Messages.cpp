/*
 * Builds the SysEx messages that go to the device and takes apart name replies and packet numbers
 * that come back. A message is chained in wire order: the builder opens it with the device id and
 * the command, the arguments follow, and end() closes it. Nothing is sent here and no state is
 * kept between calls, so sending, waiting and retrying are left to the caller. The parsers work on
 * a raw message at fixed offsets and check the pointer and length before they read.
 */
#include "device/Emu_Messages.h"

namespace Build {

// The leading 2 counts the 14-bit numbers that follow, here one id and one value.
Sysex_Message parameter(int device, int id, int value) {
  return Sysex_Builder::emu(device, Cmd::parameter_edit).byte(2).number14(id).number14(value).end();
}

// Pairs beyond max_pairs are dropped without notice, so a caller with more must split them over
// several messages.
Sysex_Message parameters(int device, const Parameter_Value* pairs, std::size_t count) {
  if (count > max_pairs) count = max_pairs;
  Sysex_Builder b = Sysex_Builder::emu(device, Cmd::parameter_edit);
  // The count is of numbers, not pairs: three pairs give 6.
  b.byte(static_cast<int>(2 * count));
  for (std::size_t i = 0; i < count; ++i) b.number14(pairs[i].id).number14(pairs[i].value);
  return b.end();
}

Sysex_Message hardware_config_request(int device) {
  return Sysex_Builder::emu(device, Cmd::hardware_config_request).end();
}

Sysex_Message name_request(int device, int type, int number, int rom) {
  return Sysex_Builder::emu(device, Cmd::name_request)
      .byte(type)
      .number14(number)
      .number14(rom)
      .end();
}

// Program number -1 stands for the edit buffer.
Sysex_Message edit_buffer_request(int device, bool closed_loop) {
  return program_request(device, -1, closed_loop);
}

// The loop mode is chosen by the first argument byte: 0x02 asks for a closed-loop dump, 0x04 for
// an open-loop one.
Sysex_Message program_request(int device, int number, bool closed_loop) {
  // The two bytes after the number are fixed by the device.
  return Sysex_Builder::emu(device, Cmd::program_dump_request)
      .byte(closed_loop ? 0x02 : 0x04)
      .number14(number)
      .byte(0)
      .byte(0)
      .end();
}

Sysex_Message arp_dump_request(int device, int number, int rom) {
  return Sysex_Builder::emu(device, Cmd::arp_dump_request).number14(number).number14(rom).end();
}

Sysex_Message setup_dump_request(int device) {
  return Sysex_Builder::emu(device, Cmd::setup_dump_request).end();
}

namespace {
// The three copy commands that carry a ROM share this layout; copy_setup has no ROM field and
// builds its own.
Sysex_Message copy(int device, uint8_t command, int source, int target, int rom) {
  return Sysex_Builder::emu(device, command).number14(source).number14(target).number14(rom).end();
}
}  // namespace

Sysex_Message copy_program(int device, int source, int target, int rom) {
  return copy(device, Cmd::copy_program, source, target, rom);
}

Sysex_Message copy_arp_settings(int device, int source, int target, int rom) {
  return copy(device, Cmd::copy_arp_settings, source, target, rom);
}

Sysex_Message copy_arp_pattern(int device, int source, int target, int rom) {
  return copy(device, Cmd::copy_arp_pattern, source, target, rom);
}

Sysex_Message copy_setup(int device, int source, int target) {
  return Sysex_Builder::emu(device, Cmd::copy_setup).number14(source).number14(target).end();
}

// The array is in sending order.
std::array<Sysex_Message, 3> audition(int device) {
  // What the device does with this remote-control triple is its own affair;
  // the bytes are the ones it listens for.
  return {Sysex_Builder::emu(device, Cmd::remote_control).byte(0x10).end(),
          Sysex_Builder::emu(device, Cmd::remote_control)
              .byte(0x20)
              .byte(0x04)
              .byte(0x00)
              .byte(0x01)
              .end(),
          Sysex_Builder::emu(device, Cmd::remote_control).byte(0x11).end()};
}

// Same head as randomize(), with the two seed numbers a and b appended.
Sysex_Message randomize_seed(int device, int a, int b) {
  return Sysex_Builder::emu(device, Cmd::randomize_seed)
      .number14(-1)
      .byte(0)
      .byte(0)
      .number14(a)
      .number14(b)
      .end();
}

Sysex_Message randomize(int device) {
  return Sysex_Builder::emu(device, Cmd::randomize).number14(-1).byte(0).byte(0).end();
}

Sysex_Message ack(int device, int packet) {
  return Sysex_Builder::emu(device, Cmd::ack).number14(packet).end();
}

Sysex_Message nak(int device, int packet) {
  return Sysex_Builder::emu(device, Cmd::nak).number14(packet).end();
}

Sysex_Message eof(int device) { return Sysex_Builder::emu(device, Cmd::eof).end(); }

Sysex_Message device_inquiry(int device) {
  return Sysex_Builder::universal(Emu::universal_non_realtime, device)
      .byte(Inquiry::general_information)
      .byte(Inquiry::request)
      .end();
}

Sysex_Message master_volume(int device, int value) {
  return Sysex_Builder::universal(Emu::universal_realtime, device)
      .byte(0x04)
      .byte(0x01)
      .number14(value)
      .end();
}

}  // namespace Build

namespace {
constexpr std::size_t name_type_pos = 6;
constexpr std::size_t name_number_pos = 7;
constexpr std::size_t name_rom_pos = 9;
constexpr std::size_t name_text_pos = 11;
// 11 bytes before the text, 16 characters and the closing F7 make 28 bytes.
constexpr std::size_t name_message_length = name_text_pos + 16 + 1;
}  // namespace

// On false, out is left untouched.
bool parse_generic_name(const uint8_t* m, std::size_t length, Generic_Name& out) {
  if (!m || length < name_message_length || m[Emu::pos_command] != Cmd::generic_name) return false;
  // The remainder keeps the type within 0-14: a byte of 17 becomes 2.
  out.type = (m[name_type_pos] & 0x7F) % 15;
  out.number = read14u(m + name_number_pos);
  out.rom = read14u(m + name_rom_pos);
  out.name = reinterpret_cast<const char*>(m + name_text_pos);
  return true;
}

// The command byte is not checked, so the caller must already know that the message carries a
// packet number. The 3 covers the number's two bytes and the closing F7; a null or shorter message
// gives -1.
int parse_packet_number(const uint8_t* m, std::size_t length) {
  if (!m || length < Emu::pos_argument + 3) return -1;
  return read14u(m + Emu::pos_argument);
}
