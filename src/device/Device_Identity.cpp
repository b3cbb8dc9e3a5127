/*
 * Stores what the device reported and derives texts, slot lookups and limits from it. A slot's ROM
 * object, its id and the ROM count are set by separate calls, so whoever fills the slots must keep
 * the three in step. Setters given a slot outside 0-4 do nothing.
 */
#include "device/Device_Identity.h"

#include <cstdio>

#include "device/Emu_Protocol.h"
#include "device/Rom_Tables.h"

void Device_Identity::set_os_version(const uint8_t* four) {
  for (std::size_t i = 0; i < 4; ++i) {
    char c = static_cast<char>(four[i]);
    os_version_[i] = (c >= ' ' && c <= '~') ? c : '?';
  }
  os_version_[4] = 0;
}

void Device_Identity::set_rom(int slot, std::unique_ptr<ROM> rom) {
  if (valid(slot)) roms_[slot] = std::move(rom);
}

void Device_Identity::set_rom_id(int slot, int id) {
  if (valid(slot)) rom_ids_[slot] = id;
}

// Id 256 has a low byte of 0 and so gives slot 0, even when no user bank is held. A sound ROM
// matches only while its slot holds an object; an id alone is not enough.
int Device_Identity::slot_of_rom(int rom_id) const {
  const int low = rom_id & 0xFF;
  if (low == 0) return 0;
  for (int slot = 1; slot < rom_slots; ++slot)
    if (roms_[slot] && rom_ids_[slot] == low) return slot;
  return -1;
}

bool Device_Identity::clear_roms() {
  bool had_roms = false;
  for (auto& slot : roms_) {
    // Looked at before the reset, which would make every slot read as empty.
    had_roms = had_roms || slot;
    slot.reset();
  }
  for (int& id : rom_ids_) id = -1;
  rom_count_ = 0;
  return had_roms;
}

std::string Device_Identity::device_info() const {
  if (!roms_[0]) return "";
  char line[200];
  std::snprintf(line, sizeof line, "%s (%s) with %d ROM%s", model_name().c_str(), os_version_,
                rom_count_, rom_count_ == 1 ? ":" : "s:");
  std::string text = line;
  for (int i = 1; i <= rom_count_; ++i) {
    const ROM* r = roms_[i].get();
    // A counted slot without a ROM object gets no line, though the heading still counts it.
    if (!r) continue;
    std::snprintf(line, sizeof line, "\n * %s: %d instr, %d prgs", r->name().c_str(),
                  r->get_attribute(Name_Type::instrument), r->get_attribute(Name_Type::program));
    text += line;
  }
  if (rom_count_ == 0) text += "\nNo ROM installed";
  return text;
}

std::string Device_Identity::model_name() const { return ::model_name(member_); }

int Device_Identity::last_setup_index() const { return member_ == audity_2000 ? 15 : 63; }
