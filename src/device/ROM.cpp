#include "device/ROM.h"

#include <cstring>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/PXK.h"
#include "device/Rom_Tables.h"

namespace {

std::unique_ptr<char[]> blank_table(int records) {
  std::size_t size = static_cast<std::size_t>(records > 0 ? records : 0) * ROM::name_length;
  std::unique_ptr<char[]> table(new char[size > 0 ? size : 1]);
  std::memset(table.get(), ' ', size);
  return table;
}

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
  if (is_user_bank()) {
    arp_count_ = user_arp_count;
    cache_id_ = cfg ? cfg->get(Option::device_id) : -1;
  }
  if (ui) ui->add_rom(id_, name(), !is_user_bank());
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
      if (ui) ui->status("ROM::get_name() Unknown ROM.");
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
      if (!table) table = blank_table(count);
      if (number < 0 || number >= count) return false;
      copy_printable(table.get() + static_cast<std::size_t>(number) * name_length, name,
                     name_length);
      return true;
    }
    case Name_Type::arp_pattern: {
      if (!arp_names_) arp_names_ = blank_table(sound_rom_arp_capacity);
      if (number < 0) return false;
      if (is_user_bank()) {
        if (number >= arp_count_) return false;
      } else {
        if (number >= sound_rom_arp_capacity) return false;
        ++arp_count_;
        if (number == 0 && ui) ui->show_arp_rom(id_);
      }
      copy_printable(arp_names_.get() + static_cast<std::size_t>(number) * name_length, name,
                     arp_name_length);
      if (is_user_bank() && pxk && pxk->synced) arp_names_changed_ = true;
      return true;
    }
    case Name_Type::riff: {
      if (!riff_names_) riff_names_ = blank_table(riff_capacity);
      if (number < 0 || number >= riff_capacity) return false;
      ++riff_count_;
      copy_printable(riff_names_.get() + static_cast<std::size_t>(number) * name_length, name,
                     name_length);
      return true;
    }
    default:
      if (ui) ui->status("ROM::set_name() Unknown ROM.");
      return false;
  }
}

bool ROM::request_name(int type, int number) const {
  if (type == Name_Type::arp_pattern && !is_user_bank()) return request_arp_dump(number, id_);
  return ::request_name(type, number, id_);
}
