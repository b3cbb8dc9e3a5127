/*
 * Turns lists of command-line words into a Sim_Options through Sim_Command_Line::parse and checks
 * where the values land. The lists start directly with an option, without a program name. The
 * result comes back in two ways: the return value tells whether the list was accepted, and the
 * error string says why it was not. Simulator settings, including the injected faults, end up in
 * o.config, while help, log, system and client stay in the options themselves.
 */
#include "sim/Sim_Command_Line.h"

#include <gtest/gtest.h>

#include "sim/Sim_Codes.h"

namespace {

// An empty list is valid, so these values come from the options as constructed plus whatever parse
// fills in by itself.
TEST(Sim_Command_Line, DefaultsAreAProteus2000WithComposerAndLineTiming) {
  Sim_Options o;
  std::string error;
  ASSERT_TRUE(Sim_Command_Line::parse({}, o, error)) << error;
  EXPECT_EQ(o.config.model, 3);
  EXPECT_EQ(o.config.device_id, 0);
  EXPECT_EQ(o.config.roms, std::vector<int>{4});
  EXPECT_TRUE(o.config.timing.line_rate);
  EXPECT_FALSE(o.log);
  EXPECT_EQ(o.client, "tessaran-sim");
}

TEST(Sim_Command_Line, EveryOptionReachesTheConfiguration) {
  Sim_Options o;
  std::string error;
  // Where the previous test pins a default, the value given here differs from it (model 2 against
  // 3, line rate off against on), so an option that is accepted but never stored shows up.
  ASSERT_TRUE(Sim_Command_Line::parse({"--model",
                                       "2",
                                       "--device-id",
                                       "17",
                                       "--roms",
                                       "3,9",
                                       "--seed",
                                       "99",
                                       "--revision",
                                       "1.05",
                                       "--line-rate",
                                       "off",
                                       "--short-programs",
                                       "--user-programs",
                                       "12",
                                       "--silent",
                                       "0A",
                                       "--silent",
                                       "inquiry",
                                       "--cancel",
                                       "11",
                                       "--drop-replies",
                                       "2",
                                       "--drop-share",
                                       "2.5",
                                       "--drop-seed",
                                       "41",
                                       "--corrupt-packet",
                                       "3",
                                       "--corrupt-always",
                                       "--skip-packet",
                                       "4",
                                       "--nak-uploads",
                                       "4",
                                       "--wait-messages",
                                       "--realtime-bytes",
                                       "--inquiry-id",
                                       "9",
                                       "--inquiry-family",
                                       "515",
                                       "--foreign-sysex",
                                       "--oversized-dump",
                                       "--cancel-numbered",
                                       "--system",
                                       "alsa",
                                       "--client",
                                       "x",
                                       "--log"},
                                      o, error))
      << error;
  const Sim_Config& c = o.config;
  EXPECT_EQ(c.model, 2);
  EXPECT_EQ(c.device_id, 17);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(c.roms, (std::vector<int>{3, 9}));
  EXPECT_EQ(c.seed, 99u);
  EXPECT_EQ(c.revision, "1.05");
  EXPECT_FALSE(c.timing.line_rate);
  EXPECT_TRUE(c.short_programs);
  EXPECT_EQ(c.user_programs, 12);
  // Repeated --silent options add up in a set instead of replacing one another. A command is
  // written in hexadecimal, 0A giving 0x0A, or as the word inquiry, which has a key of its own.
  EXPECT_EQ(c.faults.silent_to, (std::set<int>{0x0A, sim_cmd::inquiry_key}));
  // Hexadecimal again: 11 means 0x11, which is 17, whereas the 17 given to --device-id is decimal.
  EXPECT_EQ(c.faults.cancel, std::set<int>{0x11});
  EXPECT_EQ(c.faults.drop_replies, 2);
  // The option takes a percentage and the configuration holds a fraction: 2.5 becomes 0.025.
  EXPECT_DOUBLE_EQ(c.faults.drop_share, 0.025);
  EXPECT_EQ(c.faults.drop_seed, 41u);
  EXPECT_EQ(c.faults.corrupt_packet, 3);
  EXPECT_TRUE(c.faults.corrupt_always);
  EXPECT_EQ(c.faults.skip_packet, 4);
  EXPECT_EQ(c.faults.nak_uploads, 4);
  EXPECT_TRUE(c.faults.wait_messages);
  EXPECT_TRUE(c.faults.realtime_bytes);
  EXPECT_EQ(c.faults.inquiry_device_id, 9);
  // 515 does not fit in one byte; cut to eight bits it would come back as 3.
  EXPECT_EQ(c.faults.inquiry_family, 515);
  EXPECT_TRUE(c.faults.foreign_sysex);
  EXPECT_TRUE(c.faults.oversized_dump);
  EXPECT_TRUE(c.faults.cancel_numbered_requests);
  EXPECT_EQ(o.system, "alsa");
  EXPECT_EQ(o.client, "x");
  EXPECT_TRUE(o.log);
}

TEST(Sim_Command_Line, BadArgumentsAreRefusedWithAReason) {
  // Several entries trip up the usual conversions. 12a, 5% and 4,x start with a valid number, so
  // the whole word must be consumed; -5 would wrap to a huge value in an unsigned conversion such
  // as strtoull; the long seed exceeds 64 bits; nan compares false with both limits of a range.
  // Packet 0 is refused because data packets count from 1.
  const std::vector<std::vector<std::string>> bad = {
      {"--device-id", "127"},  {"--device-id"},
      {"--roms", "4,x"},       {"--roms", "2,3,4,5,6"},
      {"--revision", "1.0"},   {"--line-rate", "maybe"},
      {"--silent", "zz"},      {"--seed", "12a"},
      {"--frobnicate"},        {"--seed", "-5"},
      {"--drop-share", "101"}, {"--drop-share", "-1"},
      {"--drop-share", "5%"},  {"--drop-share", "nan"},
      {"--drop-seed", "x"},    {"--seed", "99999999999999999999999"},
      {"--skip-packet", "0"}};
  for (const auto& args : bad) {
    // Options and error are new for each case, so a message left by the previous one cannot
    // satisfy the check for a reason.
    Sim_Options o;
    std::string error;
    EXPECT_FALSE(Sim_Command_Line::parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(Sim_Command_Line, NoRomsAndHelp) {
  Sim_Options o;
  std::string error;
  // The word none yields an empty ROM list rather than the default one. --help only sets a flag:
  // parse still succeeds and applies the option before it.
  ASSERT_TRUE(Sim_Command_Line::parse({"--roms", "none", "--help"}, o, error));
  EXPECT_TRUE(o.config.roms.empty());
  EXPECT_TRUE(o.help);
  const std::string usage = Sim_Command_Line::usage();
  // This list is kept by hand, so a new option is checked against the usage text only once it is
  // added here.
  for (const char* option : {"--model",          "--device-id",       "--roms",
                             "--seed",           "--line-rate",       "--silent",
                             "--drop-replies",   "--drop-share",      "--drop-seed",
                             "--corrupt-packet", "--skip-packet",     "--nak-uploads",
                             "--cancel",         "--wait-messages",   "--realtime-bytes",
                             "--inquiry-id",     "--inquiry-family",  "--foreign-sysex",
                             "--oversized-dump", "--cancel-numbered", "--log"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_NE(usage.find("Proteus 2000"), std::string::npos);
}

}  // namespace
