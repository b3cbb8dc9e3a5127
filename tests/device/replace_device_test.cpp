// A device object replaced while it waits for the device: nothing it
// scheduled runs on the one that follows it.

#include <gtest/gtest.h>

#include <string>

#include "Transfer_Rig.h"
#include "model/Param.h"

namespace {

TEST(Replace_Device, AWaitedProgramOfTheOldObjectNeitherAlertsNorShowsLater) {
  Device_Env env;
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  // A program is requested, then the object goes before the reply is in.
  t.device().edit_parameter(Param::program_select, 7, Param::no_layer);
  env.clock.advance(0.002);
  env.process.replace_device();  // the old one takes the configuration store along
  env.rec.calls.clear();
  env.clock.advance(5.0);
  for (const std::string& call : env.rec.calls) {
    EXPECT_EQ(call.find("Device did not respond"), std::string::npos) << call;
    EXPECT_EQ(call, call.find("Edit buffer synchronized") == std::string::npos ? call : "")
        << "the old object's program was shown";
  }
  EXPECT_EQ(pxk->images().edit_buffer(), nullptr);
}

}  // namespace
