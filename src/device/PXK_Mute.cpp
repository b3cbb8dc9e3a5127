// Mute and solo of the four layers: the device hears the layer at -96 dB
// while the edit buffer keeps its real volume, which unmuting sends back.

#include "app/Context.h"
#include "app/Program_View.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

namespace {
constexpr int silent_volume = -96;
constexpr int layers = 4;

bool valid_layer(int layer) { return layer >= 0 && layer < layers; }
}  // namespace

bool PXK::layer_muted(int layer) const {
  // One field holds both facts: no_layer_volume marks an unmuted layer, any other value is the
  // volume to send back.
  return valid_layer(layer) && layer_volume[layer] != no_layer_volume;
}

bool PXK::layer_soloed(int layer) const { return valid_layer(layer) && mute_solo[layer] != 0; }

void PXK::send_layer_volume(int layer, int volume) {
  // A layer's volume always goes to that layer.
  send_parameter(Param::layer_select, layer);
  current_layer = layer;
  send_parameter(Param::layer_volume, volume);
}

void PXK::show_mute_solo(int layer) {
  if (program_view) program_view->show_mute_solo(layer, layer_muted(layer), layer_soloed(layer));
}

// Callers check the layer and the edit buffer first: layer_muted answers false for a bad index,
// which would then reach the arrays.
void PXK::mute_on(int layer) {
  if (layer_muted(layer)) return;
  layer_volume[layer] = edit_buffer->get_value(Param::layer_volume, layer);
  send_layer_volume(layer, silent_volume);
  mute_solo[layer] = 0;
  show_mute_solo(layer);
}

void PXK::mute_off(int layer) {
  if (!layer_muted(layer)) return;
  // Unmuting a layer that is not soloed ends any solo, since that layer is now heard too.
  if (!layer_soloed(layer)) {
    for (int l = 0; l < layers; ++l) {
      if (!mute_solo[l]) continue;
      mute_solo[l] = 0;
      show_mute_solo(l);
    }
  }
  const int volume = layer_volume[layer];
  layer_volume[layer] = no_layer_volume;
  send_layer_volume(layer, volume);
  show_mute_solo(layer);
}

// In edit-all mode edits go out without a layer selection, so after a single layer's volume the
// device must be put back on all layers.
void PXK::after_mute_solo() {
  if (!edit_all) return;
  send_parameter(Param::layer_select, Param::all_layers);
  current_layer = 0;
}

void PXK::restore_muted_layers() {
  bool sent = false;
  for (int l = 0; l < layers; ++l) {
    // Read before it is cleared: a soloed layer that is not muted still needs its buttons redrawn.
    const bool was_soloed = mute_solo[l] != 0;
    mute_solo[l] = 0;
    if (layer_muted(l)) {
      const int volume = layer_volume[l];
      layer_volume[l] = no_layer_volume;
      send_layer_volume(l, volume);
      sent = true;
    } else if (!was_soloed) {
      continue;
    }
    show_mute_solo(l);
  }
  if (sent) after_mute_solo();
}

void PXK::mute(int layer, bool on) {
  if (!valid_layer(layer) || !edit_buffer) {
    if (valid_layer(layer)) show_mute_solo(layer);  // the button goes back
    return;
  }
  if (on)
    mute_on(layer);
  else
    mute_off(layer);
  // mute_on and mute_off return early when nothing changes, so the buttons are brought in line
  // here.
  show_mute_solo(layer);
  after_mute_solo();
}

void PXK::solo(int layer, bool on) {
  if (!valid_layer(layer) || !edit_buffer) {
    if (valid_layer(layer)) show_mute_solo(layer);
    return;
  }
  if (on) {
    // Set first, so that mute_off skips its pass over the solo flags. Moving the solo from layer 1
    // to 2 sends the volume of 2 and then mutes 1; layers 0 and 3, already muted, send nothing.
    mute_solo[layer] = 1;
    mute_off(layer);
    for (int l = 0; l < layers; ++l) {
      if (l == layer) continue;
      mute_solo[l] = 0;
      mute_on(l);
      show_mute_solo(l);
    }
  } else {
    mute_solo[layer] = 0;
    // Ending the solo of an audible layer unmutes all four, also those muted before the solo
    // began.
    if (!layer_muted(layer))
      for (int l = 0; l < layers; ++l) mute_off(l);
  }
  show_mute_solo(layer);
  after_mute_solo();
}
