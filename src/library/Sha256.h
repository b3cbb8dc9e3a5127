#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4), small and dependency-free: the program library's
// fingerprints must not collide for different sounds, and a cryptographic
// hash makes that a non-event without storing the bytes twice.
class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  void update(const void* data, std::size_t length);
  // The digest of everything given; the object is spent afterwards.
  Digest finish();

  static Digest of(const void* data, std::size_t length);
  static std::string hex(const Digest& digest);

 private:
  void block(const uint8_t* p);

  uint32_t state_[8];
  uint8_t buffer_[64];
  std::size_t buffered_ = 0;
  uint64_t total_ = 0;
};
