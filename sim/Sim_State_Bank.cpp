// The simulated device's memory filled from a bank file instead of its seed:
// the bank device, a twin of an instrument that is not there.

#include "sim/Sim_Codes.h"
#include "sim/Sim_State.h"

void Sim_State::clear_user_memory() {
  // A blank program of the device's own form, so that a file of short or
  // extended dumps and the blanks around them have the same packets.
  const Sim_Program blank = Sim_Program::blank(content_.form());
  for (int n = 0; n < user_programs(); ++n) {
    Sim_Program p = blank;
    p.set_number(n);
    p.set_rom(0);
    p.update_checksums();
    user_programs_[n] = p;
  }
  for (int n = 0; n < setup_count(); ++n) {
    setups_[n] = Sim_Multisetup();
    setups_[n].set_number(n);
  }
  for (int n = 0; n < sim_size::user_patterns; ++n) {
    Sim_Pattern a;
    a.set_number(n);
    user_patterns_[n] = a;
  }
  ++user_changes_;
}

bool Sim_State::store_setup_dump(int number, const std::vector<uint8_t>& message) {
  if (number < 0 || number >= setup_count()) return false;
  Sim_Multisetup setup;
  if (!Sim_Multisetup::from_message(message, setup)) return false;
  setup.set_number(number);
  setups_[number] = setup;
  ++user_changes_;
  return true;
}

void Sim_State::power_on_setup() { make_current(setups_[0]); }
