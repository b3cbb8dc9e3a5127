/*
 * Edits the text first, then tells the listener, which can therefore read the new state; calls
 * that change nothing stay silent.
 */
#include "midi/Text_Buffer.h"

void Text_Buffer::append(const char* text) {
  if (!text || !*text) return;
  append(std::string(text));
}

void Text_Buffer::append(const std::string& text) {
  if (text.empty()) return;
  const std::size_t at = text_.size();
  text_ += text;
  if (listener_) listener_(at, text, 0);
}

void Text_Buffer::remove(std::size_t start, std::size_t end) {
  // Clipping first keeps the reported count true: with 5 characters, remove(3, 9) reports 2.
  if (end > text_.size()) end = text_.size();
  if (start >= end) return;
  text_.erase(start, end - start);
  if (listener_) listener_(start, std::string(), end - start);
}
