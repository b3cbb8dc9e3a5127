#pragma once

#include <cstddef>
#include <cstdint>

#include "app/Midi_Status.h"

// The bytes that frame the family's dumps (programs, multisetups and
// arpeggiator patterns), named once on the model's floor: the program file
// and the bank file check them, and the device object takes its names for
// them from here.
namespace Dump_Protocol {

// Every message: F0, data bytes below 80, F7.
constexpr uint8_t sysex_start = Midi_Status::sysex_start;
constexpr uint8_t sysex_end = Midi_Status::sysex_end;

// F0 18 0F dd 55 cc: E-mu, the family's editor protocol, device id, a fixed
// byte, the command.
constexpr uint8_t manufacturer = 0x18;
constexpr uint8_t family = 0x0F;
constexpr uint8_t fixed = 0x55;

// Byte positions counted from F0.
constexpr std::size_t pos_manufacturer = 1;
constexpr std::size_t pos_family = 2;
constexpr std::size_t pos_device = 3;
constexpr std::size_t pos_fixed = 4;
constexpr std::size_t pos_command = 5;
constexpr std::size_t pos_argument = 6;
constexpr std::size_t header_length = 6;  // F0 18 0F dd 55 cc

// The dump commands (byte 5).
constexpr uint8_t program_dump = 0x10;
constexpr uint8_t arp_dump = 0x18;
constexpr uint8_t setup_dump = 0x1C;

// Sub-commands of the program dump (byte 6).
constexpr uint8_t closed_header = 0x01;
constexpr uint8_t closed_data = 0x02;
constexpr uint8_t open_header = 0x03;
constexpr uint8_t open_data = 0x04;
// An open-loop data packet of at most this many bytes is the last one.
constexpr std::size_t last_packet_max = 252;

}  // namespace Dump_Protocol
