// The "Fast synchronization" setting lives with the device's configuration,
// beside the 40 options, and comes back with it.

#include <gtest/gtest.h>

#include <memory>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Sync_State.h"
#include "support/Owner.h"

namespace {

TEST(Fast_Sync_Setting, IsKeptWithTheDevicesConfigurationAndShownWhenApplied) {
  Device_Env env;
  set_fast_sync(false);
  owner().set_config_store(std::make_unique<Config_Store>(4));
  EXPECT_FALSE(fast_sync_enabled());
  set_fast_sync(true);
  EXPECT_TRUE(cfg->side().get_bool("fast_sync"));
  cfg->set_synchronised(true);
  ASSERT_TRUE(cfg->save());
  owner().end_config_store();
  set_fast_sync(false);  // another device's choice in between
  owner().set_config_store(std::make_unique<Config_Store>(4));
  EXPECT_TRUE(fast_sync_enabled());
  cfg->apply(false);
  EXPECT_TRUE(env.rec.called("set_fast_sync_field(1)"));
  // A device that never chose keeps the last choice.
  owner().set_config_store(std::make_unique<Config_Store>(5));
  EXPECT_FALSE(fast_sync_enabled());
  owner().end_config_store();
}

}  // namespace
