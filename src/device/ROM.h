#pragma once

#include <memory>
#include <string>
#include <vector>

// One sound ROM or the user (flash) bank with the name tables of its
// programs, instruments, arpeggiator patterns and riffs. Slot 0 of the device
// object is the user bank (id 0), slots 1-4 the sound ROMs.
//
// A name is a 16-byte record, space padded, not terminated; arpeggiator
// pattern names use the first 12 bytes of their record.
class ROM {
 public:
  static constexpr int name_length = 16;
  static constexpr int arp_name_length = 12;
  static constexpr int sound_rom_arp_capacity = 300;
  static constexpr int user_arp_count = 100;
  static constexpr int riff_capacity = 1000;
  static constexpr int sound_rom_cache_id = 255;

  // Adds the ROM's entry to the ROM choices of the user interface.
  ROM(int id, int programs, int instruments);
  ~ROM();
  ROM(const ROM&) = delete;
  ROM& operator=(const ROM&) = delete;

  // The ROM's name from the table of known ROM ids.
  std::string name() const;
  // 0 id, 1 program count, 2 instrument count, 3 arpeggiator count, 6 riff
  // count; -1 for any other kind.
  int get_attribute(int kind) const;
  // The 16-byte record of name number of type (1 program, 2 instrument, 3
  // arpeggiator pattern, 6 riff), or null when there is none.
  const char* get_name(int type, int number) const;
  // Stores a name (16 bytes are read from name; 12 for arpeggiator patterns);
  // true when stored, false when number is out of range. Characters outside
  // space ... tilde are stored as spaces so that no control character
  // reaches a browser or a cache file.
  bool set_name(int type, int number, const char* name);
  // Asks the device for one name: a sound ROM's arpeggiator pattern names
  // come with the pattern dump, every other name with a name request.
  bool request_name(int type, int number) const;

  // The name caches of this ROM (the user forms for the user bank; see
  // device/Name_Cache.h). load_names reads the cache of a type when its size
  // fits (programs and instruments: exactly the count; user patterns: 100
  // records; sound-ROM patterns and riffs: whole records up to the table's
  // capacity) and returns -1; otherwise it returns the number of names to
  // fetch (0 for sound-ROM patterns and riffs, whose number the device does
  // not report). save_names writes count x 16 bytes of the type's table;
  // false when nothing was written.
  int load_names(int type);
  bool save_names(int type);
  // A list the synchronisation could not fetch whole: its cache is never
  // written (a cache is trusted by every later start, blanks and all), so
  // the next connection fetches the list again.
  void mark_incomplete(int type);
  bool is_incomplete(int type) const;

  bool is_user_bank() const { return id_ == 0; }
  int cache_id() const { return cache_id_; }
  // A user-bank arpeggiator name was stored after synchronisation.
  bool arp_names_changed() const { return arp_names_changed_; }

 private:
  // One name table with its count, for the caches.
  struct Table_Ref {
    std::unique_ptr<char[]>* table;
    int* count;
    int capacity;  // records a cache may hold
    bool exact;    // the cache must hold exactly capacity records
  };
  Table_Ref table_of(int type);
  std::string cache_path(int type) const;

  int id_;
  int cache_id_;
  int instrument_count_;
  int program_count_;
  int arp_count_ = 0;
  int riff_count_ = 0;
  std::unique_ptr<char[]> instrument_names_;
  std::unique_ptr<char[]> program_names_;
  std::unique_ptr<char[]> arp_names_;
  bool arp_names_changed_ = false;
  std::unique_ptr<char[]> riff_names_;
  // Which sound-ROM pattern and riff records hold a name: their counts count
  // names, and a name that arrives twice (a late reply to a request asked
  // again) is one name, or the cache would end in blank records.
  std::vector<bool> arp_stored_;
  std::vector<bool> riff_stored_;
  static constexpr int type_slots = 7;  // name types 0-6
  bool incomplete_[type_slots] = {};
};
