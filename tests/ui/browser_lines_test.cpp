// The lines of the name browsers, value <-> line, loading from the ROMs and
// the side effects of a selection.

#include <cstring>

#include "Browser_Test_Env.h"
#include "model/Param.h"

namespace {

using Browser_Lines = Browser_Env;

TEST_F(Browser_Lines, LinesAndValuesOfEachKindOfBrowser) {
  struct Case {
    int id, rom_choice, rom;
    std::string first_line;  // line 1
    int value;               // set_value
    int line;                // the line it selects
    std::string line_text;
    int min, max;  // get_range
  } cases[] = {
      {Param::program_select, Param::channel_rom, 4, "000 " + record("CMP PROG 0"), 7, 8,
       "007 " + record("CMP PROG 7"), 0, sound_programs - 1},
      {Param::instrument, Param::instrument_rom, 4, "0000 " + record("CMP INST 0"), 12, 13,
       "0012 " + record("CMP INST 12"), 0, instruments - 1},
      {Param::link1_program, Param::link1_rom, 0, "Off", 0, 2, "000 " + record("USR PROG 0"), -1,
       user_programs - 1},
      {Param::link2_program, Param::link2_rom, 2, "Off", -1, 1, "Off", -1, sound_programs / 2 - 1},
      {Param::master_arp_pattern, Param::master_arp_pattern_rom, 0, "000 " + record("USR Arp 0"),
       99, 100, "099 " + record("USR Arp 99"), 0, 99},
      {Param::riff, Param::riff_rom, 4, "000 " + record("CMP Riff 0"), 19, 20,
       "019 " + record("CMP Riff 19"), 0, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Pair p = make(c.id, c.rom_choice);
    p.choice->set_value(c.rom);
    EXPECT_EQ(p.choice->get_rom(), c.rom);
    EXPECT_EQ(p.browser->loaded_rom(), c.rom);
    EXPECT_EQ(p.browser->text(1), c.first_line);
    p.browser->set_value(c.value);
    EXPECT_EQ(p.browser->value(), c.line);
    EXPECT_EQ(p.browser->text(c.line), c.line_text);
    EXPECT_EQ(p.browser->get_value(), c.value);
    const PWid::Range* r = p.browser->get_range();
    EXPECT_EQ(r->min, c.min);
    EXPECT_EQ(r->max, c.max);
    // Values beyond the lines leave the selection alone.
    p.browser->set_value(c.max + 1);
    p.browser->set_value(c.min - 1);
    EXPECT_EQ(p.browser->value(), c.line);
    EXPECT_EQ(widget_table.at(c.id, 0), static_cast<PWid*>(p.browser));
  }
}

TEST_F(Browser_Lines, LinkOffSwitchesTheLinkControlsAndInstrumentsLabelTheStrip) {
  Pair link = make(Param::link2_program, Param::link2_rom);
  link.choice->set_value(0);
  link.browser->set_value(-1);
  EXPECT_EQ(host.last(), "link 2 off");
  link.browser->set_value(0);
  EXPECT_EQ(host.last(), "link 2 on");

  Pair inst = make(Param::instrument, Param::instrument_rom, 3);
  inst.choice->set_value(4);
  inst.browser->set_value(5);
  EXPECT_EQ(host.last(), "label 3 [" + record("CMP INST 5") + "] on");
  inst.browser->set_value(0);
  EXPECT_EQ(host.last(), "label 3 [" + record("CMP INST 0") + "] off");
  EXPECT_EQ(widget_table.at(Param::instrument, 3), static_cast<PWid*>(inst.browser));

  // Bound without a layer: layer 0, never outside the table.
  Pair riff = make(Param::master_riff, Param::master_riff_rom, Param::no_layer);
  EXPECT_EQ(riff.browser->layer, 0);
  EXPECT_EQ(riff.choice->layer, 0);
  EXPECT_EQ(widget_table.at(Param::master_riff, 0), static_cast<PWid*>(riff.browser));
  EXPECT_EQ(widget_table.at(Param::master_riff_rom, 0), static_cast<PWid*>(riff.choice));
}

TEST_F(Browser_Lines, LoadsOnlyWhenTheRomChangesAndReplacesOneChangedName) {
  Pair p = make(Param::program_select, Param::channel_rom);
  p.browser->load(1, 0);
  ASSERT_EQ(p.browser->size(), user_programs);
  p.browser->set_value(3);
  // Lines put there by hand survive a load of the same ROM: nothing is
  // filled again.
  p.browser->text(7, "marker");
  p.browser->load(1, 0);
  EXPECT_STREQ(p.browser->text(7), "marker");
  EXPECT_EQ(p.browser->value(), 4);

  // One changed name: only its line is written.
  pxk->identity().rom(0)->set_name(1, 2, record("NEW NAME").c_str());
  p.browser->load(1, 0, 2);
  EXPECT_EQ(p.browser->text(3), "002 " + record("NEW NAME"));
  EXPECT_STREQ(p.browser->text(7), "marker");
  // A changed name of a ROM not shown changes nothing.
  p.browser->load(1, 4, 5);
  EXPECT_EQ(p.browser->loaded_rom(), 0);
  EXPECT_EQ(p.browser->size(), user_programs);

  // Another ROM fills every line and keeps the selected line.
  p.browser->load(1, 4);
  EXPECT_EQ(p.browser->size(), sound_programs);
  EXPECT_EQ(p.browser->text(7), "006 " + record("CMP PROG 6"));
  EXPECT_EQ(p.browser->value(), 4);
  // A ROM the device does not have changes nothing.
  p.choice->set_value(4);
  p.browser->load(1, 9);
  EXPECT_EQ(p.browser->loaded_rom(), 4);
  p.choice->set_value(9);
  EXPECT_EQ(p.choice->get_rom(), 4);

  // Names changed in bulk: the same ROM filled again, the selection kept.
  pxk->identity().rom(1)->set_name(1, 6, record("RENAMED").c_str());
  p.browser->reload();
  EXPECT_EQ(p.browser->text(7), "006 " + record("RENAMED"));
  EXPECT_EQ(p.browser->value(), 4);

  p.browser->clear();
  EXPECT_EQ(p.browser->size(), 0);
  EXPECT_EQ(p.browser->loaded_rom(), -1);
  EXPECT_EQ(p.browser->get_value(), Param::absent);
}

TEST_F(Browser_Lines, ProgramSelectionIsMirroredIntoTheTargetBrowser) {
  Pair program = make(Param::program_select, Param::channel_rom);
  Pair target = make(32, 2);
  program.browser->set_mirror(target.browser);
  target.choice->set_value(0);
  program.choice->set_value(0);
  program.browser->set_value(6);
  EXPECT_EQ(target.browser->value(), 7);
  program.browser->select(2);
  EXPECT_EQ(program.browser->get_value(), 1);
  EXPECT_EQ(target.browser->value(), 2);
}

}  // namespace
