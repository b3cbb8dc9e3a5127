#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One program of the library as its lists show it. Small on purpose (a
// quarter of a million of them stay in memory): the name in place, the
// texts and the set of ROMs shared with every other entry that has the same.
class Library_Entry {
 public:
  struct Rom_Set {
    std::vector<int> roms;  // ascending, without 0
    uint32_t index = 0;     // distinct sets count from 0
  };

  int64_t id = 0;  // never reused, so a removed entry's id stays unknown
  int source_count = 0;
  bool favourite = false;

  // The 16 name characters, trailing blanks removed; characters outside
  // printable ASCII shown as "_".
  std::string_view name() const { return std::string_view(name_, name_length_); }
  // The first three of them, trailing blanks removed.
  std::string_view category() const;
  // ROM ids the layers' instruments need, ascending, without 0: a layer
  // with instrument 0 (none) needs no ROM; empty when none is needed.
  const std::vector<int>& roms() const { return rom_set_->roms; }
  const Rom_Set& rom_set() const { return *rom_set_; }
  std::string_view added() const { return added_; }      // date of the first source
  std::string_view first_from() const { return from_; }  // where of the first source

 private:
  friend class Library_Entries;
  static const Rom_Set no_roms;
  const char* added_ = "";
  const char* from_ = "";
  const Rom_Set* rom_set_ = &no_roms;
  char name_[16] = {};
  uint8_t name_length_ = 0;
};

// The library's entries, oldest first inside and shown newest first: row 0
// is the newest entry. The library changes its own copy on its own thread;
// snapshot() hands out an unchanging copy that another thread (a query
// running in the background) reads without locks while the library goes on
// adding, marking and removing. The entries lie in chunks shared between
// the copies: adding writes only behind what any snapshot sees, and a chunk
// a snapshot holds is copied before one of its entries changes.
class Library_Entries {
 public:
  // What an entry is made of, as the database and the importer know it
  // (the texts are copied by add).
  struct Fields {
    int64_t id = 0;
    std::string_view name;
    std::vector<int> roms;
    bool favourite = false;
    std::string_view added;
    std::string_view first_from;
    int source_count = 0;
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  Library_Entries();
  ~Library_Entries();
  Library_Entries(const Library_Entries&);
  Library_Entries& operator=(const Library_Entries&) = delete;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Row 0 is the newest entry.
  const Library_Entry& operator[](std::size_t row) const { return at(count_ - 1 - row); }
  // The row of the entry with this id, npos when there is none.
  std::size_t row_of(int64_t id) const;
  const Library_Entry* find(int64_t id) const;
  // The number of distinct ROM sets: every entry's rom_set().index is below.
  std::size_t rom_set_count() const { return rom_sets_; }

  const Library_Entry& front() const { return (*this)[0]; }  // the newest
  const Library_Entry& back() const { return at(0); }        // the oldest

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Library_Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Library_Entry*;
    using reference = const Library_Entry&;
    const_iterator(const Library_Entries* e, std::size_t row) : e_(e), row_(row) {}
    const Library_Entry& operator*() const { return (*e_)[row_]; }
    const Library_Entry* operator->() const { return &(*e_)[row_]; }
    const_iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return row_ == o.row_; }
    bool operator!=(const const_iterator& o) const { return row_ != o.row_; }

   private:
    const Library_Entries* e_;
    std::size_t row_;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, count_); }

  // The changes, made by the library on its own thread only. Adding an
  // entry newer (of a higher id) than all the others costs the same
  // whatever the size; an older one is put in its place.
  void add(const Fields& fields);
  // The entry to change, or null; a snapshot keeps seeing it unchanged.
  Library_Entry* writable(int64_t id);
  // ids ascending.
  void remove(const std::vector<int64_t>& ids);
  void clear();
  // Takes other's entries whole (other is left empty), in no time.
  void take(Library_Entries& other);
  // An unchanging copy of the entries as they are now.
  std::shared_ptr<const Library_Entries> snapshot();

 private:
  static constexpr std::size_t chunk_size = 4096;
  struct Chunk {
    std::array<Library_Entry, chunk_size> entries;
    uint64_t epoch = 0;  // the epoch it was made (or copied) in
  };
  struct Pool;

  const Library_Entry& at(std::size_t i) const {
    return chunks_[i / chunk_size]->entries[i % chunk_size];
  }
  std::size_t index_of(int64_t id) const;
  Library_Entry& slot(std::size_t i);
  void fill(Library_Entry& e, const Fields& f);
  void rebuild(std::vector<Library_Entry> entries);

  std::vector<std::shared_ptr<Chunk>> chunks_;
  std::size_t count_ = 0;
  // Entries below published_ may be read by a snapshot: their chunk is
  // copied before it changes, when it is older than the last snapshot.
  std::size_t published_ = 0;
  uint64_t epoch_ = 1;
  std::size_t rom_sets_ = 0;
  // Counts the changes, so that a snapshot is made anew only after one.
  uint64_t changes_ = 0;
  uint64_t snapshot_changes_ = 0;
  std::shared_ptr<Pool> pool_;
  std::shared_ptr<const Library_Entries> last_snapshot_;
};
