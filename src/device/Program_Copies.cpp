/*
 * Copies and stores programs, layers and arpeggiator data, keeping the device, the edit buffer,
 * the revert copy and the user bank's names in step. copy() sorts requests by code: layer copies
 * go out as parameter values, arpeggiator copies are left to the device, and whole programs pass
 * through store_to(), which checks the target and asks before overwriting. A program copy works
 * from what the device has stored, while a save uploads the edit buffer and makes it the new
 * revert copy. start_over() goes the other way and puts the revert copy back.
 */
#include "device/Program_Copies.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "model/Multisetup_Dump.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Program_Display.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

namespace {

// The id ranges and status texts of the layer copy kinds.
struct Layer_Copy {
  int code;
  int low;
  int high;
  const char* done;
};
// Both ends of a range are included: copy_lfos covers 1665 to 1674, ten ids. copy_voice spans all
// the other ranges and the gaps between them; send_range() skips ids the program does not have.
constexpr Layer_Copy layer_copies[] = {
    {Program_Copies::copy_voice, 1409, 1992, "Copied layer parameters."},
    {Program_Copies::copy_voice_common, 1409, 1439, "Copied layer parameters."},
    {Program_Copies::copy_filter, 1537, 1539, "Copied filter parameters."},
    {Program_Copies::copy_lfos, 1665, 1674, "Copied LFO parameters."},
    {Program_Copies::copy_envelopes, 1793, 1834, "Copied envelope parameters."},
    {Program_Copies::copy_patchcords, 1921, 1992, "Copied patchcord parameters."},
};

// Null means that the code is no layer copy, which is how copy() picks its branch.
const Layer_Copy* layer_copy(int code) {
  for (const Layer_Copy& c : layer_copies)
    if (c.code == code) return &c;
  return nullptr;
}

constexpr int program_names = 1;
constexpr int arp_names = 3;
constexpr int user_bank = 0;
// Seconds the neighbouring channel stays selected before the timer of start_over() switches back.
constexpr double channel_restore_delay = 0.1;

void say(const std::string& text) {
  if (notices) notices->status(text);
}

}  // namespace

// Copies the ids from low to high of one layer to another in the image, the widgets and the
// device, and returns how many were sent. Layers run from 0 to 3; any other, or a missing edit
// buffer, gives 0. The values go out without a layer, so the caller must have selected the target
// on the device first.
int Program_Copies::send_range(int low, int high, int source, int target) {
  if (!p.images().edit_buffer() || source < 0 || source > 3 || target < 0 || target > 3) return 0;
  std::vector<Parameter_Value> pairs;
  // All values are collected before the first is written, and the device gets them in this order,
  // highest id first.
  for (int id = high; id >= low; --id) {
    if (!p.images().edit_buffer()->present(id, source)) continue;
    const int value = p.images().edit_buffer()->get_value(id, source);
    if (value == Param::absent) continue;
    pairs.push_back({id, value});
  }
  // A copy is not an edit the user can undo step by step.
  const bool was_busy = p.images().edit_buffer()->busy();
  p.images().edit_buffer()->set_busy(true);
  for (const Parameter_Value& v : pairs) {
    p.images().edit_buffer()->set_value(v.id, v.value, target);
    if (PWid* w = widget_table.at(v.id, target)) w->set_value(v.value);
  }
  // The earlier busy state is put back rather than cleared, in case the caller had set it.
  p.images().edit_buffer()->set_busy(was_busy);
  send_parameters(pairs.data(), pairs.size());
  return static_cast<int>(pairs.size());
}

void Program_Copies::copy(int code, int source, int target, int rom) {
  if (!p.images().edit_buffer()) {
    if (!layer_copy(code)) say("*** Nothing to save or copy.");
    return;
  }
  if (const Layer_Copy* c = layer_copy(code)) {
    // While all layers are edited at once the device has no single target
    // layer; the copy buttons are inactive then.
    if (p.edit_all || source == target || target < 0 || target > 3) return;
    // The selection has to go out before the values, which the device applies to its current
    // layer.
    send_parameter(Param::layer_select, target);
    p.current_layer = target;
    send_range(c->low, c->high, source, target);
    if (code == copy_voice) Program_Display::show_key_ranges(*p.images().edit_buffer());
    if (code == copy_voice || code == copy_envelopes)
      Program_Display::show_envelopes(*p.images().edit_buffer());
    say(c->done);
    return;
  }
  ROM* user = p.identity().rom(user_bank);
  switch (code) {
    case copy_program_code:
    case save_program:
      store_to(code, target);
      return;
    case copy_arp_settings_code:
      // Only a user program can take the settings.
      if (!p.images().revert_copy() || p.images().revert_copy()->rom_id() != 0) return;
      copy_arp_settings(source, p.images().revert_copy()->number(), rom);
      // The program is read back: a muted layer must not come back at -96.
      p.mutes().restore();
      request_edit_buffer(100);
      say("Copied arp paramaters.");
      return;
    case copy_arp_pattern_code: {
      int line = 0;
      int pattern_rom = 0;
      if (program_view) program_view->selected_pattern(line, pattern_rom);
      if (line < 1) return;
      copy_arp_pattern(line - 1, target, pattern_rom);
      const ROM* from = p.identity().rom(p.identity().slot_of_rom(pattern_rom));
      const char* name = from ? from->get_name(arp_names, line - 1) : nullptr;
      if (user && name) user->set_name(arp_names, target, name);
      if (program_view) program_view->refresh_user_pattern_browsers();
      say("Copied arp pattern.");
      return;
    }
    default:
      return;
  }
}

// Program 7 named "Soft Pad" gives "007 Soft Pad"; with no name, or one of blanks only, the result
// is "007".
std::string Program_Copies::user_program_words(int number) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  const ROM* user = p.identity().rom(user_bank);
  const char* name = user ? user->get_name(program_names, number) : nullptr;
  if (!name) return digits;
  std::string words(name, ROM::name_length);
  // For a name of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole string
  // is erased.
  words.erase(words.find_last_not_of(' ') + 1);
  return words.empty() ? std::string(digits) : std::string(digits) + " " + words;
}

// An empty result means that no question is needed.
std::string Program_Copies::overwrite_question(int code, int target) const {
  if (!p.images().edit_buffer() || target < 0) return "";
  // The program's own place holds the program itself: saving or copying
  // there loses nothing.
  const Program_Dump& own = code == copy_program_code && p.images().revert_copy()
                                ? *p.images().revert_copy()
                                : *p.images().edit_buffer();
  if (own.is_device_program() && own.rom_id() == 0 && own.number() == target) return "";
  return "Overwrite " + user_program_words(target) + "?";
}

// Returns true once the copy or save has been sent, and false when it was refused or cancelled. A
// null category or name leaves that part of the program's name as it is; both count only for a
// save.
bool Program_Copies::store_to(int code, int target, const char* category, const char* name) {
  if (code != copy_program_code && code != save_program) return false;
  if (!p.images().edit_buffer()) {
    say("*** Nothing to save or copy.");
    return false;
  }
  const int user_programs = p.identity().user_program_count();
  // A user program count of 0 leaves the upper limit unchecked. With a count of 128, targets 0 to
  // 127 pass.
  if (target < 0 || (user_programs > 0 && target >= user_programs)) return false;
  // The device copies what it has stored; a program from a file, the
  // library or the randomizer lives only in the edit buffer.
  const Program_Dump& loaded =
      p.images().revert_copy() ? *p.images().revert_copy() : *p.images().edit_buffer();
  if (code == copy_program_code && !loaded.is_device_program()) {
    say("*** This program is not stored on the device: use Save.");
    return false;
  }
  const std::string question = overwrite_question(code, target);
  // Without notices nobody can agree, so a question that needs asking counts as refused.
  if (!question.empty() && (!notices || notices->choice(question, "Cancel", "Overwrite", "") != 1))
    return false;
  if (code == copy_program_code) {
    copy_loaded_program(target);
    return true;
  }
  // The name typed goes into the image (and to the device's edit buffer),
  // so the program is stored under it.
  const char* given[2] = {category, name};
  // The category takes characters 0 to 2 and the name characters 4 to 15; character 3 between them
  // is not touched.
  for (int part = 0; part < 2; ++part) {
    if (!given[part]) continue;
    const int first = part == 0 ? 0 : 4;
    const int width = part == 0 ? 3 : 12;
    std::string typed(given[part]);
    // Padding or cutting to the full width makes the comparison fair: "Brass" gets seven blanks
    // and then equals the same name in the image, so no edit is made.
    typed.resize(width, ' ');
    if (typed != std::string(p.images().edit_buffer()->name() + first, width))
      p.images().edit_buffer()->set_name_part(given[part], part, 0);
  }
  if (program_view) {
    const std::string full(p.images().edit_buffer()->name(), Program_Dump::name_length);
    std::string cat = full.substr(0, 3), rest = full.substr(4);
    cat.erase(cat.find_last_not_of(' ') + 1);
    rest.erase(rest.find_last_not_of(' ') + 1);
    program_view->set_category_text(cat);
    program_view->set_name_text(rest);
  }
  store_program(target);
  return true;
}

// The name comes from the ROM's table and not from the edit buffer, to match the stored program
// that the device copies. Unsaved edits are not part of the copy.
void Program_Copies::copy_loaded_program(int target) {
  ROM* user = p.identity().rom(user_bank);
  const Program_Dump& loaded =
      p.images().revert_copy() ? *p.images().revert_copy() : *p.images().edit_buffer();
  copy_program(loaded.number(), target, loaded.rom_id());
  const ROM* from = p.identity().rom(p.identity().slot_of_rom(loaded.rom_id()));
  const char* name = from ? from->get_name(program_names, loaded.number()) : nullptr;
  if (user && name) user->set_name(program_names, target, name);
  if (program_view) program_view->refresh_user_program_browsers();
  say("Copied program to " + user_program_words(target) + ".");
}

// Needs an edit buffer, which store_to() has checked. The overwrite question must be settled
// before the call, as nothing is asked here.
void Program_Copies::store_program(int target) {
  if (target < 0) return;
  ROM* user = p.identity().rom(user_bank);
  if (user && target >= 0) user->set_name(program_names, target, p.images().edit_buffer()->name());
  if (program_view) program_view->refresh_user_program_browsers();
  // The number changes before the upload, so that the program goes out with its new place.
  p.images().edit_buffer()->set_number(target);
  p.upload_edit_buffer();
  p.images().edit_buffer()->set_modified(false);
  // From here on start_over() returns to this saved state.
  p.images().set_revert_copy(p.images().edit_buffer()->clone());
  if (program_view) {
    program_view->set_undo_active(false);
    program_view->set_redo_active(false);
    // The program display names the location it now lives in, and the
    // program list marks it.
    const std::string label = p.images().edit_buffer()->location_label();
    program_view->set_category_label(label);
    program_view->set_program_title(label + " " + p.images().edit_buffer()->name());
    program_view->highlight_program(user_bank, p.images().edit_buffer()->number());
  }
}

void Program_Copies::quick_save() {
  if (!p.images().edit_buffer()) {
    say("*** Nothing to save.");
    return;
  }
  // A program of a sound ROM has no user location of its own: its number
  // would overwrite whatever user program has the same number. Neither has
  // one from a file, the library or the randomizer.
  if (p.images().edit_buffer()->rom_id() != 0 || !p.images().edit_buffer()->is_device_program()) {
    if (program_view) program_view->show_copy_dialog(save_program);
    return;
  }
  // The source plays no part in a save. The target is the program's own place, so
  // overwrite_question() stays empty and the save goes through without asking.
  copy(save_program, 0, p.images().edit_buffer()->number());
}

// Returns 0 for Cancel, 1 for Dismiss and 2 for Save. It is also 1 when there are no changes, when
// the confirmation is turned off or when nobody can be asked, so a caller may go ahead on 1 alone.
int Program_Copies::ask_dismiss_changes(int kind) {
  if (!p.images().edit_buffer() || !p.images().edit_buffer()->is_modified() || !cfg ||
      cfg->get(Option::confirm_dismiss) == 0 || !notices)
    return 1;
  const char* question = kind == 2   ? "Dismiss changes and open a different device?"
                         : kind == 1 ? "Dismiss changes and exit?"
                                     : "Dismiss changes?";
  return notices->choice(question, "Cancel", "Dismiss", "Save");
}

void Program_Copies::start_over() {
  if (!p.images().edit_buffer() || !p.images().revert_copy() ||
      !p.images().edit_buffer()->is_modified())
    return;
  const int answer = ask_dismiss_changes(0);
  // Save only opens the dialog; the edits stay in place and nothing is reverted in this call.
  if (answer == 2 && program_view) program_view->show_copy_dialog(save_program);
  if (answer != 1) return;
  // Selecting another channel and back makes the device drop its edits.
  const int channel = p.channel().basic_channel() >= 0 ? p.channel().basic_channel() : 0;
  // The remainder always gives a different channel: 3 goes to 4, 14 to 0 and 15 to 1.
  send_parameter(Param::basic_channel, (channel + 1) % 15);
  if (scheduler)
    scheduler->add_timeout(channel_restore_delay, &Program_Copies::basic_channel_restore_timeout,
                           &p);
  // A clone is put in, so the revert copy remains for starting over again.
  p.images().set_edit_buffer(p.images().revert_copy()->clone());
  p.on_program_loaded();
}

// The timer holds a pointer to the device object and must be removed before that object goes away.
// Removal names the same function and pointer as start_over() gave.
void Program_Copies::cancel_timeouts() {
  if (scheduler) scheduler->remove_timeout(&Program_Copies::basic_channel_restore_timeout, &p);
}

void Program_Copies::basic_channel_restore_timeout(void* self) {
  const PXK* device = static_cast<PXK*>(self);
  // The channel is read when the timer fires, so a change made during the delay is kept. With no
  // channel set it falls back to 0, as start_over() does.
  send_parameter(Param::basic_channel,
                 device->channel().basic_channel() >= 0 ? device->channel().basic_channel() : 0);
}

void Program_Copies::randomize() {
  if (!p.images().setup()) {
    say("*** Must be connected.");
    return;
  }
  // Unlike the overwrite question, this one is skipped when there are no notices, and randomizing
  // goes ahead.
  if (cfg && cfg->get(Option::confirm_randomize) != 0 && notices &&
      notices->choice("Randomize preset?", "Cancel", "Randomize", "") == 0)
    return;
  p.set_edit_all(false);
  p.mutes().restore();
  // Set before the request goes out, because PXK::take_program() looks at it when the program
  // arrives: a random program is marked as modified and kept out of the library. The flag is
  // cleared there.
  randomized_ = true;
  ::randomize();
}
