#pragma once

// What the exit actions need to know of the device object and the editors.
namespace Shell_Hooks {
bool edit_buffer_modified();
int envelope_shared_mode();
// Ends what the owner of the process objects holds: the device object, the
// configuration store, the MIDI transport and the rest, in its order.
void destroy_device_and_transport();
}  // namespace Shell_Hooks
