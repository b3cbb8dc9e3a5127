/*
 * Carries out the transfer code's screen requests by passing progress calls to an owned
 * Progress_Window and the library call to a window it only refers to, which must outlive this
 * object. The three choose functions block until the user answers and return the chosen path, or
 * an empty string when there is none. Each asks file_chooser_seam first, and if that is set no
 * native chooser is created.
 */
#include "ui/Transfer_Screen.h"

#include <FL/Fl_Native_File_Chooser.H>

#include "ui/Library_Window.h"
#include "ui/Progress_Window.h"

namespace {

// FLTK's filter syntax: the text before the tab is shown to the user, the pattern after it selects
// the files.
constexpr const char* syx_filter = "SysEx files\t*.syx";
#ifdef _WIN32
constexpr const char* path_separators = "/\\";
#else
constexpr const char* path_separators = "/";
#endif

std::string run_chooser(Fl_Native_File_Chooser& chooser) {
  // 1 is a cancel, -1 an error (shown by the chooser's own message).
  if (chooser.show() != 0) return "";
  const char* picked = chooser.filename();
  // A std::string must not be built from a null pointer, so a missing name becomes the empty
  // result.
  return picked ? picked : "";
}

}  // namespace

Transfer_Screen::Transfer_Screen(Library_Window& library)
    : library_(library), progress_window_(std::make_unique<Progress_Window>()) {}

// Defined here, where Progress_Window is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Transfer_Screen::~Transfer_Screen() = default;

void Transfer_Screen::show_progress(const std::string& title, const std::string& item, int done,
                                    int total) {
  progress_window_->show(title, item, done, total);
}

void Transfer_Screen::hide_progress() { progress_window_->hide(); }

bool Transfer_Screen::progress_cancelled() { return progress_window_->cancelled(); }

void Transfer_Screen::show_library_window() { library_.show(); }

std::string Transfer_Screen::choose_save_file(const std::string& title,
                                              const std::string& suggested) {
  if (file_chooser_seam) return file_chooser_seam(title, suggested, true);
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  chooser.title(title.c_str());
  chooser.filter(syx_filter);
  // The chooser asks before an existing file is replaced, on every
  // platform (the toolkit's own chooser included): the path it returns is
  // one the user agreed to overwrite.
  chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER);
  // Splits the proposal at its last separator: "out/bank.syx" has it at index 3, giving directory
  // "out" and name "bank.syx". Without a separator the whole text is the name and no directory is
  // set.
  const std::size_t slash = suggested.find_last_of(path_separators);
  if (slash != std::string::npos) {
    const std::string directory = suggested.substr(0, slash);
    const std::string name = suggested.substr(slash + 1);
    chooser.directory(directory.c_str());
    chooser.preset_file(name.c_str());
  } else {
    chooser.preset_file(suggested.c_str());
  }
  return run_chooser(chooser);
}

std::string Transfer_Screen::choose_open_file(const std::string& title,
                                              const std::string& directory) {
  if (file_chooser_seam) return file_chooser_seam(title, directory, false);
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(title.c_str());
  chooser.filter(syx_filter);
  if (!directory.empty()) chooser.directory(directory.c_str());
  return run_chooser(chooser);
}

std::string Transfer_Screen::choose_folder(const std::string& title, const std::string& directory) {
  // The seam's last argument is true only for saving, so a folder request looks like an open
  // request apart from its title.
  if (file_chooser_seam) return file_chooser_seam(title, directory, false);
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  chooser.title(title.c_str());
  if (!directory.empty()) chooser.directory(directory.c_str());
  return run_chooser(chooser);
}
