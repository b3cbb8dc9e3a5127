#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    int64_t id = 0;
    std::string name;      // the 16 name characters, trailing blanks removed
    std::string category;  // the first three of them, trailing blanks removed
    std::vector<int> roms;  // ROM ids the layers' instruments need (0: none), ascending
    bool favourite = false;
    std::string added;       // date of the first source
    std::string first_from;  // where of the first source
    int source_count = 0;
  };

  // What the list shows: a glob query as the name browsers take it (made
  // "*query*", case-insensitive, over "<name> <category>"), only the
  // entries whose ROMs all are in playable (when set; 0 is always
  // playable), only favourites.
  struct Query {
    std::string text;
    bool only_playable = false;
    std::vector<int> playable;
    bool only_favourites = false;
  };

  struct Import_Report {
    int files = 0;       // files read
    int added = 0;       // new entries
    int merged = 0;      // programs that were already there (a source added)
    int other_dumps = 0; // multisetups and patterns, not kept
    std::vector<std::string> problems;  // one line per refused file or dump
  };

  Program_Library();
  ~Program_Library();
  Program_Library(const Program_Library&) = delete;
  Program_Library& operator=(const Program_Library&) = delete;

  // Opens (or creates) the database at path and loads the entries. A file
  // that is no database, is corrupt or comes from a newer version of the
  // program is moved aside and a new library started: notice() then says
  // so and where the old file went. False only when not even a new
  // database could be made (error() says why); every other call is then a
  // harmless no-op.
  bool open(const std::string& path);
  bool is_open() const;
  const std::string& notice() const { return notice_; }
  const std::string& error() const { return error_; }
  // The library's file in the configuration folder (the one that holds
  // default.cfg; one library for every device): ".../library.sqlite".
  static std::string default_path();

  // Keeps one program image (a header message and its packets). The id of
  // its entry, new or existing (added tells which); 0 when the image is no
  // whole program dump.
  int64_t add(const uint8_t* image, std::size_t length, const Source& source,
              bool* added = nullptr);
  // Reads a file or every file of a folder (and its subfolders): program
  // files and bank files; other dumps are counted, bad files and dumps are
  // reported, the good programs kept.
  Import_Report import_path(const std::string& path);

  // The entries, newest first.
  const std::vector<Entry>& entries() const { return entries_; }
  // Indexes into entries() of those the query lets through, in order.
  std::vector<std::size_t> filter(const Query& query) const;
  const Entry* find(int64_t id) const;
  // The image as it was first stored; false when there is no such entry.
  bool image(int64_t id, std::vector<uint8_t>& out) const;
  std::vector<Source> sources(int64_t id) const;
  bool set_favourite(int64_t id, bool on);
  bool remove(int64_t id);
  // Re-reads the entries when another connection changed the database;
  // true when they changed.
  bool refresh();

 private:
  std::unique_ptr<Sqlite_Db> db_;
  std::vector<Entry> entries_;
  std::string notice_;
  std::string error_;
};

// The library of the running program (null before start-up opened it, and
// in tests that do not need one).
extern Program_Library* program_library;
// Makes library the receiver of every program image the editor sees.
void keep_program_arrivals(Program_Library* library);
