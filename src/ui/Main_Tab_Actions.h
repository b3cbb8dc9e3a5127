#pragma once

class Editor_UI;

// What the controls of the main tab's editor and the tab row do beside
// editing their parameter: the arpeggiators' EDIT and COPY, the controller
// sliders, the layer strips' titles, copies, mute and solo, and
// edit-all-layers mode.
class Main_Tab_Actions {
 public:
  explicit Main_Tab_Actions(Editor_UI& ui) : ui_(ui) {}

  // Connects the main editor's buttons to their actions.
  void connect();
  // "&EA" and "&Edit All": edit-all-layers mode on or off.
  void set_edit_all(bool on);
  // A strip's or the tab row's mute or solo button: the device object
  // decides, both button sets show what it decided.
  void layer_mute_pressed(int layer, bool on);
  void layer_solo_pressed(int layer, bool on);
  // The tab row's mute or solo button of a layer, as it shows now.
  void mute_pressed(int layer);
  void solo_pressed(int layer);
  // After a channel button's edit: the effects section follows the channel.
  void channel_selected();

 private:
  Editor_UI& ui_;
};
