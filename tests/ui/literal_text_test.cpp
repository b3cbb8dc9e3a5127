// Texts that name files and programs show every "@" they hold: in the
// modal boxes, the status line and the Library window's note line, as the
// toolkit draws them.

#include "ui/Literal_Text.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Synced_Editor_Test.h"
#include "library/Program_Library.h"
#include "ui/Main_Window.h"
#include "ui/widgets/Library_List.h"

// Last: it brings X11 macros that the test framework's headers trip over.
#include <FL/fl_draw.H>

#include "support/Library_Programs.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"
#include "ui/Library_Window.h"

namespace {

// What the toolkit draws of a label, as its size: with its symbols read
// (as every label is drawn) or as plain text.
struct Extent {
  int w = 0, h = 0;
  bool operator==(const Extent& o) const { return w == o.w && h == o.h; }
};
Extent measure(const std::string& text, bool symbols) {
  fl_font(FL_HELVETICA, 14);
  Extent e;
  fl_measure(text.c_str(), e.w, e.h, symbols ? 1 : 0);
  return e;
}

constexpr const char* texts[] = {
    "Piano@Home.syx",
    "@Home.syx",
    "Bank@",
    "a@@b and @-> c@d",
    "*** Cannot read /home/me@work/Pads.syx.",
    "no at sign",
};

// The first widget inside g (or g) whose label holds part.
Fl_Widget* find_label(Fl_Widget* w, const std::string& part) {
  if (w->label() && std::string(w->label()).find(part) != std::string::npos) return w;
  Fl_Group* g = w->as_group();
  if (!g) return nullptr;
  for (int i = 0; i < g->children(); ++i)
    if (Fl_Widget* found = find_label(g->child(i), part)) return found;
  return nullptr;
}

class Literal_Text_Test : public Synced_Editor_Test {
 protected:
  // Runs show (which opens a modal box), reads the label of the box that
  // holds part, then closes the box.
  std::string modal_label(const std::function<void()>& show, const std::string& part) {
    shown_part = part;
    shown_label.clear();
    Fl::add_timeout(0.05, read_modal, this);
    show();
    Fl::remove_timeout(read_modal, this);
    return shown_label;
  }
  static void read_modal(void* data) {
    auto* self = static_cast<Literal_Text_Test*>(data);
    Fl_Window* box = Fl::modal();
    if (!box) {
      Fl::repeat_timeout(0.05, read_modal, data);
      return;
    }
    if (Fl_Widget* w = find_label(box, self->shown_part)) self->shown_label = w->label();
    box->hide();
  }
  std::string shown_part;
  std::string shown_label;
};

TEST(Literal_Text, EveryTextIsDrawnAsItIs) {
  if (!have_display()) GTEST_SKIP() << "no display";
  fl_open_display();
  for (const char* text : texts) {
    EXPECT_TRUE(measure(Literal_Text::of(text), true) == measure(text, false)) << text;
  }
}

TEST_F(Literal_Text_Test, TheBoxesTheStatusLineAndTheNoteShowTheAtSign) {
  if (!ready()) return;
  const std::string text = "*** Cannot read /home/me@work/Pads.syx.";
  for (const std::string kind : {"alert", "message", "choice"}) {
    const std::string label = modal_label(
        [&] {
          if (kind == "alert") editor->notice_screen()->alert(text);
          if (kind == "message") editor->notice_screen()->message(text);
          if (kind == "choice") editor->notice_screen()->choice(text, "Cancel", "Go@on", "");
        },
        "Pads.syx");
    ASSERT_FALSE(label.empty()) << kind;
    EXPECT_TRUE(measure(label, true) == measure(text, false)) << kind << ": " << label;
  }

  editor->notice_screen()->status(text);
  Fl_Widget* line = find_label(editor->main_window(), "Pads.syx");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(measure(line->label(), true) == measure(text, false)) << line->label();
  EXPECT_EQ(editor->status_text(), text) << "what the program reads back is the text itself";

  // A program's name in the Library window's note line.
  Temp_Dir folder;
  Program_Library library;
  ASSERT_TRUE(library.open(folder.path() + "/library.sqlite")) << library.error();
  const std::vector<uint8_t> image = library_program("Pad:Me@Home", 4, 11);
  ASSERT_NE(library.add(image.data(), image.size(), {Program_Origin::file, "/a.syx", "2026"}), 0);
  owner().set_program_library(&library);
  editor->notice_screen()->answer_seam = [](const std::string&) { return 1; };
  Library_Window* window = editor->library_window();
  // The list's query runs here and now rather than in the background.
  window->use_manual_queries();
  editor->main().menu()->pick(Main_Menu::Item::window_library);
  window->settle();
  window->list()->select_only(0);
  window->run(Library_Window::load);
  Fl_Widget* note = find_label(window->window(), "Sent to");
  owner().set_program_library(nullptr);
  ASSERT_NE(note, nullptr) << window->note_text();
  ASSERT_NE(window->note_text().find("Me@Home"), std::string::npos) << window->note_text();
  EXPECT_TRUE(measure(note->label(), true) == measure(window->note_text(), false)) << note->label();
}

}  // namespace
