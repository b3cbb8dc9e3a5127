#include "device/Port_Names.h"

#include <cstdio>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "midi/Builtin_Port.h"
#include "midi/Midi_Link.h"

namespace {

struct Port_Kind {
  int option;
  const char* key;
  bool output;  // in the output list, else the input list
  bool device;  // the device's own port, else the controller's
};

constexpr Port_Kind port_kinds[] = {
    {Option::output_port, Side_Key::output_port_name, true, true},
    {Option::input_port, Side_Key::input_port_name, false, true},
    {Option::controller_port, Side_Key::controller_port_name, false, false},
};

const std::vector<std::string>& names_of(const Port_Kind& kind) {
  // Static because a reference is returned: a local vector would be gone before the caller read
  // it.
  static const std::vector<std::string> none;
  if (!midi) return none;
  return kind.output ? midi->output_names() : midi->input_names();
}

int index_of(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// "MIDI port '<name>' not found.", with the reason when the port's system
// lists nothing today ("JACK: the JACK server does not answer.").
std::string not_found(const std::string& name) {
  std::string text = "MIDI port '" + name + "' not found.";
  if (!midi) return text;
  for (const std::string& problem : midi->port_problems()) {
    const std::size_t colon = problem.find(": ");
    if (colon != std::string::npos && name.compare(0, colon + 2, problem, 0, colon + 2) == 0)
      text += " " + problem;
  }
  return text;
}

std::string name_at(const std::vector<std::string>& names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size()
             ? names[static_cast<std::size_t>(index)]
             : std::string();
}

}  // namespace

namespace Port_Names {

std::string output_name(int index) { return midi ? name_at(midi->output_names(), index) : ""; }
std::string input_name(int index) { return midi ? name_at(midi->input_names(), index) : ""; }

Lookup resolve_saved_ports() {
  Lookup lookup;
  if (!cfg) return lookup;
  const bool own_builtin = cfg->builtin_synth();
  for (const Port_Kind& kind : port_kinds) {
    const std::vector<std::string>& names = names_of(kind);
    const std::string saved = cfg->side().get(kind.key);
    int index;
    if (!saved.empty()) {
      index = index_of(names, saved);
      if (index < 0) {
        lookup.messages.push_back(not_found(saved));
        if (kind.device) lookup.device_port_missing = true;
      }
    } else {
      // Positions only: used as they are, once; the names follow at saving.
      index = cfg->get_raw(kind.option);
      if (name_at(names, index).empty()) index = -1;
    }
    if (index >= 0 && !own_builtin && is_builtin_synth_port(name_at(names, index))) index = -1;
    cfg->set(kind.option, index);
  }
  return lookup;
}

}  // namespace Port_Names

void remember_ports() {
  if (!cfg || !midi) return;
  for (const Port_Kind& kind : port_kinds) {
    const std::vector<std::string>& names = names_of(kind);
    const int index = cfg->get_raw(kind.option);
    const std::string name = name_at(names, index);
    // An index past the end of the list gives an empty name without being negative, so neither
    // branch runs and the saved name stays.
    if (!name.empty()) {
      cfg->side().set(kind.key, name);
    } else if (index < 0) {
      // Deselected: forget the name, unless its port is simply not there
      // today (the user could not have chosen it, so it stays wanted).
      const std::string saved = cfg->side().get(kind.key);
      if (!saved.empty() && index_of(names, saved) >= 0) cfg->side().remove(kind.key);
    }
  }
}
