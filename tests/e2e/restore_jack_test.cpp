// A whole-device restore over a real JACK server at MIDI line rate: the
// dumps of one tessaran-sim (a small user bank) are fetched into a bank
// file, the file is restored into a second tessaran-sim holding other
// programs, and everything is fetched back from it and compared byte for
// byte.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Transfer_Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/File_Util.h"
#include "device/Dump_Listener.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "library/Device_Backup.h"
#include "library/Device_Restore.h"
#include "midi/Midi_Link.h"
#include "model/Bank_File.h"
#include "model/Program_Dump.h"
#include "support/Owner.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int bank_size = 16;
constexpr int setups = 8;
constexpr int patterns = 20;

// Fetches single dumps from the device with its own requests, taking the
// answers off the dispatcher as a whole-device transfer does. Open loop,
// so a program comes as a header and its packets without handshakes.
class Fetcher : public Dump_Listener {
 public:
  Fetcher() { set_dump_listener(this); }
  ~Fetcher() override { set_dump_listener(nullptr); }
  Fetcher(const Fetcher&) = delete;
  Fetcher& operator=(const Fetcher&) = delete;

  void program_packet(const uint8_t* m, std::size_t length) override {
    got.insert(got.end(), m, m + length);
    if (m[6] == 0x04 && length <= 252) done = true;
  }
  void setup_dump(const uint8_t* m, std::size_t length) override { whole(m, length); }
  void arp_dump(const uint8_t* m, std::size_t length) override { whole(m, length); }
  void ack(int) override {}
  void nak(int) override {}
  void eof() override {}
  void cancel() override { done = cancelled = true; }

  void whole(const uint8_t* m, std::size_t length) {
    got.assign(m, m + length);
    done = true;
  }
  void reset() {
    got.clear();
    done = cancelled = false;
  }
  Bytes got;
  bool done = false;
  bool cancelled = false;
};

// A program dump's messages with every sub-command byte cleared.
Bytes without_sub_commands(Bytes b) {
  for (std::size_t i = 0; i + 6 < b.size(); ++i)
    if (b[i] == 0xF0) b[i + 6] = 0;
  return b;
}

class Restore_Jack_Test : public Transfer_Jack_Rig {
 protected:
  void TearDown() override {
    Device_Restore::abandon();
    Device_Backup::abandon();
    Transfer_Jack_Rig::TearDown();
  }
  // The editor connected and synchronised (the ROM's names and the user
  // bank's from caches of an earlier day).
  void connect(int out, int in) {
    ASSERT_NO_FATAL_FAILURE(write_earlier_caches(bank_size));
    ASSERT_NO_FATAL_FAILURE(connect_editor(out, in));
  }
  void back_up(const std::string& path) {
    rec.chosen = path;
    ASSERT_TRUE(Device_Backup::start());
    ASSERT_TRUE(run_until([] { return !Device_Backup::current()->running(); }, 300.0));
    ASSERT_EQ(Device_Backup::current()->outcome(), Device_Backup::Outcome::written)
        << Device_Backup::current()->report();
  }
  // Restores path, answering "Restore"; the seconds it took.
  double restore(const std::string& path) {
    rec.answers = {1};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Device_Restore::restore_file(path));
    EXPECT_TRUE(run_until([] { return Device_Restore::running() == nullptr; }, 300.0));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The editor reads back the program the device now has on its channel.
    const int before = count(shown);
    run_until([&] { return count(shown) > before; }, 5.0);
    return seconds;
  }

  void send(const Bytes& m) { ASSERT_EQ(link->send_sysex(m.data(), m.size()), 1); }

  // Sends the request (again, when an answer was lost on a connection made
  // a moment ago) until the whole dump is in.
  Bytes fetch(Fetcher& f, const std::vector<Bytes>& request) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      f.reset();
      for (const Bytes& m : request) send(m);
      if (run_until([&] { return f.done; }, 3.0) && !f.cancelled) return f.got;
    }
    ADD_FAILURE() << "no dump for request " << std::hex << int(request.back()[5]);
    return {};
  }
  Bytes program(Fetcher& f, int n) {
    // The program dump request with the program's number for the edit buffer's 7F 7F.
    return fetch(f, {{0xF0, 0x18, 0x0F, 0x00, 0x55, 0x11, 0x04, static_cast<uint8_t>(n & 0x7F),
                      static_cast<uint8_t>(n >> 7), 0x00, 0x00, 0xF7}});
  }
  Bytes setup(Fetcher& f, int n) {
    // Multisetup n becomes the current one, which is then asked for.
    std::vector<Bytes> request = {Build::copy_setup(0, n, -1), Build::parameter(0, 405, 0),
                                  Build::setup_dump_request(0)};
    return fetch(f, request);
  }
  Bytes pattern(Fetcher& f, int n) { return fetch(f, {Build::arp_dump_request(0, n, 0)}); }

  // Every dump of the file's share of the device, in file order.
  std::vector<Bytes> fetch_all() {
    Fetcher f;
    std::vector<Bytes> all;
    for (int n = 0; n < bank_size; ++n) all.push_back(program(f, n));
    for (int n = 0; n < setups; ++n) all.push_back(setup(f, n));
    for (int n = 0; n < patterns; ++n) all.push_back(pattern(f, n));
    return all;
  }

  void open_simulator(const std::string& stem, const std::string& seed, int& out, int& in) {
    owner().end_transport();
    link.reset();
    driver.reset();
    sim.stop();
    ASSERT_NO_FATAL_FAILURE(
        start_simulator(stem, {"--user-programs", std::to_string(bank_size), "--seed", seed}));
    ASSERT_NO_FATAL_FAILURE(open_link(out, in));
    ASSERT_TRUE(link->open_output(out));
    ASSERT_TRUE(link->open_input(in));
    // The transport passes only the answers of the device it knows.
    link->store_device_id(0);
  }
};

TEST_F(Restore_Jack_Test, ABankFileFromOneDeviceComesBackByteForByteFromAnother) {
  // The first device: its dumps make the bank file.
  int out = -1, in = -1;
  ASSERT_NO_FATAL_FAILURE(open_simulator("tsr-rsa-", "7", out, in));
  const std::vector<Bytes> source = fetch_all();
  ASSERT_FALSE(HasFailure());
  const std::string path = tmp.path() + "/bank.syx";
  {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    for (const Bytes& d : source) std::fwrite(d.data(), 1, d.size(), f);
    std::fclose(f);
  }

  // The second device, with the editor connected and synchronised (the
  // ROM's names and the user bank's from caches of an earlier day).
  ASSERT_NO_FATAL_FAILURE(open_simulator("tsr-rsb-", "1", out, in));
  {
    Fetcher f;
    ASSERT_NE(program(f, 3), source[3]) << "the second device must hold other programs";
  }
  ASSERT_NO_FATAL_FAILURE(connect(out, in));
  const double seconds = restore(path);
  EXPECT_TRUE(
      rec.called("message(Restored 16 programs, 8 multisetups and 20 arpeggiator "
                 "patterns.)"))
      << rec.starting_with("message(").size();
  std::fprintf(stderr, "restore of %d programs, %d multisetups, %d patterns: %.2f s\n", bank_size,
               setups, patterns, seconds);

  // Everything comes back as the first device sent it.
  const std::vector<Bytes> back = fetch_all();
  ASSERT_EQ(back.size(), source.size());
  for (std::size_t i = 0; i < source.size(); ++i) EXPECT_EQ(back[i], source[i]) << "dump " << i;
}

TEST_F(Restore_Jack_Test, ABackupRestoredIntoAnotherDeviceIsWhatItsBackupHolds) {
  // A backup of the first device ...
  int out = -1, in = -1;
  ASSERT_NO_FATAL_FAILURE(open_simulator("tsr-rsc-", "7", out, in));
  ASSERT_NO_FATAL_FAILURE(connect(out, in));
  const std::string first = tmp.path() + "/first.syx";
  ASSERT_NO_FATAL_FAILURE(back_up(first));

  // ... restored into the second, whose own backup then holds the same.
  ASSERT_NO_FATAL_FAILURE(open_simulator("tsr-rsd-", "1", out, in));
  Bank_File file;
  ASSERT_TRUE(file.read(first)) << file.error();
  ASSERT_FALSE(file.items().empty());
  {
    Fetcher f;
    // The fetch is open loop, the backup closed: compared without the
    // sub-commands, the second device's program 0 is another program.
    ASSERT_NE(without_sub_commands(program(f, 0)), without_sub_commands(file.items()[0].bytes))
        << "the second device must hold other programs to begin with";
  }
  ASSERT_NO_FATAL_FAILURE(connect(out, in));
  const double seconds = restore(first);
  const int setups_of_device = pxk->identity().last_setup_index() + 1;
  EXPECT_TRUE(rec.called("message(Restored 16 programs, " + std::to_string(setups_of_device) +
                         " multisetups and 100 arpeggiator patterns.)"))
      << rec.starting_with("message(").size();
  std::fprintf(stderr, "restore of a whole backup (%d programs): %.2f s\n", bank_size, seconds);
  const std::string second = tmp.path() + "/second.syx";
  ASSERT_NO_FATAL_FAILURE(back_up(second));

  std::vector<unsigned char> a, c;
  ASSERT_TRUE(File_Util::read_file(first, a));
  ASSERT_TRUE(File_Util::read_file(second, c));
  ASSERT_EQ(a.size(), c.size());
  EXPECT_TRUE(a == c) << "the restored device's backup differs from the file restored";
}

}  // namespace
