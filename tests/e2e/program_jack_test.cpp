// The whole road of a program edit over a real JACK server at MIDI line
// rate, against the tessaran-sim program: connect, synchronise, load the
// basic channel's program, edit a parameter, store the program into a user
// location and read it back from the device.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "support/Owner.h"

namespace {

// A name cache of count blank-padded records.
void write_cache(const std::string& path, int count, const char* stem) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f) << path;
  for (int i = 0; i < count; ++i) {
    char record[17];
    std::snprintf(record, sizeof record, "%-11s%05d", stem, i);
    std::fwrite(record, 1, 16, f);
  }
  std::fclose(f);
}

class Program_Jack_Test : public Jack_Rig<> {
 protected:
  void SetUp() override {
    Jack_Rig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A portable configuration folder of the test's own. The sound ROM's
    // names and the user bank's were fetched on an earlier day; only the
    // multisetup names are synchronised from the device.
    ASSERT_EQ(mkdir("tessaran-config", 0755), 0);
    write_cache("tessaran-config/n_prs_4", 512, "ROM prg");
    write_cache("tessaran-config/n_ins_4", 640, "ROM ins");
    write_cache("tessaran-config/n_arp_4", 20, "ROM arp");
    write_cache("tessaran-config/n_rff_4", 20, "ROM rff");
    write_cache("tessaran-config/n_prs_0_0", 512, "User prg");
    write_cache("tessaran-config/n_arp_0_0", 100, "User arp");
    start_simulator("tsr-prog-", {"--log"});
  }
  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : rec.calls) n += c == call;
    return n;
  }
  std::string diagnostics() const {
    std::string calls;
    for (const std::string& c : rec.calls) calls += c + "\n";
    return calls + "simulator:\n" + sim.output();
  }
};

TEST_F(Program_Jack_Test, AnEditedProgramIsStoredAndReadBackFromTheDevice) {
  int out_port = -1, in_port = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(out_port, in_port));

  // Connect: identification leads straight into synchronisation, whose end
  // loads the multisetup and the basic channel's program.
  owner().set_config_store(std::make_unique<Config_Store>(0));
  cfg->set(Option::output_port, out_port);
  cfg->set(Option::input_port, in_port);
  cfg->set(Option::closed_loop_download, 1);
  cfg->set(Option::closed_loop_upload, 1);
  owner().replace_device();
  pxk->connect(true, 0);
  bool identified = run_until([] { return pxk->identity().rom(0) != nullptr; }, 3.0);
  // A JACK connection made a moment ago may miss the very first reply, and
  // now and then the input's connection does not carry anything: the user
  // would choose the input port again in the dialog, which inquires anew.
  for (int attempt = 0; attempt < 3 && !identified; ++attempt) {
    std::fprintf(stderr, "not identified yet; choosing the input port again\n");
    link->open_input(in_port);
    pxk->inquire(0);
    identified = run_until([] { return pxk->identity().rom(0) != nullptr; }, 3.0);
  }
  ASSERT_TRUE(identified) << "input ring: largest entry " << link->gauges().rings().max_input_entry
                          << "\n"
                          << diagnostics();
  const std::string shown = "status(Edit buffer synchronized.)";
  ASSERT_TRUE(run_until([&] { return pxk->names().synced() && count(shown) >= 1; }, 30.0))
      << diagnostics();
  ASSERT_TRUE(pxk->images().edit_buffer());
  ASSERT_TRUE(pxk->images().setup());
  EXPECT_FALSE(rec.called("alert(Device did not respond to our request.)"));

  // Edit one layer parameter.
  Program_Dump& program = *pxk->images().edit_buffer();
  const int volume = program.get_value(Param::layer_volume, 1) == -10 ? -11 : -10;
  pxk->edit_parameter(Param::layer_volume, volume, 1);
  EXPECT_EQ(program.get_value(Param::layer_volume, 1), volume);
  EXPECT_TRUE(program.is_modified());
  const std::string name(program.name(), 16);

  // Store it into a user location other than the one on the channel.
  const int target = pxk->channel().channel_program() == 7 ? 8 : 7;
  rec.answers = {1};  // "Overwrite" the program there
  pxk->copy(Program_Copies::save_program, 0, target);
  const std::string saved =
      "status(Program saved to " + pxk->copies().user_program_words(target) + ".)";
  ASSERT_TRUE(run_until([&] { return rec.called(saved); }, 5.0)) << diagnostics();
  EXPECT_FALSE(pxk->images().edit_buffer()->is_modified());

  // Read it back: the channel's program becomes the stored one.
  run_until([] { return false; }, 0.2);
  if (pxk->channel().channel_rom() != 0) {
    pxk->edit_parameter(Param::channel_rom, 0, 0);
    const int before = count(shown);
    ASSERT_TRUE(run_until([&] { return count(shown) > before; }, 5.0)) << diagnostics();
  }
  const int before = count(shown);
  pxk->edit_parameter(Param::program_select, target, 0);
  ASSERT_TRUE(run_until([&] { return count(shown) > before; }, 5.0)) << diagnostics();
  ASSERT_TRUE(pxk->images().edit_buffer());
  EXPECT_EQ(pxk->images().edit_buffer()->number(), target);
  EXPECT_EQ(pxk->images().edit_buffer()->rom_id(), 0);
  EXPECT_EQ(pxk->images().edit_buffer()->get_value(Param::layer_volume, 1), volume);
  EXPECT_EQ(std::string(pxk->images().edit_buffer()->name(), 16), name);
  EXPECT_FALSE(rec.called("alert(Device did not respond to our request.)"));
}

}  // namespace
