#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// A single-producer, single-consumer byte queue without locks. One thread
// only writes, one thread only reads; each index is changed by its own side
// alone and published with a release store after the bytes are copied, so
// the other side's acquire load sees the bytes it is told about.
//
// The ring never fills completely: of size bytes at most size - 1 are held,
// which keeps "empty" (both indexes equal) unambiguous.
class Byte_Ring {
 public:
  // The size is rounded up to a power of two, at least 2.
  static std::unique_ptr<Byte_Ring> create(uint32_t size);
  explicit Byte_Ring(uint32_t size);
  Byte_Ring(const Byte_Ring&) = delete;
  Byte_Ring& operator=(const Byte_Ring&) = delete;

  uint32_t size() const { return size_; }
  // Bytes waiting to be read.
  uint32_t read_space() const;
  // Bytes that can be written.
  uint32_t write_space() const;
  // Producer side: copies min(n, write_space()) bytes; returns the count.
  uint32_t write(const uint8_t* source, uint32_t n);
  // Consumer side: copies min(n, read_space()) bytes; returns the count.
  uint32_t read(uint8_t* destination, uint32_t n);
  // As read, without taking the bytes out.
  uint32_t peek(uint8_t* destination, uint32_t n) const;

 private:
  static uint32_t round_up(uint32_t size);

  const uint32_t size_;
  const uint32_t size_mask_;
  std::unique_ptr<uint8_t[]> buffer_;
  std::atomic<uint32_t> write_index_{0};
  std::atomic<uint32_t> read_index_{0};
};
