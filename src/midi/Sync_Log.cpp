/*
 * Collects log text in one process-wide buffer: the formatted and hexadecimal writers build a
 * whole string and pass it to sync_log, which appends it and then moves the log window, if there
 * is one, to its end.
 */
#include "midi/Sync_Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/Log_View.h"
namespace {

// Room for a full synchronisation report without reallocating.
constexpr std::size_t sync_log_capacity = 0x100000;

void changed() {
  if (log_view) log_view->sync_log_show_end();
}

}  // namespace

Text_Buffer& sync_log_buffer() {
  static Text_Buffer buffer(sync_log_capacity);
  return buffer;
}

void sync_log(const char* text) {
  if (!text || !*text) return;
  sync_log_buffer().append(text);
  changed();
}

void sync_logf(const char* format, ...) {
  if (!format) return;
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so formatting long text again needs this copy, ended on each
  // path out below.
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (needed < 0) {
    va_end(again);
    return;
  }
  // needed leaves out the terminating null: 255 characters still fit in small, 256 take a vector
  // of 257.
  if (static_cast<std::size_t>(needed) < sizeof small) {
    va_end(again);
    sync_log(small);
    return;
  }
  std::vector<char> big(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  sync_log(big.data());
}

void sync_log_hex(const uint8_t* bytes, std::size_t length) {
  if (!bytes || length == 0) return;
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * length);
  for (std::size_t i = 0; i < length; ++i) {
    // High half first, so 0x4F becomes "4F".
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  sync_log(text.c_str());
}

void sync_log_clear() {
  if (sync_log_buffer().size() == 0) return;
  sync_log_buffer().clear();
  changed();
}
