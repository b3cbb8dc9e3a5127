#pragma once

// Name browsers in a shown window, fed by a device object whose ROM slots
// hold the tables synchronisation would have filled: the user bank (ROM 0)
// and two sound ROMs (4 "Composer" and 2 "XTREM"). Events are delivered by
// setting FLTK's event state and calling handle() as the event loop would.

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "model/Widget_Table.h"
#include "support/Owner.h"
#include "ui/Device_Link.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Widget_Host.h"

// Records what the browsers switch in the windows around them.
class Host_Recorder : public Widget_Host {
 public:
  Widget_Device& device() override { return device_link; }
  int program_target_code() override { return target_code; }
  void release_target_mode() override { calls.push_back("release_target_mode"); }
  void link_controls_active(int link, bool on) override {
    calls.push_back("link " + std::to_string(link) + (on ? " on" : " off"));
  }
  void instrument_label(int layer, const char* text, bool active) override {
    calls.push_back("label " + std::to_string(layer) + " [" + text + "]" +
                    (active ? " on" : " off"));
  }
  void pattern_edit_active(int browser_id, bool on) override {
    calls.push_back("pattern edit " + std::to_string(browser_id) + (on ? " on" : " off"));
  }
  void user_bank_chosen(bool on) override { calls.push_back(on ? "user bank" : "sound rom"); }
  void open_pattern_editor(int browser_id, int line) override {
    calls.push_back("edit pattern " + std::to_string(browser_id) + " " + std::to_string(line));
  }
  std::string last() const { return calls.empty() ? "" : calls.back(); }

  int target_code = 0;
  std::vector<std::string> calls;
  Device_Link device_link;
};

// Counts the callbacks a control fires and the value it had then.
struct Fired {
  int count = 0;
  int value = -999;
  static void record(Fl_Widget* w, void* self) {
    Fired* f = static_cast<Fired*>(self);
    ++f->count;
    if (PWid* p = dynamic_cast<PWid*>(w)) f->value = p->get_value();
  }
};

inline bool have_display() { return std::getenv("DISPLAY") != nullptr; }

// A 16-byte name record.
inline std::string record(const std::string& name) {
  std::string r = name;
  r.resize(ROM::name_length, ' ');
  return r;
}

// Events as the loop delivers them.
inline void clear_event_state() {
  Fl::e_state = 0;
  Fl::e_clicks = 0;
  Fl::e_dy = 0;
  Fl::e_keysym = 0;
}
inline int key(Fl_Widget* w, int event, int keysym, int state = 0) {
  Fl::e_keysym = keysym;
  Fl::e_state = state;
  return w->handle(event);
}
// A left click (clicks 1: the second click of a double-click) on line of b.
inline void click_line(Browser* b, int line, int clicks = 0, int state = 0) {
  b->topline(line);
  int X, Y, W, H;
  X = b->x() + Fl::box_dx(b->box());
  Y = b->y() + Fl::box_dy(b->box());
  W = b->w() - Fl::box_dw(b->box());
  (void)H;
  Fl::e_x = X + W / 3;
  Fl::e_y = Y + 2;  // the top line shown
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_state = state | FL_BUTTON1;
  Fl::e_clicks = clicks;
  b->handle(FL_PUSH);
  Fl::e_state = state;
  b->handle(FL_RELEASE);
  Fl::e_clicks = 0;
}
inline void right_click(Fl_Widget* w) {
  Fl::e_x = w->x() + w->w() / 2;
  Fl::e_y = w->y() + w->h() / 2;
  Fl::e_keysym = FL_Button + FL_RIGHT_MOUSE;
  Fl::e_state = FL_BUTTON3;
  w->handle(FL_PUSH);
  Fl::e_state = 0;
  w->handle(FL_RELEASE);
}

// A browser with the ROM choice that feeds it.
struct Browser_Pair {
  Browser* browser;
  ROM_Choice* choice;
};

class Browser_Env : public ::testing::Test {
 protected:
  static constexpr int user_programs = 12;
  static constexpr int sound_programs = 120;
  static constexpr int instruments = 30;

  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    clear_event_state();
    old_host_ = widget_host;
    set_widget_host(&host);
    owner().replace_device();
    add_rom(0, 0, user_programs, 0, "USR");
    add_rom(1, 4, sound_programs, instruments, "CMP");
    add_rom(2, 2, sound_programs / 2, instruments / 2, "XTR");
    window = std::make_unique<Fl_Double_Window>(400, 400, "browsers");
  }
  void TearDown() override {
    window.reset();
    owner().end_device();
    widget_table.clear();
    set_widget_host(old_host_);
    clear_event_state();
  }

  // A ROM whose program names are "<tag> PROG n", instruments "<tag> INST n",
  // 100 pattern names "<tag> Arp n" and 20 riffs.
  void add_rom(int slot, int id, int programs, int insts, const std::string& tag) {
    pxk->identity().set_rom(slot, std::make_unique<ROM>(id, programs, insts));
    pxk->identity().set_rom_id(slot, id);
    ROM& r = *pxk->identity().rom(slot);
    for (int n = 0; n < programs; ++n)
      r.set_name(1, n, record(tag + " PROG " + std::to_string(n)).c_str());
    for (int n = 0; n < insts; ++n)
      r.set_name(2, n, record(tag + " INST " + std::to_string(n)).c_str());
    for (int n = 0; n < 100; ++n)
      r.set_name(3, n, record(tag + " Arp " + std::to_string(n)).c_str());
    for (int n = 0; n < 20; ++n)
      r.set_name(6, n, record(tag + " Riff " + std::to_string(n)).c_str());
  }

  using Pair = Browser_Pair;
  // A browser bound to id (and layer) with its ROM choice, in the window.
  Pair make(int id, int rom_choice_id, int layer = 0) {
    window->begin();
    Pair p{new Browser(10, 40, 250, 200), new ROM_Choice(10, 10, 150, 22)};
    window->end();
    p.browser->set_id(id, layer);
    p.choice->set_id(rom_choice_id, layer);
    p.choice->link(p.browser);
    for (int slot = 0; slot < Device_Identity::rom_slots; ++slot)
      if (const ROM* r = pxk->identity().rom(slot))
        p.choice->add_rom(r->get_attribute(0), r->name().c_str());
    return p;
  }
  void show() {
    window->show();
    Fl::check();
  }

  Process process;
  Host_Recorder host;
  Widget_Host* old_host_ = nullptr;
  std::unique_ptr<Fl_Double_Window> window;
};
