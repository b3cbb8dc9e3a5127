#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "library/Library_Entries.h"
#include "library/Library_Query.h"
#include "library/Sha256.h"
#include "model/Program_Arrivals.h"

class Sqlite_Db;
struct Library_Background;
struct Library_Import_Control;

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

  // An entry as the lists show it; entries() and snapshot() hold them.
  using Entry = Library_Entry;
  using Query = Library_Query;

  struct Import_Report {
    int files = 0;                      // files read
    int added = 0;                      // new entries
    int merged = 0;                     // programs that were already there (a source added)
    int known = 0;                      // already there from the same source: nothing added
    int other_dumps = 0;                // multisetups and patterns, not kept
    std::vector<std::string> problems;  // one line per refused file or dump
    bool cancelled = false;             // stopped by cancel_import(): the rest was not read
  };

  // How far an import in the background has come; read at any time.
  struct Import_Progress {
    int files = 0;          // files read
    int added = 0;          // new entries
    int already_there = 0;  // programs the library had
    int refused = 0;        // refused files and dumps
    bool finished = false;  // finish_import() may be called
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
  // now. While the library opens or imports in the background the image is
  // kept aside and stored when that is done: 0 then, error() empty.
  int64_t add(const uint8_t* image, std::size_t length, const Source& source,
              bool* added = nullptr);
  // Reads a file or every regular file of a folder (and its subfolders,
  // symbolic links followed but no folder read twice): program files and
  // bank files; other dumps are counted, bad files and dumps are reported
  // one line each ("<file>: not a SysEx file."), the good programs kept.
  // A file is stored whole or not at all.
  Import_Report import_path(const std::string& path);

  // The entries, newest first (row 0 is the newest), as they are now: for
  // the library's own thread.
  const Library_Entries& entries() const { return entries_; }
  // The entries as they are now, unchanging whatever the library does
  // next: for another thread (Library_Queries) or to keep beside a result.
  std::shared_ptr<const Library_Entries> snapshot() { return entries_.snapshot(); }
  // Rows of entries() the query lets through, in order, worked out here and
  // now (Library_Queries does the same in the background).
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
  // true when they changed. While an import of this library runs in the
  // background its writes are not re-read: finish_import brings them.
  bool refresh();

  // The same in the background, for a large library: when another
  // connection changed the database, a thread of its own reads the entries
  // anew (on_ready is called there when done, and must only wake the
  // library's thread) and finish_refresh() puts them in place: true then.
  // A change this library made meanwhile leaves them unused (the next
  // refresh reads again). start_refresh is false when nothing changed or
  // a refresh, an import or an opening runs.
  bool start_refresh(std::function<void()> on_ready = {});
  bool refreshing() const;
  bool finish_refresh();
  void wait_for_refresh();

  // Opening in the background, so that start-up shows its window first:
  // open() runs on a thread of its own and on_ready is called there when it
  // is done (it must only wake the library's thread). finish_open() on the
  // library's thread then leaves the library as open() would have, and is
  // true (false while still opening, or when nothing was started). Until
  // then the library is closed. False when an opening already runs.
  bool start_open(const std::string& path, std::function<void()> on_ready = {});
  bool opening() const;
  bool finish_open();
  void wait_for_open();

  // Importing in the background: import_path for each of paths, on a
  // thread of its own with its own connection to the file, committing as
  // it goes (what was committed before cancel_import stays; a file is
  // stored whole or not at all). on_progress is called on that thread after
  // each file (it must only wake the library's thread). Once
  // import_progress().finished, finish_import() on the library's thread
  // puts the new entries in and gives the report. False when the library
  // is not open or an import runs already.
  bool start_import(std::vector<std::string> paths, std::function<void()> on_progress = {});
  Import_Progress import_progress() const;
  void cancel_import();
  // Started and not yet finished with finish_import().
  bool importing() const;
  Import_Report finish_import();
  void wait_for_import();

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
    // The new entry, when added.
    std::string name;
    std::vector<int> roms;
    std::string added;
    std::string first_from;
  };
  enum class Attempt { ok, damaged, newer, failed };

  Attempt attempt_open(std::string& reason);
  Attempt attempt_open_once(std::string& reason, bool& busy);
  void close();
  bool load_entries();
  bool prepare_program(const uint8_t* image, std::size_t length, Program& out) const;
  bool store(const Program& program, const Source& source, Stored& out);
  void apply(const Stored& stored);
  int change_many(const std::vector<int64_t>& ids, bool remove, bool favourite);
  // What an import has stored since its last commit.
  struct Batch {
    std::vector<Stored> stored;
    int files = 0;
    int other_dumps = 0;
  };
  enum class File_Outcome { stored, failed, cancelled };
  // failed when the library could not be written and the import stops.
  File_Outcome import_file(const std::string& file, Import_Report& report, Batch& batch);
  void import_one(const std::string& path, Import_Report& report);
  // The importer's connection to a library the program has open already:
  // no entries loaded.
  bool open_for_import(const std::string& path);
  // What other's open() made (connection, entries, notice) becomes ours.
  void take_opened(Program_Library& other);
  // The refresher's reading: a connection of its own and every entry.
  bool read_for_refresh(const std::string& path);
  friend struct Library_Background;

  std::unique_ptr<Sqlite_Db> db_;
  std::unique_ptr<Statements> sql_;
  Library_Entries entries_;
  std::unique_ptr<Library_Background> background_;
  // Programs that arrived while the library was opening in the background,
  // kept once it is open.
  struct Held {
    std::vector<uint8_t> image;
    Source source;
  };
  std::vector<Held> held_;
  void add_held();
  // Set in the background importer's own library: its progress and stop.
  Library_Import_Control* control_ = nullptr;
  std::string path_;
  std::string notice_;
  std::string error_;
  int64_t data_version_ = -1;
  uint64_t generation_ = 0;
};

// The library of the running program (null before start-up opened it, and
// in tests that do not need one): an accessor onto its owner.
inline constexpr Process_Object<Program_Library, &Process::program_library> program_library{};
// Makes library the receiver of every program image the editor sees.
void keep_program_arrivals(Program_Library* library);
// Start-up: opens the library at path and makes it the program's
// (program_library) and the keeper of every program the editor sees. When
// it cannot be opened the program runs without one: standard error says
// why and the status line "*** No program library: programs are not
// kept.". False then.
bool start_program_library(Program_Library& library, const std::string& path);
// The same in the background, so that the main window is shown first: the
// library opens on a thread of its own (on_ready is called there, and must
// only wake the GUI thread), and every program the editor sees meanwhile is
// kept once it is open. finish_program_library, on the GUI thread once
// library.opening() and its ready call came, does the rest of what
// start_program_library does; false (and said) when the library could not
// be opened, or is not done opening yet (then nothing happened).
void start_program_library_in_background(Program_Library& library, const std::string& path,
                                         std::function<void()> on_ready);
bool finish_program_library(Program_Library& library);
// Once the main window is shown: what open() had to say (a damaged file
// moved aside, a newer version's library left alone), in a notice that
// stays until the user closes it, through the synchronisation that follows.
void show_program_library_notice(const Program_Library& library);
