#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <cstdio>
#include <new>

#include "app/Command_Line.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "ui/Editor_UI.h"
#include "ui/Fl_Scheduler.h"

namespace {
enum Exit_Status {
  exit_ok = 0,
  exit_usage_or_ui = 1,
  exit_config = 2,
  exit_device = 3,
  exit_transport = 4,
};
}  // namespace

int main(int argc, char** argv) {
  Fl::scheme("gleam");

  int i = 1;
  if (Fl::args(argc, argv, i, Command_Line::handle_option) < argc) {
    std::fputs(Command_Line::usage_text().c_str(), stdout);
    return exit_usage_or_ui;
  }

  static Fl_Scheduler fl_scheduler;
  scheduler = &fl_scheduler;

  Editor_UI* editor = new (std::nothrow) Editor_UI();
  if (!editor) return exit_usage_or_ui;
  ui = editor;

  cfg = new (std::nothrow) Config_Store(requested_device_id);
  if (!cfg) return exit_config;

  Fl_Double_Window* window = editor->main_window();
  window->free_position();
  window->show(argc, argv);
  cfg->apply(false);
  Fl::check();

  return Fl::run();
}
