// A hold on a device object for work that outlives one call: it must never
// lead to an object that has gone, nor to the one opened in its place, and
// what its holder puts back on the device runs while the object is whole.

#include "device/Device_Handle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Context.h"
#include "app/Process.h"
#include "device/PXK.h"

namespace {

TEST(Device_Handle, ReadsAsNothingOnceTheObjectEndsOrAnotherTakesItsPlace) {
  Device_Env env;
  auto first = std::make_unique<PXK>();
  env.process.set_device(Process::lent(first.get()));
  const Device_Handle handle = first->handle();
  EXPECT_EQ(handle.get(), first.get());

  auto second = std::make_unique<PXK>();
  env.process.set_device(Process::lent(second.get()));
  EXPECT_EQ(handle.get(), nullptr) << "another device object is the program's now";
  EXPECT_EQ(second->handle().get(), second.get());

  env.process.set_device(Process::lent(first.get()));
  PXK* read_while_ending = first.get();
  Device_Handle watching = first->handle();
  watching.when_ended([&](PXK&) { read_while_ending = handle.get(); });
  first.reset();
  EXPECT_EQ(read_while_ending, nullptr) << "a device object that has begun to end";
  EXPECT_EQ(handle.get(), nullptr);
  env.process.set_device(Process::none<PXK>());
}

TEST(Device_Handle, TheEndActionRunsOnceWhileTheObjectIsWhole) {
  Device_Env env;
  auto device = std::make_unique<PXK>();
  device->channel().set_basic_channel(5);
  std::vector<int> seen;  // the basic channel each time the action ran
  Device_Handle handle = device->handle();
  handle.when_ended([&](PXK& ending) { seen.push_back(ending.channel().basic_channel()); });
  // A handle that went first is not called: its holder may be gone with it.
  {
    Device_Handle gone = device->handle();
    gone.when_ended([&](PXK&) { ADD_FAILURE() << "the action of a handle that has gone ran"; });
  }
  // A later action replaces the earlier one.
  Device_Handle replaced = device->handle();
  replaced.when_ended([&](PXK&) { ADD_FAILURE() << "a replaced action ran"; });
  replaced.when_ended([&](PXK& ending) { seen.push_back(ending.channel().basic_channel() + 100); });
  device.reset();
  EXPECT_EQ(seen, (std::vector<int>{5, 105}));
}

}  // namespace
