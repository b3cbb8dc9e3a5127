/*
 * Silences layers on the device and later gives them their volumes back. Both buttons end in
 * mute_on(), which takes the volume from the edit buffer into volume_, and mute_off(), which sends
 * it back; an entry other than no_volume is what makes a layer muted. Sending selects that one
 * layer on the device, so after_change() has to follow to select all layers again in edit-all
 * mode.
 */
#include "device/Layer_Mute.h"

#include "app/Context.h"
#include "app/Program_View.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

namespace {
constexpr int silent_volume = -96;

bool valid_layer(int layer) { return layer >= 0 && layer < Layer_Mute::layers; }
}  // namespace

bool Layer_Mute::muted(int layer) const {
  return valid_layer(layer) && volume_[layer] != no_volume;
}

bool Layer_Mute::soloed(int layer) const { return valid_layer(layer) && solo_[layer]; }

int Layer_Mute::held_volume(int layer) const {
  return valid_layer(layer) ? volume_[layer] : no_volume;
}

void Layer_Mute::hold_volume(int layer, int volume) {
  if (valid_layer(layer)) volume_[layer] = volume;
}

void Layer_Mute::send_volume(int layer, int volume) {
  // A layer's volume always goes to that layer.
  send_parameter(Param::layer_select, layer);
  p.current_layer = layer;
  send_parameter(Param::layer_volume, volume);
}

void Layer_Mute::show(int layer) {
  if (program_view) program_view->show_mute_solo(layer, muted(layer), soloed(layer));
}

void Layer_Mute::mute_on(int layer) {
  if (muted(layer)) return;
  volume_[layer] = p.images().edit_buffer()->get_value(Param::layer_volume, layer);
  send_volume(layer, silent_volume);
  solo_[layer] = false;
  show(layer);
}

void Layer_Mute::mute_off(int layer) {
  if (!muted(layer)) return;
  // Unmuting a layer that is not soloed makes a second layer audible, so every solo ends. solo()
  // sets solo_ before calling here and so skips this.
  if (!soloed(layer)) {
    for (int l = 0; l < layers; ++l) {
      if (!solo_[l]) continue;
      solo_[l] = false;
      show(l);
    }
  }
  const int volume = volume_[layer];
  volume_[layer] = no_volume;
  send_volume(layer, volume);
  show(layer);
}

void Layer_Mute::after_change() {
  if (!p.edit_all) return;
  send_parameter(Param::layer_select, Param::all_layers);
  p.current_layer = 0;
}

void Layer_Mute::restore() {
  bool sent = false;
  for (int l = 0; l < layers; ++l) {
    const bool was_soloed = solo_[l];
    solo_[l] = false;
    if (muted(l)) {
      const int volume = volume_[l];
      volume_[l] = no_volume;
      send_volume(l, volume);
      sent = true;
    } else if (!was_soloed) {
      continue;
    }
    show(l);
  }
  if (sent) after_change();
}

void Layer_Mute::forget() {
  for (int l = 0; l < layers; ++l) {
    volume_[l] = no_volume;
    solo_[l] = false;
  }
}

void Layer_Mute::mute(int layer, bool on) {
  if (!valid_layer(layer) || !p.images().edit_buffer()) {
    if (valid_layer(layer)) show(layer);  // the button goes back
    return;
  }
  if (on)
    mute_on(layer);
  else
    mute_off(layer);
  show(layer);
  after_change();
}

void Layer_Mute::solo(int layer, bool on) {
  if (!valid_layer(layer) || !p.images().edit_buffer()) {
    if (valid_layer(layer)) show(layer);
    return;
  }
  if (on) {
    solo_[layer] = true;
    mute_off(layer);
    for (int l = 0; l < layers; ++l) {
      if (l == layer) continue;
      // Cleared here as well because mute_on() returns early for a layer already muted, which
      // keeps the volume it holds.
      solo_[l] = false;
      mute_on(l);
      show(l);
    }
  } else {
    solo_[layer] = false;
    // All four layers are unmuted, even those muted before the solo. With layer 1 at -12, soloing
    // layer 0 holds -12 and sends -96; ending the solo sends -12 and sets the entry to -100.
    if (!muted(layer))
      for (int l = 0; l < layers; ++l) mute_off(l);
  }
  show(layer);
  after_change();
}
