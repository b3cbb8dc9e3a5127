#pragma once

#include <cstddef>
#include <cstdint>

#include "midi/Text_Buffer.h"

// The sync log: the process-wide text shown in the "Sync log" window. The
// device object writes its synchronisation reports here, the input poll and
// the dispatcher their notes about SysEx they could not use. It has no size
// limit; after every change its window moves to the end.

// Appends text (nothing for null or empty text).
void sync_log(const char* text);
// Appends printf-formatted text; any length.
void sync_logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends bytes as two upper-case hexadecimal digits each, no separators.
void sync_log_hex(const uint8_t* bytes, std::size_t length);
// Empties the log.
void sync_log_clear();

// The text itself, for the window that shows it and for tests.
Text_Buffer& sync_log_buffer();
