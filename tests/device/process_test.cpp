// The owner of the process objects ends them in one order: each part, as it
// ends, still finds what it uses and no longer finds what ended before it.

#include "app/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/Device_Handle.h"
#include "device/Dump_Listener.h"
#include "device/PXK.h"
#include "library/Device_Transfers.h"
#include "library/Program_Library.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"

namespace {

// What each part saw of the others as it ended, in the order they ended.
std::vector<std::string>& ends() {
  static std::vector<std::string> seen;
  return seen;
}
void note_end(const std::string& part) {
  ends().push_back(part + ": device " + (pxk ? "yes" : "no") + ", store " + (cfg ? "yes" : "no") +
                   ", transport " + (midi ? "yes" : "no") + ", screen " + (notices ? "yes" : "no"));
}

class Recording_Job : public Dump_Listener {
 public:
  void program_packet(const uint8_t*, std::size_t) override {}
  void setup_dump(const uint8_t*, std::size_t) override {}
  void arp_dump(const uint8_t*, std::size_t) override {}
  void ack(int) override {}
  void nak(int) override {}
  void eof() override {}
  void cancel() override {}
  // A job is told of the device object's end through its handle.
  Device_Handle device;
};

TEST(Process, EndsTheDeviceThenTheStoreThenTheJobsThenTheTransportThenTheLibrary) {
  Device_Env env;
  ends().clear();
  Recording_Job job;
  std::string store_dir;
  {
    Process process;
    EXPECT_EQ(Process::current(), &process);
    attach_screen(&env.rec);
    process.set_scheduler(&env.clock);
    std::unique_ptr<Loopback_Driver> first = Loopback_Driver::create();
    std::unique_ptr<Loopback_Driver> second = Loopback_Driver::create();
    first->add_port_pair("synth");
    auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{first.get(), second.get()},
                                            &env.clock);
    auto input = std::make_unique<Input_Processor>();
    input->attach(*link);
    process.add_driver(Process::Owned<Midi_Driver>(first.release(), [](Midi_Driver* d) {
      note_end("first driver");
      delete d;
    }));
    process.add_driver(Process::Owned<Midi_Driver>(second.release(), [](Midi_Driver* d) {
      note_end("second driver");
      delete d;
    }));
    process.set_transport(Process::Owned<Midi_Link>(link.release(), [](Midi_Link* l) {
      note_end("transport");
      delete l;
    }));
    process.set_input(Process::Owned<Input_Processor>(input.release(), [](Input_Processor* i) {
      note_end("input");
      delete i;
    }));
    static int synth = 0;
    process.set_builtin_synth(Process::Owned<void>(&synth, [](void*) { note_end("synth"); }));
    process.set_library(
        Process::Owned<Program_Library>(new Program_Library, [](Program_Library* l) {
          note_end("library");
          delete l;
        }));
    process.set_jobs(
        Process::Owned<Device_Transfers>(new Device_Transfers, [](Device_Transfers* t) {
          note_end("jobs");
          delete t;
        }));
    Config_Store& store = process.set_config_store(std::make_unique<Config_Store>(0));
    store.set_synchronised(true);  // saves itself as it ends
    store_dir = store.directory();
    process.replace_device();
    process.set_device(Process::Owned<PXK>(process.take_device().release(), [](PXK* d) {
      note_end("device");
      delete d;
    }));
    set_dump_listener(&job);
    job.device = pxk->handle();
    job.device.when_ended([](PXK&) { note_end("job told"); });
    EXPECT_NE(pxk.get(), nullptr);
    EXPECT_EQ(dump_listener.get(), &job);
  }
  EXPECT_EQ(ends(), (std::vector<std::string>{
                        "device: device no, store yes, transport yes, screen yes",
                        "job told: device no, store yes, transport yes, screen yes",
                        "jobs: device no, store no, transport yes, screen yes",
                        "input: device no, store no, transport yes, screen yes",
                        "transport: device no, store no, transport no, screen yes",
                        "synth: device no, store no, transport no, screen yes",
                        "second driver: device no, store no, transport no, screen yes",
                        "first driver: device no, store no, transport no, screen yes",
                        "library: device no, store no, transport no, screen yes",
                    }));
  // The store was saved; the environment's owner is the current one again.
  EXPECT_TRUE(std::filesystem::exists(store_dir + "/0.cfg"));
  EXPECT_TRUE(env.rec.starting_with("alert(").empty());
  EXPECT_EQ(Process::current(), &env.process);
  EXPECT_EQ(notices.get(), &env.rec);
}

// Replacing the device object ends the store with it (the next one connects
// with the store of its id); the first device object keeps the store
// start-up made.
TEST(Process, TheStoreGoesWithTheDeviceObjectItServed) {
  Device_Env env;
  Process& process = env.process;
  process.set_config_store(std::make_unique<Config_Store>(3));
  process.replace_device();
  ASSERT_NE(cfg.get(), nullptr) << "the first device object found no store";
  EXPECT_EQ(cfg->get(Option::device_id), 3);
  PXK* second = &process.replace_device();
  EXPECT_EQ(pxk.get(), second);
  EXPECT_EQ(cfg.get(), nullptr);
}

}  // namespace
