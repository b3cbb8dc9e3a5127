#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a SysEx message says, in the words the message log puts before its
// bytes: "Parameter 1537 Filter type := AcidRavage", "Program dump
// request 12 (closed loop)", "ACK packet 3". Every message gets words; one
// this editor does not know is named by its maker or command byte.
std::string sysex_words(const uint8_t* message, std::size_t length);
