#pragma once

// The MIDI side of the program: the drivers, the built-in simulated
// synthesizer, the transport and the input processing that feeds the device
// object. Created after the device object, destroyed after it.
namespace Program_Objects {

// Creates the drivers, the built-in synthesizer and the Midi_Link (the
// process-wide `midi`), and wires the input poll to the SysEx dispatcher and
// the message log, run when input wakes the GUI thread. False when the
// transport could not be created.
bool create_transport();
// Replaces the configuration store by the built-in synthesizer's own (device
// id 0, in its own folder) and points it at the synthesizer's ports.
void point_at_builtin_synth();
// Destroys the device object (which destroys the configuration store), then
// the transport and the built-in synthesizer.
void destroy_device_and_transport();

}  // namespace Program_Objects
