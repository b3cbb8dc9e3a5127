#pragma once

class Process;

// The MIDI side of the program: the drivers, the built-in simulated
// synthesizer, the transport and the input processing that feeds the device
// object, all handed to the owner of the process objects.
namespace Program_Objects {

// Creates the drivers, the built-in synthesizer and the Midi_Link (the
// process-wide `midi`), and wires the input poll to the SysEx dispatcher and
// the message log, run when input wakes the GUI thread. False when the
// transport could not be created.
bool create_transport(Process& process);
// Replaces the configuration store by the built-in synthesizer's own (device
// id 0, in its own folder) and points it at the synthesizer's ports.
void point_at_builtin_synth(Process& process);
// Ends everything the owner holds: the device object, the configuration
// store, a running backup or restore, the transport and the built-in
// synthesizer, the program library.
void destroy_device_and_transport(Process& process);

}  // namespace Program_Objects
