#pragma once

// What the exit actions need to know of the device object and the editors.
namespace Shell_Hooks {
bool edit_buffer_modified();
int envelope_shared_mode();
// Destroys the device object (which destroys the configuration store) and
// then the MIDI transport.
void destroy_device_and_transport();
}  // namespace Shell_Hooks
