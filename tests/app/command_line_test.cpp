/*
 * Checks the command line with tables of arguments: options handled one at a time, the import
 * option taken out of the argument list, and the usage text. Each option case builds a fresh
 * Process before calling the handler, which gets no settings argument; what it stored is read back
 * from that object's start_settings(). The arguments are passed as char pointers into strings that
 * the test owns, so those strings must stay unchanged until the results are compared.
 */
#include "app/Command_Line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Process.h"

namespace {

// What one call leaves behind. A device_id of -1 means that no device was requested; help has a
// default so that rows without it can stop after autoconnect.
struct Outcome {
  int consumed;
  int device_id;
  bool autoconnect;
  bool help = false;
};

Outcome run(std::vector<std::string> args) {
  Process process;
  const Start_Settings& settings = process.start_settings();
  // These pointers lead into args, which is a copy of the row, so the handler gets writable text
  // and the table stays as it was.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  int i = 0;
  int consumed = Command_Line::handle_option(static_cast<int>(argv.size()), argv.data(), i);
  // The index starts at 0 and must move by exactly the number of words reported, so a refused
  // option leaves it where it was.
  EXPECT_EQ(i, consumed);
  return {consumed, settings.requested_device_id, settings.autoconnect, settings.help_requested};
}

TEST(Command_Line, OptionHandlerCases) {
  // The id after -d is read from its leading digits: "12x" gives 12 and "abc" gives 0. 126 is
  // accepted, while 127, 300 and -1 are consumed but leave -1. Extra letters are tolerated after
  // -d and -a, but not after --help. A count of 0 means that the handler did not take the word.
  struct Case {
    std::vector<std::string> args;
    Outcome expected;
  } cases[] = {
      {{"-d", "5"}, {2, 5, true}},      {{"-d", "0"}, {2, 0, true}},
      {{"-d", "126"}, {2, 126, true}},  {{"-d", "127"}, {2, -1, true}},
      {{"-d", "300"}, {2, -1, true}},   {{"-d", "-1"}, {2, -1, true}},
      {{"-d", "abc"}, {2, 0, true}},    {{"-d", "12x"}, {2, 12, true}},
      {{"-dx", "7"}, {2, 7, true}},     {{"-a"}, {1, -1, false}},
      {{"-ax"}, {1, -1, false}},        {{"-d"}, {0, -1, true}},
      {{"-i"}, {0, -1, true}},          {{"-ti", "word"}, {0, -1, true}},
      {{"-g", "10x10"}, {0, -1, true}}, {{"--help"}, {1, -1, true, true}},
      {{"-h"}, {1, -1, true, true}},    {{"--helpx"}, {0, -1, true}},
      {{"-help"}, {0, -1, true}},
  };
  for (const auto& c : cases) {
    Outcome o = run(c.args);
    EXPECT_EQ(o.consumed, c.expected.consumed) << c.args[0];
    EXPECT_EQ(o.device_id, c.expected.device_id) << c.args[0];
    EXPECT_EQ(o.autoconnect, c.expected.autoconnect) << c.args[0];
    EXPECT_EQ(o.help, c.expected.help) << c.args[0];
  }
}

// Only the exact word "--import" is ours; everything else stays, in order,
// for the toolkit and the option handler. A bare "--import" at the end is
// what "Exec=tessaran --import %f" becomes when the menu starts the program.
TEST(Command_Line, ImportIsTakenOnlyAsTheExactWord) {
  using R = Command_Line::Import_Option;
  // The word after --import is the path whatever it looks like, even "-a" or a second "--import".
  // Two complete pairs are invalid, and a bare one at the end is removed without changing the
  // result.
  struct Case {
    std::vector<std::string> args;
    R result;
    std::string path;
    std::vector<std::string> left;
  } cases[] = {
      {{"--import", "/tmp/a.syx"}, R::taken, "/tmp/a.syx", {}},
      {{"-a", "--import", "b c.syx", "-d", "3"}, R::taken, "b c.syx", {"-a", "-d", "3"}},
      {{"--import", "--import"}, R::taken, "--import", {}},
      {{"--import", "-a"}, R::taken, "-a", {}},
      {{"--import"}, R::absent, "", {}},
      {{"-a", "--import"}, R::absent, "", {"-a"}},
      {{"--import", "x", "--import", "y"}, R::invalid, "x", {}},
      {{"--import", "x", "-a", "--import"}, R::taken, "x", {"-a"}},
      {{"--imports", "x"}, R::absent, "", {"--imports", "x"}},
      {{"-import", "x"}, R::absent, "", {"-import", "x"}},
      {{"--IMPORT", "x"}, R::absent, "", {"--IMPORT", "x"}},
      {{"--import=x"}, R::absent, "", {"--import=x"}},
      {{"-i"}, R::absent, "", {"-i"}},
  };
  for (auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The program name takes the first place, as in main, and is left out of the comparison below.
    args.insert(args.begin(), "tessaran");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // main's argument list ends with a null pointer; the last check of the loop expects one at the
    // shortened end too.
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    std::string path;
    EXPECT_EQ(Command_Line::take_import(argc, argv.data(), path), c.result) << c.args[0];
    if (c.result == R::taken) {
      EXPECT_EQ(path, c.path) << c.args[0];
    }
    // argc was lowered by the call, so this range covers just the words that were left in the
    // list.
    std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
    EXPECT_EQ(left, c.left) << c.args[0];
    EXPECT_EQ(argv[argc], nullptr);
  }
}

// The list names every option the program takes, the long ones included,
// and keeps the lines it has always begun with.
TEST(Command_Line, UsageTextListsEveryOption) {
  // rfind with position 0 can match only at the very start, which makes this a test of the opening
  // lines.
  const std::string text = Command_Line::usage_text();
  EXPECT_EQ(
      text.rfind(
          "tessaran v2.0.1\nOptions:\n -d id    \tdevice to open (default: previous)\n -a       "
          "\tdisable autoconnect\n -i       \tstart minimized\n -ti title\twindow title\n",
          0),
      0u);
  for (const char* option : {" --import file\t", " --demo ", " --help "})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace

// "--scale PERCENT" and "--scale=PERCENT": a whole size from 100 to 300 for
// this run; anything else is refused with a reason for the terminal, and the
// toolkit then prints the option list.
TEST(Command_Line, ScaleTakesAWholePercentFrom100To300) {
  // Both limits are included, and one "%" may follow the digits. A sign, a blank, a fraction or a
  // letter such as the "o" in "15o" refuses the value. "--scale=175" is a single word, so it
  // consumes 1 instead of 2.
  struct Case {
    std::vector<std::string> args;
    int consumed;
    int percent;  // 0: refused
  } cases[] = {
      {{"--scale", "100"}, 2, 100}, {{"--scale", "150"}, 2, 150},  {{"--scale", "300"}, 2, 300},
      {{"--scale", "133"}, 2, 133}, {{"--scale", "200%"}, 2, 200}, {{"--scale=175"}, 1, 175},
      {{"--scale", "40"}, 0, 0},    {{"--scale", "99"}, 0, 0},     {{"--scale", "301"}, 0, 0},
      {{"--scale", "abc"}, 0, 0},   {{"--scale", ""}, 0, 0},       {{"--scale", "15o"}, 0, 0},
      {{"--scale", "-150"}, 0, 0},  {{"--scale", "1500"}, 0, 0},   {{"--scale", " 150"}, 0, 0},
      {{"--scale", "150.5"}, 0, 0}, {{"--scale", "%"}, 0, 0},      {{"--scale"}, 0, 0},
      {{"--scale="}, 0, 0},         {{"--scales", "150"}, 0, 0},
  };
  for (const auto& c : cases) {
    Process process;
    std::vector<std::string> args = c.args;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    int i = 0;
    // Many rows share the first word, so a failure message needs the value as well.
    const std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(Command_Line::handle_option(static_cast<int>(argv.size()), argv.data(), i),
              c.consumed)
        << shown;
    const Start_Settings& s = process.start_settings();
    EXPECT_EQ(s.scale_percent, c.percent) << shown;
    // The prefix test covers both "--scale" and "--scale=". "--scales" is a different, unknown
    // word: it is not consumed either, but it sets no error text.
    if (c.percent == 0 && c.args[0].rfind("--scale", 0) == 0 && c.args[0] != "--scales") {
      EXPECT_NE(s.option_error.find("--scale takes a size from 100 to 300"), std::string::npos)
          << shown;
    } else {
      EXPECT_EQ(s.option_error, "") << shown;
    }
  }
}
