// What follows a program that came from the device or a file, and where
// the device object's programs come from; the transfer itself is
// Program_Transfer's.

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "device/Reply_Timer.h"
#include "model/Param.h"
#include "model/Program_Arrivals.h"
#include "model/Program_Dump.h"

namespace {

// The initial controller amounts "A"-"L" in slider order.
constexpr int controller_amount_ids[] = {915, 916, 917, 918, 919, 920,
                                         921, 922, 924, 925, 926, 927};

}  // namespace

void PXK::incoming_preset_dump(const uint8_t* m, std::size_t length) { transfer_.take(m, length); }

void PXK::incoming_ACK(int packet) { transfer_.ack(packet); }

void PXK::incoming_NAK(int packet) { transfer_.nak(packet); }

void PXK::upload(int packet, int closed) { transfer_.upload(packet, closed); }

void PXK::upload_edit_buffer() {
  const bool closed = cfg && cfg->get(Option::closed_loop_upload) != 0;
  transfer_.upload(0, closed ? 1 : 0);
}

void PXK::take_program(const uint8_t* bytes, int length, int packet_size) {
  images_.set_edit_buffer(nullptr);
  const bool random = copies_.randomized();
  if (random) {
    // A random program has no place in the name tables until it is stored.
    images_.set_edit_buffer(std::make_unique<Program_Dump>(length, bytes, packet_size, false));
    images_.edit_buffer()->set_modified(true);
    copies_.set_randomized(false);
  } else {
    images_.set_edit_buffer(std::make_unique<Program_Dump>(length, bytes, packet_size, true));
    // A received program is kept in the library; a random one is noise
    // until the user stores it (and then it arrives again when loaded).
    program_arrived(bytes, static_cast<std::size_t>(length), Program_Origin::device, source_name());
  }
  images_.set_revert_copy(std::make_unique<Program_Dump>(length, bytes, packet_size, false));
  if (random) {
    // The number in a random program's header is the location it replaced.
    images_.edit_buffer()->set_source("Random");
    images_.revert_copy()->set_source("Random");
  }
}

void PXK::program_taken() {
  program_request.answered();
  reply_timer_program_taken();
  on_program_loaded();
}

// ---- Upload ------------------------------------------------------------------

void PXK::replace_program(std::unique_ptr<Program_Dump> edit,
                          std::unique_ptr<Program_Dump> revert) {
  images_.set_edit_buffer(std::move(edit));
  images_.set_revert_copy(std::move(revert));
}

void PXK::on_program_loaded() {
  send_parameter(Param::channel_rom, 0);
  send_parameter(Param::program_select, -1);
  // A new program is always edited one layer at a time.
  if (edit_all) {
    edit_all = false;
    edit_parameter(Param::edit_all_layers, 0, Param::no_layer);
    send_parameter(Param::layer_select, 0);
  }
  if (program_view) program_view->show_edit_all(false);
  current_layer = no_layer;
  if (program_view) {
    program_view->set_controller_set_active(false);
    int index = 0;
    for (int id : controller_amount_ids)
      program_view->set_controller_amount(
          index++, images_.edit_buffer() ? images_.edit_buffer()->get_value(id) : Param::absent);
    program_view->set_undo_active(false);
    program_view->set_redo_active(false);
    program_view->release_mute_solo();
  }
  mutes_.forget();
  if (scheduler) {
    scheduler->remove_timeout(&PXK::show_program_timeout, this);
    scheduler->add_timeout(0.1, &PXK::show_program_timeout, this);
  }
}

void PXK::show_program_timeout(void* self) {
  PXK* device = static_cast<PXK*>(self);
  if (device->images().edit_buffer()) device->images().edit_buffer()->show();
}

std::string PXK::source_name() const {
  std::string where = identity_.model_name();
  if (cfg && cfg->builtin_synth()) where += " (built-in simulator)";
  return where;
}
