#pragma once

#include <string>

// The name under which the built-in simulated synthesizer appears in the
// port lists. The device side must know it: that port is reached only when
// the user picks it by name (or asks for the demo), never through a saved
// index, and its settings and name caches live apart from real devices'.
constexpr const char builtin_synth_port_name[] = "Simulated PXK (built-in)";

inline bool is_builtin_synth_port(const std::string& name) {
  return name == builtin_synth_port_name;
}
