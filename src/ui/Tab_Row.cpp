/*
 * Lays out the main window's row of tabs and toggles with one running x position, so each width or
 * gap shifts whatever stands to its right. The constructor leaves two gaps of the scope width
 * empty, and scope_x works out their left edges again from the same constants and the last tab's
 * place. The tabs are radio buttons in a group of their own, and which one is pressed is held in
 * the buttons alone: press_tab writes it and pressed_tab reads it back.
 */
#include "ui/Tab_Row.h"

#include <FL/Fl.H>

#include <cctype>

#include "ui/widgets/Contrast_Button.h"

namespace {

// Positions along the row, left to right.
constexpr int margin = 2;
constexpr int keyboard_w = 50;
constexpr int scope_w = 44;
constexpr int main_tab_w = 52;
constexpr int voice_tab_w = 58;
constexpr int mute_solo_w = 18;
constexpr int program_tab_w = 66;
constexpr int master_w = 60;
constexpr int panels_w = 50;
constexpr int links_w = 50;
constexpr int gap = 2;
constexpr int label_size = 12;

constexpr const char* tab_labels[Tab_Row::tabs] = {"M&ain",    "Voice &1", "Voice &2",
                                                   "Voice &3", "Voice &4", "Pro&gram"};

Fl_Button* small_toggle(int x, int y, int w, int h, const char* label, const char* tip) {
  // Tinted while effects are bypassed: the label follows the tint.
  auto* b = new Contrast_Button(x, y, w, h, label);
  b->type(FL_TOGGLE_BUTTON);
  b->labelsize(label_size);
  b->tooltip(tip);
  return b;
}

}  // namespace

Tab_Button::Tab_Button(int x, int y, int w, int h, const char* label)
    : Fl_Button(x, y, w, h, label) {
  type(FL_RADIO_BUTTON);
  labelsize(label_size);
}

// Returning 0 leaves the key unclaimed, so FLTK goes on offering it to other widgets. A label
// without an ampersand gives 0 here, which is no letter either.
int Tab_Button::handle(int event) {
  // The digit keys of the voice tabs are the Window menu's (plain) and the
  // solo buttons' (Alt); the letter keys of Main and Program stay the tabs'.
  if (event == FL_SHORTCUT && !std::isalpha(static_cast<int>(label_shortcut(label())))) return 0;
  return Fl_Button::handle(event);
}

Tab_Row::Tab_Row(int x, int y, int w) : Fl_Group(x, y, w, height) {
  int at = x + margin;
  keyboard = new Fl_Button(at, y, keyboard_w, height, "&Keyb.");
  keyboard->labelsize(label_size);
  keyboard->tooltip("Keyboard & Ranges");
  at += keyboard_w + gap + scope_w + gap;

  // FLTK releases a radio button's siblings within its parent, so the tabs share this group; mute
  // and solo are toggles and stay independent.
  tab_group = new Fl_Group(at, y, w - (at - x), height);
  for (int i = 0; i < tabs; ++i) {
    const int tab_w = i == 0 ? main_tab_w : i == tabs - 1 ? program_tab_w : voice_tab_w;
    tab[i] = new Tab_Button(at, y, tab_w, height, tab_labels[i]);
    at += tab_w;
    if (i >= 1 && i <= voices) {
      const int v = i - 1;
      mute[v] = small_toggle(at, y, mute_solo_w, height, "M", "Mute Voice");
      // Voice 3 has v = 2, so '1' + v is '3' and the key is Ctrl+3.
      mute[v]->shortcut(FL_CTRL + '1' + v);
      at += mute_solo_w;
      solo[v] = small_toggle(at, y, mute_solo_w, height, "S", "Solo Voice");
      solo[v]->shortcut(FL_ALT + '1' + v);
      at += mute_solo_w;
    }
    at += gap;
  }
  // Closing the group makes the row current again, so the toggles below become its children.
  tab_group->end();
  tab_group->resizable(nullptr);
  at += scope_w + gap;
  master = small_toggle(at, y, master_w, height, "Maste&r", "Master");
  at += master_w + gap;
  panels = small_toggle(at, y, panels_w, height, "P/&FX", "Toggle Preset/FX display");
  at += panels_w + gap;
  links = small_toggle(at, y, links_w, height, "&Links", "Links");
  end();
  resizable(nullptr);
}

int Tab_Row::scope_x(int which) const {
  if (which == 0) return x() + margin + keyboard_w + gap;
  // Must agree with the constructor, which adds the same gap after the last tab.
  return tab[tabs - 1]->x() + tab[tabs - 1]->w() + gap;
}

int Tab_Row::pressed_tab() const {
  for (int i = 0; i < tabs; ++i)
    if (tab[i]->value()) return i;
  return -1;
}

void Tab_Row::press_tab(int i) {
  // Setting value() runs no callback, so the caller switches whatever the tab shows.
  for (int t = 0; t < tabs; ++t) tab[t]->value(t == i ? 1 : 0);
}
