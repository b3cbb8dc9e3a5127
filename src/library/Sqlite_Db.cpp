/*
 * Wraps an SQLite connection, its prepared statements and its transactions so that their
 * destructors release them. Failures come back as false, a result code or an empty statement, and
 * those of opening, preparing, stepping and executing also leave their code and text on the
 * connection. A statement keeps a pointer to the connection object that prepared it, so that
 * object must stay in place while the statement is stepped. An empty statement can still be used:
 * binding does nothing, step gives SQLITE_MISUSE and the columns read as zero or empty.
 */
#include "library/Sqlite_Db.h"

#include <utility>

// ---- Statement ---------------------------------------------------------------

Sqlite_Db::Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left with null pointers, so only one of the two finalises the statement;
// finalising null does nothing.
Sqlite_Db::Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), db_(std::exchange(other.db_, nullptr)) {}

Sqlite_Db::Statement& Sqlite_Db::Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

void Sqlite_Db::Statement::bind(int index, int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}

void Sqlite_Db::Statement::bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may go before the
  // statement runs.
  if (stmt_)
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Sqlite_Db::Statement::bind_blob(int index, const void* data, std::size_t size) {
  // A zero-length blob still is a blob, not NULL.
  static const uint8_t nothing = 0;
  if (stmt_)
    sqlite3_bind_blob(stmt_, index, size ? data : &nothing, static_cast<int>(size),
                      SQLITE_TRANSIENT);
}

int Sqlite_Db::Statement::step() {
  if (!stmt_) return SQLITE_MISUSE;
  int rc = sqlite3_step(stmt_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE && db_) db_->note_error(rc);
  return rc;
}

bool Sqlite_Db::Statement::run() {
  int rc;
  while ((rc = step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

int64_t Sqlite_Db::Statement::column_int(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string Sqlite_Db::Statement::column_text(int column) const {
  if (!stmt_) return std::string();
  // The size must be asked after the text, since fetching the text may convert the value and
  // change its length. Building the string from that size keeps zero bytes inside it.
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

std::vector<uint8_t> Sqlite_Db::Statement::column_blob(int column) const {
  if (!stmt_) return {};
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  int size = sqlite3_column_bytes(stmt_, column);
  return data && size > 0 ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// A reset alone keeps the bound values. Clearing them too makes a parameter that is not bound
// again NULL, not the value of the last run.
void Sqlite_Db::Statement::reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

// ---- Transaction -------------------------------------------------------------

Sqlite_Db::Transaction::Transaction(Sqlite_Db& db) : db_(db) {
  // IMMEDIATE asks for the write lock now, so a lock held elsewhere shows in active() and not
  // halfway through the writes.
  active_ = db_.exec("BEGIN IMMEDIATE");
}

Sqlite_Db::Transaction::~Transaction() {
  if (active_) db_.exec("ROLLBACK");
}

bool Sqlite_Db::Transaction::commit() {
  if (!active_) return false;
  if (!db_.exec("COMMIT")) {
    // A failed COMMIT may leave the transaction open; the destructor's
    // ROLLBACK then ends it.
    return false;
  }
  active_ = false;
  return true;
}

// ---- Connection --------------------------------------------------------------

Sqlite_Db::~Sqlite_Db() { close(); }

bool Sqlite_Db::open(const std::string& path) {
  close();
  error_code_ = SQLITE_OK;
  error_text_.clear();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error_code_ = rc & 0xFF;
    // A failed open usually still hands back a connection. Its message has to be read before it is
    // closed, and it must be closed; db is null only when none could be allocated.
    error_text_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, busy_timeout_ms);
  // SQLite keeps this setting per connection and not in the file, so each open has to make it.
  return exec("PRAGMA foreign_keys = ON");
}

void Sqlite_Db::close() {
  if (!db_) return;
  // Every statement is finalised by its owner before; close_v2 waits for
  // any that are not.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Sqlite_Db::use_wal() {
  Statement s = prepare("PRAGMA journal_mode = WAL");
  if (s.step() != SQLITE_ROW) return false;
  const bool wal = s.column_text(0) == "wal";
  s = Statement();
  // A file system without shared memory (some network shares) keeps the
  // rollback journal: slower to share, but the file is as safe, so that is
  // no failure. Normal synchronisation is safe only with the WAL.
  return !wal || exec("PRAGMA synchronous = NORMAL");
}

bool Sqlite_Db::exec_literal(const char* sql) {
  if (!db_) {
    error_code_ = SQLITE_MISUSE;
    error_text_ = "no database";
    return false;
  }
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    note_error(rc);
    return false;
  }
  return true;
}

Sqlite_Db::Statement Sqlite_Db::prepare_literal(const char* sql) {
  if (!db_) {
    error_code_ = SQLITE_MISUSE;
    error_text_ = "no database";
    return Statement();
  }
  sqlite3_stmt* stmt = nullptr;
  // No tail pointer is asked for, so only the first statement in sql is compiled and the rest goes
  // unnoticed.
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    note_error(rc);
    sqlite3_finalize(stmt);
    return Statement();
  }
  return Statement(stmt, this);
}

void Sqlite_Db::note_error(int code) {
  // The low byte is the primary code: the extended 266 becomes 10, SQLITE_IOERR.
  error_code_ = code & 0xFF;
  const char* text = db_ ? sqlite3_errmsg(db_) : nullptr;
  error_text_ = text && *text ? text : sqlite3_errstr(code);
}

bool Sqlite_Db::migrate_steps(const Migration* steps, std::size_t count) {
  // A file at the last version needs no write lock at all: opening it does
  // not wait for another editor's long write (an import).
  const int found = user_version();
  if (found < 0) return false;
  // Takes the last step as the newest, so the steps must stand in ascending order of version.
  if (count == 0 || found >= steps[count - 1].version) return true;
  for (std::size_t i = 0; i < count; ++i) {
    Transaction t(*this);
    if (!t.active()) return false;
    // Read again under the write lock, as another editor may have run this step since the first
    // look. A step already done goes on to the next, and the destructor ends the empty
    // transaction.
    const int version = user_version();
    if (version < 0) return false;
    if (version >= steps[i].version) continue;
    // Nothing here raises user_version, so each step's SQL has to do it. With a file at 1 and
    // steps 1, 2, 3, a failure in step 3 leaves step 2 committed.
    if (!exec_literal(steps[i].sql) || !t.commit()) return false;
  }
  return true;
}

int Sqlite_Db::user_version() {
  Statement s = prepare("PRAGMA user_version");
  // A new database reads as 0, so -1 can stand for a failed read.
  if (s.step() != SQLITE_ROW) return -1;
  return static_cast<int>(s.column_int(0));
}

bool Sqlite_Db::check(const char* pragma, std::string& problem) {
  problem.clear();
  Statement s = prepare_literal(pragma);
  int rc = s.step();
  if (rc != SQLITE_ROW) {
    problem = error_text_;
    return false;
  }
  // Only the first row is read, so of several problems just the first is reported.
  std::string verdict = s.column_text(0);
  if (verdict == "ok") return true;
  problem = verdict;
  error_code_ = SQLITE_CORRUPT;
  error_text_ = verdict;
  return false;
}

// The value changes when another connection commits, not through this one's own writes, so only
// values read on the same connection can be compared.
int64_t Sqlite_Db::data_version() {
  Statement s = prepare("PRAGMA data_version");
  return s.step() == SQLITE_ROW ? s.column_int(0) : -1;
}

int64_t Sqlite_Db::last_insert_id() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Sqlite_Db::changes() const { return db_ ? sqlite3_changes(db_) : 0; }
