#pragma once

// The real editor windows with the device object connected to the simulated
// synthesizer on the loopback driver, synchronised, and the basic channel's
// program loaded, all under the manual clock: where the editors' tests start.

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <memory>

#include "Dialog_Test_UI.h"
#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "model/Program_Dump.h"
#include "support/Owner.h"
#include "ui/Editor_UI.h"
#include "ui/Notice_Screen.h"
#include "ui/Transfer_Screen.h"
#include "ui/widgets/Double_Window.h"

class Synced_Editor_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    rig = std::make_unique<Sync_Rig>();
    editor = std::make_unique<Editor_UI>();
    attach_screen(editor.get());
    editor->main_window()->show();
    Fl::check();
    rig->connect();
    ASSERT_TRUE(rig->run_sync());
    ASSERT_TRUE(rig->env.clock.advance_until(
        [] { return pxk && pxk->images().edit_buffer() && !pxk->images().edit_buffer()->busy(); },
        5.0));
    rig->env.clock.advance(0.5);
  }
  void TearDown() override {
    if (!rig) return;
    attach_screen(&rig->env.rec);
    // The device first, then the windows while the clock they registered
    // their timeouts with is still there to take them back.
    rig->drop_device();
    editor.reset();
    rig.reset();
  }
  // A derived fixture's SetUp goes on only when this one got there.
  bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

  Home_Guard home;  // the rig points HOME at a folder of its own
  std::unique_ptr<Sync_Rig> rig;
  std::unique_ptr<Editor_UI> editor;
};
