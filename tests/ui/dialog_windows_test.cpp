// The "Synchronizing" window, the two log windows, the byte-trace display and
// the about box.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Text_Buffer.H>

#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "app/Config_Store.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Words.h"
#include "midi/Message_Log.h"
#include "midi/Scope_Data.h"
#include "midi/Sync_Log.h"
#include "support/Owner.h"
#include "ui/About_Dialog.h"
#include "ui/App_Icon.h"
#include "ui/Label_Fit.h"
#include "ui/Message_Log_Window.h"
#include "ui/Progress_Window.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/widgets/Fl_Scope.h"
#include "ui/widgets/Text_Display.h"

// Last: it brings in Xlib, whose macros (None) clash with the headers above.
#include <FL/Fl_Image_Surface.H>
#include <FL/fl_draw.H>  // NOLINT

namespace {

// text() of an FLTK buffer returns a copy allocated with malloc that the caller owns, so it is
// copied into the string before it is freed.
std::string shown_text(Text_Display* d) {
  char* t = d->buffer()->text();
  std::string s = t;
  free(t);
  return s;
}

class Windows_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    owner().set_config_store(std::make_unique<Config_Store>(0));
    message_log().reset();
  }
  void TearDown() override {
    owner().end_device();  // takes the configuration store with it
    owner().end_config_store();
    message_log().reset();
  }
  Home_Guard home;
  Device_Env env;
};

// The longest labels the synchronisation gives its bar (the longest ROM
// names with the longest kinds) stay inside it at the window's own size, as
// does a backup's item.
TEST_F(Windows_Test, ProgressLabelsFitTheirBars) {
  Sync_Window w;
  w.show();
  for (const char* label :
       {"Syncing multisetup names...", "Syncing flash preset names...",
        "Syncing Sound ROM 66 arp (estimated) names...",
        "Syncing Holy Grail riff (estimated) names...", "Syncing World Exp. instrument names..."}) {
    w.set_label(label);
    EXPECT_TRUE(label_fits(w.progress())) << label << " at " << w.progress()->labelsize();
    EXPECT_GE(w.progress()->labelsize(), 9) << label;
    EXPECT_EQ(w.progress()->labelsize(), 12) << label << ": the bar is wide enough for it";
  }
  w.set_label("Syncing flash preset names...");
  EXPECT_EQ(w.progress()->labelsize(), 12) << "a short label keeps its size";
  w.hide();

  Progress_Window p;
  p.show("Back up device", "Program 511 of the user bank: Str:Fast Hit 10 (edit buffer)", 511, 512);
  EXPECT_TRUE(label_fits(p.item_box())) << p.item_box()->labelsize();
  EXPECT_EQ(p.item_box()->labelsize(), 13) << "the window is wide enough for a long item";
  EXPECT_TRUE(label_fits(p.progress()));
  p.hide();
}

TEST_F(Windows_Test, SyncWindowIgnoresCloseAndCancelAsksTheSyncToStop) {
  Sync_Window w;
  int logs = 0;
  w.on_show_log = [&] { ++logs; };
  w.show();
  Fl::check();
  w.window()->do_callback();  // the window manager's close request
  EXPECT_TRUE(w.window()->visible());

  w.set_label("Syncing flash program names...");
  w.set_maximum(300);
  w.set_value(120);
  EXPECT_STREQ(w.progress()->label(), "Syncing flash program names...");
  EXPECT_EQ(w.progress()->maximum(), 300.0f);
  EXPECT_EQ(w.progress()->value(), 120.0f);

  owner().replace_device();
  exchange().cancel_requested = false;
  click(w.cancel_button());
  EXPECT_TRUE(exchange().cancel_requested);
  click(w.show_log_button());
  EXPECT_EQ(logs, 1);
  w.hide();
  EXPECT_FALSE(w.window()->visible());
  exchange().cancel_requested = false;
}

TEST_F(Windows_Test, MessageLogWindowMirrorsTheLogAndItsButtonsAct) {
  // The words a device object gives the log, whether or not an earlier test
  // of this process made one.
  message_log().set_describer(&sysex_words);
  Message_Log_Window w;
  w.set_log_switches(true, true, false, false);
  w.show();
  const uint8_t inquiry[] = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0xF7};
  message_log().log_sysex(inquiry, sizeof inquiry, 1);
  EXPECT_EQ(shown_text(w.display()), "\nDevice inquiry reply  I.1::F07E100602F7");

  // "IS" off: the option goes off and the next incoming message is not logged.
  Fl_Check_Button* is = w.log_switch(0);
  ASSERT_STREQ(is->label(), "IS");
  is->value(0);
  click(is);
  EXPECT_EQ(cfg->get(Option::log_in_sysex), 0);
  message_log().log_sysex(inquiry, sizeof inquiry, 1);
  EXPECT_EQ(shown_text(w.display()), "\nDevice inquiry reply  I.1::F07E100602F7");
  struct Switch {
    int index;
    const char* label;
    int option;
  } switches[] = {{1, "OS", Option::log_out_sysex},
                  {2, "IE", Option::log_in_events},
                  {3, "OE", Option::log_out_events}};
  for (const Switch& s : switches) {
    Fl_Check_Button* b = w.log_switch(s.index);
    EXPECT_STREQ(b->label(), s.label);
    b->value(!b->value());
    click(b);
    EXPECT_EQ(cfg->get(s.option), b->value()) << s.label;
  }

  click(w.clear_button());
  EXPECT_EQ(message_log().text().size(), 0u);
  EXPECT_EQ(shown_text(w.display()), "");

  w.scroll_lock_button()->value(1);
  click(w.scroll_lock_button());
  EXPECT_TRUE(message_log().scroll_lock());
  w.scroll_lock_button()->value(0);
  click(w.scroll_lock_button());
  EXPECT_FALSE(message_log().scroll_lock());
}

TEST_F(Windows_Test, LogDisplaysWrapAgainWhenTheirWidthChanges) {
  sync_log_clear();
  Sync_Log_Window w;
  sync_log("Synchronizing (packet delay 10 ms)\n\n");
  EXPECT_EQ(shown_text(w.display()), "Synchronizing (packet delay 10 ms)\n\n");
  Text_Display* d = w.display();
  const int before = d->wrap_column();
  EXPECT_EQ(before, d->wrap_column_for(d->w()));
  d->resize(d->x(), d->y(), d->w() / 2, d->h());
  EXPECT_EQ(d->wrap_column(), d->wrap_column_for(d->w()));
  EXPECT_LT(d->wrap_column(), before);
  sync_log_clear();
  EXPECT_EQ(shown_text(w.display()), "");
}

TEST_F(Windows_Test, ScopeRedrawsOnlyWhenItsDataChanged) {
  Scope_Data data(Message_Log::scope_width);
  Fl_Double_Window win(60, 30);
  // Built between the window's constructor and end(), the scope becomes the window's child. Being
  // declared later it is also destroyed first and removes itself, so the window does not try to
  // delete an object on the stack.
  Fl_Scope scope(5, 5, Message_Log::scope_width, 20, &data);
  win.end();
  win.show();
  // FLTK draws nothing into a window that is not on the screen yet, so without the wait the first
  // flush could leave the damage in place.
  win.wait_for_expose();
  Fl::flush();  // the first drawing
  EXPECT_EQ(scope.damage(), 0);
  // Without new data update() returns false and leaves the damage at 0, so calling it repeatedly
  // costs no redraw.
  EXPECT_FALSE(scope.update());
  EXPECT_EQ(scope.damage(), 0);
  for (int v : {0, 127, 64, 3}) data.push(v);
  EXPECT_TRUE(scope.update());
  EXPECT_NE(scope.damage(), 0);
  Fl::flush();  // draws the trace
  EXPECT_FALSE(scope.update());
  EXPECT_EQ(scope.damage(), 0);

  // What it draws: black with white pixels of the trace. Drawn into an
  // image of its own: on a display shared by tests running side by side,
  // another window may lie over this one.
  Fl_Image_Surface surface(scope.w(), scope.h());
  surface.set_current();
  surface.draw(&scope);
  std::unique_ptr<Fl_RGB_Image> shot(surface.image());
  // Drawing goes to the surface until the display is made current again. Without this line the
  // later window work would still be aimed at the image.
  Fl_Display_Device::display_device()->set_current();
  ASSERT_NE(shot, nullptr);
  // The loop below reads three bytes per pixel, so an image of less depth must end the test here.
  ASSERT_GE(shot->d(), 3);
  const auto* image = reinterpret_cast<const uchar*>(shot->data()[0]);
  const int depth = shot->d();
  int white = 0, black = 0;
  for (int i = 0; i < scope.w() * scope.h(); ++i) {
    const int sum = image[depth * i] + image[depth * i + 1] + image[depth * i + 2];
    // A comparison adds 0 or 1. A sum of 765 is pure white and 0 pure black; any shade between
    // them counts for neither, which is why the checks below are bounds and not exact numbers.
    white += sum == 3 * 255;
    black += sum == 0;
  }
  EXPECT_GT(white, 4);
  EXPECT_GT(black, scope.w() * scope.h() / 2);
  win.hide();
}

TEST_F(Windows_Test, AboutShowsVersionAndPlatformAndLeadsBackToOpenDevice) {
  About_Dialog about;
  EXPECT_EQ(about.heading(),
            std::string("tessaran ") + TESSARAN_VERSION + "\nfor " + About_Dialog::platform_name());
#ifdef __linux__
  EXPECT_STREQ(About_Dialog::platform_name(), "Linux");
#endif
  int back = 0;
  about.on_closed_without_device = [&] { ++back; };
  about.show();
  about.window()->do_callback();  // closed: no device yet
  EXPECT_FALSE(about.window()->visible());
  EXPECT_EQ(back, 1);
  owner().replace_device();
  pxk->names().set_synced(true);
  about.show();
  about.close();
  EXPECT_EQ(back, 1);
  pxk->names().set_synced(false);

  Fl_Double_Window main(100, 100);
  main.end();
  App_Icon::set_window_icon(&main);
  main.show();
  Fl::check();
  main.hide();
}

}  // namespace
