#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/Program_Library.h"

// What the user does with the program library, the same from the Library
// window, a drop on the main window and the command line. The library is the
// one of the running program (program_library); answers and results go
// through the user interface. Every action is harmless without an open
// library.
namespace Library_Actions {

// The library when it is open, else null.
Program_Library* open_library();

// True when what was dropped goes into the library rather than into the
// edit buffer: several paths, a folder, or a file of SysEx dumps that is no
// single program file. One program file keeps its import into the edit
// buffer, and so does one file that is no SysEx at all (that import says
// why it is refused).
bool goes_to_library(const std::vector<std::string>& paths);

// Every path into the library: the reports of all of them added up.
Program_Library::Import_Report import_paths(Program_Library& library,
                                            const std::vector<std::string>& paths);
// The status-line summary of a report: "Library: 3 added, 1 already there,
// 2 refused."
std::string summary(const Program_Library::Import_Report& report);
// The summary and the refusals, a line each (the first few of many), for
// the notice the user reads when something was refused.
std::string details(const Program_Library::Import_Report& report);
// Imports paths into the library with the summary in the status line (and a
// notice when something was refused) and opens the Library window. False
// (and said in the status line) when no library is open.
bool import_and_report(const std::vector<std::string>& paths);

// A file or folder named on the command line ("--import"), once the device
// has synchronised: imported as a drop of it would be, but a file that holds
// no SysEx at all (empty, or not starting with a SysEx message) is refused
// in a notice that stays, naming the file: whoever opened it from the
// desktop may not be looking at the status line. Also said on standard
// error. True when the import went ahead.
bool import_named(const std::string& path);

// Loads an entry into the device's edit buffer as an import of a program
// file does (the same questions first, the undo history cleared).
bool load(int64_t id);
// Writes the entries, in the order given, as one bank file; "Exported N
// programs." or an alert. False when nothing was written.
bool export_entries(const std::vector<int64_t>& ids, const std::string& path);
// The file offered for an export: the export directory and the program's
// name for one entry, "Library.syx" for several.
std::string export_suggestion(const std::vector<int64_t>& ids);
// Asks "Delete N programs from the library?" and removes them; the number
// removed (0 when the user said "Cancel").
int remove_entries(const std::vector<int64_t>& ids);
// Marks every entry a favourite when one of them is not, else clears the
// mark of all of them; the number changed.
int toggle_favourites(const std::vector<int64_t>& ids);

// The ROM ids the present device can play (the user bank's 0 and its sound
// ROMs); empty without a synchronised device.
std::vector<int> playable_roms();

}  // namespace Library_Actions
