// Program loads whose reply is lost on the way: the reception ends with the
// reply timer (or at once, when an open-loop dump ends without a packet),
// the user is told, and the next load arrives clean. Programs chosen while
// a reply or the alert is outstanding are requested once it is over.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Transfer_Rig.h"
#include "device/Emu_Messages.h"
#include "model/Param.h"

namespace {

const std::string no_reply = "alert(Device did not respond to our request.)";

// The device's edit buffer as it would send it now.
Bytes device_image(Sim_Device& sim, bool closed) {
  Sim_Program copy = sim.state().edit_buffer();
  copy.set_number(-1);
  copy.set_rom(sim.state().edit_rom());
  Bytes out;
  for (int k = 0; k <= copy.data_packets(); ++k) {
    Bytes packet =
        copy.packet(k, k == 0 ? (closed ? 1 : 3) : (closed ? 2 : 4), sim.state().device_id());
    out.insert(out.end(), packet.begin(), packet.end());
  }
  return out;
}

Bytes editor_image(const PXK& d) {
  return d.images().edit_buffer()
             ? Bytes(d.images().edit_buffer()->bytes(),
                     d.images().edit_buffer()->bytes() + d.images().edit_buffer()->length())
             : Bytes();
}

int requests_in(const std::vector<Bytes>& sent) {
  return count_command(sent, Cmd::program_dump_request);
}

Transfer_Rig::Options loop(bool closed) {
  Transfer_Rig::Options o;
  o.closed_download = closed;
  return o;
}

TEST(Transfer_Lost_Reply, ALostPacketEndsTheReceptionAndTheNextLoadArrivesClean) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed loop" : "open loop");
    Device_Env env;
    Transfer_Rig t(env, Sim_Config(), loop(closed));
    ASSERT_TRUE(t.identified);
    ASSERT_TRUE(t.load());
    const Bytes before = editor_image(t.device());
    Sim_Faults lost;
    lost.skip_packet = 4;
    t.rig.sim.set_faults(lost);
    t.device().edit_parameter(Param::program_select, t.device().channel().channel_program() + 1,
                              Param::no_layer);
    ASSERT_TRUE(env.clock.advance_until([&] { return t.count(no_reply) == 1; }, 4.0));
    env.clock.advance(0.5);
    ASSERT_TRUE(t.rig.sim.packet_skipped());
    EXPECT_EQ(t.count(no_reply), 1);
    EXPECT_EQ(t.shown(), 1);
    EXPECT_EQ(t.device().transfer().staged_length(), 0);
    EXPECT_EQ(editor_image(t.device()), before);
    EXPECT_FALSE(exchange().request_pending);
    EXPECT_EQ(env.rec.calls.back(), no_reply);
    EXPECT_EQ(env.rec.calls[env.rec.calls.size() - 2], "block_main_input(0)");
    t.sent();

    t.device().edit_parameter(Param::program_select, t.device().channel().channel_program() + 1,
                              Param::no_layer);
    ASSERT_TRUE(t.wait_shown(2));
    const std::vector<Bytes> sent = t.sent();
    // The header was taken as a header: acknowledged, not refused.
    EXPECT_EQ(count_command(sent, Cmd::nak), 0);
    EXPECT_EQ(count_command(sent, Cmd::ack), closed ? 8 : 0);
    EXPECT_EQ(editor_image(t.device()), device_image(t.rig.sim, closed));
    EXPECT_EQ(t.count(no_reply), 1);
  }
}

// The program that follows the multisetup at the end of the start-up is
// asked for again when a packet of it is lost, without a word to the user.
TEST(Transfer_Lost_Reply, AtStartUpALostPacketIsFollowedByAnotherTry) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed loop" : "open loop");
    Device_Env env;
    Sim_Config config;
    config.faults.skip_packet = 4;
    Transfer_Rig t(env, config, loop(closed));
    ASSERT_TRUE(t.identified);
    t.sent();
    EXPECT_TRUE(t.load());
    EXPECT_TRUE(t.rig.sim.packet_skipped());
    EXPECT_EQ(requests_in(t.sent()), 2);
    EXPECT_EQ(editor_image(t.device()), device_image(t.rig.sim, closed));
    EXPECT_TRUE(env.rec.starting_with("alert(").empty());
    EXPECT_TRUE(env.rec.starting_with("choice(").empty());
  }
}

TEST(Transfer_Lost_Reply, AHeaderAlwaysBeginsADumpOfItsOwn) {
  Device_Env env;
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  PXK& d = t.device();
  t.sent();
  // The beginning of a closed-loop dump that never ends, then a whole one.
  const Bytes image = device_image(t.rig.sim, true);
  auto feed = [&](std::size_t at, std::size_t n) {
    Exact_Message p(Bytes(image.begin() + at, image.begin() + at + n));
    d.incoming_preset_dump(p.data(), p.size());
  };
  feed(0, 36);
  feed(36, 255);
  ASSERT_EQ(d.transfer().staged_length(), 36 + 255);
  d.images().set_edit_buffer(nullptr);
  for (std::size_t at = 0; at < image.size();) {
    const std::size_t n = at == 0 ? 36 : std::min<std::size_t>(255, image.size() - at);
    feed(at, n);
    at += n;
  }
  EXPECT_EQ(d.transfer().staged_length(), 0);
  EXPECT_EQ(editor_image(d), image);
  env.clock.advance(0.05);
  EXPECT_EQ(count_command(t.sent(), Cmd::nak), 0);
}

TEST(Transfer_Lost_Reply, AProgramChosenWhileTheAlertIsUpIsRequestedWhenItIsAnswered) {
  Device_Env env;
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  PXK& d = t.device();
  Sim_Faults silent;
  silent.silent_to.insert(0x11);  // the program request
  t.rig.sim.set_faults(silent);
  d.edit_parameter(Param::program_select, d.channel().channel_program() + 1, Param::no_layer);

  const int chosen = d.channel().channel_program() + 1;
  int requests_while_up = -1;
  env.rec.while_alert = [&](const std::string&) {
    t.rig.sim.set_faults(Sim_Faults());
    t.sent();
    d.edit_parameter(Param::program_select, chosen, Param::no_layer);
    env.clock.advance(0.5);
    requests_while_up = requests_in(t.sent());
  };
  ASSERT_TRUE(env.clock.advance_until([&] { return t.count(no_reply) == 1; }, 3.0));
  env.rec.while_alert = nullptr;
  EXPECT_EQ(requests_while_up, 0);
  ASSERT_TRUE(t.wait_shown(2));
  EXPECT_EQ(requests_in(t.sent()), 1);
  EXPECT_EQ(editor_image(d), device_image(t.rig.sim, true));
  EXPECT_EQ(t.rig.sim.state().edit_buffer().name(),
            t.rig.sim.state().program(d.channel().channel_rom(), chosen).name());
  EXPECT_EQ(t.count(no_reply), 1);
}

TEST(Transfer_Lost_Reply, ProgramsChosenDuringALoadEndWithTheLastOneShown) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed loop" : "open loop");
    Device_Env env;
    Sim_Config config;
    config.timing = Sim_Timing::realistic();
    Transfer_Rig t(env, config, loop(closed));
    ASSERT_TRUE(t.load());
    PXK& d = t.device();
    env.clock.advance(3.0);
    t.sent();
    // Three arrow-key presses, the later ones while the first program is
    // still on its way.
    const int first = d.channel().channel_program();
    for (int k = 1; k <= 3; ++k) {
      d.edit_parameter(Param::program_select, first + k, Param::no_layer);
      env.clock.advance(0.12);
    }
    ASSERT_TRUE(t.wait_shown(3, 6.0));
    env.clock.advance(3.0);
    EXPECT_EQ(t.rig.sim.state().edit_buffer().name(),
              t.rig.sim.state().program(d.channel().channel_rom(), first + 3).name());
    EXPECT_EQ(editor_image(d), device_image(t.rig.sim, closed));
    EXPECT_LE(requests_in(t.sent()), 3);
    EXPECT_EQ(t.count(no_reply), 0);
  }
}

TEST(Transfer_Lost_Reply, UnderSeededLossEveryLoadArrivesOrIsReportedAndTheNextOneWorks) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed loop" : "open loop");
    Device_Env env;
    Sim_Config config;
    config.timing = Sim_Timing::realistic();
    Transfer_Rig t(env, config, loop(closed));
    ASSERT_TRUE(t.load());
    PXK& d = t.device();
    Sim_Faults lossy;
    lossy.drop_share = 0.02;
    lossy.drop_seed = 7;
    t.rig.sim.set_faults(lossy);

    const int loads = 150;
    int arrived = 0, reported = 0;
    const int first = d.channel().channel_program();
    for (int i = 1; i <= loads; ++i) {
      SCOPED_TRACE(i);
      const int shown = t.shown(), alerts = t.count(no_reply);
      d.edit_parameter(Param::program_select, (first + i) % 128, Param::no_layer);
      ASSERT_TRUE(env.clock.advance_until(
          [&] { return t.shown() > shown || t.count(no_reply) > alerts; }, 6.0));
      env.clock.advance(0.2);
      const bool in = t.shown() > shown;
      EXPECT_NE(in, t.count(no_reply) > alerts);
      if (in) {
        // What the editor shows is what the device plays.
        EXPECT_EQ(editor_image(d), device_image(t.rig.sim, closed));
        ++arrived;
      } else {
        ++reported;
      }
    }
    EXPECT_GT(t.rig.sim.dropped(), 5);
    EXPECT_GT(reported, 0);
    // The seed loses an EOF after a whole closed-loop dump (a load that
    // arrived, not one to report) and data packets amid open-loop dumps.
    const std::vector<Bytes>& lost = t.rig.sim.dropped_messages();
    if (closed) {
      EXPECT_GT(count_command(lost, Cmd::eof), 0);
    }
    int lost_inside = 0;
    for (const Bytes& m : lost) lost_inside += is_emu(m, Cmd::program_dump) && m.size() == 255;
    EXPECT_GT(lost_inside, 0);
    EXPECT_EQ(arrived + reported, loads);
    // No dump's header was ever taken as a packet of a broken one.
    EXPECT_EQ(count_command(t.sent(), Cmd::nak), 0);

    t.rig.sim.set_faults(Sim_Faults());
    env.clock.advance(3.0);
    const int shown = t.shown();
    d.edit_parameter(Param::program_select, first, Param::no_layer);
    ASSERT_TRUE(t.wait_shown(shown + 1));
    EXPECT_EQ(editor_image(d), device_image(t.rig.sim, closed));
  }
}

}  // namespace
