/*
 * Builds an Rtmidi_Driver for a sound system that cannot be reached and checks that it stays
 * usable but has no ports. Standard error is captured from before the driver is built until both
 * port lists have been asked for, so the single line allowed covers all of that.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "midi/Rtmidi_Driver.h"

// A MIDI system that is not there must cost the user one line on standard
// error and no ports, never a failure.

namespace {

int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(RtmidiDriver, MissingJackServerGivesOneLineAndNoPorts) {
  const char* old = std::getenv("JACK_DEFAULT_SERVER");
  // Copied, because the setenv below may invalidate the pointer from getenv.
  std::string saved = old ? old : "";
  // The process id makes it unlikely that a running server has this name.
  setenv("JACK_DEFAULT_SERVER", ("tsr-absent-" + std::to_string(getpid())).c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  testing::internal::CaptureStderr();
  Rtmidi_Driver driver("tessaran", {"jack"});
  // The ports are listed on first use.
  EXPECT_TRUE(driver.input_names().empty());
  EXPECT_TRUE(driver.output_names().empty());
  std::string errors = testing::internal::GetCapturedStderr();
  if (old)
    setenv("JACK_DEFAULT_SERVER", saved.c_str(), 1);
  else
    unsetenv("JACK_DEFAULT_SERVER");
  EXPECT_EQ(lines(errors), 1) << errors;
  EXPECT_NE(errors.find("JACK"), std::string::npos) << errors;
  std::string error;
  // With no ports listed, even index 0 must fail and leave a reason in error.
  EXPECT_FALSE(driver.open_input(0, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(driver.open_virtual_output("out", "jack", error));
}

TEST(RtmidiDriver, MissingAlsaSequencerGivesOneLineAndNoPorts) {
  // The missing sequencer cannot be staged here, so the test runs just where the device file is
  // absent.
  if (access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
  testing::internal::CaptureStderr();
  Rtmidi_Driver driver("tessaran", {"alsa"});
  EXPECT_TRUE(driver.input_names().empty());
  EXPECT_TRUE(driver.output_names().empty());
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines(errors), 1) << errors;
  EXPECT_NE(errors.find("ALSA"), std::string::npos) << errors;
}
