// The backup's file: its name, the folder it goes to and the writing, which
// must not lose what minutes of fetching brought in.

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/File_Util.h"
#include "app/Notices.h"
#include "app/Transfer_View.h"
#include "device/PXK.h"
#include "library/Device_Backup.h"
#include "library/Device_Transfers.h"

namespace {

constexpr const char* write_check_name = ".tessaran-backup-check";

std::string directory_of(const std::string& path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\");
#else
  const std::size_t slash = path.find_last_of('/');
#endif
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Path separators, control characters and what Windows refuses are kept
// out everywhere, so that the file lands in its folder and can be copied to
// any system.
bool character_allowed(unsigned char c) {
  return c >= 0x20 && c != 0x7F && c != '/' && c != '\\' && !std::strchr("<>:\"|?*", c);
}

}  // namespace

// ---- Starting ------------------------------------------------------------------

std::string Device_Backup::suggested_name(const std::string& model, const std::tm& local) {
  std::string name;
  for (unsigned char c : model) name += character_allowed(c) ? static_cast<char>(c) : '_';
  if (name.empty() || name == "." || name == "..") name = "Device";
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, " %04d-%02d-%02d %02d%02d.syx", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  return name + stamp;
}

bool Device_Backup::start() {
  if (!may_start({})) return false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (const std::tm* t = std::localtime(&now)) local = *t;
  const std::string directory = cfg ? cfg->export_directory() : "";
  const std::string name = suggested_name(pxk->identity().model_name(), local);
  const std::string suggested = directory.empty() ? name : directory + "/" + name;
  const std::string path =
      transfer_view ? transfer_view->choose_save_file("Back up device", suggested) : suggested;
  if (path.empty()) return false;
  // Minutes of fetching must not end in a folder that takes no file.
  if (File_Util::write_test(directory_of(path) + "/" + write_check_name) !=
      File_Util::Write_Test::ok) {
    if (notices) notices->alert("Cannot write into the folder of\n" + path);
    return false;
  }
  std::unique_ptr<Device_Backup> backup(new Device_Backup(*pxk, path));
  Device_Backup& started = *backup;
  device_transfers().hold(std::move(backup));
  started.begin();
  return true;
}

bool Device_Backup::start_to(const std::string& path, std::function<void(bool written)> done) {
  if (path.empty() || !may_start({})) return false;
  if (File_Util::write_test(directory_of(path) + "/" + write_check_name) !=
      File_Util::Write_Test::ok) {
    if (notices) notices->alert("Cannot write into the folder of\n" + path);
    return false;
  }
  std::unique_ptr<Device_Backup> backup(new Device_Backup(*pxk, path));
  Device_Backup& started = *backup;
  started.bank_save_ = true;
  started.when_done_ = std::move(done);
  device_transfers().hold(std::move(backup));
  started.begin();
  return true;
}

// The file the save replaces stays beside it, whole: a save that turns out
// wrong can be undone by hand.
bool Device_Backup::keep_earlier_file() {
  if (!File_Util::file_exists(path_)) return true;
  std::vector<unsigned char> earlier;
  return File_Util::read_file(path_, earlier) &&
         File_Util::write_atomically(path_ + ".bak", earlier.data(), earlier.size());
}

bool Device_Backup::write_file() {
  if (bank_save_ && !keep_earlier_file()) {
    if (notices) notices->alert("Could not keep the earlier file as\n" + path_ + ".bak");
    return false;
  }
  while (!bank_.write(path_)) {
    // Everything is fetched: a file that cannot be written must not lose it.
    if (!notices) return false;
    // Choosing another file comes first: the default answer loses nothing.
    if (notices->choice("Could not write the backup to\n" + path_ + "\nChoose another file?",
                        "Choose file...", "Discard", "") != 0)
      return false;
    // A chooser closed without a file is no answer to the question: it is
    // asked again, and only "Discard" throws the fetched dumps away.
    const std::string other = transfer_view->choose_save_file("Back up device", path_);
    if (!other.empty()) path_ = other;
  }
  return true;
}
