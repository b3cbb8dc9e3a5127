#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Transfer_View.h"

class Library_Window;
class Progress_Window;

// The screen side of the whole-device transfers and the program library:
// the progress window, the file choosers and the "Library" window.
class Transfer_Screen : public Transfer_View {
 public:
  explicit Transfer_Screen(Library_Window& library);
  ~Transfer_Screen() override;

  void show_progress(const std::string& title, const std::string& item, int done,
                     int total) override;
  void hide_progress() override;
  bool progress_cancelled() override;
  std::string choose_save_file(const std::string& title, const std::string& suggested) override;
  void show_library_window() override;
  std::string choose_open_file(const std::string& title, const std::string& directory) override;
  std::string choose_folder(const std::string& title, const std::string& directory) override;

  Progress_Window* progress_window() const { return progress_window_.get(); }

  // Tests name the files and folders instead of the native choosers (which
  // would block a test): given the title and the suggested path or directory
  // and whether a file is saved, the path chosen ("" cancels).
  std::function<std::string(const std::string& title, const std::string& proposal, bool save)>
      file_chooser_seam;

 private:
  Library_Window& library_;
  std::unique_ptr<Progress_Window> progress_window_;
};
