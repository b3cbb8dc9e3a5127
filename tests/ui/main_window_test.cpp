#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "app/Command_Line.h"
#include "app/Context.h"
#include "ui/Editor_UI.h"

namespace {

TEST(Main_Window, HasTheSizeTitleAndStatusLine) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Editor_UI editor;
  Fl_Double_Window* w = editor.main_window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->w(), 845);
  EXPECT_EQ(w->h(), 620);
  EXPECT_STREQ(w->label(), "tessaran");
  w->show();
  Fl::check();
  editor.status("Populating MIDI ports...");
  EXPECT_EQ(editor.status_text(), "Populating MIDI ports...");
  editor.resize_main_window(900, 700);
  EXPECT_EQ(w->w(), 900);
  EXPECT_EQ(w->h(), 700);
  w->hide();
}

// The program itself: an unknown option prints the usage text and exits 1
// without opening a window (so this needs no display).
TEST(Program, UnknownOptionPrintsUsageAndExitsWithOne) {
  struct Case {
    const char* args;
  } cases[] = {{"--bogus"}, {"-d"}, {"-x"}, {"stray"}};
  for (const auto& c : cases) {
    std::string command = std::string("env -u DISPLAY " TESSARAN_BINARY_DIR "/tessaran ") + c.args;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.args;
    EXPECT_EQ(out, Command_Line::usage_text()) << c.args;
  }
}

}  // namespace
