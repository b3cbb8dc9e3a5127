#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Context.h"

// Every whole program image that passes through the editor (received from
// the device's edit buffer, fetched by a backup, read from a file) is told to
// one receiver: the program library keeps them all. The device and the
// program file only announce; the receiver is set at start-up by whoever owns
// the library.
enum class Program_Origin { device, backup, file };

// image/length: the program's messages as received or read (header and data
// packets). where: the device's model name, or the file's path.
using Program_Receiver = Program_Receiver_Function*;

// Null while nobody keeps programs (the tests of the device, for instance):
// an accessor onto the owner of the process objects, which holds it.
inline constexpr Process_Link<Program_Receiver_Function, &Process_Links::program_receiver>
    program_receiver{};

// Hands the image to the receiver, if one is set. GUI thread only.
void program_arrived(const uint8_t* image, std::size_t length, Program_Origin origin,
                     const std::string& where);
