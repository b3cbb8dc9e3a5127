#pragma once

#include <cstdint>

// The simulator's own generator (splitmix64): the same seed gives the same
// device on every platform and library, which std:: distributions do not
// promise.
class Sim_Random {
 public:
  explicit Sim_Random(uint64_t seed) : state_(seed) {}

  // A generator for one object of the device, derived from the device seed
  // and the object's coordinates, so any object can be made on its own.
  static Sim_Random for_object(uint64_t seed, int kind, int rom, int number) {
    Sim_Random mix(seed ^ 0x9E3779B97F4A7C15ull);
    uint64_t s = mix.next() ^ (static_cast<uint64_t>(kind & 0xFF) << 56) ^
                 (static_cast<uint64_t>(rom & 0xFFFF) << 32) ^ static_cast<uint32_t>(number);
    return Sim_Random(s);
  }

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in low … high, both included.
  int range(int low, int high) {
    if (high <= low) return low;
    uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
  }

  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[next() % N];
  }

 private:
  uint64_t state_;
};
