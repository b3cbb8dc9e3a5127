#include "library/Library_Entries.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_set>

const Library_Entry::Rom_Set Library_Entry::no_roms{};

std::string_view Library_Entry::category() const {
  std::string_view c = name().substr(0, 3);
  while (!c.empty() && c.back() == ' ') c.remove_suffix(1);
  return c;
}

// The texts and ROM sets the entries point into. Only the library's thread
// adds to it; readers follow the entries' pointers, which stay valid for
// as long as the pool lives (blocks are never moved or freed before it).
struct Library_Entries::Pool {
  static constexpr std::size_t block_size = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks;
  std::size_t used = block_size;  // in the last block
  // Dates repeat (a whole import has a few): each is kept once.
  std::unordered_set<std::string_view> dates;
  // Places repeat in runs (a bank file's programs come together, a device's
  // arrivals too): the last few are looked at before a place is kept anew.
  static constexpr std::size_t recent_count = 8;
  std::array<const char*, recent_count> recent{};
  std::size_t next_recent = 0;
  std::deque<Library_Entry::Rom_Set> rom_sets;
  std::map<std::vector<int>, const Library_Entry::Rom_Set*> rom_index;

  const char* keep(std::string_view text) {
    if (text.empty()) return "";
    const std::size_t need = text.size() + 1;
    if (need > block_size) {
      blocks.push_back(std::make_unique<char[]>(need));
      char* p = blocks.back().get();
      std::memcpy(p, text.data(), text.size());
      p[text.size()] = 0;
      used = block_size;  // the next small text opens a block of its own
      return p;
    }
    if (used + need > block_size) {
      blocks.push_back(std::make_unique<char[]>(block_size));
      used = 0;
    }
    char* p = blocks.back().get() + used;
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    used += need;
    return p;
  }

  const char* date(std::string_view text) {
    auto it = dates.find(text);
    if (it != dates.end()) return it->data();
    const char* kept = keep(text);
    dates.insert(std::string_view(kept, text.size()));
    return kept;
  }

  const char* place(std::string_view text) {
    if (text.empty()) return "";
    for (const char* r : recent)
      if (r && text == r) return r;
    const char* kept = keep(text);
    recent[next_recent] = kept;
    next_recent = (next_recent + 1) % recent_count;
    return kept;
  }

  const Library_Entry::Rom_Set* roms(const std::vector<int>& roms) {
    if (roms.empty()) return &Library_Entry::no_roms;
    auto it = rom_index.find(roms);
    if (it != rom_index.end()) return it->second;
    // Index 0 is the empty set's.
    rom_sets.push_back({roms, static_cast<uint32_t>(rom_sets.size() + 1)});
    rom_index.emplace(roms, &rom_sets.back());
    return &rom_sets.back();
  }
};

Library_Entries::Library_Entries() : rom_sets_(1), pool_(std::make_shared<Pool>()) {}

Library_Entries::~Library_Entries() = default;

// A snapshot: the chunks and the pool shared, nothing of it ever changed.
Library_Entries::Library_Entries(const Library_Entries& o)
    : chunks_(o.chunks_),
      count_(o.count_),
      published_(o.count_),
      epoch_(o.epoch_),
      rom_sets_(o.rom_sets_),
      pool_(o.pool_) {}

std::size_t Library_Entries::index_of(int64_t id) const {
  std::size_t lo = 0, hi = count_;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (at(mid).id < id)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < count_ && at(lo).id == id ? lo : npos;
}

std::size_t Library_Entries::row_of(int64_t id) const {
  const std::size_t i = index_of(id);
  return i == npos ? npos : count_ - 1 - i;
}

const Library_Entry* Library_Entries::find(int64_t id) const {
  const std::size_t i = index_of(id);
  return i == npos ? nullptr : &at(i);
}

Library_Entry& Library_Entries::slot(std::size_t i) {
  const std::size_t c = i / chunk_size;
  if (c == chunks_.size()) {
    chunks_.push_back(std::make_shared<Chunk>());
    chunks_.back()->epoch = epoch_;
  } else if (i < published_ && chunks_[c]->epoch < epoch_) {
    // A snapshot may be reading this chunk: it keeps the old one.
    auto copy = std::make_shared<Chunk>(*chunks_[c]);
    copy->epoch = epoch_;
    chunks_[c] = std::move(copy);
  }
  return chunks_[c]->entries[i % chunk_size];
}

void Library_Entries::fill(Library_Entry& e, const Fields& f) {
  e.id = f.id;
  e.source_count = f.source_count;
  e.favourite = f.favourite;
  const std::size_t n = std::min<std::size_t>(f.name.size(), sizeof e.name_);
  std::memcpy(e.name_, f.name.data(), n);
  e.name_length_ = static_cast<uint8_t>(n);
  e.added_ = pool_->date(f.added);
  e.from_ = pool_->place(f.first_from);
  e.rom_set_ = pool_->roms(f.roms);
  rom_sets_ = pool_->rom_sets.size() + 1;
}

void Library_Entries::add(const Fields& f) {
  ++changes_;
  if (count_ == 0 || at(count_ - 1).id < f.id) {
    fill(slot(count_), f);
    ++count_;
    return;
  }
  // Older than the newest (another connection's import committed before
  // an arrival of ours): put in its place, the rest moved up by one.
  if (index_of(f.id) != npos) return;
  std::vector<Library_Entry> all;
  all.reserve(count_ + 1);
  for (std::size_t i = 0; i < count_; ++i) all.push_back(at(i));
  Library_Entry e;
  fill(e, f);
  all.insert(
      std::upper_bound(all.begin(), all.end(), e,
                       [](const Library_Entry& a, const Library_Entry& b) { return a.id < b.id; }),
      e);
  rebuild(std::move(all));
}

Library_Entry* Library_Entries::writable(int64_t id) {
  const std::size_t i = index_of(id);
  if (i == npos) return nullptr;
  ++changes_;
  return &slot(i);
}

void Library_Entries::remove(const std::vector<int64_t>& ids) {
  std::vector<Library_Entry> kept;
  kept.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i)
    if (!std::binary_search(ids.begin(), ids.end(), at(i).id)) kept.push_back(at(i));
  if (kept.size() != count_) rebuild(std::move(kept));
}

void Library_Entries::rebuild(std::vector<Library_Entry> entries) {
  // New chunks throughout: no snapshot sees them.
  chunks_.clear();
  count_ = 0;
  published_ = 0;
  ++epoch_;
  ++changes_;
  last_snapshot_.reset();  // its chunks are no longer shared
  for (const Library_Entry& e : entries) slot(count_++) = e;
}

void Library_Entries::clear() {
  chunks_.clear();
  count_ = 0;
  published_ = 0;
  ++epoch_;
  rom_sets_ = 1;
  pool_ = std::make_shared<Pool>();
  ++changes_;
  last_snapshot_.reset();
}

std::shared_ptr<const Library_Entries> Library_Entries::snapshot() {
  if (last_snapshot_ && snapshot_changes_ == changes_) return last_snapshot_;
  last_snapshot_ = std::make_shared<const Library_Entries>(*this);
  published_ = count_;
  ++epoch_;
  snapshot_changes_ = changes_;
  return last_snapshot_;
}

void Library_Entries::take(Library_Entries& other) {
  clear();
  std::swap(chunks_, other.chunks_);
  std::swap(count_, other.count_);
  std::swap(pool_, other.pool_);
  rom_sets_ = other.rom_sets_;
  // Whatever snapshot other made may still read these chunks.
  published_ = count_;
  epoch_ = std::max(epoch_, other.epoch_) + 1;
  other.clear();
}
