#pragma once

#include "library/Sqlite_Db.h"

// The program library's schema, as a ladder of steps: a database of
// user_version v gets every step above v, each in a transaction of its own
// that ends by setting the new version, so that a step is either done whole
// or not at all. A later version of the program adds a step at the end and
// never changes one that has shipped.
namespace Library_Schema {

constexpr Sqlite_Db::Migration steps[] = {
    {1,
     // The images live in a table of their own, so that loading the list
     // of entries reads a few small pages, not every program.
     "CREATE TABLE entries ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " fingerprint BLOB NOT NULL UNIQUE,"
     " name TEXT NOT NULL,"
     " category TEXT NOT NULL,"
     " roms TEXT NOT NULL,"
     " favourite INTEGER NOT NULL DEFAULT 0,"
     " added TEXT NOT NULL);"
     "CREATE TABLE images ("
     " entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,"
     " image BLOB NOT NULL);"
     "CREATE TABLE sources ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " entry INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,"
     " origin INTEGER NOT NULL,"
     " place TEXT NOT NULL,"
     " date TEXT NOT NULL,"
     " UNIQUE (entry, origin, place));"
     "PRAGMA user_version = 1;"},
};

constexpr int current_version = steps[sizeof steps / sizeof steps[0] - 1].version;

}  // namespace Library_Schema
