#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/Sha256.h"

// A program's identity in the library: what makes its sound, without what
// only says where it was or how it travelled. The normalised bytes are the
// header's description of the dump's layout (bytes 9-32) followed by the
// payload stream of all data packets from the first parameter on; left out
// are the name, the program number, the device id, the sub-commands of the
// loop mode, the ROM id of the location, the packet numbers and sizes, and
// the checksums. The same sound as a short and as a long form has different
// streams and stays two entries.
namespace Program_Fingerprint {

// The image must have passed Program_File::check (packet_size is what it
// found); false for an image too short for a header.
bool normalise(const uint8_t* image, std::size_t length, int packet_size,
               std::vector<uint8_t>& out);
// SHA-256 of the normalised bytes; false as for normalise.
bool of(const uint8_t* image, std::size_t length, int packet_size, Sha256::Digest& out);

}  // namespace Program_Fingerprint
