#pragma once

#include <string>
#include <vector>

// The configuration keeps the three ports (device output, device input,
// controller input) as positions in today's port lists (options 0-2) and,
// beside them, by name (Side_Key). Positions change whenever a MIDI server
// is not running or an interface is plugged in in another order; names do
// not. So at start-up the names are looked up again, and what the options
// point at is written back as names before the store is saved.
namespace Port_Names {

struct Lookup {
  // "MIDI port '<name>' not found." for each saved name missing today,
  // followed by the reason when its system lists no ports ("MIDI port
  // 'JACK: synth:in' not found. JACK: the JACK server does not answer.").
  std::vector<std::string> messages;
  // The device's output or input is missing: no automatic connection.
  bool device_port_missing = false;
};

// Sets options 0-2 of the configuration to the positions of the saved names
// in the transport's lists: a name found gives its position, a name missing
// gives -1 (the name itself is kept for another day). A configuration with
// positions only (written before names were kept) is used as it is. The
// built-in simulated synthesizer is never reached this way: a position or
// name that leads to it, in any configuration but its own, becomes -1.
Lookup resolve_saved_ports();

// The name of a port in the output (or input) list; empty for no such port.
std::string output_name(int index);
std::string input_name(int index);

}  // namespace Port_Names

// Records in the configuration's side settings the names of the ports that
// options 0-2 point at (a name whose port is absent today is kept when its
// option is -1). The device object calls it before its configuration store
// is saved, so code that stores a port position with cfg->set() needs to
// call nothing else; calling it early does no harm.
void remember_ports();
