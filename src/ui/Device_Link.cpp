/*
 * Answers the controls' questions and passes on their gestures, mostly through three globals of
 * the running program: pxk, midi and cfg. Nothing is stored here, so a call that needs one of them
 * looks at it afresh and tests it before use. Without a device or the image asked for, numbers
 * come back as -1, 0 or Param::absent and names as nullptr, while edits and notes do nothing. The
 * ROM questions all go through find_rom.
 */
#include "ui/Device_Link.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Midi_Status.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "midi/Midi_Link.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Multisetup_Dump.h"
#include "model/Program_Dump.h"
#include "ui/Exit_Actions.h"

static_assert(Widget_Device::name_length == ROM::name_length);

namespace {

// The channel the multisetup's per-channel values are read at.
int channel_or_first() {
  // pxk is used untested here, so callers check it first. A negative basic channel becomes channel
  // 0, while 5 stays 5.
  return pxk->channel().basic_channel() >= 0 ? pxk->channel().basic_channel() : 0;
}

}  // namespace

const ROM* find_rom(int rom) {
  if (!pxk || rom < 0) return nullptr;
  for (int slot = 0; slot < Device_Identity::rom_slots; ++slot) {
    const ROM* r = pxk->identity().rom(slot);
    // A slot may be empty. The id is matched with attribute 0, not with the slot's position, and
    // the lowest matching slot wins.
    if (r && r->get_attribute(0) == rom) return r;
  }
  return nullptr;
}

bool Device_Link::synced() { return pxk && pxk->names().synced(); }

void Device_Link::edit_parameter(int id, int value, int layer) {
  if (pxk) pxk->edit_parameter(id, value, layer);
}

void Device_Link::note_on(int key, int velocity) {
  if (midi) midi->send_event(Midi_Status::note_on, key, velocity);
}

void Device_Link::note_off(int key) {
  if (midi) midi->send_event(Midi_Status::note_off, key, 0);
}

bool Device_Link::may_dismiss_changes() {
  constexpr int replacing_the_program = 0, dismiss = 1;
  // Any answer other than 1 counts as a refusal.
  return ask_dismiss_changes(replacing_the_program) == dismiss;
}

void Device_Link::copy_program(int code, int number) {
  if (pxk) pxk->copy(code, 0, number);
}

int Device_Link::basic_channel() { return pxk ? pxk->channel().basic_channel() : -1; }

int Device_Link::setup_value(int id, int channel) {
  if (!pxk || !pxk->images().setup()) return Param::absent;
  return pxk->images().setup()->get_value(id, channel);
}

int Device_Link::unedited_setup_value(int id) {
  if (!pxk || !pxk->images().setup_unedited()) return Param::absent;
  return pxk->images().setup_unedited()->get_value(id, channel_or_first());
}

int Device_Link::revert_value(int id, int layer) {
  if (!pxk || !pxk->images().revert_copy()) return Param::absent;
  return pxk->images().revert_copy()->get_value(id, layer);
}

int Device_Link::master_volume_default() {
  if (!cfg) return Param::absent;
  return cfg->get_default(Option::master_volume);
}

int Device_Link::pattern_step_value(int id, int step) {
  // A pattern object may exist without an image, so both are tested before the step is read.
  if (!pxk || !pxk->images().arp_pattern() || !pxk->images().arp_pattern()->has_image())
    return Param::absent;
  return pxk->images().arp_pattern()->get_value(id, step);
}

bool Device_Link::program_loaded() { return pxk && pxk->images().edit_buffer(); }

int Device_Link::program_extension() {
  return pxk && pxk->images().edit_buffer() ? pxk->images().edit_buffer()->extension() : 0;
}

int Device_Link::device_member() { return pxk ? pxk->identity().member() : -1; }

void Device_Link::reset_setup_value(int id) {
  // The 0 is the new value; the last argument is the channel, the same one unedited_setup_value
  // reads.
  if (pxk && pxk->images().setup()) pxk->images().setup()->set_value(id, 0, channel_or_first());
}

void Device_Link::reset_program_value(int id, int layer) {
  if (!pxk || !pxk->images().edit_buffer()) return;
  // Not an edit of its own: the device resets it with the ROM.
  Program_Dump& program = *pxk->images().edit_buffer();
  // The earlier busy state is put back afterwards, so a program that was already busy stays busy
  // after this call.
  const bool was_busy = program.busy();
  program.set_busy(true);
  program.set_value(id, 0, layer);
  program.set_busy(was_busy);
}

bool Device_Link::has_rom(int rom) { return find_rom(rom) != nullptr; }

int Device_Link::name_count(int rom, int type) {
  const ROM* r = find_rom(rom);
  // Attribute 0 is the id find_rom matched, so type 0 would return rom itself and not a count.
  return r ? r->get_attribute(type) : 0;
}

const char* Device_Link::name(int rom, int type, int entry) {
  const ROM* r = find_rom(rom);
  return r ? r->get_name(type, entry) : nullptr;
}
