/*
 * Runs parameter controls without an event loop: the static helpers of the fixture fill in the
 * toolkit's global event fields and call a widget's handle() directly. A control acts through the
 * global widget host, which SetUp points at the recording one, so its side effects end up as
 * strings in calls, while its edits go through the device link and are picked up with sent().
 * TearDown puts the previous host back before the window goes.
 */
#pragma once

// Parameter controls in a shown window, driven with events as the toolkit's
// loop would deliver them, on a device object connected to the simulated
// synthesizer with a program and multisetup loaded.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "device/Transfer_Rig.h"
#include "model/Param.h"
#include "model/Widget_Table.h"
#include "ui/Device_Link.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Style.h"

using Edits = std::vector<std::pair<int, int>>;

// A host with the two value displays that records the side effects; the
// controls reach the device object as in the program.
class Recording_Host : public Widget_Host {
 public:
  Widget_Device& device() override { return device_link; }
  const Widget_Style& style() override { return look; }
  Value_Input* value_display() override { return display; }
  Formatted_Output* formatted_display() override { return formatted; }
  bool program_target_mode() override { return target_mode; }
  void after_dismiss_cancel(int id) override { note("after_dismiss_cancel", id); }
  void filter_off(int layer, bool off) override { note("filter_off", layer, off); }
  void lfo_rate_tempo_synced(int layer, int lfo, bool synced) override {
    note("lfo_rate_tempo_synced", layer, lfo, synced);
  }
  void fx_bypass_shown(bool bypassed, unsigned) override { note("fx_bypass_shown", bypassed); }

  // The comma fold appends the arguments from left to right, cast to int, so a bool becomes 0 or
  // 1: note("filter_off", 2, true) records "filter_off(2,1)". called() needs exactly that text,
  // without spaces.
  template <typename... Args>
  void note(const char* name, Args... args) {
    std::string s = std::string(name) + "(";
    bool first = true;
    ((s += (first ? "" : ",") + std::to_string(static_cast<int>(args)), first = false), ...);
    calls.push_back(s + ")");
  }
  bool called(const std::string& c) const {
    for (const auto& x : calls)
      if (x == c) return true;
    return false;
  }

  Value_Input* display = nullptr;
  Formatted_Output* formatted = nullptr;
  bool target_mode = false;
  std::vector<std::string> calls;
  Device_Link device_link;
  Widget_Style look;
};

class Widget_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip returns from SetUp here, yet TearDown still runs, so it has to cope with a null
    // window and no saved host.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(t.load());
    // Discards the traffic of loading, so that a test's first sent() holds only its own edits.
    t.sent();
    // A new window is the current group until end(), so the two displays become its children and
    // are deleted with it.
    window = new Fl_Window(700, 500, "widgets");
    host.display = new Value_Input(600, 10, 90, 25);
    host.display->set_id(Param::value_display, 0);
    host.formatted = new Formatted_Output(400, 10, 190, 25);
    window->end();
    old_host_ = widget_host;
    set_widget_host(&host);
    set_last_widget(nullptr);
  }
  void TearDown() override {
    if (old_host_) set_widget_host(old_host_);
    set_last_widget(nullptr);
    if (window) {
      window->hide();
      delete window;
    }
    Fl::focus(nullptr);
  }

  // Adds a control to the window and shows the window.
  template <typename W>
  W* add(W* w) {
    window->add(w);
    window->show();
    Fl::check();
    return w;
  }

  // What went to the device since the last call, as parameter edits.
  Edits sent() {
    // Moves the manual clock 20 ms so that edits waiting on a timer that short go out first. This
    // and sent_messages() draw on the same record: what one has taken, the other no longer
    // returns.
    env.clock.advance(0.02);
    return parameters_in(t.sent());
  }
  std::vector<Bytes> sent_messages() {
    env.clock.advance(0.02);
    return t.sent();
  }
  PXK& d() { return t.device(); }

  // Events as the toolkit delivers them.
  static void at(Fl_Widget* w, int dx = -1, int dy = -1) {
    // Offsets count from the widget's corner, and a negative one means the middle: x 100 and width
    // 40 give 120.
    Fl::e_x = w->x() + (dx < 0 ? w->w() / 2 : dx);
    Fl::e_y = w->y() + (dy < 0 ? w->h() / 2 : dy);
    Fl::e_x_root = Fl::e_x;
    Fl::e_y_root = Fl::e_y;
  }
  static int push(Fl_Widget* w, int button = FL_LEFT_MOUSE, int clicks = 0) {
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = FL_BUTTON(button);
    Fl::e_clicks = clicks;
    Fl::e_is_click = 1;
    return w->handle(FL_PUSH);
  }
  // Takes window coordinates, unlike the offsets of at().
  static int drag_to(Fl_Widget* w, int x, int y, int button = FL_LEFT_MOUSE) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_state = FL_BUTTON(button);
    return w->handle(FL_DRAG);
  }
  static int release(Fl_Widget* w, int button = FL_LEFT_MOUSE) {
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = 0;
    return w->handle(FL_RELEASE);
  }
  static int right_click(Fl_Widget* w) {
    at(w);
    const int pressed = push(w, FL_RIGHT_MOUSE);
    // The release comes first in the condition so that it is delivered even when the push was not
    // handled.
    return release(w, FL_RIGHT_MOUSE) && pressed;
  }
  // Notches: positive up.
  static int wheel(Fl_Widget* w, int notches) {
    at(w);
    Fl::e_dx = 0;
    // The toolkit counts downward scrolling as positive, so two notches up become -2.
    Fl::e_dy = -notches;
    return w->handle(FL_MOUSEWHEEL);
  }
  static int key(Fl_Widget* w, int keysym, int state = 0) {
    Fl::e_keysym = keysym;
    Fl::e_state = state;
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
    return w->handle(FL_KEYBOARD);
  }

  // Must stay ahead of the transfer rig, which is built on it and destroyed before it.
  Device_Env env;
  Transfer_Rig t{env};
  Recording_Host host;
  Fl_Window* window = nullptr;

 private:
  Widget_Host* old_host_ = nullptr;
};
