#pragma once

#include <string>

// The program's own command-line options, asked before the toolkit's.
namespace Command_Line {

// The toolkit's argument-handler contract: returns the number of arguments
// consumed (advancing i by as many), 0 to decline. Only the second character
// of an argument is examined: 'd' takes the following argument as the
// requested device id (0-126, anything else meaning the previous device),
// 'a' turns autoconnect off. The whole words "--help" and "-h" ask for the
// option list (`help_requested`); the program prints it and exits 0. What
// it reads goes into the start-up settings of the current owner of the
// process objects (Process::start_settings()).
int handle_option(int argc, char** argv, int& i);

// "--scale PERCENT" (or "--scale=PERCENT"): the size of the windows for this
// run, a whole number from 100 to 300, a trailing '%' allowed. A bad or
// missing value is refused (0 returned) with the reason in option_error.
bool parse_percent(const char* text, int& percent);

// "--import FILE", the desktop entry's way of handing over a file to import,
// is taken out of argv before the toolkit's parsing, and only when the whole
// argument is exactly "--import" (the handler above looks at the second
// character alone, so "--import" must never reach it). The argument after it
// is the file, whatever it looks like. A "--import" with nothing after it is
// what a launcher leaves of "tessaran --import %f" when it starts the program
// without a file: it is dropped and the program starts as usual (`absent`).
// `invalid`: "--import" given twice.
enum class Import_Option { absent, taken, invalid };
Import_Option take_import(int& argc, char** argv, std::string& path);

// "tessaran v2.0.1" and every option the program takes, as printed for
// "--help" and for an unknown option.
std::string usage_text();

}  // namespace Command_Line
