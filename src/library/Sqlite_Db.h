#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The one place that talks to SQLite: a connection, its settings (WAL
// journal, a busy time-out so that two running editors share one file,
// foreign keys), the schema version and prepared statements. SQL comes only
// from string literals of the program's own (exec and prepare take character
// arrays, not strings built at run time); whatever comes from outside goes
// in as a bound parameter.
class Sqlite_Db {
 public:
  static constexpr int busy_timeout_ms = 5000;

  // A prepared statement: bind, step, read columns, reset, step again.
  class Statement {
   public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    // Parameters count from 1, as in SQLite.
    void bind(int index, int64_t value);
    void bind(int index, int value) { bind(index, static_cast<int64_t>(value)); }
    void bind(int index, const std::string& text);
    void bind_blob(int index, const void* data, std::size_t size);
    // SQLITE_ROW, SQLITE_DONE or the error code.
    int step();
    // Steps to the end; true when the statement completed.
    bool run();
    int64_t column_int(int column) const;
    std::string column_text(int column) const;
    std::vector<uint8_t> column_blob(int column) const;
    // Ready to run again, parameters cleared.
    void reset();

   private:
    friend class Sqlite_Db;
    Statement(sqlite3_stmt* stmt, Sqlite_Db* db) : stmt_(stmt), db_(db) {}
    sqlite3_stmt* stmt_ = nullptr;
    Sqlite_Db* db_ = nullptr;
  };

  // BEGIN IMMEDIATE on construction (the write lock at once, so that the
  // busy time-out applies instead of a failed lock upgrade later); rolled
  // back on destruction unless commit() succeeded.
  class Transaction {
   public:
    explicit Transaction(Sqlite_Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool active() const { return active_; }
    bool commit();

   private:
    Sqlite_Db& db_;
    bool active_ = false;
  };

  // One step of a schema ladder: the statements that bring a database to
  // version, the last of them setting user_version to it.
  struct Migration {
    int version;
    const char* sql;
  };

  Sqlite_Db() = default;
  ~Sqlite_Db();
  Sqlite_Db(const Sqlite_Db&) = delete;
  Sqlite_Db& operator=(const Sqlite_Db&) = delete;

  // Opens or creates the file with the busy time-out and foreign keys on.
  // The journal mode is set by use_wal(), after the file proved readable.
  bool open(const std::string& path);
  void close();
  bool is_open() const { return db_ != nullptr; }

  // WAL journal with normal synchronisation: a crash loses at most the last
  // transactions, never the file. Where the file system cannot hold a WAL
  // the rollback journal stays (and full synchronisation); false only on an
  // error.
  bool use_wal();

  template <std::size_t N>
  bool exec(const char (&sql)[N]) {
    return exec_literal(sql);
  }
  template <std::size_t N>
  Statement prepare(const char (&sql)[N]) {
    return prepare_literal(sql);
  }

  // Runs every step above the file's user_version, each in a transaction
  // of its own (a second editor migrating at the same moment waits and then
  // finds the step done). False when a step failed; the file is then left
  // at the last version reached.
  template <std::size_t N>
  bool migrate(const Migration (&steps)[N]) {
    return migrate_steps(steps, N);
  }

  // -1 when it could not be read.
  int user_version();
  // True when SQLite's quick check finds the file sound; problem gets its
  // first complaint (or the error) otherwise.
  bool quick_check(std::string& problem) { return check("PRAGMA quick_check(1)", problem); }
  // The same for one table and its indexes: "PRAGMA quick_check(name)".
  template <std::size_t N>
  bool quick_check(const char (&pragma)[N], std::string& problem) {
    return check(pragma, problem);
  }
  // Changes when another connection committed to the file.
  int64_t data_version();

  int64_t last_insert_id() const;
  int changes() const;
  // The primary result code of the last failure (of the connection or of
  // one of its statements), and its text.
  int error_code() const { return error_code_; }
  const std::string& error_text() const { return error_text_; }

 private:
  bool exec_literal(const char* sql);
  Statement prepare_literal(const char* sql);
  bool check(const char* pragma, std::string& problem);
  bool migrate_steps(const Migration* steps, std::size_t count);
  void note_error(int code);

  sqlite3* db_ = nullptr;
  int error_code_ = SQLITE_OK;
  std::string error_text_;
};
