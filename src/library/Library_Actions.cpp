/*
 * Carries out what the user asks of the program library: importing, loading, exporting, deleting
 * and marking favourites. The actions get the library from open_library() and give up when it
 * returns null. A path named for import is first sorted by goes_to_library(): directories and
 * banks go into the library, a single program file goes to Program_File. The counts of an import
 * are gathered into one report, from which summary() makes the status line and details() the
 * longer message.
 */
#include "library/Library_Actions.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Transfer_View.h"
#include "device/PXK.h"
#include "model/Bank_File.h"
#include "model/Dump_Protocol.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"

namespace Library_Actions {
namespace {

// The refusals a notice lists before it only counts the rest.
constexpr std::size_t listed_problems = 12;

void say(const std::string& text) {
  if (notices) notices->status(text);
}

std::string count_of(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The first bytes of a file, as many as there are up to limit; false when it
// cannot be read.
bool read_head(const std::string& path, std::size_t limit, std::vector<uint8_t>& out) {
  // The buffer starts at the full limit and is cut to what fread() delivered, so an empty file
  // gives an empty vector and still returns true. After a failed open it holds only zeros, so
  // callers look at it only when the result is true.
  out.assign(limit, 0);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const std::size_t n = std::fread(out.data(), 1, limit, f);
  std::fclose(f);
  out.resize(n);
  return true;
}

}  // namespace

// Null stands both for no library object and for one that is not open, so callers need a single
// test.
Program_Library* open_library() {
  return program_library && program_library->is_open() ? program_library.get() : nullptr;
}

bool goes_to_library(const std::vector<std::string>& paths) {
  // An empty list gives false and two or more paths give true without a look at the disk; only a
  // single path is examined.
  if (paths.size() != 1) return !paths.empty();
  struct stat st;
  if (stat(paths.front().c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return true;
  if (!S_ISREG(st.st_mode)) return false;
  // A program file is short: what is longer, or shorter, can only be a bank.
  const auto size = static_cast<std::size_t>(st.st_size);
  std::vector<uint8_t> head;
  // One byte more than the longest program is asked for, so a file that grew after stat() shows up
  // below as head.size() differing from size.
  if (!read_head(paths.front(), Program_Dump::extended_length + 1, head) || head.empty())
    return false;
  if (head[0] != Dump_Protocol::sysex_start) return false;
  if (size >= static_cast<std::size_t>(Program_Dump::short_form_length) &&
      size <= static_cast<std::size_t>(Program_Dump::extended_length) && head.size() == size) {
    int packet_size = 0;
    // Any verdict but unsupported counts as a program file, and the caller then hands the path to
    // Program_File instead.
    if (Program_File::check(head.data(), head.size(), packet_size) !=
        Program_File::Verdict::unsupported)
      return false;
  }
  return true;
}

Program_Library::Import_Report import_paths(Program_Library& library,
                                            const std::vector<std::string>& paths) {
  Program_Library::Import_Report all;
  // A path with problems does not stop the ones after it, and the problems keep the order of the
  // paths.
  for (const std::string& path : paths) {
    Program_Library::Import_Report r = library.import_path(path);
    all.files += r.files;
    all.added += r.added;
    all.merged += r.merged;
    all.known += r.known;
    all.other_dumps += r.other_dumps;
    all.problems.insert(all.problems.end(), r.problems.begin(), r.problems.end());
  }
  return all;
}

std::string summary(const Program_Library::Import_Report& r) {
  // Merged (another source) or known (the same source again): either way
  // the library had the sound already.
  const int there = r.merged + r.known;
  // Other dumps do not count here, so a report with nothing but multisetups reads "no programs
  // found" and details() adds their number.
  if (r.added == 0 && there == 0 && r.problems.empty()) return "Library: no programs found.";
  // With 3 added, 1 merged, 2 known and 1 problem this gives "Library: 3 added, 3 already there, 1
  // refused."
  std::string s =
      "Library: " + std::to_string(r.added) + " added, " + std::to_string(there) + " already there";
  if (!r.problems.empty()) s += ", " + std::to_string(r.problems.size()) + " refused";
  return s + ".";
}

std::string details(const Program_Library::Import_Report& r) {
  std::string s = summary(r);
  if (r.other_dumps > 0)
    s += "\n" +
         count_of(r.other_dumps, "multisetup or pattern dump", "multisetup and pattern dumps") +
         " not kept (the library keeps programs).";
  if (!r.problems.empty()) s += "\n";
  for (std::size_t i = 0; i < r.problems.size() && i < listed_problems; ++i)
    s += "\n" + r.problems[i];
  // With 15 problems, 12 are listed and the last line says "... and 3 more."
  if (r.problems.size() > listed_problems)
    s += "\n... and " + std::to_string(r.problems.size() - listed_problems) + " more.";
  return s;
}

bool import_and_report(const std::vector<std::string>& paths) {
  Program_Library* library = open_library();
  if (!library) {
    say("*** No program library: nothing was imported.");
    return false;
  }
  const Program_Library::Import_Report report = import_paths(*library, paths);
  if (transfer_view) {
    transfer_view->show_library_window();
    notices->status(summary(report));
    if (!report.problems.empty()) notices->message(details(report));
  }
  // True means that the import ran, even if nothing was added.
  return true;
}

bool import_named(const std::string& path) {
  const std::vector<std::string> paths{path};
  if (goes_to_library(paths)) return import_and_report(paths);
  struct stat st;
  std::vector<uint8_t> head;
  // Only a readable regular file that is empty or starts with the wrong byte is turned away here.
  // A path that is missing or cannot be read goes on to Program_File::import_file(), as a single
  // program does.
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && read_head(path, 1, head) &&
      (head.empty() || head[0] != Dump_Protocol::sysex_start)) {
    const std::string why = head.empty() ? "the file is empty" : "this is not a SysEx file";
    std::fprintf(stderr, "tessaran: nothing imported: %s: %s\n", why.c_str(), path.c_str());
    if (notices) notices->show_notice("Nothing was imported: " + why + ":\n" + path);
    return false;
  }
  return Program_File::import_file(path);
}

bool load(int64_t id) {
  Program_Library* library = open_library();
  std::vector<uint8_t> image;
  if (!library || !library->image(id, image)) return false;
  // The entry only supplies the name; without one the image is still loaded, under an empty name.
  const Program_Library::Entry* entry = library->find(id);
  return Program_File::import_image(image.data(), image.size(),
                                    entry ? std::string(entry->name()) : "");
}

bool export_entries(const std::vector<int64_t>& ids, const std::string& path) {
  Program_Library* library = open_library();
  if (!library || ids.empty() || path.empty()) return false;
  Bank_File bank;
  for (int64_t id : ids) {
    Bank_File::Item item;
    item.kind = Bank_File::Kind::program;
    // An id without an image is skipped, so the count reported at the end comes from the bank and
    // not from ids.
    if (!library->image(id, item.bytes)) continue;
    bank.add(std::move(item));
  }
  if (bank.items().empty()) return false;
  if (!bank.write(path)) {
    if (notices) notices->alert("Could not write the file.\nDo you have permission to write?");
    return false;
  }
  const int n = static_cast<int>(bank.items().size());
  say("Exported " + count_of(n, "program.", "programs."));
  return true;
}

std::string export_suggestion(const std::vector<int64_t>& ids) {
  std::string directory = cfg && cfg->export_directory()[0] ? cfg->export_directory() : ".";
  std::string name = "Library.syx";
  const Program_Library* library = open_library();
  // One known id suggests that program's own name; several, or an id that is not found, keep
  // "Library.syx".
  if (ids.size() == 1 && library)
    if (const Program_Library::Entry* e = library->find(ids.front()))
      name = Program_File::file_name(std::string(e->name()).c_str());
  return directory + "/" + name;
}

int remove_entries(const std::vector<int64_t>& ids) {
  Program_Library* library = open_library();
  if (!library || ids.empty()) return 0;
  const int n = static_cast<int>(ids.size());
  const std::string question =
      "Delete " + count_of(n, "program", "programs") + " from the library?";
  // Without notices nobody can confirm, so nothing is deleted.
  if (!notices || notices->choice(question, "Cancel", "Delete", "") != 1) return 0;
  // One write and one pass over the entries for the whole selection.
  return library->remove(ids);
}

int toggle_favourites(const std::vector<int64_t>& ids) {
  Program_Library* library = open_library();
  if (!library) return 0;
  // A mixed selection becomes all marked, and only a fully marked one is cleared. With one entry
  // marked and one not, the first call changes just the unmarked one, and the next call clears
  // both. Unknown ids have no say.
  bool all_marked = true;
  for (int64_t id : ids) {
    const Program_Library::Entry* e = library->find(id);
    if (e && !e->favourite) all_marked = false;
  }
  std::vector<int64_t> to_change;
  for (int64_t id : ids) {
    const Program_Library::Entry* e = library->find(id);
    if (e && e->favourite == all_marked) to_change.push_back(id);
  }
  return to_change.empty() ? 0 : library->set_favourite(to_change, !all_marked);
}

std::vector<int> playable_roms() {
  std::vector<int> roms;
  // The list stays empty until there is a device whose names are synced.
  if (!pxk || !pxk->names().synced()) return roms;
  for (int slot = 0; slot < Device_Identity::rom_slots; ++slot)
    if (pxk->identity().rom(slot) && pxk->identity().rom_id(slot) >= 0)
      roms.push_back(pxk->identity().rom_id(slot));
  return roms;
}

}  // namespace Library_Actions
