/*
 * Switches the program panel between showing the current program and choosing a target for COPY or
 * SAVE. The buttons themselves hold the mode: code() reads them, and target_mode_changed() brings
 * the ROM choice, browser, filter and heading in line with them.
 */
#include "ui/Program_Target.h"

#include <FL/Fl_Button.H>

#include "app/Context.h"
#include "device/PXK.h"
#include "ui/Notice_Screen.h"
#include "ui/Program_Panel.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/ROM_Choice.h"

namespace {
constexpr int user_bank = 0;
}  // namespace

int Program_Target::code() const {
  if (panel_.copy->value()) return Program_Copies::copy_program_code;
  if (panel_.save->value()) return Program_Copies::save_program;
  return 0;
}

void Program_Target::target_mode_changed(Fl_Button* which) {
  Program_Panel& p = panel_;
  Fl_Button* other = which == p.copy ? p.save : p.copy;
  if (which->value()) {
    other->value(0);  // the two modes exclude each other
    if (p.rom->get_rom() != user_bank) p.rom->set_value(user_bank);
    p.rom->deactivate();
    p.group->label("TARGET");
    // The filter is saved once, so COPY then SAVE keeps the text of before.
    if (!filter_saved_) {
      // With "pad" as the filter, COPY stores "pad" and empties the field. Pressing SAVE next
      // skips this block, so the empty text does not replace "pad".
      saved_filter_ = p.filter->value();
      filter_saved_ = true;
      p.filter->value("");
      p.browser->set_filter("");
    }
    if (which == p.save) notices_.status("Hint: Give me a name over there --->");
  } else {
    if (pxk && pxk->channel().channel_rom() >= 0) p.rom->set_value(pxk->channel().channel_rom());
    p.rom->activate();
    if (pxk && pxk->channel().channel_program() >= 0)
      p.browser->select_line(pxk->channel().channel_program() + 1);
    p.filter->value(saved_filter_.c_str());
    p.browser->set_filter(saved_filter_.c_str());
    saved_filter_.clear();
    filter_saved_ = false;
    p.group->label("PROGRAM");
  }
  p.redraw();
  p.browser->take_focus();
}

void Program_Target::release() {
  Fl_Button* down = panel_.save->value()   ? panel_.save
                    : panel_.copy->value() ? panel_.copy
                                           : nullptr;
  if (!down) return;
  // Setting value() runs no callback, so the mode change is called by hand, after the button is
  // up.
  down->value(0);
  target_mode_changed(down);
}
