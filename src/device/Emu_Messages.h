#pragma once

#include <array>
#include <cstddef>

#include "device/Sysex_Builder.h"

// Every outgoing E-mu and universal message, one builder each.
//
// Build:: functions are pure: they return the exact bytes for a given device
// id. The senders below them take the current device id from the MIDI
// transport, queue the message with send_sysex (which also writes the "O."
// line of the message log) and apply the exchange-flag rules. A sender
// returns true when its message was queued.

struct Parameter_Value {
  int id;
  int value;
};

namespace Build {
// F0 18 0F dd 55 01 02 id14 value14 F7
Sysex_Message parameter(int device, int id, int value);
// F0 18 0F dd 55 01 2k {id14 value14} x k F7, at most max_pairs pairs.
constexpr std::size_t max_pairs = 41;
Sysex_Message parameters(int device, const Parameter_Value* pairs, std::size_t count);
Sysex_Message hardware_config_request(int device);
Sysex_Message name_request(int device, int type, int number, int rom);
// mode 02 for a closed-loop download, else 04; 7F 7F is the edit buffer.
Sysex_Message edit_buffer_request(int device, bool closed_loop);
// The same request for the stored user program number (0 ... 16382): its
// number goes where the edit buffer's 7F 7F stands.
Sysex_Message program_request(int device, int number, bool closed_loop);
Sysex_Message arp_dump_request(int device, int number, int rom);
Sysex_Message setup_dump_request(int device);
Sysex_Message copy_program(int device, int source, int target, int rom);
Sysex_Message copy_arp_settings(int device, int source, int target, int rom);
Sysex_Message copy_arp_pattern(int device, int source, int target, int rom);
// Only the copy command itself; the sender adds the two parameter edits.
Sysex_Message copy_setup(int device, int source, int target);
// The remote-control triple switching audition.
std::array<Sysex_Message, 3> audition(int device);
// The randomize seed (a, b in 0 ... 16383), sent once per run before the first randomize.
Sysex_Message randomize_seed(int device, int a, int b);
Sysex_Message randomize(int device);
Sysex_Message ack(int device, int packet);
Sysex_Message nak(int device, int packet);
Sysex_Message eof(int device);
// F0 7E dd 06 01 F7
Sysex_Message device_inquiry(int device);
// F0 7F dd 04 01 value14 F7
Sysex_Message master_volume(int device, int value);
}  // namespace Build

// The device id written into outgoing messages (127 until a device answered).
int current_device_id();
// Stores id as the current device id and sends the packet delay (parameter 405).
void set_device_id(int id);

bool send_parameter(int id, int value);
// Splits the pairs into messages of at most 41 pairs; returns the number of
// messages queued.
int send_parameters(const Parameter_Value* pairs, std::size_t count);
// Not sent while request_pending; sets request_pending even when the message
// could not be queued (the reply then simply never comes).
bool request_hardware_config();
// Not sent while cancel_requested.
bool request_name(int type, int number, int rom);
// With delay_ms above 0 only schedules itself (with delay 0) for later. With
// 0: while request_pending (or the "did not respond" alert is up) the
// request is held back, to go out once the exchange is over; otherwise sends
// the request, arms the program reply timer and sets request_pending.
void request_edit_buffer(int delay_ms);
// Sends the edit-buffer request held back by request_edit_buffer, once
// nothing is pending any more: the device plays the program chosen last, so
// the editor must not show the one asked for before. Called when an
// exchange ends (after each dispatched message, after the reply timer's
// expiry).
void send_held_edit_buffer_request();
// Not sent while cancel_requested; sets request_pending.
bool request_arp_dump(int number, int rom);
// Shows "Loading multisetup..."; not sent while request_pending; sets request_pending.
bool request_setup_dump();
bool copy_program(int source, int target, int rom);
// The caller requests the edit buffer 100 ms later.
bool copy_arp_settings(int source, int target, int rom);
bool copy_arp_pattern(int source, int target, int rom);
// -1 is the current multisetup: (n, -1) loads multisetup n, (-1, n) stores
// the current one as n. Followed by parameters 388 (device id) and 405
// (packet delay).
bool copy_setup(int source, int target);
bool audition();
// Sends the seed on the first call of the run, then the randomize command,
// and requests the edit buffer 0.3 s later.
bool randomize();
bool send_ack(int packet);
bool send_nak(int packet);
// Sets reply_received.
bool send_eof();
// Sent twice back to back, as the device expects.
bool send_inquiry(int device);
bool master_volume(int value);

// Fields of incoming messages that several handlers read.
struct Generic_Name {
  int type;          // object type, taken modulo 15 (the device sets a high bit on some)
  int number;        // object number
  int rom;           // ROM id
  const char* name;  // 16 characters inside the message, not terminated
};
// A generic-name message (command 0B) of at least 28 bytes; false otherwise.
bool parse_generic_name(const uint8_t* m, std::size_t length, Generic_Name& out);
// The packet number of an ACK or NAK (bytes 6-7); -1 when the message is too short.
int parse_packet_number(const uint8_t* m, std::size_t length);
