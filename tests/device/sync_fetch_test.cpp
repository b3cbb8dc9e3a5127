// Synchronisation against the simulated synthesizer: what is fetched, what
// ends up in the name caches, and what is read from them on the next start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "midi/Sync_Log.h"

namespace {

constexpr uint8_t name_request = 0x0C;
constexpr uint8_t arp_request = 0x19;
constexpr uint8_t setup_request = 0x1D;

TEST(Sync_Fetch, EmptyCachesAtLineRateFetchEveryNameIntoExactCaches) {
  // Two ROMs whose program and instrument counts are no multiple of 12, so
  // each step's last batch is a short one, with the line's real timing.
  Sim_Config config;
  config.roms = {4, 3};
  config.timing = Sim_Timing::realistic();
  Sync_Rig rig(config);
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced()) << sync_log_buffer().text();
  expect_caches(rig);
  EXPECT_EQ(file_bytes(Name_Cache::setup_path(rig.dir(), 0)).size(), 1024u);
  EXPECT_FALSE(pxk->Synchronize());  // once synchronised, never again
  EXPECT_TRUE(rig.env.rec.called("status(Synchronizing...)"));
  const std::string& log = sync_log_buffer().text();
  // Each step in words, the marks of the requests and replies kept.
  for (const std::string& line : {
           "Synchronizing (packet delay " + std::to_string(cfg->get(Option::packet_delay)) +
               " ms)\n\nAsking for the device's current multisetup\n",
           std::string("# OK\n\nMultisetup names: fetching 63\n"),
           std::string("\nProgram names of the user bank: fetching 512\n"),
           std::string("# OK\nProgram names of the user bank: 512 of 512\n"),
           std::string("\nInstrument names of ROM Composer: fetching "),
           std::string("\nArp pattern names of ROM Audity: fetching until the list ends\n"),
       })
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("sync_bro"), std::string::npos) << "no function names";
  EXPECT_EQ(log.find("PXK::"), std::string::npos) << "no function names";
  EXPECT_NE(log.find("R12"), std::string::npos);
  EXPECT_NE(log.find("\nmin. read buffer space: "), std::string::npos);
  EXPECT_EQ(log.find("timed out"), std::string::npos) << log;
  // The progress window's labels and maxima, step by step.
  const std::vector<std::string> labels = rig.env.rec.starting_with("set_sync_progress_label(");
  const std::vector<std::string> maxima = rig.env.rec.starting_with("set_sync_progress_maximum(");
  const std::vector<std::string> want_labels = {
      "Syncing multisetup names...",
      "Syncing flash preset names...",
      "Syncing flash arp (estimated) names...",
      "Syncing Composer preset names...",
      "Syncing Composer instrument names...",
      "Syncing Composer arp (estimated) names...",
      "Syncing Composer riff (estimated) names...",
      "Syncing Audity preset names...",
      "Syncing Audity instrument names...",
      "Syncing Audity arp (estimated) names...",
      "Syncing Audity riff (estimated) names...",
  };
  const int want_maxima[] = {63, 512, 100, 512, 640, 300, 1000, 384, 500, 300, 1000};
  ASSERT_EQ(labels.size(), want_labels.size());
  ASSERT_EQ(maxima.size(), want_labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i], "set_sync_progress_label(" + want_labels[i] + ")");
    EXPECT_EQ(maxima[i], "set_sync_progress_maximum(" + std::to_string(want_maxima[i]) + ")");
  }
  // The bar runs up to the number of names received.
  for (int done : {63, 512, 100, 640, sim_rom_or_default(4).patterns, sim_rom_or_default(4).riffs})
    EXPECT_TRUE(rig.env.rec.called("set_sync_progress_value(" + std::to_string(done) + ")"))
        << done;
  EXPECT_NE(log.find("\nProgram name 0 of ROM Composer: \"" +
                     rig.state().content().program_name(4, 0) + "\"\n"),
            std::string::npos);
  // The window came and went; the device got its own multisetup back and
  // the master volume.
  EXPECT_EQ(rig.env.rec.starting_with("show_sync_window(").size(), 1u);
  EXPECT_TRUE(rig.env.rec.called("hide_sync_window()"));
  EXPECT_GE(rig.received_count(0x1C), 1);
  EXPECT_EQ(rig.received_universal(0x7F, 0x04), 1);
}

TEST(Sync_Fetch, WithEveryCachePresentNothingIsRequested) {
  Sync_Rig rig;
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  const std::string dir = rig.dir();
  const std::vector<unsigned char> setups = file_bytes(Name_Cache::setup_path(dir, 0));

  rig.device().clear_record();
  rig.env.rec.calls.clear();
  rig.connect();  // a new device object, as on the next start
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  // Only the first and the last user program, to see that the user bank is
  // still the cached one.
  EXPECT_EQ(rig.received_count(name_request), 2);
  EXPECT_EQ(rig.name_requests(1), 2);
  EXPECT_EQ(rig.received_count(arp_request), 0);
  EXPECT_EQ(rig.received_count(setup_request), 1);   // the final one
  EXPECT_EQ(rig.received_universal(0x7F, 0x04), 1);  // master volume
  EXPECT_TRUE(rig.env.rec.starting_with("show_sync_window(").empty());
  // The multisetup browser was filled from the cache.
  const auto fills = rig.env.rec.starting_with("set_setup_names(64:00: ");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].substr(0, 23 + 16),
            "set_setup_names(64:00: " + rig.state().stored_setup(0).name());
  // The names came from the files.
  ASSERT_NE(pxk->identity().rom(1), nullptr);
  EXPECT_EQ(std::string(pxk->identity().rom(1)->get_name(1, 7), 16),
            rig.state().content().program_name(4, 7));
  EXPECT_EQ(file_bytes(Name_Cache::setup_path(dir, 0)), setups);
}

}  // namespace
