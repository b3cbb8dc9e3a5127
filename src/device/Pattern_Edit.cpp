/*
 * Moves arpeggiator patterns between the device and the one pattern image held for the editor. A
 * fetch only sends a dump request; the image is replaced later, when the dump reaches arrived(),
 * so the new pattern is not there yet right after asking. Storing has the device copy the pattern
 * and then fetches the copy. stored_ carries the target number across that gap, so that the
 * arrival can be announced as a store.
 */
#include "device/Pattern_Edit.h"

#include <cstring>
#include <memory>
#include <string>

#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

namespace {

constexpr int arp_name_type = 3;
constexpr int name_length = 16;
// The channel's "Arp" setting that plays the master arpeggiator's pattern.
constexpr int channel_arp_master = 1;
constexpr int user_patterns = ROM::user_arp_count;

}  // namespace

void Pattern_Edit::arrived(const uint8_t* m, std::size_t length) {
  // The fetched copy is recognised by its number at byte 6 and by a ROM number of 0, the user
  // bank, in the two bytes before the last one.
  const bool stored = stored_ >= 0 && read14u(m + 6) == stored_ && read14u(m + length - 3) == 0;
  p.images().set_arp_pattern(std::make_unique<Arp_Pattern_Dump>(static_cast<unsigned>(length), m));
  if (notices)
    notices->status(stored ? "Stored as user pattern " + std::to_string(stored_) +
                                 "; the editor edits it now."
                           : std::string("Arp pattern loaded."));
  // One arrival ends the wait, matching or not, so a later load of the same pattern is not
  // reported as a store.
  stored_ = -1;
}

void Pattern_Edit::request(int line) {
  if (line < 1) return;
  if (p.images().arp_pattern() && p.images().arp_pattern()->number() == line - 1 &&
      p.images().arp_pattern()->rom_id() == 0) {
    if (program_view) program_view->show_pattern_editor();
    return;
  }
  request_arp_dump(line - 1, 0);
}

void Pattern_Edit::upload() {
  // A sound ROM's pattern cannot be written: nothing of it was changed.
  if (p.images().arp_pattern() && p.images().arp_pattern()->rom_id() == 0)
    p.images().arp_pattern()->resend();
}

Pattern_Edit::Pattern_Ref Pattern_Edit::in_use() const {
  Pattern_Ref ref;
  if (!p.images().setup() || p.channel().basic_channel() < 0) return ref;
  if (p.images().setup()->get_value(Param::channel_arp, p.channel().basic_channel()) ==
      channel_arp_master) {
    ref.number = p.images().setup()->get_value(Param::master_arp_pattern, 0);
    ref.rom = p.images().setup()->get_value(Param::master_arp_pattern_rom, 0);
    ref.master = true;
  } else if (p.images().edit_buffer() && p.images().edit_buffer()->has_image()) {
    ref.number = p.images().edit_buffer()->get_value(Param::arp_pattern);
    ref.rom = p.images().edit_buffer()->get_value(Param::arp_pattern_rom);
  }
  // A negative number or ROM resets the whole reference, master included, so callers need to test
  // number alone.
  if (ref.number < 0 || ref.rom < 0) ref = Pattern_Ref();
  return ref;
}

void Pattern_Edit::edit_in_use() {
  const Pattern_Ref ref = in_use();
  // The ROM must match too: pattern 5 of a sound ROM is not user pattern 5.
  const bool held = p.images().arp_pattern() && p.images().arp_pattern()->has_image() &&
                    ref.number >= 0 && p.images().arp_pattern()->number() == ref.number &&
                    p.images().arp_pattern()->rom_id() == ref.rom;
  if (ref.number < 0 || held) {
    if (program_view) program_view->show_pattern_editor();
    return;
  }
  // ROM 0 is the user bank and needs no slot lookup.
  if (ref.rom != 0 && p.identity().slot_of_rom(ref.rom) < 0) {
    if (notices) notices->status("*** The pattern's sound ROM is not in this device.");
    if (program_view) program_view->show_pattern_editor();
    return;
  }
  request_arp_dump(ref.number, ref.rom);
}

bool Pattern_Edit::store(int target) {
  if (!p.images().arp_pattern() || !p.images().arp_pattern()->has_image() || target < 0 ||
      target >= user_patterns)
    return false;
  const int source = p.images().arp_pattern()->number();
  const int source_rom = p.images().arp_pattern()->rom_id();
  if (source_rom == 0 && source == target) {
    // Edits of a user pattern are in it already.
    if (notices)
      notices->status("User pattern " + std::to_string(target) + " holds these edits already.");
    return false;
  }
  copy_arp_pattern(source, target, source_rom);
  ROM* user = p.identity().rom(0);
  if (user) {
    char record[name_length];
    // The record has no terminating zero; places the name does not fill stay blank.
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, p.images().arp_pattern()->name(), Arp_Pattern_Dump::name_length);
    user->set_name(arp_name_type, target, record);
  }
  if (program_view) program_view->refresh_user_pattern_browsers();
  if (notices) notices->status("Stored as user pattern " + std::to_string(target) + ".");
  // The copy is what the editor edits from now on; its arrival says so.
  stored_ = target;
  // stored_ must be set by now, since arrived() compares the dump with it.
  request_arp_dump(target, 0);
  return true;
}
