#pragma once

#include <functional>
#include <string>

class Editor_UI;

// "Open bank as device...", "Save bank" and "Save bank as...": a bank file
// opened in the built-in simulated synthesizer and worked on as the
// instrument, then written back.
namespace Bank_Actions {
// Asks for a bank file and opens it as the device.
void open_bank(Editor_UI& ui);
// Writes the bank device's whole contents back to its file (as: to a file
// the user chooses). Refuses in the status line without a bank device.
void save_bank(Editor_UI& ui, bool as);
// Before the bank device goes (exit, another device, another bank): with
// unsaved stores, asks "Save the changes to bank <name>?". True when the
// caller may go on now; after "Save" the bank is saved first and then() runs
// once the file is written.
bool may_leave(const std::function<void()>& then);
// The folder of the bank device's name caches while one is open, else empty:
// taken before the device object goes (which writes its caches there).
std::string cache_folder();
// The bank device has ended: the built-in synthesizer gets its own memory
// back, the window its own title, and the bank's user names leave
// cache_folder. Call after may_leave() and the device object's replacement.
void close_bank(Editor_UI& ui, const std::string& cache_folder);
// What auditioning says while a bank file is the device ("Bank: <file>: a
// file, nothing sounds."); empty for an instrument.
std::string silence_note();
// The main window's title and the status line's resting text for the
// device open now.
void show_bank_state(Editor_UI& ui);
}  // namespace Bank_Actions
