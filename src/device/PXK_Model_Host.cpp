/*
 * Forwards the program model's calls to one PXK, to its channel, image and identity parts, and to
 * the global MIDI link. The constructor registers the object with the current process. Apart from
 * the reference to the device it keeps no state, so answers are read afresh on each call.
 */
#include "device/PXK_Model_Host.h"

#include <algorithm>

#include "app/Context.h"
#include "app/Program_View.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Program_Dump.h"

namespace {
constexpr int program_names = 1;
}

PXK_Model_Host::PXK_Model_Host(PXK& device) : device_(device) {
  if (Process* process = Process::current()) process->links().model_host = this;
}

PXK_Model_Host::~PXK_Model_Host() {
  // A newer link may already be registered when this one goes; clearing without the comparison
  // would cut that one off.
  if (Process* process = Process::current(); process && process->links().model_host == this)
    process->links().model_host = nullptr;
}

int PXK_Model_Host::selected_program() const { return device_.channel().channel_program(); }

int PXK_Model_Host::selected_rom() const { return device_.channel().channel_rom(); }

void PXK_Model_Host::register_user_program_name(int number, const char* name) {
  // The name is stored before the browsers refresh, so that they can pick it up.
  if (ROM* user = device_.identity().rom(0)) user->set_name(program_names, number, name);
  if (program_view) program_view->refresh_user_program_browsers();
}

void PXK_Model_Host::send_parameter(int id, int value) { ::send_parameter(id, value); }

void PXK_Model_Host::send_sysex(const unsigned char* bytes, int length) {
  if (midi && bytes && length > 0) midi->send_sysex(bytes, static_cast<std::size_t>(length));
}

void PXK_Model_Host::edit_parameter(int id, int value, int layer) {
  device_.edit_parameter(id, value, layer);
}

bool PXK_Model_Host::edit_all_layers() const { return device_.edit_all_layers(); }

int PXK_Model_Host::parameter_edits_that_fit() const {
  if (!midi) return 0;
  // An edit is a 12-byte message and its 3 bytes of ring framing; room is
  // kept for the other traffic and for the layer selections between them.
  constexpr int edit_bytes = 15;
  constexpr int reserve = 256;
  constexpr int layer_selections = 4;
  const int space = static_cast<int>(midi->output_space());
  // With 1000 bytes free, (1000 - 256) / 15 gives 49, less 4 leaves 45 edits. With 300 free the
  // division gives 2 and the subtraction -2, which max turns into 0.
  return space > reserve ? std::max(0, (space - reserve) / edit_bytes - layer_selections) : 0;
}

const Multisetup_Dump* PXK_Model_Host::multisetup() const { return device_.images().setup(); }

int PXK_Model_Host::current_channel() const {
  // A negative channel means none is selected yet; callers get channel 0 and can use the result as
  // an index.
  return device_.channel().basic_channel() >= 0 ? device_.channel().basic_channel() : 0;
}

void PXK_Model_Host::remember_midi_mode(int midi_mode, int fx_channel) {
  device_.channel().set_midi_mode(midi_mode);
  device_.channel().set_fx_channel(fx_channel);
}

void PXK_Model_Host::sync_log(const std::string& text) { ::sync_log(text.c_str()); }

Program_Dump* PXK_Model_Host::edit_buffer() { return device_.images().edit_buffer(); }

void PXK_Model_Host::replace_program(std::unique_ptr<Program_Dump> edit,
                                     std::unique_ptr<Program_Dump> revert) {
  device_.replace_program(std::move(edit), std::move(revert));
}

// Compares addresses, not contents: a copy of the edit buffer is ignored without notice.
void PXK_Model_Host::upload(Program_Dump& dump) {
  // Only the edit buffer is ever uploaded: saving and importing both go
  // through it.
  if (&dump == device_.images().edit_buffer()) device_.upload_edit_buffer();
}

void PXK_Model_Host::on_program_loaded() { device_.on_program_loaded(); }
