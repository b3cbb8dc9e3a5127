// The device object's part of synchronisation: what it hands to its name
// synchronisation.

#include "device/PXK.h"

bool PXK::Synchronize() { return names_.start(); }

void PXK::incoming_generic_name(const uint8_t* m, std::size_t length) {
  names_.incoming_name(m, length);
}
