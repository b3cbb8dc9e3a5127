#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/Command_Line.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Settings_View.h"
#include "app/Side_Settings.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "library/Program_Library.h"
#include "model/Parameter_Catalogue.h"
#include "ui/Editor_UI.h"
#include "ui/Exit_Signals.h"
#include "ui/File_Imports.h"
#include "ui/Fl_Scheduler.h"
#include "ui/Library_Window.h"
#include "ui/Program_Objects.h"
#include "ui/widgets/Double_Window.h"

namespace {

enum Exit_Status {
  exit_usage_or_ui = 1,
  exit_config = 2,
  exit_device = 3,
  exit_transport = 4,
};

// "--demo" (from scripts/run --demo) is taken out before the toolkit sees the
// arguments: it is not one of the program's single-letter options.
bool take_demo_flag(int& argc, char** argv) {
  bool demo = false;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--demo") == 0)
      demo = true;
    else
      argv[out++] = argv[i];
  }
  argc = out;
  argv[argc] = nullptr;
  return demo;
}

}  // namespace

int main(int argc, char** argv) {
  Fl::scheme("gleam");
  // Owns what the program is made of. The exit actions end all of it before
  // the process ends; a return from here ends it as it goes.
  Process process;

  const bool demo = take_demo_flag(argc, argv);
  std::string import_path;
  const Command_Line::Import_Option import = Command_Line::take_import(argc, argv, import_path);
  int i = 1;
  if (import == Command_Line::Import_Option::invalid ||
      Fl::args(argc, argv, i, Command_Line::handle_option) < argc) {
    std::fputs(process.start_settings().option_error.c_str(), stderr);
    std::fputs(Command_Line::usage_text().c_str(), stdout);
    return exit_usage_or_ui;
  }
  const Start_Settings settings = process.start_settings();
  if (settings.help_requested) {
    std::fputs(Command_Line::usage_text().c_str(), stdout);
    return 0;
  }

  fill_static_tables();

  static Fl_Scheduler fl_scheduler;
  process.set_scheduler(&fl_scheduler);

  Editor_UI* editor = new (std::nothrow) Editor_UI();
  if (!editor) return exit_usage_or_ui;
  attach_screen(editor);
  if (import == Command_Line::Import_Option::taken) {
    // Also said on the terminal: a launcher's status line may go unseen.
    std::string error;
    if (!editor->imports().import_when_synchronised(import_path, error))
      std::fprintf(stderr, "tessaran: nothing imported: %s\n", error.c_str());
  }
  // From here on SIGTERM, SIGINT and SIGHUP leave through the exit action.
  Exit_Signals::install();

  std::unique_ptr<Config_Store> store(new (std::nothrow)
                                          Config_Store(settings.requested_device_id));
  if (!store) return exit_config;
  process.set_config_store(std::move(store));

  Fl_Double_Window* window = editor->main_window();
  window->free_position();
  // At its size from the first frame on (the configuration applies it again).
  settings_view->set_size_percent(cfg->side().get_int(Side_Key::size_percent, 0));
  window->show(argc, argv);
  cfg->apply(false);
  Fl::check();

  // The program library, one for every device; without one the program
  // still edits.
  process.set_library(Process::owned(std::make_unique<Program_Library>()));
  Program_Library& library = *process.library();
  // Read in the background: the window is usable meanwhile, the Library
  // window says it is loading, and the library's notice follows.
  editor->library_window()->open_in_background(library, Program_Library::default_path());

  process.replace_device();

  if (!Program_Objects::create_transport(process)) return exit_transport;

  int device_id = cfg->get(Option::device_id);
  if (demo) {
    // Try it without hardware: the built-in simulated synthesizer on its
    // loopback ports, device id 0, with a configuration folder of its own.
    Program_Objects::point_at_builtin_synth(process);
    device_id = cfg->get(Option::device_id);
  }
  pxk->connect(settings.autoconnect || demo, device_id);

  return Fl::run();
}
