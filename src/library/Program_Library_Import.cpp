// Reading files and folders into the program library.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include "library/Library_Background.h"
#include "library/Program_Library.h"
#include "library/Sqlite_Db.h"
#include "model/Bank_File.h"
#include "model/Dump_Protocol.h"

namespace fs = std::filesystem;

namespace {

// A folder dropped by mistake (a whole home folder) must not keep the
// program busy for ever.
constexpr std::size_t most_files = 100000;
constexpr int deepest_folder = 32;
// A badly damaged bank file says what is wrong with it, not every dump.
constexpr std::size_t most_lines_per_file = 20;
// Files per transaction of an import, and the longest a transaction is
// held (files on a slow share): another editor waiting to write is not kept
// long, and commits are still rare.
constexpr int files_per_commit = 250;
constexpr auto longest_transaction = std::chrono::milliseconds(250);
// In the background the editor's own writes (programs arriving from the
// device) wait for the import's transaction: it is held for less.
constexpr auto longest_background_transaction = std::chrono::milliseconds(40);
// A bank of more programs than this is checked and fingerprinted in parts,
// by as many threads as there are cores, at most most_parts.
constexpr std::size_t programs_per_part = 1024;
constexpr std::size_t most_parts = 4;
// Programs of one file between two looks at the stop.
constexpr std::size_t programs_per_stop_check = 256;

struct Walk {
  std::vector<std::string> files;
  std::set<std::string> folders_seen;  // canonical paths: no folder twice
  std::set<std::string> files_seen;
  std::vector<std::string>& problems;
  bool capped = false;
};

std::string shown_path(const fs::path& p) {
  std::error_code ec;
  fs::path absolute = fs::absolute(p, ec);
  return (ec ? p : absolute.lexically_normal()).string();
}

void add_file(Walk& w, const fs::path& p) {
  std::error_code ec;
  fs::path canonical = fs::canonical(p, ec);
  if (!w.files_seen.insert(ec ? shown_path(p) : canonical.string()).second) return;
  if (w.files.size() >= most_files) {
    w.capped = true;
    return;
  }
  w.files.push_back(shown_path(p));
}

void walk_folder(Walk& w, const fs::path& folder, int depth) {
  std::error_code ec;
  fs::path canonical = fs::canonical(folder, ec);
  if (ec || !w.folders_seen.insert(canonical.string()).second) return;
  if (depth > deepest_folder) return;
  std::vector<fs::path> children;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    w.problems.push_back(shown_path(folder) + ": could not be read.");
    return;
  }
  for (fs::directory_iterator end; it != end && !ec; it.increment(ec))
    children.push_back(it->path());
  std::sort(children.begin(), children.end());
  for (const fs::path& child : children) {
    if (w.capped) return;
    // Hidden files and folders (".DS_Store", "._name.syx", ".git") are the
    // system's or another program's, not the user's dumps.
    if (child.filename().string().compare(0, 1, ".") == 0) continue;
    // status() follows symbolic links; sockets, pipes and devices are
    // never opened (a pipe would block the program).
    fs::file_status st = fs::status(child, ec);
    if (ec) continue;
    if (fs::is_regular_file(st))
      add_file(w, child);
    else if (fs::is_directory(st))
      walk_folder(w, child, depth + 1);
  }
}

std::string reject_line(const std::string& file, const Bank_File::Reject& r) {
  return file + ": at byte " + std::to_string(r.offset) + ": " +
         Bank_File::item_text(r.kind, r.number) + ": " + Bank_File::verdict_text(r.verdict) + ".";
}

}  // namespace

Program_Library::Import_Report Program_Library::import_path(const std::string& path) {
  Import_Report report;
  import_one(path, report);
  return report;
}

void Program_Library::import_one(const std::string& path, Import_Report& report) {
  error_.clear();
  if (!is_open()) {
    report.problems.push_back("The program library is not open.");
    return;
  }
  Walk walk{{}, {}, {}, report.problems, false};
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    report.problems.push_back(path + ": could not be read.");
    return;
  }
  if (fs::is_directory(st))
    walk_folder(walk, path, 0);
  else if (fs::is_regular_file(st))
    add_file(walk, path);
  else
    report.problems.push_back(path + ": not a file or folder.");
  if (walk.capped)
    report.problems.push_back(shown_path(path) + ": more than " + std::to_string(most_files) +
                              " files; the rest was not read.");
  // Files go in by the batch, one transaction each, every file in a
  // savepoint of its own: a file that cannot be stored is taken back alone,
  // and ten thousand files are not ten thousand commits.
  Batch batch;
  std::unique_ptr<Sqlite_Db::Transaction> t;
  db_->exec("PRAGMA cache_size = -65536");
  db_->exec("PRAGMA wal_autocheckpoint = 16384");
  auto commit = [&]() {
    if (!t) return true;
    const bool ok = t->commit();
    const std::string why = db_->error_text();
    t.reset();  // rolls back what was not committed
    if (!ok) {
      error_ = "The library could not be written: " + why;
      report.problems.push_back("The program library could not be written (" + why +
                                "): the programs of the last " + std::to_string(batch.files) +
                                " files were not kept.");
    } else {
      report.other_dumps += batch.other_dumps;
      for (const Stored& s : batch.stored) {
        ++(s.outcome == Stored::Outcome::added    ? report.added
           : s.outcome == Stored::Outcome::merged ? report.merged
                                                  : report.known);
        apply(s);
      }
    }
    batch = Batch();
    return ok;
  };
  bool stopped = false;
  auto began = std::chrono::steady_clock::now();
  const auto longest =
      control_
          ? std::chrono::duration_cast<std::chrono::milliseconds>(longest_background_transaction)
          : longest_transaction;
  for (const std::string& file : walk.files) {
    if (control_ && control_->stop) {
      report.cancelled = true;
      break;
    }
    if (!t) {
      began = std::chrono::steady_clock::now();
      t = std::make_unique<Sqlite_Db::Transaction>(*db_);
      if (!t->active()) {
        error_ = "The library could not be written: " + db_->error_text();
        report.problems.push_back("The program library could not be written (" + db_->error_text() +
                                  "); the rest was not read.");
        t.reset();
        stopped = true;
        break;
      }
    }
    const std::size_t refused_before = report.problems.size();
    const std::size_t stored_before = batch.stored.size();
    const int files_before = report.files;
    const File_Outcome outcome = import_file(file, report, batch);
    if (outcome == File_Outcome::cancelled) {
      report.problems.resize(refused_before);  // the file was not read after all
      report.cancelled = true;
      break;
    }
    if (control_) {
      // What this file brought, counted as it is read (the report counts
      // what was committed).
      int added = 0, there = 0;
      for (std::size_t i = stored_before; i < batch.stored.size(); ++i)
        ++(batch.stored[i].outcome == Stored::Outcome::added ? added : there);
      control_->files += report.files - files_before;
      control_->added += added;
      control_->already_there += there;
      control_->refused += static_cast<int>(report.problems.size() - refused_before);
      if (control_->on_progress) control_->on_progress();
    }
    if (outcome == File_Outcome::failed) {
      // A library that cannot be written at all (a full disk, a lock held
      // by another editor past the time-out) fails the same way for every
      // file that follows: one line says so instead of ten thousand. What
      // the batch holds so far is kept if it still can be.
      commit();
      report.problems.push_back("The program library could not be written; the rest was not read.");
      stopped = true;
      break;
    }
    const bool due =
        batch.files >= files_per_commit || std::chrono::steady_clock::now() - began > longest;
    if (due && !commit()) {
      stopped = true;
      break;
    }
  }
  if (!stopped) commit();
  db_->exec("PRAGMA cache_size = -2000");
  db_->exec("PRAGMA wal_autocheckpoint = 1000");
  db_->exec("PRAGMA shrink_memory");
}

Program_Library::File_Outcome Program_Library::import_file(const std::string& file,
                                                           Import_Report& report, Batch& batch) {
  // The write failed: the file's savepoint is taken back. True when only
  // this file's content made it fail (a constraint), so that the next file
  // may well go in.
  auto write_failed = [&]() {
    const std::string why = db_->error_text();
    const bool only_this_file = db_->error_code() == SQLITE_CONSTRAINT;
    error_ = "The library could not be written: " + why;
    report.problems.push_back(file + ": could not be stored in the library (" + why + ").");
    if (db_->exec("ROLLBACK TO file")) db_->exec("RELEASE file");
    return only_this_file ? File_Outcome::stored : File_Outcome::failed;
  };
  // A file of dumps starts with one: anything else (pictures, documents in
  // a dropped folder) is told apart by its first byte, without reading it.
  {
    std::ifstream f(file, std::ios::binary);
    if (!f.is_open()) {
      report.problems.push_back(file + ": could not be read.");
      return File_Outcome::stored;
    }
    char first = 0;
    if (!f.get(first) || static_cast<uint8_t>(first) != Dump_Protocol::sysex_start) {
      ++report.files;
      report.problems.push_back(file + ": not a SysEx file.");
      return File_Outcome::stored;
    }
  }
  Bank_File bank;
  if (!bank.read(file)) {
    std::error_code ec;
    const bool too_large = fs::file_size(file, ec) > Bank_File::largest_file && !ec;
    report.problems.push_back(
        file + (too_large ? ": too large for a file of dumps." : ": could not be read."));
    return File_Outcome::stored;
  }
  ++report.files;
  const auto& rejects = bank.rejects();
  for (std::size_t i = 0; i < rejects.size(); ++i) {
    if (i == most_lines_per_file) {
      report.problems.push_back(file + ": " + std::to_string(rejects.size() - i) +
                                " more problems.");
      break;
    }
    report.problems.push_back(reject_line(file, rejects[i]));
  }
  std::vector<Stored> done;
  int others = 0;
  const Source source{Program_Origin::file, file, ""};
  if (!db_->exec("SAVEPOINT file")) {
    error_ = "The library could not be written: " + db_->error_text();
    report.problems.push_back(file + ": could not be stored in the library (" + db_->error_text() +
                              ").");
    return File_Outcome::failed;
  }
  // Checking and fingerprinting the programs of a large bank is most of
  // the work that is not the database's: it is done beforehand, in parts
  // side by side. The database is written in the file's order all the same.
  const std::vector<Bank_File::Item>& items = bank.items();
  std::vector<Program> prepared(items.size());
  std::vector<char> whole(items.size(), 0);
  const auto prepare = [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i)
      if (items[i].kind == Bank_File::Kind::program)
        whole[i] = prepare_program(items[i].bytes.data(), items[i].bytes.size(), prepared[i]);
  };
  const std::size_t parts =
      items.size() < programs_per_part
          ? 1
          : std::min<std::size_t>({most_parts, std::max(1u, std::thread::hardware_concurrency()),
                                   items.size() / programs_per_part});
  {
    const std::size_t per_part = (items.size() + parts - 1) / parts;
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < parts; ++k)
      helpers.emplace_back(prepare, k * per_part, std::min(items.size(), (k + 1) * per_part));
    prepare(0, std::min(items.size(), per_part));
    for (std::thread& t : helpers) t.join();
  }
  std::size_t since_check = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Bank_File::Item& item = items[i];
    if (control_ && ++since_check == programs_per_stop_check) {
      since_check = 0;
      if (control_->stop) {
        // Stopped inside a file: none of it is kept.
        --report.files;
        if (db_->exec("ROLLBACK TO file")) db_->exec("RELEASE file");
        return File_Outcome::cancelled;
      }
    }
    if (item.kind != Bank_File::Kind::program) {
      ++others;
      continue;
    }
    if (!whole[i]) {
      report.problems.push_back(file + ": " + Bank_File::item_text(item.kind, item.number) +
                                ": not a whole program.");
      continue;
    }
    Stored stored;
    if (!store(prepared[i], source, stored)) return write_failed();  // nothing of it is kept
    done.push_back(std::move(stored));
  }
  if (!db_->exec("RELEASE file")) return write_failed();
  ++batch.files;
  batch.other_dumps += others;
  for (Stored& s : done) batch.stored.push_back(std::move(s));
  return File_Outcome::stored;
}
