// Blending the edit buffer toward another program.

#include "model/Program_Blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/Manual_Clock.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "tests/model/Model_Fixture.h"

namespace {

using Kind = Program_Blend::Kind;
using Sent = std::vector<std::pair<int, int>>;

class Program_Blend_Test : public Model_Test {
 protected:
  void SetUp() override {
    Model_Test::SetUp();
    edit = &load();
    edit->set_busy(true);
    // Both programs' layer 1 take their instrument from other ROMs.
    const std::pair<std::pair<int, int>, std::pair<int, int>> values[] = {
        {{1411, 0}, {-20, 40}}, {{1426, 0}, {-63, 63}}, {{1538, 0}, {0, 255}}, {{1537, 0}, {1, 2}},
        {{1409, 0}, {5, 9}},    {{1439, 0}, {4, 4}},    {{1409, 1}, {7, 7}},   {{1439, 1}, {4, 2}},
        {{1921, 2}, {3, 8}},    {{1026, 0}, {0, 6}},    {{1794, 3}, {10, 0}},  {{1793, 3}, {0, 2}},
        {{905, 0}, {'A', 'B'}},
    };
    other_image = image;
    other = std::make_unique<Program_Dump>(static_cast<int>(other_image.size()), other_image.data(),
                                           255, false);
    other->set_busy(true);
    for (const auto& [where, pair] : values) {
      edit->set_value(where.first, pair.first, where.second);
      other->set_value(where.first, pair.second, where.second);
    }
    edit->set_busy(false);
    other->set_busy(false);
    edit->set_modified(false);
    blend.start(*edit, *other);
  }
  int at(int id, int layer) const { return edit->get_value(id, layer); }

  Program_Dump* edit = nullptr;
  std::vector<uint8_t> other_image;
  std::unique_ptr<Program_Dump> other;
  Program_Blend blend;
  Program_Blend::Switches all;
};

TEST_F(Program_Blend_Test, StartMiddleAndEndOfTheLine) {
  struct Expect {
    int id;
    int layer;
    int at_0, at_49, at_50, at_100;
  };
  const Expect table[] = {
      {1411, 0, -20, 9, 10, 40},     // pan: along the line, whole steps
      {1426, 0, -63, -1, 0, 63},     // fine tuning
      {1538, 0, 0, 125, 128, 255},   // filter frequency, rounded half up
      {1537, 0, 1, 1, 2, 2},         // filter type: switches half-way
      {1409, 0, 5, 5, 9, 9},         // instrument of the same ROM
      {1409, 1, 7, 7, 7, 7},         // instrument of another ROM: stays
      {1439, 1, 4, 4, 4, 4},         // and so does its ROM
      {1921, 2, 3, 3, 8, 8},         // cord source
      {1026, 0, 0, 0, 6, 6},         // arpeggiator mode
      {1794, 3, 10, 5, 5, 0},        // envelope rate
      {1793, 3, 0, 0, 2, 2},         // envelope mode
      {905, 0, 'A', 'A', 'A', 'A'},  // the name stays
  };
  const double positions[] = {0, 0.49, 0.5, 1};
  for (int p = 0; p < 4; ++p) {
    blend.move(*edit, positions[p], all);
    for (const Expect& e : table) {
      SCOPED_TRACE(testing::Message() << e.id << "/" << e.layer << " at " << positions[p]);
      const int expected[] = {e.at_0, e.at_49, e.at_50, e.at_100};
      EXPECT_EQ(at(e.id, e.layer), expected[p]);
      EXPECT_EQ(blend.value_at(e.id, e.layer, positions[p], all), expected[p]);
    }
  }
  blend.release(*edit);
}

TEST_F(Program_Blend_Test, AtTheEndEveryBlendableValueIsTheOthersAndTheRestTheStarts) {
  Program_Blend::Switches none;
  none.sounds = none.filter_types = none.cords = none.modes = false;
  for (const Program_Blend::Switches& switches : {all, none}) {
    blend.move(*edit, 1, switches);
    for (int i = 0; i < param_catalogue_size; ++i) {
      const Param_Info& p = param_catalogue[i];
      for (int id = p.first; id <= p.last; id += p.stride) {
        for (int layer = 0; layer < 4; ++layer) {
          if (!edit->present(id, layer)) continue;
          SCOPED_TRACE(testing::Message() << id << "/" << layer << " switches " << switches.modes);
          const Kind kind = Program_Blend::kind_of(id);
          const bool other_rom = (id == 1409 || id == 1439) && layer == 1;
          const bool takes = kind == Kind::continuous || (kind != Kind::kept && switches.modes);
          EXPECT_EQ(at(id, layer), takes && !other_rom ? other->get_value(id, layer)
                                                       : blend.value_at(id, layer, 0, switches));
        }
      }
    }
    blend.move(*edit, 0, all);
  }
  blend.release(*edit);
}

TEST_F(Program_Blend_Test, EveryStepStaysInRangeBetweenTheTwoValues) {
  // The two programs at opposite ends of every continuous range.
  edit->set_busy(true);
  other->set_busy(true);
  for (int i = 0; i < param_catalogue_size; ++i) {
    const Param_Info& p = param_catalogue[i];
    for (int id = p.first; id <= p.last; id += p.stride)
      if (Program_Blend::kind_of(id) == Kind::continuous)
        for (int layer = 0; layer < 4; ++layer) {
          const bool up = (id + layer) % 2 != 0;
          edit->set_value(id, up ? p.min : p.max, layer);
          other->set_value(id, up ? p.max : p.min, layer);
        }
  }
  edit->set_busy(false);
  other->set_busy(false);
  blend.start(*edit, *other);
  for (int step = 0; step <= 20; ++step) {
    const double position = step / 20.0;
    blend.move(*edit, position, all);
    for (int i = 0; i < param_catalogue_size; ++i) {
      const Param_Info& p = param_catalogue[i];
      for (int id = p.first; id <= p.last; id += p.stride) {
        if (Program_Blend::kind_of(id) != Kind::continuous) continue;
        for (int layer = 0; layer < 4; ++layer) {
          if (!edit->present(id, layer)) continue;
          const int v = at(id, layer);
          const int a = blend.value_at(id, layer, 0, all), b = other->get_value(id, layer);
          SCOPED_TRACE(testing::Message() << id << "/" << layer << " at " << position);
          EXPECT_GE(v, p.min);
          EXPECT_LE(v, p.max);
          EXPECT_GE(v, std::min(a, b));
          EXPECT_LE(v, std::max(a, b));
        }
      }
    }
  }
  blend.release(*edit);
}

TEST_F(Program_Blend_Test, OnlyChangedValuesAreSentAndEachReleaseIsOneUndoStep) {
  host.sent.clear();
  blend.move(*edit, 0.5, all);
  const std::size_t first = host.sent.size();
  EXPECT_GT(first, 0u);
  host.sent.clear();
  EXPECT_EQ(blend.move(*edit, 0.5, all), 0);
  EXPECT_TRUE(host.sent.empty());
  // From 50 % to 60 % only what moves is sent: the continuous values whose
  // rounded point changed.
  int moving = 0;
  for (const auto& [id, layer] :
       {std::pair{1411, 0}, std::pair{1426, 0}, std::pair{1538, 0}, std::pair{1794, 3}})
    moving += blend.value_at(id, layer, 0.5, all) != blend.value_at(id, layer, 0.6, all);
  EXPECT_EQ(blend.move(*edit, 0.6, all), moving);
  EXPECT_EQ(static_cast<int>(host.sent.size()), moving);
  blend.release(*edit);
  const std::vector<uint8_t> after_first(edit->bytes(), edit->bytes() + edit->length());
  EXPECT_TRUE(blend.continues(*edit));

  // A second drag is a second step.
  for (double p = 0.7; p <= 1.0; p += 0.1) blend.move(*edit, p, all);
  blend.release(*edit);
  edit->undo();
  EXPECT_EQ(std::vector<uint8_t>(edit->bytes(), edit->bytes() + edit->length()), after_first);
  edit->undo();
  for (const auto& [id, layer] : {std::pair{1411, 0}, std::pair{1537, 0}, std::pair{1921, 2}})
    EXPECT_EQ(at(id, layer), blend.value_at(id, layer, 0, all));
  EXPECT_TRUE(edit->history().undo_list().empty());
  // An edit of the user's in between: the next drag starts afresh.
  host.edit_parameter(1411, 1, 0);
  EXPECT_FALSE(blend.continues(*edit));
}

}  // namespace

// A way to the device that takes only a few edits at a time.
class Narrow_Host : public Fake_Host {
 public:
  int parameter_edits_that_fit() const override { return room; }
  int room = 2;
};

TEST_F(Program_Blend_Test, WhatDoesNotFitFollowsWithTheNewestValuesOnly) {
  Manual_Clock clock;
  process.set_scheduler(&clock);
  Narrow_Host narrow;
  narrow.edit = std::move(host.edit);
  process.links().model_host = &narrow;
  Program_Dump& program = *narrow.edit;

  const int changing = blend.move(program, 1, all);
  ASSERT_GT(changing, 4);
  EXPECT_EQ(narrow.sent.size(), 2u);
  EXPECT_EQ(blend.pending(), changing - 2);
  // The hand moves on before the rest went out: the rest goes out with the
  // new position's values, and what is back at its start value is not sent.
  narrow.room = 1;
  blend.move(program, 0.49, all);
  blend.release(program);
  narrow.room = 1000;
  clock.advance(Program_Blend::resend_interval * 2);
  EXPECT_EQ(blend.pending(), 0);
  for (const auto& [id, layer] : {std::pair{1411, 0}, std::pair{1537, 0}, std::pair{1794, 3}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(program.get_value(id, layer), blend.value_at(id, layer, 0.49, all));
  }
  // The first two of the first move went out; the filter type's 100 %
  // value never did, and the arpeggiator mode and the instrument went back.
  ASSERT_GE(narrow.sent.size(), 2u);
  EXPECT_EQ(narrow.sent[0], std::make_pair(1026, 6));
  EXPECT_EQ(narrow.sent[1], std::make_pair(1409, 9));
  EXPECT_EQ(std::count(narrow.sent.begin(), narrow.sent.end(), std::make_pair(1537, 2)), 0);
  EXPECT_EQ(program.get_value(1026, 0), 0);
  EXPECT_EQ(program.get_value(1409, 0), 5);
  // The drag, with the values that followed it, is one undo step.
  program.undo();
  for (const auto& [id, layer] : {std::pair{1411, 0}, std::pair{1537, 0}, std::pair{1794, 3}})
    EXPECT_EQ(program.get_value(id, layer), blend.value_at(id, layer, 0, all));
  EXPECT_TRUE(program.history().undo_list().empty());

  host.edit = std::move(narrow.edit);
  process.links().model_host = &host;
  process.set_scheduler(nullptr);
  edit = host.edit.get();
}
