#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/Program_Library.h"

class Fl_Gui_Wakeup;
class Progress_Window;
class Scheduler;
class Wake_Relay;

// Files and folders imported into the program library in the background,
// with a progress window (files read, programs added, already there,
// refused) and "Cancel"; the editor stays usable meanwhile. The end is said
// as an import always says it: the summary in the status line, a notice of
// what was refused, the "Library" window opened on what came in. What was
// committed before a Cancel stays, and the status line says it was
// cancelled.
class Library_Import {
 public:
  static constexpr const char* title = "Importing into the library";

  Library_Import();
  ~Library_Import();
  Library_Import(const Library_Import&) = delete;
  Library_Import& operator=(const Library_Import&) = delete;

  // Starts importing paths into the program's library. False, said in the
  // status line, without an open library or while an import runs.
  bool start(std::vector<std::string> paths);
  bool running() const { return library_ != nullptr; }
  // Reads how far the import has come (the progress window follows) and
  // ends it when it is finished; the wake-up of the background runs it,
  // tests may call it themselves.
  void take_progress();

  Progress_Window* progress_window() const { return progress_.get(); }
  // What the progress window's item line says for this progress.
  static std::string progress_text(const Program_Library::Import_Progress& p);
  // The end of an import, for the status line (and the Library window).
  static std::string end_text(const Program_Library::Import_Report& report);

  // Called on the GUI thread after an import ended and was reported.
  std::function<void()> on_finished;
  // Tests: called on the import's thread after each file it read (and
  // once at its end), before the GUI thread is woken; it may hold the
  // import there.
  std::function<void()> on_background_progress;

 private:
  static constexpr double poll_seconds = 0.1;
  static void poll(void* self);
  void finish();

  std::unique_ptr<Progress_Window> progress_;
  std::unique_ptr<Fl_Gui_Wakeup> wakeup_;
  std::shared_ptr<Wake_Relay> relay_;
  Program_Library* library_ = nullptr;  // the library importing, null when none
  bool cancel_sent_ = false;
  Scheduler* polling_ = nullptr;
};
