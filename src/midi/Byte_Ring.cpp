/*
 * Passes bytes from one writing thread to one reading thread through a buffer whose indexes wrap
 * by a mask. write() copies first and then publishes its index; read() is a peek() followed by
 * moving the read index, which gives the space back to the writer.
 */
#include "midi/Byte_Ring.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<Byte_Ring> Byte_Ring::create(uint32_t size) {
  return std::make_unique<Byte_Ring>(size);
}

uint32_t Byte_Ring::round_up(uint32_t size) {
  // The bound at 2^31 matters: one more shift would give 0 and the loop would not end. A size of
  // 100 becomes 128, and 0 becomes 2.
  uint32_t rounded = 2;
  while (rounded < size && rounded < (1u << 31)) rounded <<= 1;
  return rounded;
}

Byte_Ring::Byte_Ring(uint32_t size)
    : size_(round_up(size)), size_mask_(size_ - 1), buffer_(new uint8_t[size_]()) {}

uint32_t Byte_Ring::read_space() const {
  uint32_t w = write_index_.load(std::memory_order_acquire);
  uint32_t r = read_index_.load(std::memory_order_acquire);
  // The mask absorbs the wrap: with size 8, w = 2 and r = 6 this gives 4, and write_space() gives
  // 3.
  return (w - r) & size_mask_;
}

uint32_t Byte_Ring::write_space() const {
  uint32_t w = write_index_.load(std::memory_order_acquire);
  uint32_t r = read_index_.load(std::memory_order_acquire);
  return (r - w - 1) & size_mask_;
}

uint32_t Byte_Ring::write(const uint8_t* source, uint32_t n) {
  uint32_t w = write_index_.load(std::memory_order_relaxed);
  uint32_t r = read_index_.load(std::memory_order_acquire);
  uint32_t count = std::min(n, (r - w - 1) & size_mask_);
  // The part that fits before the buffer's end; the rest goes to its start. With size 8, w = 6 and
  // count = 3, two bytes go to 6 and 7 and one to 0.
  uint32_t first = std::min(count, size_ - w);
  std::memcpy(buffer_.get() + w, source, first);
  std::memcpy(buffer_.get(), source + first, count - first);
  write_index_.store((w + count) & size_mask_, std::memory_order_release);
  return count;
}

uint32_t Byte_Ring::peek(uint8_t* destination, uint32_t n) const {
  uint32_t r = read_index_.load(std::memory_order_relaxed);
  uint32_t w = write_index_.load(std::memory_order_acquire);
  uint32_t count = std::min(n, (w - r) & size_mask_);
  uint32_t first = std::min(count, size_ - r);
  std::memcpy(destination, buffer_.get() + r, first);
  std::memcpy(destination + first, buffer_.get(), count - first);
  return count;
}

uint32_t Byte_Ring::read(uint8_t* destination, uint32_t n) {
  uint32_t count = peek(destination, n);
  uint32_t r = read_index_.load(std::memory_order_relaxed);
  // Moved only after the copy, or the writer could overwrite bytes still being read.
  read_index_.store((r + count) & size_mask_, std::memory_order_release);
  return count;
}
