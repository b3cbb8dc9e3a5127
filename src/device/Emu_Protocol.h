#pragma once

#include <cstddef>
#include <cstdint>

#include "midi/Midi_Message.h"
#include "model/Dump_Protocol.h"

// The bytes of the E-mu editor protocol and the two universal messages we
// use, named once so that builders, the dispatcher and the handlers agree.

// The framing bytes of the dumps, from the model's floor. The transport
// cannot include the model and keeps its own copy; both must agree.
namespace Emu {
constexpr uint8_t sysex_start = Dump_Protocol::sysex_start;
constexpr uint8_t sysex_end = Dump_Protocol::sysex_end;
constexpr uint8_t manufacturer = Dump_Protocol::manufacturer;  // E-mu
constexpr uint8_t family = Dump_Protocol::family;              // Proteus family editor protocol
constexpr uint8_t fixed = Dump_Protocol::fixed;                // byte 4 of every E-mu message
static_assert(sysex_start == Midi::sysex_start && sysex_end == Midi::sysex_end &&
                  manufacturer == Midi::emu_manufacturer && family == Midi::emu_family &&
                  fixed == Midi::emu_fixed,
              "the transport and the dumps frame E-mu messages alike");
constexpr uint8_t universal_non_realtime = Midi::universal_non_real_time;
constexpr uint8_t universal_realtime = 0x7F;
constexpr int any_device = 127;
constexpr int inquiry_family = 516;  // family code of the inquiry reply (04 04)

// Byte positions counted from F0.
constexpr std::size_t pos_manufacturer = Dump_Protocol::pos_manufacturer;
constexpr std::size_t pos_device = Dump_Protocol::pos_device;
constexpr std::size_t pos_command = Dump_Protocol::pos_command;
constexpr std::size_t pos_argument = Dump_Protocol::pos_argument;
constexpr std::size_t header_length = Dump_Protocol::header_length;  // F0 18 0F dd 55 cc

// Longest SysEx message the transport carries.
constexpr std::size_t max_message = 1024;
}  // namespace Emu

// E-mu command bytes (byte 5).
namespace Cmd {
constexpr uint8_t parameter_edit = 0x01;
constexpr uint8_t hardware_config = 0x09;
constexpr uint8_t hardware_config_request = 0x0A;
constexpr uint8_t generic_name = 0x0B;
constexpr uint8_t name_request = 0x0C;
constexpr uint8_t program_dump = Dump_Protocol::program_dump;
constexpr uint8_t program_dump_request = 0x11;
constexpr uint8_t arp_dump = Dump_Protocol::arp_dump;
constexpr uint8_t arp_dump_request = 0x19;
constexpr uint8_t setup_dump = Dump_Protocol::setup_dump;
constexpr uint8_t setup_dump_request = 0x1D;
constexpr uint8_t copy_program = 0x20;
constexpr uint8_t copy_arp_settings = 0x22;
constexpr uint8_t copy_arp_pattern = 0x2B;
constexpr uint8_t copy_setup = 0x2C;
constexpr uint8_t remote_control = 0x40;
constexpr uint8_t status_70 = 0x70;  // sent by the device; carries nothing we use
constexpr uint8_t randomize = 0x71;
constexpr uint8_t randomize_seed = 0x72;
constexpr uint8_t eof = 0x7B;
constexpr uint8_t wait = Midi::emu_wait;
constexpr uint8_t cancel = 0x7D;
constexpr uint8_t nak = 0x7E;
constexpr uint8_t ack = 0x7F;
}  // namespace Cmd

// Sub-commands of the program dump (byte 6 of command 10).
namespace Dump_Sub {
constexpr uint8_t closed_header = Dump_Protocol::closed_header;
constexpr uint8_t closed_data = Dump_Protocol::closed_data;
constexpr uint8_t open_header = Dump_Protocol::open_header;
constexpr uint8_t open_data = Dump_Protocol::open_data;
// An open-loop data packet of at most this many bytes is the last one.
constexpr std::size_t last_packet_max = Dump_Protocol::last_packet_max;
}  // namespace Dump_Sub

// Universal device inquiry (F0 7E dd 06 01 F7) and its reply (06 02).
namespace Inquiry {
constexpr uint8_t general_information = 0x06;
constexpr uint8_t request = 0x01;
constexpr uint8_t reply = 0x02;
constexpr std::size_t reply_length = 15;
}  // namespace Inquiry

// Object types of the name request and the generic-name message.
namespace Name_Type {
constexpr int program = 1;
constexpr int instrument = 2;
constexpr int arp_pattern = 3;
constexpr int setup = 4;
constexpr int riff = 6;
}  // namespace Name_Type

// How the logs name each kind of name: capitalised where a line starts with
// it (the sync log), lower case inside a sentence (the message log).
struct Name_Kind {
  int type;
  const char* title;
  const char* word;
};
inline constexpr Name_Kind name_kinds[] = {
    {Name_Type::program, "Program", "program"},
    {Name_Type::instrument, "Instrument", "instrument"},
    {Name_Type::arp_pattern, "Arp pattern", "arp pattern"},
    {Name_Type::setup, "Multisetup", "multisetup"},
    {Name_Type::riff, "Riff", "riff"},
};
// The kind of name type, null for a type the device does not send.
constexpr const Name_Kind* name_kind_of(int type) {
  for (const Name_Kind& k : name_kinds)
    if (k.type == type) return &k;
  return nullptr;
}

// 14-bit numbers: two 7-bit bytes, low first; negative numbers as n + 16384.
constexpr uint8_t lo7(int n) { return static_cast<uint8_t>(n & 0x7F); }
constexpr uint8_t hi7(int n) { return static_cast<uint8_t>((n >> 7) & 0x7F); }
// Unsigned reading: lo + 128 hi (0 ... 16383).
constexpr int read14u(const uint8_t* p) { return (p[0] & 0x7F) + 128 * (p[1] & 0x7F); }
// Signed reading: above 8191 reads as value - 16384 (7F 7F is -1).
constexpr int read14(const uint8_t* p) {
  int v = read14u(p);
  return v > 8191 ? v - 16384 : v;
}
