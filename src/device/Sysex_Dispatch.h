#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Routes one complete incoming SysEx message (msg[0] = F0, msg[length-1] =
// F7) to the handler of the current device object (pxk), under the exchange
// flags. Messages of unknown manufacturers, E-mu commands we do not handle
// and malformed messages are reported in the sync log and otherwise
// ignored. Reads nothing outside msg[0 ... length-1]. Nothing reaches a
// handler while cancel_requested is set.
//
// The "I." line of the message log is the input poll's business, not this
// function's.
void dispatch_sysex(const uint8_t* msg, std::size_t length);

// The message as two upper-case hexadecimal digits per byte, no separators.
std::string sysex_hex(const uint8_t* msg, std::size_t length);
