#pragma once

#include <cstdint>

// The numbers of the E-mu editor protocol as the simulated device speaks it:
// command bytes, sub-commands, name types, the parameter ids it acts on and
// the fixed sizes of its images. One place for each, so the handlers read
// like a table of the protocol.

namespace sim_cmd {
constexpr uint8_t sysex_start = 0xF0;
constexpr uint8_t sysex_end = 0xF7;
constexpr uint8_t emu_manufacturer = 0x18;
constexpr uint8_t emu_family = 0x0F;
constexpr uint8_t emu_fixed = 0x55;
constexpr uint8_t universal_non_realtime = 0x7E;
constexpr uint8_t universal_realtime = 0x7F;
constexpr uint8_t all_devices = 0x7F;

// E-mu commands (byte 5).
constexpr uint8_t parameter_edit = 0x01;
constexpr uint8_t hardware_config = 0x09;
constexpr uint8_t hardware_config_request = 0x0A;
constexpr uint8_t generic_name = 0x0B;
constexpr uint8_t name_request = 0x0C;
constexpr uint8_t program_dump = 0x10;
constexpr uint8_t program_dump_request = 0x11;
constexpr uint8_t arp_pattern_dump = 0x18;
constexpr uint8_t arp_pattern_request = 0x19;
constexpr uint8_t setup_dump = 0x1C;
constexpr uint8_t setup_dump_request = 0x1D;
constexpr uint8_t copy_program = 0x20;
constexpr uint8_t copy_arp_settings = 0x22;
constexpr uint8_t copy_arp_pattern = 0x2B;
constexpr uint8_t copy_setup = 0x2C;
constexpr uint8_t remote_control = 0x40;
constexpr uint8_t randomize = 0x71;
constexpr uint8_t randomize_seed = 0x72;
constexpr uint8_t eof = 0x7B;
constexpr uint8_t wait = 0x7C;
constexpr uint8_t cancel = 0x7D;
constexpr uint8_t nak = 0x7E;
constexpr uint8_t ack = 0x7F;

// Program dump sub-commands (byte 6).
constexpr uint8_t header_closed = 0x01;
constexpr uint8_t data_closed = 0x02;
constexpr uint8_t header_open = 0x03;
constexpr uint8_t data_open = 0x04;

// Universal messages.
constexpr uint8_t general_information = 0x06;
constexpr uint8_t identity_request = 0x01;
constexpr uint8_t identity_reply = 0x02;
constexpr uint8_t device_control = 0x04;
constexpr uint8_t master_volume = 0x01;
constexpr int emu_family_code = 516;

// Fault switches name requests by command byte; the universal inquiry has no
// E-mu command byte, so it gets a key of its own outside the byte range.
constexpr int inquiry_key = 0x106;

// Channel messages.
constexpr uint8_t control_change = 0xB0;
constexpr uint8_t program_change = 0xC0;
constexpr uint8_t bank_select_msb = 0;
constexpr uint8_t bank_select_lsb = 32;
}  // namespace sim_cmd

namespace sim_name_type {
constexpr int program = 1;
constexpr int instrument = 2;
constexpr int arp_pattern = 3;
constexpr int setup = 4;
constexpr int riff = 6;
}  // namespace sim_name_type

namespace sim_param {
// Multisetup parameters the device itself acts on.
constexpr int edit_channel = 129;
constexpr int channel_program = 130;
constexpr int channel_rom = 138;
constexpr int basic_channel = 139;
constexpr int setup_name_first = 142;
constexpr int setup_name_last = 157;
constexpr int sysex_device_id = 388;
constexpr int packet_delay = 405;
// Arpeggiator pattern editing.
constexpr int pattern_number = 769;
constexpr int pattern_step = 770;
constexpr int pattern_name_first = 771;
constexpr int pattern_name_last = 782;
constexpr int step_type = 784;
constexpr int step_repeat = 787;
// Program selection and layers.
constexpr int program_select = 897;
constexpr int layer_select = 898;
constexpr int program_first = 899;
constexpr int program_name_last = 914;
constexpr int arp_first = 1025;
constexpr int arp_last = 1043;
constexpr int layer_first = 1409;
constexpr int layer_last = 1992;
constexpr int all_layers = -1;
}  // namespace sim_param

namespace sim_size {
constexpr int header = 36;
constexpr int packet = 255;
constexpr int packet_overhead = 11;  // F0 18 0F dd 55 10 sub k14 ... checksum F7
constexpr int payload_standard = 1494;
constexpr int payload_short = 1492;
constexpr int payload_extended = 1502;
constexpr int largest_program = 1615;
constexpr int name = 16;
constexpr int pattern_name = 12;
constexpr int pattern_steps = 32;
constexpr int user_patterns = 100;
constexpr int layers = 4;
constexpr int channels = 16;
constexpr int max_roms = 4;
constexpr int max_sysex = 4096;  // longer incoming messages are discarded
}  // namespace sim_size

// 14-bit numbers, low group first; negative numbers as n + 16384.
inline uint8_t lo7(int n) { return static_cast<uint8_t>((n < 0 ? n + 16384 : n) & 0x7F); }
inline uint8_t hi7(int n) { return static_cast<uint8_t>(((n < 0 ? n + 16384 : n) >> 7) & 0x7F); }
inline int read14(const uint8_t* p) {
  int v = (p[0] & 0x7F) | ((p[1] & 0x7F) << 7);
  return v > 8191 ? v - 16384 : v;
}
inline int read14_unsigned(const uint8_t* p) { return (p[0] & 0x7F) | ((p[1] & 0x7F) << 7); }
