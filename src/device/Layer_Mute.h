#pragma once

class PXK;

// Mute and solo of the four layers of the device object's program: the
// device hears a muted layer at -96 dB while the edit buffer keeps its real
// volume, which unmuting sends back.
class Layer_Mute {
 public:
  static constexpr int layers = 4;

  explicit Layer_Mute(PXK& device) : p(device) {}
  Layer_Mute(const Layer_Mute&) = delete;
  Layer_Mute& operator=(const Layer_Mute&) = delete;

  // The "M" and "S" buttons of a layer (0-3). Nothing happens without a
  // loaded program; the buttons are told the state after every change.
  void mute(int layer, bool on);
  void solo(int layer, bool on);
  bool muted(int layer) const;
  bool soloed(int layer) const;
  // Every muted layer gets its real volume back on the device and every
  // solo ends.
  void restore();
  // A new program: nothing is muted or soloed any more, and nothing is sent.
  void forget();
  // The volume a muted layer gets back when unmuted; the layer is muted
  // with it when set.
  int held_volume(int layer) const;
  void hold_volume(int layer, int volume);

 private:
  static constexpr int no_volume = -100;

  void send_volume(int layer, int volume);
  void show(int layer);
  void mute_on(int layer);
  void mute_off(int layer);
  void after_change();

  PXK& p;
  int volume_[layers] = {no_volume, no_volume, no_volume, no_volume};
  bool solo_[layers] = {false, false, false, false};
};
