/*
 * Checks when the simulated device's replies fall due and how its record stamps them. Requests go
 * in through receive() at a chosen time in seconds, take() hands out the replies due by a given
 * time, and the record then supplies times, bytes and directions to compare.
 */
#include <gtest/gtest.h>

#include "sim_messages.h"

namespace {

constexpr double byte_time = 320e-6;

std::vector<Sim_Record_Entry> sent(const Sim_Device& d) {
  std::vector<Sim_Record_Entry> out;
  for (const Sim_Record_Entry& e : d.record())
    if (e.direction == Sim_Record_Entry::sent) out.push_back(e);
  return out;
}

TEST(Sim_Timing, OffByDefaultEverythingIsDueAtOnce) {
  Sim_Device d;
  d.receive(edit_buffer_request(false), 2.5);
  EXPECT_EQ(d.take(2.5).size(), 8u);
  for (const Sim_Record_Entry& e : sent(d)) EXPECT_DOUBLE_EQ(e.time, 2.5);
}

TEST(Sim_Timing, AProgramDumpTakesItsLengthAtLineRate) {
  Sim_Config config;
  config.timing.line_rate = true;
  Sim_Device d(config);
  const Bytes request = edit_buffer_request(false);
  d.receive(request, 0.0);
  const double start = request.size() * byte_time;  // the request's own time on the line
  // A message is due once its last byte has crossed the line, so a microsecond earlier there is
  // nothing. Each take() returns only what earlier calls left: 1 message, then 6, then the last, 8
  // in all.
  EXPECT_TRUE(d.take(start + 36 * byte_time - 1e-6).empty());
  EXPECT_EQ(d.take(start + 36 * byte_time).size(), 1u);
  EXPECT_EQ(d.take(start + 1607 * byte_time - 1e-6).size(), 6u);
  EXPECT_EQ(d.take(start + 1607 * byte_time).size(), 1u);
  auto s = sent(d);
  ASSERT_EQ(s.size(), 8u);
  EXPECT_NEAR(s.back().time - start, 1607 * byte_time, 1e-9);
}

TEST(Sim_Timing, PacketDelayAndProcessingDelaySpaceTheDump) {
  Sim_Config config;
  config.timing = Sim_Timing::realistic();
  Sim_Device d(config);
  // The value 40 here gives the 0.040 s gap expected below.
  d.receive(param(405, 40), 0.0);
  d.receive(edit_buffer_request(false), 0.0);
  // Late enough for the whole dump: 1607 bytes take about 0.514 s and seven gaps add 0.28 s.
  d.take(10.0);
  auto s = sent(d);
  ASSERT_EQ(s.size(), 8u);
  // Each packet starts 40 ms after the previous one ended.
  for (std::size_t k = 1; k < s.size(); ++k)
    EXPECT_NEAR(s[k].time - s[k - 1].time, 0.040 + s[k].bytes.size() * byte_time, 1e-9) << k;
  // The first reply comes after both requests (24 bytes), processing, and the header.
  EXPECT_NEAR(s[0].time, 24 * byte_time + 0.0005 + 36 * byte_time, 1e-9);
}

TEST(Sim_Timing, RecordKeepsBothDirectionsInOrder) {
  Sim_Device d;
  d.receive(inquiry(127), 1.0);
  d.take(1.0);
  d.receive(hw_request(), 2.0);
  d.take(2.0);
  const auto& r = d.record();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].direction, Sim_Record_Entry::received);
  EXPECT_EQ(r[0].bytes, inquiry(127));
  EXPECT_EQ(r[1].direction, Sim_Record_Entry::sent);
  EXPECT_EQ(r[2].time, 2.0);
  EXPECT_TRUE(is_emu(r[3].bytes, 0x09));
  d.clear_record();
  EXPECT_TRUE(d.record().empty());
}

}  // namespace
