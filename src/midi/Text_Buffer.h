#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The text behind one of the log windows. The core writes into it; the window
// that shows it mirrors every change through the listener, the way a toolkit
// text buffer reports its modifications. Positions count characters from 0.
class Text_Buffer {
 public:
  // position: where the change happened; inserted: the text that went in
  // there (empty for a removal); deleted: how many characters went out.
  using Listener =
      std::function<void(std::size_t position, const std::string& inserted, std::size_t deleted)>;

  explicit Text_Buffer(std::size_t capacity = 0) { text_.reserve(capacity); }

  void append(const char* text);
  void append(const std::string& text);
  // Removes the characters start ... end-1; the range is clipped to the text.
  void remove(std::size_t start, std::size_t end);
  void clear() { remove(0, text_.size()); }

  std::size_t size() const { return text_.size(); }
  const std::string& text() const { return text_; }

  // One listener at a time; an empty function detaches it.
  void set_listener(Listener listener) { listener_ = std::move(listener); }

 private:
  std::string text_;
  Listener listener_;
};
