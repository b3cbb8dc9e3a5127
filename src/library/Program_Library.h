#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "library/Sha256.h"
#include "model/Program_Arrivals.h"

class Sqlite_Db;

// The program library: every program that passes through the editor (from
// the device, a backup, a file or a dropped folder), kept once in an SQLite
// database. A program's identity is the fingerprint of its sound: the image
// without its name, number, device id, loop-mode bytes and checksums, so the
// same sound stored twice is one entry with both sources.
//
// The entries are held in memory as well (name lists are filtered on every
// typed character); the database is the truth and another running editor
// may add to it: refresh() picks up what it wrote.
class Program_Library {
 public:
  struct Source {
    Program_Origin origin = Program_Origin::file;
    std::string where;  // the device's model name, or the file's path
    std::string date;   // local time, "YYYY-MM-DD HH:MM"
  };

  struct Entry {
    int64_t id = 0;  // never reused, so a removed entry's id stays unknown
    // The 16 name characters, trailing blanks removed; characters outside
    // printable ASCII shown as "_".
    std::string name;
    std::string category;  // the first three of them, trailing blanks removed
    // ROM ids the layers' instruments need, ascending, without 0: a layer
    // with instrument 0 (none) needs no ROM; empty when none is needed.
    std::vector<int> roms;
    bool favourite = false;
    std::string added;       // date of the first source
    std::string first_from;  // where of the first source
    int source_count = 0;
  };

  // What the list shows: a glob query as the name browsers take it (made
  // "*query*", case-insensitive, at most 16 characters; see Glob_Match)
  // over the name as the device shows it, "Pad:Warm Strings", which holds
  // the category in its first three characters; only the entries whose ROMs
  // all are in playable (when only_playable is set); only favourites.
  struct Query {
    std::string text;
    bool only_playable = false;
    std::vector<int> playable;
    bool only_favourites = false;
  };

  struct Import_Report {
    int files = 0;                      // files read
    int added = 0;                      // new entries
    int merged = 0;                     // programs that were already there (a source added)
    int known = 0;                      // already there from the same source: nothing added
    int other_dumps = 0;                // multisetups and patterns, not kept
    std::vector<std::string> problems;  // one line per refused file or dump
  };

  Program_Library();
  ~Program_Library();
  Program_Library(const Program_Library&) = delete;
  Program_Library& operator=(const Program_Library&) = delete;

  // Opens (or creates) the database at path, and its folder, and loads the
  // entries. A file that is no database or is corrupt is moved aside (with
  // its -wal and -shm files) as "<path>.broken-YYYYMMDD-HHMMSS" and a new
  // library started: notice() then says so and where the old file went.
  // A library written by a newer version of the program is left untouched
  // (that version still needs it): open() returns false and notice() says
  // why. False also when the file cannot be opened or created at all
  // (permissions, a full disk, a lock held too long: the file is not moved
  // for any of these); error() says why. Every other call is then a
  // harmless no-op.
  bool open(const std::string& path);
  bool is_open() const;
  const std::string& notice() const { return notice_; }
  // Why open() failed, or why the last add, import, change or removal
  // could not be written.
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  // Counts every change of entries() (added, merged, marked, removed,
  // refreshed): a window compares it to know when to refill its list.
  uint64_t generation() const { return generation_; }
  // The library's file in the configuration folder (the one that holds
  // default.cfg; one library for every device): ".../library.sqlite".
  static std::string default_path();

  // Keeps one program image (a header message and its packets). The id of
  // its entry, new or existing (added tells which); 0 when the image is no
  // whole program dump with sound checksums (error() stays empty) or when
  // it could not be written (error() says why). An empty source date means
  // now.
  int64_t add(const uint8_t* image, std::size_t length, const Source& source,
              bool* added = nullptr);
  // Reads a file or every regular file of a folder (and its subfolders,
  // symbolic links followed but no folder read twice): program files and
  // bank files; other dumps are counted, bad files and dumps are reported
  // one line each ("<file>: not a SysEx file."), the good programs kept.
  // A file is stored whole or not at all.
  Import_Report import_path(const std::string& path);

  // The entries, newest first.
  const std::vector<Entry>& entries() const { return entries_; }
  // Indexes into entries() of those the query lets through, in order.
  std::vector<std::size_t> filter(const Query& query) const;
  const Entry* find(int64_t id) const;
  // The image as it was first stored; false when there is no such entry or
  // its stored bytes are no longer the program (a damaged file).
  bool image(int64_t id, std::vector<uint8_t>& out) const;
  std::vector<Source> sources(int64_t id) const;
  // False when there is no such entry (or it could not be written).
  bool set_favourite(int64_t id, bool on);
  bool remove(int64_t id);
  // The same for many entries in one transaction (a selection of
  // thousands is one write); the number of entries changed or removed, 0
  // and nothing changed when the write failed.
  int set_favourite(const std::vector<int64_t>& ids, bool on);
  int remove(const std::vector<int64_t>& ids);
  // Re-reads the entries when another connection changed the database;
  // true when they changed.
  bool refresh();

 private:
  struct Statements;
  // A checked image with what the library keeps beside it.
  struct Program {
    const uint8_t* image = nullptr;
    std::size_t length = 0;
    Sha256::Digest fingerprint{};
    std::string name;
    std::string category;
    std::vector<int> roms;
  };
  // What storing one program did, applied to the entries once its
  // transaction is committed.
  struct Stored {
    enum class Outcome { added, merged, known } outcome = Outcome::known;
    int64_t id = 0;
    Entry entry;  // the new entry, when added
  };
  enum class Attempt { ok, damaged, newer, failed };

  Attempt attempt_open(std::string& reason);
  Attempt attempt_open_once(std::string& reason, bool& busy);
  void close();
  bool load_entries();
  bool prepare_program(const uint8_t* image, std::size_t length, Program& out) const;
  bool store(const Program& program, const Source& source, Stored& out);
  void apply(const Stored& stored, std::vector<Entry>* fresh);
  Entry* find_mutable(int64_t id, std::vector<Entry>* fresh);
  int change_many(const std::vector<int64_t>& ids, bool remove, bool favourite);
  // What an import has stored since its last commit.
  struct Batch {
    std::vector<Stored> stored;
    int files = 0;
    int other_dumps = 0;
  };
  // False when the library could not be written and the import stops.
  bool import_file(const std::string& file, Import_Report& report, Batch& batch);

  std::unique_ptr<Sqlite_Db> db_;
  std::unique_ptr<Statements> sql_;
  std::vector<Entry> entries_;  // newest (highest id) first
  std::string path_;
  std::string notice_;
  std::string error_;
  int64_t data_version_ = -1;
  uint64_t generation_ = 0;
};

// The library of the running program (null before start-up opened it, and
// in tests that do not need one): an accessor onto its owner.
inline constexpr Process_Link<Program_Library, &Process_Links::program_library> program_library{};
// Makes library the receiver of every program image the editor sees.
void keep_program_arrivals(Program_Library* library);
// Start-up: opens the library at path and makes it the program's
// (program_library) and the keeper of every program the editor sees. When
// it cannot be opened the program runs without one: standard error says
// why and the status line "*** No program library: programs are not
// kept.". False then.
bool start_program_library(Program_Library& library, const std::string& path);
// Once the main window is shown: what open() had to say (a damaged file
// moved aside, a newer version's library left alone), in a notice that
// stays until the user closes it, through the synchronisation that follows.
void show_program_library_notice(const Program_Library& library);
