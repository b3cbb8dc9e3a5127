#pragma once

#include <string>

// Names the device reports only as numbers: sound-ROM ids and model codes.

// The name of a ROM id; ids we do not know show as "Unknown (<id in decimal>)".
std::string rom_name(int id);

// The name of a model code of the inquiry reply; unknown codes show as
// "Unknown (<code in upper-case hexadecimal>)".
std::string model_name(int code);

// Model code of the Audity 2000, which lacks riffs and audition and has only
// 16 multisetups.
constexpr int audity_2000 = 2;
