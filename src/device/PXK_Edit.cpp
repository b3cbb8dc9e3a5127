// Parameter edits: the single path from every control to the images and
// the device, with the channel and program selection, the follow-ups of
// single ids and edit-all-layers mode.

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "midi/Channel_Messages.h"
#include "midi/Midi_Link.h"
#include "model/Effect_Types.h"
#include "model/Multisetup_Dump.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

namespace {

constexpr int control_change = Midi_Status::control_change;
constexpr int program_change = Midi_Status::program_change;
constexpr int bank_select = Controller::bank_select;
constexpr int bank_select_low = Controller::bank_select_low;
// The device answers a program request after its packet delay plus this.
constexpr int request_margin_ms = 50;
constexpr int multi_mode = 2;
constexpr int fx_master = -1;

// Choosers and browsers that send -1 when no valid entry is chosen: the
// value held is put back into them instead of being sent.
enum class Refresh_Source { setup, channel_program, program_layer0, program_layer };
struct Refresh_Row {
  int id;
  Refresh_Source source;
};
constexpr Refresh_Row refresh_rows[] = {
    {Param::master_riff, Refresh_Source::setup},
    {Param::master_arp_pattern, Refresh_Source::setup},
    {Param::program_select, Refresh_Source::channel_program},
    {Param::riff, Refresh_Source::program_layer0},
    {Param::arp_pattern, Refresh_Source::program_layer0},
    {Param::instrument, Refresh_Source::program_layer},
};

const Refresh_Row* refresh_row(int id) {
  for (const Refresh_Row& r : refresh_rows)
    if (r.id == id) return &r;
  return nullptr;
}

// The channel controls that follow the selected channel.
constexpr int channel_control_ids[] = {Param::channel_volume, Param::channel_pan,
                                       Param::channel_mix, Param::channel_arp,
                                       Param::channel_program_change};

bool in(int id, int low, int high) { return id >= low && id <= high; }

bool is_controller_assignment(int id) {
  return in(id, Param::realtime_controller_first, Param::footswitch_last) ||
         in(id, Param::realtime_controller_i, Param::realtime_controller_l);
}

// Index 0-11 of the main tab's "CONTROLLER" slider of an initial amount; -1 for others.
int controller_amount_index(int id) {
  if (in(id, Param::controller_a, Param::controller_h)) return id - Param::controller_a;
  if (in(id, Param::controller_i, Param::controller_l)) return 8 + id - Param::controller_i;
  return -1;
}

void show_in_widget(int id, int layer, int value) {
  if (PWid* w = widget_table.at(id, layer)) w->set_value(value);
}

int packet_delay_ms() { return cfg ? cfg->get(Option::packet_delay) : 0; }

bool closed_loop_download() { return cfg && cfg->get(Option::closed_loop_download) != 0; }

// Effect defaults go into the image without undo and into the knobs
// without their callbacks; the device brings its own defaults along.
class Default_Setter : public Param_Setter {
 public:
  Default_Setter(Program_Dump* program, Multisetup_Dump* setup)
      : program_(program), setup_(setup) {}
  void set(int id, int value) override {
    if (id < Param::program_first) {
      if (setup_) setup_->set_value(id, value, 0);
    } else if (program_) {
      const bool was_busy = program_->busy();
      program_->set_busy(true);
      program_->set_value(id, value, 0);
      program_->set_busy(was_busy);
    }
    show_in_widget(id, 0, value);
  }

 private:
  Program_Dump* program_;
  Multisetup_Dump* setup_;
};

}  // namespace

void PXK::edit_parameter(int id, int value, int layer) {
  if (!names_.synced()) return;
  if (value == -1 && refresh_row(id)) {
    refresh_widget(id, layer);
    return;
  }
  if (id == Param::channel_select) {
    select_channel(value);
    return;
  }
  if (id == Param::program_select) {
    select_program_number(value);
    return;
  }
  if (id == Param::master_volume) {
    // The master volume knob is no parameter of the device: it goes out as
    // the universal master volume and is remembered for the next start.
    if (value < 0 || value > 127) return;
    if (cfg) cfg->set(Option::master_volume, value);
    ::master_volume(value);
    return;
  }
  // The device edits one layer at a time unless all layers are edited.
  if (layer != Param::no_layer && layer != current_layer && !edit_all) {
    send_parameter(Param::layer_select, layer);
    current_layer = layer;
  }
  // A muted layer's new volume is the program's (kept with undo) and the
  // one that unmuting sends; the device goes on hearing the layer silent.
  if (id == Param::layer_volume && mutes_.muted(layer)) {
    // Only this layer's: in edit-all mode the others were not sent either.
    if (!images_.edit_buffer()) return;
    images_.edit_buffer()->set_value(id, value, layer);
    mutes_.hold_volume(layer, images_.edit_buffer()->get_value(id, layer));
    return;
  }
  if (!write_value(id, value, layer)) return;
  send_parameter(id, value);
  follow_up(id, value, layer);
}

bool PXK::write_value(int id, int value, int layer) {
  if (id < Param::program_first) {
    if (!images_.setup()) return false;
    const int channel = channel_.basic_channel() >= 0 ? channel_.basic_channel() : 0;
    return images_.setup()->set_value(id, value, channel) != 0;
  }
  if (!images_.edit_buffer()) return false;
  if (!edit_all) return images_.edit_buffer()->set_value(id, value, layer < 0 ? 0 : layer) != 0;
  int changed = 0;
  for (int l = 0; l < 4; ++l) changed |= images_.edit_buffer()->set_value(id, value, l);
  return changed != 0;
}

void PXK::refresh_widget(int id, int layer) {
  const Refresh_Row* row = refresh_row(id);
  if (!row) return;
  int value = Param::absent;
  switch (row->source) {
    case Refresh_Source::setup:
      if (images_.setup()) value = images_.setup()->get_value(id, 0);
      break;
    case Refresh_Source::channel_program:
      if (images_.setup())
        value = images_.setup()->get_value(Param::channel_program, channel_.basic_channel());
      break;
    case Refresh_Source::program_layer0:
      if (images_.edit_buffer()) value = images_.edit_buffer()->get_value(id, 0);
      break;
    case Refresh_Source::program_layer:
      if (images_.edit_buffer())
        value = images_.edit_buffer()->get_value(id, layer < 0 ? 0 : layer);
      break;
  }
  PWid* w = nullptr;
  if (layer == Param::no_layer) {
    for (int l = 0; l < Widget_Table::layers && !w; ++l) w = widget_table.at(id, l);
  } else {
    w = widget_table.at(id, layer);
  }
  if (w) w->set_value(value);
}

void PXK::send_program_change() {
  if (!midi) return;
  midi->send_event(control_change, bank_select, channel_.channel_rom(), channel_.basic_channel());
  midi->send_event(control_change, bank_select_low, channel_.channel_program() / 128,
                   channel_.basic_channel());
  midi->send_event(program_change, channel_.channel_program() % 128, 0, channel_.basic_channel());
}

void PXK::request_channel_program(bool closed_wait) {
  // In closed loop the device's answer is paced by our ACKs, so the request
  // can go at once; in open loop the device needs its packet delay first.
  if (closed_wait && closed_loop_download())
    request_edit_buffer(0);
  else
    request_edit_buffer(packet_delay_ms() + request_margin_ms);
}

void PXK::select_channel(int channel) {
  if (channel < 0 || channel > 15) return;
  if (program_view) {
    program_view->release_target_mode();
    program_view->stop_audition();
  }
  // The channel's program leaves the device's edit buffer: its muted
  // layers go back to their volume first.
  mutes_.restore();
  channel_.set_basic_channel(channel);
  send_parameter(Param::channel_select, channel);
  send_parameter(Param::basic_channel, channel);
  // The image follows what the device was told.
  if (images_.setup()) images_.setup()->set_value(Param::basic_channel, channel, channel);
  if (midi) {
    midi->set_basic_channel(channel);
    midi->set_input_channel(channel);
  }
  if (images_.setup()) {
    channel_.set_channel_rom(images_.setup()->get_value(Param::channel_rom, channel));
    channel_.set_channel_program(images_.setup()->get_value(Param::channel_program, channel));
  }
  if (program_view) {
    program_view->select_program_rom(channel_.channel_rom());
    program_view->select_program(channel_.channel_program());
  }
  request_channel_program(true);
  show_channel_controls();
}

void PXK::show_channel_controls() {
  if (!images_.setup()) return;
  for (int id : channel_control_ids)
    show_in_widget(id, 0, images_.setup()->get_value(id, channel_.basic_channel()));
  if (images_.setup()->get_value(Param::midi_mode, 0) == multi_mode)
    show_in_widget(
        Param::channel_midi_enable, 0,
        images_.setup()->get_value(Param::channel_midi_enable, channel_.basic_channel()));
  else
    show_in_widget(Param::fx_channel, 0, channel_.basic_channel());
}

void PXK::select_program_number(int number) {
  if (!images_.setup() || channel_.basic_channel() < 0) return;
  if (!images_.setup()->set_value(Param::channel_program, number, channel_.basic_channel())) return;
  channel_.set_channel_program(number);
  mutes_.restore();
  send_program_change();
  request_channel_program(true);
}

void PXK::show_effects() {
  const bool master = images_.setup() &&
                      images_.setup()->get_value(Param::midi_mode, 0) == multi_mode &&
                      images_.setup()->get_value(Param::fx_channel, 0) == fx_master;
  if (program_view) program_view->bind_effect_controls(master);
  for (int i = 0; i < effect_binding_count; ++i) {
    const Effect_Binding& b = effect_bindings[i];
    if (master)
      show_in_widget(b.master_id, 0, images_.setup()->get_value(b.master_id, 0));
    else
      show_in_widget(
          b.program_id, 0,
          images_.edit_buffer() ? images_.edit_buffer()->get_value(b.program_id) : Param::absent);
  }
}

void PXK::follow_up(int id, int value, int layer) {
  if (id == Param::channel_rom) {
    channel_.set_channel_rom(value);
    mutes_.restore();
    send_program_change();
    request_channel_program(false);
    return;
  }
  if ((id == Param::channel_midi_enable && value == 0) || id == Param::fx_channel ||
      id == Param::midi_mode) {
    if (id == Param::midi_mode) {
      channel_.set_midi_mode(value);
      if (midi) midi->set_midi_mode(value);
    }
    if (id == Param::fx_channel) channel_.set_fx_channel(value);
    show_channel_controls();
    show_effects();
    return;
  }
  if (is_controller_assignment(id)) {
    setups_.build_controller_map();
    return;
  }
  if (id == Param::master_fx_a_type || id == Param::master_fx_b_type || id == Param::fx_a_type ||
      id == Param::fx_b_type) {
    Default_Setter setter(images_.edit_buffer(), images_.setup());
    apply_effect_defaults(id, value, setter);
    return;
  }
  const int slider = controller_amount_index(id);
  if (slider >= 0) {
    if (program_view) program_view->set_controller_amount(slider, value);
    return;
  }
  if (id == Param::filter_type && program_view) {
    if (edit_all)
      for (int l = 0; l < 4; ++l) program_view->show_filter_description(l, value);
    else
      program_view->show_filter_description(layer < 0 ? 0 : layer, value);
  }
}

void PXK::set_edit_all(bool on) {
  if (on == edit_all) return;
  if (on) {
    edit_parameter(Param::edit_all_layers, 1, Param::no_layer);
    send_parameter(Param::layer_select, Param::all_layers);
    edit_all = true;
    current_layer = Param::all_layers;
    set_last_widget(nullptr);
    if (program_view) {
      program_view->show_edit_all(true);
      notices->status("Edit all layers enabled.");
    }
    return;
  }
  edit_all = false;
  edit_parameter(Param::edit_all_layers, 0, Param::no_layer);
  send_parameter(Param::layer_select, 0);
  current_layer = 0;
  if (program_view) {
    program_view->show_edit_all(false);
    notices->status("Edit all layers disabled.");
  }
  // The four layers may differ: the editors show them again.
  if (images_.edit_buffer()) images_.edit_buffer()->show();
}
