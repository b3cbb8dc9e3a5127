/*
 * Holds the names of one sound ROM or of the user bank as tables of fixed-width records, lying
 * back to back without terminators. A table is allocated, filled with blanks, when the first name
 * for it is stored or when its cache file is loaded. load_names() tries the cache; names that
 * arrive from the device go through set_name(), and save_names() writes a table back unless its
 * type was marked incomplete. Program and instrument counts are fixed at construction, while a
 * sound ROM's pattern and riff counts grow as new numbers are stored.
 */
#include "device/ROM.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/Rom_Tables.h"

namespace {

std::unique_ptr<char[]> blank_table(int records) {
  // A negative count is taken as zero, because converted to size_t it would become a huge size.
  std::size_t size = static_cast<std::size_t>(records > 0 ? records : 0) * ROM::name_length;
  std::unique_ptr<char[]> table(new char[size > 0 ? size : 1]);
  std::memset(table.get(), ' ', size);
  return table;
}

// Reads exactly length characters and does not stop at a terminator, so name must be at least that
// long. A zero byte, like anything else outside space to tilde, becomes a blank.
void copy_printable(char* record, const char* name, int length) {
  for (int i = 0; i < length; ++i) {
    char c = name[i];
    record[i] = (c >= ' ' && c <= '~') ? c : ' ';
  }
}

}  // namespace

ROM::ROM(int id, int programs, int instruments)
    : id_(id),
      cache_id_(sound_rom_cache_id),
      instrument_count_(instruments),
      program_count_(programs) {
  // The user bank's patterns all count from the start, and its cache files are told apart by
  // device id rather than by ROM id.
  if (is_user_bank()) {
    arp_count_ = user_arp_count;
    cache_id_ = cfg ? cfg->get(Option::device_id) : -1;
  }
  if (device_view) device_view->add_rom(id_, name(), !is_user_bank());
}

// The user bank's caches are written by the synchronisation code before the
// device object lets go of its slots.
ROM::~ROM() = default;

std::string ROM::name() const { return rom_name(id_); }

int ROM::get_attribute(int kind) const {
  switch (kind) {
    case 0:
      return id_;
    case Name_Type::program:
      return program_count_;
    case Name_Type::instrument:
      return instrument_count_;
    case Name_Type::arp_pattern:
      return arp_count_;
    case Name_Type::riff:
      return riff_count_;
    default:
      return -1;
  }
}

// The pointer leads into the table itself: the next record follows directly, so a caller must take
// name_length characters and no more. It goes stale when load_names() replaces the table. Null
// means that nothing was stored yet or that number is out of range.
const char* ROM::get_name(int type, int number) const {
  const char* table = nullptr;
  int bound = 0;
  switch (type) {
    case Name_Type::program:
      table = program_names_.get();
      bound = program_count_;
      break;
    case Name_Type::instrument:
      table = instrument_names_.get();
      bound = instrument_count_;
      break;
    case Name_Type::arp_pattern:
      table = arp_names_.get();
      bound = arp_count_;
      break;
    case Name_Type::riff:
      table = riff_names_.get();
      bound = riff_count_;
      break;
    default:
      if (notices) notices->status("ROM::get_name() Unknown ROM.");
      return nullptr;
  }
  if (!table || number < 0 || number >= bound) return nullptr;
  return table + static_cast<std::size_t>(number) * name_length;
}

bool ROM::set_name(int type, int number, const char* name) {
  if (!name) return false;
  switch (type) {
    case Name_Type::program:
    case Name_Type::instrument: {
      bool programs = type == Name_Type::program;
      std::unique_ptr<char[]>& table = programs ? program_names_ : instrument_names_;
      int count = programs ? program_count_ : instrument_count_;
      // The table is made before the number is checked; from then on get_name() returns blanks,
      // not null, for records still waiting for their name.
      if (!table) table = blank_table(count);
      if (number < 0 || number >= count) return false;
      copy_printable(table.get() + static_cast<std::size_t>(number) * name_length, name,
                     name_length);
      return true;
    }
    case Name_Type::arp_pattern: {
      // Both kinds of bank get the sound ROM capacity, so user_arp_count must not exceed it.
      if (!arp_names_) arp_names_ = blank_table(sound_rom_arp_capacity);
      if (number < 0) return false;
      if (is_user_bank()) {
        if (number >= arp_count_) return false;
      } else {
        if (number >= sound_rom_arp_capacity) return false;
        if (arp_stored_.empty()) arp_stored_.assign(sound_rom_arp_capacity, false);
        // Only the first store of a number counts: storing patterns 0, 1 and 1 again adds two.
        if (!arp_stored_[static_cast<std::size_t>(number)]) ++arp_count_;
        arp_stored_[static_cast<std::size_t>(number)] = true;
        if (number == 0 && device_view) device_view->show_arp_rom(id_);
      }
      copy_printable(arp_names_.get() + static_cast<std::size_t>(number) * name_length, name,
                     arp_name_length);
      // Names that arrive during synchronisation are not changes; only later stores in the user
      // bank set the flag.
      if (is_user_bank() && pxk && pxk->names().synced()) arp_names_changed_ = true;
      return true;
    }
    case Name_Type::riff: {
      if (!riff_names_) riff_names_ = blank_table(riff_capacity);
      if (number < 0 || number >= riff_capacity) return false;
      if (riff_stored_.empty()) riff_stored_.assign(riff_capacity, false);
      if (!riff_stored_[static_cast<std::size_t>(number)]) ++riff_count_;
      riff_stored_[static_cast<std::size_t>(number)] = true;
      copy_printable(riff_names_.get() + static_cast<std::size_t>(number) * name_length, name,
                     name_length);
      return true;
    }
    default:
      if (notices) notices->status("ROM::set_name() Unknown ROM.");
      return false;
  }
}

bool ROM::request_name(int type, int number) const {
  if (type == Name_Type::arp_pattern && !is_user_bank()) return request_arp_dump(number, id_);
  // The leading :: is needed, since the member of the same name hides the global function.
  return ::request_name(type, number, id_);
}

// ---- Name caches ------------------------------------------------------------

namespace {

std::string cache_directory() { return cfg ? cfg->directory() : ""; }

}  // namespace

// Hands out pointers to the members, so load_names() can replace table and count in place. The
// last field set means a cache must hold exactly the capacity in records; otherwise fewer will do.
ROM::Table_Ref ROM::table_of(int type) {
  switch (type) {
    case Name_Type::program:
      return {&program_names_, &program_count_, program_count_, true};
    case Name_Type::instrument:
      return {&instrument_names_, &instrument_count_, instrument_count_, true};
    case Name_Type::arp_pattern:
      // The user bank always has its 100 patterns; a sound ROM reports none.
      return {&arp_names_, &arp_count_, is_user_bank() ? user_arp_count : sound_rom_arp_capacity,
              is_user_bank()};
    case Name_Type::riff:
      return {&riff_names_, &riff_count_, riff_capacity, false};
    default:
      return {nullptr, nullptr, 0, false};
  }
}

std::string ROM::cache_path(int type) const {
  const std::string dir = cache_directory();
  if (dir.empty()) return "";
  return is_user_bank() ? Name_Cache::user_path(dir, type, cache_id_)
                        : Name_Cache::rom_path(dir, type, id_);
}

// Returns -1 when the cache was taken or the type is unknown, otherwise the present count, with
// table and count left untouched.
int ROM::load_names(int type) {
  Table_Ref t = table_of(type);
  if (!t.table) return -1;
  const std::string path = cache_path(type);
  if (path.empty()) return *t.count;
  const long size = Name_Cache::file_size(path);
  if (size < 0 || size % static_cast<long>(name_length) != 0) return *t.count;
  const long records = size / static_cast<long>(name_length);
  // A cache that does not fit the table is left alone and the names are
  // fetched again, rather than trusting a file some other start left behind.
  if (t.exact ? records != t.capacity : records > t.capacity) return *t.count;
  // Read into a separate buffer first, so a failed read leaves the old table intact.
  std::vector<unsigned char> bytes;
  if (!Name_Cache::read_exact(path, static_cast<std::size_t>(size), bytes)) return *t.count;
  // Sound-ROM pattern and riff tables keep their full capacity, so that a
  // later store of any pattern or riff number still has its record.
  const int allocated = type == Name_Type::arp_pattern
                            ? sound_rom_arp_capacity
                            : (type == Name_Type::riff ? riff_capacity : t.capacity);
  *t.table = blank_table(allocated);
  if (!bytes.empty()) std::memcpy(t.table->get(), bytes.data(), bytes.size());
  *t.count = static_cast<int>(records);
  // Cached records are marked as stored so that set_name() does not count them again. After a
  // cache of 5 riffs, storing riff 2 leaves the count at 5, and storing riff 5 makes it 6.
  if (!is_user_bank() && (type == Name_Type::arp_pattern || type == Name_Type::riff)) {
    std::vector<bool>& stored = type == Name_Type::riff ? riff_stored_ : arp_stored_;
    stored.assign(static_cast<std::size_t>(allocated), false);
    for (long i = 0; i < records; ++i) stored[static_cast<std::size_t>(i)] = true;
  }
  if (type == Name_Type::arp_pattern && !is_user_bank() && records > 1 && device_view)
    device_view->show_arp_rom(id_);
  return -1;
}

// Keeps save_names() from writing a table with gaps, which a later load_names() would accept as
// whole.
void ROM::mark_incomplete(int type) {
  if (type >= 0 && type < type_slots) incomplete_[type] = true;
}

bool ROM::is_incomplete(int type) const {
  return type >= 0 && type < type_slots && incomplete_[type];
}

bool ROM::save_names(int type) {
  Table_Ref t = table_of(type);
  if (!t.table || is_incomplete(type)) return false;
  const std::string path = cache_path(type);
  if (path.empty()) return false;
  int count = *t.count;
  if (count < 0) count = 0;
  if (!*t.table && count > 0) {
    // Nothing was stored (every name lost): the cache holds blanks.
    *t.table = blank_table(type == Name_Type::arp_pattern ? sound_rom_arp_capacity : t.capacity);
  }
  // Only the counted records are written, not the full capacity, because load_names() derives the
  // count from the file size.
  const std::size_t size = static_cast<std::size_t>(count) * name_length;
  return Name_Cache::write(path, count > 0 ? t.table->get() : "", size);
}
