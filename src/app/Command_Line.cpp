/*
 * Fills the start-up settings of the current process from argv and edits argv where an argument
 * must not reach the toolkit. take_import() has to run before the toolkit walks argv, since it
 * closes the gaps its argument pair leaves; handle_option() is then asked about one argument at a
 * time and answers with the count it used. A refused --scale is the one case that leaves a text in
 * option_error besides returning 0.
 */
#include "app/Command_Line.h"

#include <cstdlib>
#include <cstring>

#include "app/Process.h"

namespace Command_Line {

int handle_option(int argc, char** argv, int& i) {
  const char* arg = argv[i];
  if (!arg || !arg[0] || !Process::current()) return 0;
  Start_Settings& settings = Process::current()->start_settings();
  if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
    settings.help_requested = true;
    i += 1;
    return 1;
  }
  if (std::strcmp(arg, "--scale") == 0 || std::strncmp(arg, "--scale=", 8) == 0) {
    // Both tests above guarantee seven characters, so arg[7] is '=' or the terminating zero.
    const bool joined = arg[7] == '=';
    const char* value = joined ? arg + 8 : (i + 1 < argc ? argv[i + 1] : nullptr);
    int percent = 0;
    if (!value || !parse_percent(value, percent)) {
      settings.option_error =
          std::string("tessaran: --scale takes a size from 100 to 300 (percent)") +
          (value ? std::string(", not \"") + value + "\"" : "") + "\n";
      return 0;
    }
    settings.scale_percent = percent;
    const int used = joined ? 1 : 2;
    i += used;
    return used;
  }
  // arg is not empty here, so arg[1] is at worst the terminating zero, which is declined.
  switch (arg[1]) {
    case 'd': {
      if (i + 1 >= argc) return 0;
      int id = std::atoi(argv[i + 1]);
      settings.requested_device_id = id >= 0 && id <= 126 ? id : -1;
      i += 2;
      return 2;
    }
    case 'a':
      settings.autoconnect = false;
      i += 1;
      return 1;
    default:
      return 0;
  }
}

bool parse_percent(const char* text, int& percent) {
  if (!text) return false;
  std::size_t n = std::strlen(text);
  if (n > 0 && text[n - 1] == '%') --n;
  // Three digits at most keep value below 1000, so the sum below cannot overflow; "%" alone has n
  // == 0 by now.
  if (n == 0 || n > 3) return false;
  int value = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  if (value < 100 || value > 300) return false;
  percent = value;
  return true;
}

Import_Option take_import(int& argc, char** argv, std::string& path) {
  Import_Option result = Import_Option::absent;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--import") != 0) {
      // out never passes i, so entries are overwritten after they were read: {prog, --import, f,
      // -a} becomes {prog, -a} with argc 2.
      argv[out++] = argv[i];
      continue;
    }
    if (i + 1 >= argc) continue;  // started from the menu, no file
    if (result != Import_Option::absent) {
      // path keeps the first file, and the second one is skipped so that it is not left in argv.
      result = Import_Option::invalid;
      ++i;
      continue;
    }
    path = argv[++i];
    result = Import_Option::taken;
  }
  argc = out;
  // Code that walks argv up to its null entry must stop at the shortened end.
  argv[argc] = nullptr;
  return result;
}

std::string usage_text() {
  // The first lines are the ones the program has always printed; scripts
  // that look for them still find them.
  return std::string("tessaran ") + TESSARAN_VERSION +
         "\nOptions:\n -d id    \tdevice to open (default: previous)\n -a       \tdisable "
         "autoconnect\n -i       \tstart minimized\n -ti title\twindow title\n"
         " --import file\timport a program file (.syx) once the device has synchronised;\n"
         "          \ta folder or a bank file goes into the program library\n"
         " --demo   \tuse the built-in simulated synthesizer (no hardware needed)\n"
         " --scale percent\tsize of the windows and their text, 100 to 300\n"
         " --help   \tshow this list and exit\n"
         "The toolkit's own options (-geometry, -display, -scheme, ...) work too.\n";
}

}  // namespace Command_Line
