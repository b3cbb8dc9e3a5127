#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Program_Dump;

// Program files (".syx"): the program dump's SysEx messages one after the
// other, byte for byte the program image, so that any tool that sends raw
// SysEx files can send them to the device.
namespace Program_File {

// The file name for a 16-character program name: the separator after the
// category becomes "_", trailing blanks go, and every character that cannot
// be part of a file name (path separators, control characters; on Windows
// also <>:"|?*) becomes "_", so the file always lands in the folder it is
// written to. "Pad:Warm Strings" gives "Pad_Warm Strings.syx".
std::string file_name(const char* name);

// Exports the image into directory: asks before overwriting, recomputes the
// checksums and replaces the file atomically. True when the file was written.
bool save(Program_Dump& dump, const std::string& directory);
// The export action: "*** Nothing to export." without a loaded program.
// The status line names the file written.
bool export_edit_buffer(Program_Dump* edit_buffer);
// "Export program as...": the user names the file (the proposal is the
// export action's path); a name without ".syx" gets it, and asks before an
// existing file of that name is replaced.
bool export_edit_buffer_as(Program_Dump* edit_buffer);
// "Import program...": the user chooses a file in the export directory,
// which is imported as a dropped one is.
bool import_chosen_file();

enum class Verdict { ok, unsupported, bad_checksum };
// Checks a file's bytes: length 1605-1615, the header bytes and the final
// F7, a header message and packets that start with F0, end with F7, hold
// only data bytes in between and can hold their framing, and every packet's
// checksum. packet_size gets the first data packet's length.
Verdict check(const uint8_t* bytes, std::size_t length, int& packet_size);

// Imports a dropped file into the device's edit buffer through model_host.
// Every check comes before anything is changed: a refused file leaves the
// edit buffer, the revert copy and the device untouched. True when the
// program was imported and handed to the upload.
bool import_file(const std::string& path);
// The same from the file's bytes (after the connection and unsaved-changes
// questions and the file read).
// source names where the program came from on the program display.
bool import_bytes(const uint8_t* bytes, std::size_t length, const std::string& source);
// A program image that is no file of the user's (an entry of the program
// library, called `name`): the connection check, a question that says what
// is loaded and whose unsaved changes are lost ("Cancel" or "Load"), then
// import_bytes. It is not announced as a program read from a file: it came
// from where it is kept.
bool import_image(const uint8_t* bytes, std::size_t length, const std::string& name);

}  // namespace Program_File
