/*
 * Keeps programs in an SQLite file and mirrors the list of them in memory. Opening runs from
 * attempt_open through version check, migration, table checks and prepared statements to
 * load_entries. An arriving image is checked and fingerprinted by prepare_program, written by
 * store inside the caller's transaction, and shown in entries_ by apply only after the commit, so
 * memory does not get ahead of the file. Edits follow the same order in change_many. Changes from
 * other connections are noticed through SQLite's data version, and generation_ rises whenever the
 * list may look different.
 */
#include "library/Program_Library.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/Config_Store.h"
#include "app/File_Util.h"
#include "library/Library_Background.h"
#include "library/Library_Schema.h"
#include "library/Program_Fingerprint.h"
#include "library/Program_Roms.h"
#include "library/Sqlite_Db.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"

namespace fs = std::filesystem;

// The statements the library runs, prepared once per connection.
struct Program_Library::Statements {
  Sqlite_Db::Statement find_fingerprint;
  Sqlite_Db::Statement insert_entry;
  Sqlite_Db::Statement insert_image;
  Sqlite_Db::Statement insert_source;
  Sqlite_Db::Statement load_entries;
  Sqlite_Db::Statement load_source_summary;
  Sqlite_Db::Statement load_image;
  Sqlite_Db::Statement load_sources;
  Sqlite_Db::Statement set_favourite;
  Sqlite_Db::Statement remove_entry;

  // Replaces every statement and only then checks them all, so one that failed makes the whole
  // result false. The tables must exist by now, because SQLite resolves table and column names
  // when it prepares.
  bool prepare(Sqlite_Db& db) {
    find_fingerprint = db.prepare("SELECT id FROM entries WHERE fingerprint = ?1");
    insert_entry = db.prepare(
        "INSERT INTO entries (fingerprint, name, category, roms, favourite, added)"
        " VALUES (?1, ?2, ?3, ?4, 0, ?5)");
    insert_image = db.prepare("INSERT INTO images (entry, image) VALUES (?1, ?2)");
    // The table's UNIQUE (entry, origin, place) makes a repeated source a row that is silently
    // ignored. The date is not part of that key, so the same file read again on another day adds
    // nothing and the first date stays.
    insert_source = db.prepare(
        "INSERT OR IGNORE INTO sources (entry, origin, place, date) VALUES (?1, ?2, ?3, ?4)");
    // The ascending order is what load_entries relies on to pair these rows with the source
    // summary in one pass.
    load_entries = db.prepare("SELECT id, name, roms, favourite, added FROM entries ORDER BY id");
    // SQLite takes the bare column (place) from the row that gave MIN(id):
    // the first source of each entry.
    load_source_summary = db.prepare(
        "SELECT entry, MIN(id), place, COUNT(*) FROM sources GROUP BY entry ORDER BY entry");
    // The fingerprint comes along with the image so that image() can check the bytes it read
    // against it.
    load_image = db.prepare(
        "SELECT i.image, e.fingerprint FROM images i JOIN entries e ON e.id = i.entry"
        " WHERE i.entry = ?1");
    load_sources =
        db.prepare("SELECT origin, place, date FROM sources WHERE entry = ?1 ORDER BY id");
    // The id is parameter 1 here and in remove_entry, so change_many can bind either statement the
    // same way and adds parameter 2 only for the mark.
    set_favourite = db.prepare("UPDATE entries SET favourite = ?2 WHERE id = ?1");
    // The rows in images and sources are left to the schema's ON DELETE CASCADE, which SQLite
    // carries out only on a connection that has foreign keys enabled.
    remove_entry = db.prepare("DELETE FROM entries WHERE id = ?1");
    return find_fingerprint.valid() && insert_entry.valid() && insert_image.valid() &&
           insert_source.valid() && load_entries.valid() && load_source_summary.valid() &&
           load_image.valid() && load_sources.valid() && set_favourite.valid() &&
           remove_entry.valid();
  }
};

namespace {

constexpr const char* file_name = "library.sqlite";
// SQLite finds these two files by the database's name plus the suffix, so they have to follow the
// database when it is renamed. Left behind, they would sit beside the new library under the names
// it uses itself.
constexpr const char* companion_suffixes[] = {"-wal", "-shm"};

// strftime returns 0 when the text does not fit in the 32 bytes, and the result is then an empty
// string.
std::string local_time(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  char text[32];
  return std::strftime(text, sizeof text, format, &tm) ? text : "";
}

// Cuts spaces at the end only. For a string of nothing but spaces find_last_not_of gives npos,
// npos + 1 wraps to 0, and everything is erased.
std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Writes the form roms_from_text reads back: {3, 12} becomes "3,12", and an empty list becomes an
// empty string.
std::string roms_text(const std::vector<int>& roms) {
  std::string s;
  for (int r : roms) s += (s.empty() ? "" : ",") + std::to_string(r);
  return s;
}

// Gives a sorted list without duplicates: "12,3,12" becomes {3, 12}. Numbers outside 1 to 16383
// are dropped and reading goes on, but text that is no number ends it, so "7,x,9" gives {7}.
std::vector<int> roms_from_text(const std::string& text) {
  std::vector<int> roms;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) break;
    if (v > 0 && v < 16384) roms.push_back(static_cast<int>(v));
    p = *end == ',' ? end + 1 : end;
  }
  std::sort(roms.begin(), roms.end());
  roms.erase(std::unique(roms.begin(), roms.end()), roms.end());
  return roms;
}

// What SQLite says about a file that is not a sound database of ours, as
// opposed to one it could not get at (permissions, locks, a full disk),
// which must never be moved aside.
bool is_damage(int code) {
  // SQLITE_ERROR is SQLite's general code, which also covers SQL that does not fit the tables
  // found, such as a missing column. Locks and access errors have codes of their own and so count
  // as failed, not damaged.
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR;
}

// How the sources table writes where a program came from: these numbers
// are in every library file and never change.
struct Origin_Code {
  Program_Origin origin;
  int code;
};
constexpr Origin_Code origin_codes[] = {
    {Program_Origin::device, 0},
    {Program_Origin::backup, 1},
    {Program_Origin::file, 2},
};

int origin_code(Program_Origin origin) {
  for (const Origin_Code& c : origin_codes)
    if (c.origin == origin) return c.code;
  return origin_codes[2].code;
}

// A number that is not in the table reads as file, the same fallback origin_code uses for an
// origin it does not find.
Program_Origin origin_of(int64_t code) {
  for (const Origin_Code& c : origin_codes)
    if (c.code == code) return c.origin;
  return Program_Origin::file;
}

// Looks at the name itself without following a link, so a link whose target is gone still counts
// as taken. A status that cannot be read counts as not there.
bool exists(const std::string& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the damaged file and its companions out of the way; the new name
// on success.
bool move_aside(const std::string& path, std::string& moved_to, std::string& error) {
  const std::string base = path + ".broken-" + local_time("%Y%m%d-%H%M%S");
  std::string target = base;
  // The time stamp has a resolution of one second, so a second move within that second finds the
  // name taken and tries "-2", then "-3" and so on.
  for (int n = 2; exists(target) && n < 100; ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  // The database goes first: when it cannot be renamed, the function returns with the companions
  // still beside it under their old names.
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : companion_suffixes) {
    const std::string companion = path + suffix;
    if (exists(companion)) fs::rename(companion, target + suffix, ec);
  }
  moved_to = target;
  return true;
}

}  // namespace

Program_Library::Program_Library() = default;

Program_Library::~Program_Library() {
  // The background threads end before what they work on goes.
  background_.reset();
  close();
}

void Program_Library::close() {
  sql_.reset();  // statements before their connection
  db_.reset();
  entries_.clear();
  data_version_ = -1;
}

// Both parts are needed: during an attempt the connection exists before its statements do, and a
// library in that state is not yet usable.
bool Program_Library::is_open() const { return db_ && db_->is_open() && sql_; }

std::string Program_Library::default_path() {
  return Config_Store::configuration_directory() + "/" + file_name;
}

Program_Library::Attempt Program_Library::attempt_open(std::string& reason) {
  // Two editors starting together: while one switches the new file to WAL
  // or creates the tables, SQLite may refuse the other at once instead of
  // waiting. It tries again for as long as the busy time-out would wait.
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(Sqlite_Db::busy_timeout_ms);
  for (;;) {
    bool busy = false;
    const Attempt a = attempt_open_once(reason, busy);
    // Only a failure caused by a lock is tried again; success, damage and a newer version return
    // at once. The time is looked at after the attempt, so at least one is made.
    if (a != Attempt::failed || !busy || std::chrono::steady_clock::now() > give_up) return a;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Each call starts from a closed library and, unless it ends in ok, leaves it closed again, so
// attempt_open can simply repeat it. Only a lock sets busy.
Program_Library::Attempt Program_Library::attempt_open_once(std::string& reason, bool& busy) {
  close();
  std::error_code ec;
  // Counting a folder as damaged makes open() rename it aside and start a library in its place, as
  // it does for a corrupt file.
  if (fs::is_directory(path_, ec)) {
    reason = "a folder is in its place";
    return Attempt::damaged;
  }
  db_ = std::make_unique<Sqlite_Db>();
  // The text and code have to be taken from the connection before close() destroys it.
  auto verdict = [&]() {
    reason = db_->error_text();
    busy = db_->error_code() == SQLITE_BUSY || db_->error_code() == SQLITE_LOCKED;
    Attempt a = is_damage(db_->error_code()) ? Attempt::damaged : Attempt::failed;
    close();
    return a;
  };
  if (!db_->open(path_)) return verdict();
  // Reading the version is the first read of the file: one that is no
  // database fails here.
  const int version = db_->user_version();
  if (version < 0) return verdict();
  // This comes before use_wal and migrate because both may write to the file, and a newer library
  // must stay as it is.
  if (version > Library_Schema::current_version) {
    reason = "it was written by a newer version of the program";
    close();
    return Attempt::newer;
  }
  if (!db_->use_wal()) return verdict();
  if (!db_->migrate(Library_Schema::steps)) return verdict();
  // The tables the list is made of are checked whole; the images (most of
  // the file) are checked one by one when they are read, against their
  // fingerprints, so that opening stays quick with many thousands.
  std::string problem;
  if (!db_->quick_check("PRAGMA quick_check(entries)", problem) ||
      !db_->quick_check("PRAGMA quick_check(sources)", problem))
    return verdict();
  // Prepared only after migrate, since in a new file the tables do not exist before it.
  sql_ = std::make_unique<Statements>();
  if (!sql_->prepare(*db_)) return verdict();
  if (!load_entries()) return verdict();
  data_version_ = db_->data_version();
  return Attempt::ok;
}

bool Program_Library::open(const std::string& path) {
  // Whatever runs in the background belongs to the file open until now.
  background_.reset();
  close();
  path_ = path;
  notice_.clear();
  error_.clear();
  // Raised even if opening fails below, because close() has already emptied the entries and a
  // window showing them must refill.
  ++generation_;
  // A bare file name has an empty parent path; there is then no folder to create.
  const fs::path folder = fs::path(path).parent_path();
  std::string error;
  if (!folder.empty() && !File_Util::directory_exists(folder.string()) &&
      !File_Util::make_directories(folder.string(), error)) {
    error_ =
        "The program library could not be created in\n" + folder.string() + "\n(" + error + ").";
    return false;
  }
  std::string reason;
  switch (attempt_open(reason)) {
    case Attempt::ok:
      return true;
    case Attempt::newer:
      notice_ = "The program library\n" + path +
                "\nwas written by a newer version of tessaran. It was left as it is; this "
                "version runs without a library.";
      error_ = notice_;
      return false;
    case Attempt::failed:
      error_ = "The program library could not be opened (" + reason + "):\n" + path;
      return false;
    // Damage is the one outcome that goes on below, to move the file aside and try once more.
    case Attempt::damaged:
      break;
  }
  std::string moved_to;
  if (!move_aside(path, moved_to, error)) {
    error_ = "The program library could not be read (" + reason +
             ") and could not be moved aside (" + error + "):\n" + path;
    return false;
  }
  std::string second;
  // The path is free now, so this attempt creates a new database. It is not repeated: any result
  // but ok ends in an error that names both reasons and where the old file went.
  if (attempt_open(second) != Attempt::ok) {
    error_ = "The program library could not be read (" + reason + "). It was moved to\n" +
             moved_to + "\nbut a new library could not be started (" + second + ").";
    notice_ = error_;
    return false;
  }
  notice_ = "The program library could not be read (" + reason + "). It was moved to\n" + moved_to +
            "\nand a new, empty library was started.";
  return true;
}

// Takes only a file that is already at the current version and never migrates it. The table checks
// of attempt_open_once are not repeated either, and entries_ is not filled.
bool Program_Library::open_for_import(const std::string& path) {
  path_ = path;
  db_ = std::make_unique<Sqlite_Db>();
  if (!db_->open(path) || db_->user_version() != Library_Schema::current_version ||
      !db_->use_wal()) {
    error_ = "The program library could not be opened (" + db_->error_text() + "):\n" + path;
    return false;
  }
  sql_ = std::make_unique<Statements>();
  if (!sql_->prepare(*db_)) {
    error_ = "The program library could not be opened (" + db_->error_text() + "):\n" + path;
    return false;
  }
  return true;
}

// Expects this library to be closed: replacing db_ first would otherwise destroy a connection
// whose statements still exist. The pointers hand over the same objects, so the statements stay
// tied to their connection, and data_version_ stays meaningful because SQLite's value can only be
// compared within one connection. path_ and generation_ remain this library's own.
void Program_Library::take_opened(Program_Library& o) {
  db_ = std::move(o.db_);
  sql_ = std::move(o.sql_);
  entries_.take(o.entries_);
  notice_ = std::move(o.notice_);
  error_ = std::move(o.error_);
  data_version_ = o.data_version_;
}

bool Program_Library::read_for_refresh(const std::string& path) {
  return open_for_import(path) && load_entries();
}

bool Program_Library::load_entries() {
  entries_.clear();
  // Both in ascending order of entry: read side by side, the first source
  // and the number of sources of each entry found as it comes.
  Sqlite_Db::Statement& s = sql_->load_entries;
  Sqlite_Db::Statement& sum = sql_->load_source_summary;
  s.reset();
  sum.reset();
  // The summary is kept one row ahead. For entries 1, 2 and 3 with sources for 1 and 3 only, entry
  // 1 takes the first row, the summary moves on to 3, entry 2 finds no match, and entry 3 takes
  // that row.
  int src = sum.step();
  int rc;
  std::string name, roms, added, from;
  while ((rc = s.step()) == SQLITE_ROW) {
    Library_Entries::Fields f;
    f.id = s.column_int(0);
    name = s.column_text(1);
    roms = s.column_text(2);
    f.favourite = s.column_int(3) != 0;
    added = s.column_text(4);
    while (src == SQLITE_ROW && sum.column_int(0) < f.id) src = sum.step();
    // The strings are reused from row to row; without this an entry that has no source would show
    // the place of the one before it.
    from.clear();
    if (src == SQLITE_ROW && sum.column_int(0) == f.id) {
      from = sum.column_text(2);
      f.source_count = static_cast<int>(sum.column_int(3));
    }
    f.name = name;
    f.roms = roms_from_text(roms);
    f.added = added;
    f.first_from = from;
    entries_.add(f);
  }
  s.reset();
  while (src == SQLITE_ROW) src = sum.step();
  sum.reset();
  // Both reads must have reached their end. The summary is stepped to its last row above so that
  // an error there also makes the load fail.
  return rc == SQLITE_DONE && src == SQLITE_DONE;
}

// SQLite's data version changes only through commits of other connections, so what this library
// writes itself does not cause a reload. An import writes through a connection of its own and
// would, hence the check for it.
bool Program_Library::refresh() {
  if (!is_open() || importing()) return false;
  const int64_t version = db_->data_version();
  if (version == data_version_) return false;
  // Taken before the entries are read: a commit that lands in between then shows as another change
  // at the next call instead of being missed.
  data_version_ = version;
  if (!load_entries()) error_ = "The program library could not be read: " + db_->error_text();
  ++generation_;
  return true;
}

// Runs the check first because it yields the packet_size that the fingerprint and the dump reader
// need. False means the bytes are no sound program; error_ is not touched.
bool Program_Library::prepare_program(const uint8_t* image, std::size_t length,
                                      Program& out) const {
  int packet_size = 0;
  if (!image || Program_File::check(image, length, packet_size) != Program_File::Verdict::ok)
    return false;
  if (!Program_Fingerprint::of(image, length, packet_size, out.fingerprint)) return false;
  // Only the pointer is kept, so the caller's bytes must stay in place until store has written
  // them.
  out.image = image;
  out.length = length;
  std::string name(reinterpret_cast<const char*>(image + Program_Dump::name_offset),
                   Program_Dump::name_length);
  // Replaces everything outside printable ASCII, so the stored name and category contain only
  // characters from space to '~'.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '_';
  // The category is cut from the name, which keeps it: "Pad:Warm Strings" gives the category "Pad"
  // and stays whole as the name.
  out.category = trimmed(name.substr(0, 3));
  out.name = trimmed(name);
  // The library reads images on its import thread too: the device is not
  // asked which program is selected.
  const Program_Dump dump(static_cast<int>(length), image, packet_size, Program_Dump::Detached{});
  out.roms = sound_roms_of(dump);
  return true;
}

// Must run inside a transaction of the caller, since an entry, its image and its source are
// separate inserts and false can come after some of them. For a fingerprint already present only
// the source is added; the stored name, image and date stay those of the first arrival.
bool Program_Library::store(const Program& p, const Source& source, Stored& out) {
  const std::string date = source.date.empty() ? local_time("%Y-%m-%d %H:%M") : source.date;
  Statements& q = *sql_;
  q.find_fingerprint.reset();
  q.find_fingerprint.bind_blob(1, p.fingerprint.data(), p.fingerprint.size());
  const int rc = q.find_fingerprint.step();
  // A row means known and no row means new; anything else is an error and must not be taken for a
  // new program.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
  const bool found = rc == SQLITE_ROW;
  out.id = found ? q.find_fingerprint.column_int(0) : 0;
  q.find_fingerprint.reset();
  if (!found) {
    q.insert_entry.reset();
    q.insert_entry.bind_blob(1, p.fingerprint.data(), p.fingerprint.size());
    q.insert_entry.bind(2, p.name);
    q.insert_entry.bind(3, p.category);
    q.insert_entry.bind(4, roms_text(p.roms));
    q.insert_entry.bind(5, date);
    const bool inserted = q.insert_entry.run();
    q.insert_entry.reset();
    if (!inserted) return false;
    // Read here because the insert into sources below gives a row id of its own, which would
    // replace this one.
    out.id = db_->last_insert_id();
    q.insert_image.reset();
    q.insert_image.bind(1, out.id);
    q.insert_image.bind_blob(2, p.image, p.length);
    const bool kept = q.insert_image.run();
    q.insert_image.reset();
    if (!kept) return false;
  }
  q.insert_source.reset();
  q.insert_source.bind(1, out.id);
  q.insert_source.bind(2, origin_code(source.origin));
  q.insert_source.bind(3, source.where);
  q.insert_source.bind(4, date);
  const bool inserted = q.insert_source.run();
  // An ignored duplicate still runs successfully, so only the count of changed rows tells a new
  // source (1) from a known one (0).
  const bool new_source = inserted && db_->changes() == 1;
  q.insert_source.reset();
  if (!inserted) return false;
  if (!found) {
    out.outcome = Stored::Outcome::added;
    out.name = p.name;
    out.roms = p.roms;
    out.added = date;
    out.first_from = source.where;
  } else {
    out.outcome = new_source ? Stored::Outcome::merged : Stored::Outcome::known;
  }
  return true;
}

// Call only after the commit. A known program changes nothing that is shown, so it returns without
// raising generation_.
void Program_Library::apply(const Stored& stored) {
  switch (stored.outcome) {
    case Stored::Outcome::added: {
      Library_Entries::Fields f;
      f.id = stored.id;
      f.name = stored.name;
      f.roms = stored.roms;
      f.added = stored.added;
      f.first_from = stored.first_from;
      f.source_count = 1;
      entries_.add(f);
      break;
    }
    case Stored::Outcome::merged:
      // An entry another editor made is not in memory yet: refresh() will
      // bring it with its sources.
      if (Entry* e = entries_.writable(stored.id))
        ++e->source_count;
      else if (control_)
        control_->merged_elsewhere.push_back(stored.id);
      break;
    case Stored::Outcome::known:
      return;
  }
  ++generation_;
}

int64_t Program_Library::add(const uint8_t* image, std::size_t length, const Source& source,
                             bool* added) {
  if (added) *added = false;
  // While the library opens, or an import of its own holds the file's write
  // lock for a whole bank file, a program from the device is kept aside
  // rather than waited for; it is stored once that is done.
  if ((opening() || importing()) && image && length) {
    held_.push_back({std::vector<uint8_t>(image, image + length), source});
    // Stamped on arrival, so that the entry carries the time the program came in and not the time
    // it was released from the queue.
    if (held_.back().source.date.empty()) held_.back().source.date = local_time("%Y-%m-%d %H:%M");
    return 0;
  }
  // Tested after the holding above, because a library that is still opening is not open yet and
  // would turn the program away here.
  if (!is_open()) return 0;
  error_.clear();
  Program program;
  // Bytes that are no sound program give 0 with error_ left empty, which is how a caller tells
  // them from a failed write.
  if (!prepare_program(image, length, program)) return 0;
  Stored stored;
  {
    Sqlite_Db::Transaction t(*db_);
    if (!t.active() || !store(program, source, stored) || !t.commit()) {
      error_ = "The program could not be stored in the library: " + db_->error_text();
      return 0;
    }
  }
  apply(stored);
  if (added) *added = stored.outcome == Stored::Outcome::added;
  return stored.id;
}

std::vector<std::size_t> Program_Library::filter(const Query& query) const {
  std::vector<uint32_t> rows;
  Library_Matching::run(entries_, query, rows);
  return std::vector<std::size_t>(rows.begin(), rows.end());
}

const Program_Library::Entry* Program_Library::find(int64_t id) const { return entries_.find(id); }

bool Program_Library::image(int64_t id, std::vector<uint8_t>& out) const {
  out.clear();
  if (!is_open()) return false;
  Sqlite_Db::Statement& s = sql_->load_image;
  s.reset();
  s.bind(1, id);
  if (s.step() != SQLITE_ROW) {
    s.reset();
    return false;
  }
  // Both columns are read before the reset, which gives up the current row.
  out = s.column_blob(0);
  const std::vector<uint8_t> fingerprint = s.column_blob(1);
  s.reset();
  // A damaged page of the file may hold an image: such bytes never go to a
  // device or into a file as if they were the program.
  Program checked;
  // Works the fingerprint out anew from the stored bytes. This form of std::equal compares the
  // lengths too, so a stored fingerprint of the wrong size also fails.
  if (!prepare_program(out.data(), out.size(), checked) ||
      !std::equal(fingerprint.begin(), fingerprint.end(), checked.fingerprint.begin(),
                  checked.fingerprint.end())) {
    out.clear();
    return false;
  }
  return true;
}

// Sources come in the order they were stored, the first one in front. An unknown id gives an empty
// list, as does a closed library.
std::vector<Program_Library::Source> Program_Library::sources(int64_t id) const {
  std::vector<Source> out;
  if (!is_open()) return out;
  Sqlite_Db::Statement& s = sql_->load_sources;
  s.reset();
  s.bind(1, id);
  while (s.step() == SQLITE_ROW) {
    Source src;
    src.origin = origin_of(s.column_int(0));
    src.where = s.column_text(1);
    src.date = s.column_text(2);
    out.push_back(std::move(src));
  }
  s.reset();
  return out;
}

// SQLite counts the rows an UPDATE matches, not those whose value differs, so marking an entry
// that is already marked also gives true.
bool Program_Library::set_favourite(int64_t id, bool on) {
  return change_many({id}, false, on) == 1;
}

bool Program_Library::remove(int64_t id) { return change_many({id}, true, false) == 1; }

int Program_Library::set_favourite(const std::vector<int64_t>& ids, bool on) {
  return change_many(ids, false, on);
}

int Program_Library::remove(const std::vector<int64_t>& ids) {
  return change_many(ids, true, false);
}

// Writes all ids in one transaction and touches entries_ only after the commit. The first failing
// id ends the loop, and the result is then 0 with the entries in memory unchanged.
int Program_Library::change_many(const std::vector<int64_t>& ids, bool remove, bool favourite) {
  if (!is_open() || ids.empty()) return 0;
  error_.clear();
  Sqlite_Db::Statement& s = remove ? sql_->remove_entry : sql_->set_favourite;
  std::vector<int64_t> changed;
  {
    Sqlite_Db::Transaction t(*db_);
    bool ok = t.active();
    for (std::size_t i = 0; ok && i < ids.size(); ++i) {
      s.reset();
      s.bind(1, ids[i]);
      if (!remove) s.bind(2, favourite ? 1 : 0);
      ok = s.run();
      // An id that no longer exists runs without error but changes no row, so it is left out of
      // the count. Rows deleted by a cascade are not part of SQLite's count, so removing an entry
      // that has an image and several sources still gives 1.
      if (ok && db_->changes() == 1) changed.push_back(ids[i]);
    }
    s.reset();
    if (!ok || !t.commit()) {
      error_ = std::string(remove ? "The programs could not be removed from the library: "
                                  : "The favourite marks could not be stored: ") +
               db_->error_text();
      return 0;
    }
  }
  // Nothing matched, so the list is the same and generation_ stays as it is.
  if (changed.empty()) return 0;
  if (remove) {
    // The ids come in the order of the caller's selection; entries_.remove gets them ascending.
    std::sort(changed.begin(), changed.end());
    entries_.remove(changed);
  } else {
    // An entry that is in the file but not yet in memory is passed over here; its mark is read
    // with it when the entries are next loaded.
    for (int64_t id : changed)
      if (Entry* e = entries_.writable(id)) e->favourite = favourite;
  }
  ++generation_;
  return static_cast<int>(changed.size());
}
