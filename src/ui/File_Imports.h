#pragma once

#include <functional>
#include <string>
#include <vector>

class Notice_Screen;
class Scheduler;

// Files and folders that come in from outside: dropped on the main window,
// or named on the command line ("--import FILE"). One program file goes into
// the edit buffer, anything else into the program library, each after a zero
// delay so that the gesture that brought it has ended.
class File_Imports {
 public:
  explicit File_Imports(Notice_Screen& notices) : notices_(notices) {}
  ~File_Imports();
  File_Imports(const File_Imports&) = delete;
  File_Imports& operator=(const File_Imports&) = delete;

  // Files or folders dropped on the window: checked now, imported after a
  // zero delay.
  void file_dropped(const std::string& text);
  // A file or folder named on the command line: checked now, kept, and
  // imported as a dropped one once the device has synchronised and its
  // program is shown. false for a bad path, with the status text in error
  // and a notice that stays once the main window is shown.
  bool import_when_synchronised(const std::string& path, std::string& error);
  // The device's program was shown: a file kept from the command line goes
  // in now.
  void program_shown();

  // What goes into the library goes here (the Library window's import in
  // the background, with its progress window); unset, it is imported at
  // once.
  std::function<void(std::vector<std::string>)> into_library;

 private:
  void to_library(std::vector<std::string> paths);
  static void import_dropped(void* data);
  static void import_named(void* data);

  Notice_Screen& notices_;
  std::vector<std::string> dropped_paths_;
  std::string pending_import_;            // from the command line, until the program is shown
  std::string named_import_;              // from the command line, about to go in
  Scheduler* timer_scheduler_ = nullptr;  // where the import timeouts went
};
