#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "sim/Sim_Content.h"
#include "sim/Sim_Program.h"

// Program images for the library's tests, made by the simulated
// synthesizer's content generator: the bytes a device would send.
namespace Library_Images {

using Bytes = std::vector<uint8_t>;

inline const Sim_Content& content(Sim_Program_Form form = Sim_Program_Form::standard) {
  static const Sim_Content standard(11, {4}, Sim_Program_Form::standard, 512);
  static const Sim_Content short_form(11, {4}, Sim_Program_Form::short_form, 512);
  return form == Sim_Program_Form::short_form ? short_form : standard;
}

// User program n of the generator: a distinct sound for each n.
inline Sim_Program sound(int n, Sim_Program_Form form = Sim_Program_Form::standard) {
  return content(form).program(0, n);
}

// The dump as the device sends it: header and packets with the device id
// and the loop mode's sub-commands.
inline Bytes image(const Sim_Program& p, int device_id = 0, bool closed_loop = true) {
  Bytes out;
  for (int k = 0; k <= p.data_packets(); ++k) {
    const uint8_t sub = k == 0 ? (closed_loop ? 1 : 3) : (closed_loop ? 2 : 4);
    Bytes m = p.packet(k, sub, device_id);
    out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

inline Sim_Program named(Sim_Program p, const std::string& name) {
  p.set_name(name);
  return p;
}

inline void write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace Library_Images
