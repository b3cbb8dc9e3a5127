/*
 * Stacks two sets of twelve sliders in the same place and shows one at a time. The first set is
 * bound to the program's initial amounts through parameter ids; the second reports each move
 * through on_played. "PLAY" swaps the sets by way of show_played(), and "SET" copies the second
 * set into the first. "SET" becomes usable as soon as a played slider has a value, moved by the
 * user or set by set_played().
 */
#include "ui/TS_Controller_Panel.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Slider.H>

#include <cstdint>

#include "model/Param.h"
#include "ui/widgets/Slider.h"

namespace {

constexpr int label_size = 11;
constexpr int pad = 4;
constexpr int button_w = 52;
constexpr int button_h = 20;
constexpr int slider_w = 16;
constexpr int slider_label_h = 14;
constexpr int cc_max = 127;
constexpr const char* letters[TS_Controller_Panel::sliders] = {"A", "B", "C", "D", "E", "F",
                                                               "G", "H", "I", "J", "K", "L"};

// The initial amount of slider i: "A"-"H" are 915-922, "I"-"L" 924-927.
int amount_id(int i) { return i < 8 ? Param::controller_a + i : Param::controller_i + i - 8; }

}  // namespace

TS_Controller_Panel::TS_Controller_Panel(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  play = new Fl_Button(x + pad, y, button_w, button_h, "PLAY");
  play->type(FL_TOGGLE_BUTTON);
  play->labelsize(label_size);
  play->tooltip(
      "Play the controllers A-L (on) or edit the program's initial controller amounts "
      "(off)");
  play->callback(
      [](Fl_Widget* b, void* self) {
        static_cast<TS_Controller_Panel*>(self)->show_played(static_cast<Fl_Button*>(b)->value() !=
                                                             0);
      },
      this);
  set = new Fl_Button(x + 2 * pad + button_w, y, button_w, button_h, "SET");
  set->labelsize(label_size);
  set->tooltip("Copy controller settings to initial controller amounts");
  set->callback(
      [](Fl_Widget*, void* self) {
        static_cast<TS_Controller_Panel*>(self)->copy_played_to_amounts();
      },
      this);
  // Inactive until a played slider is moved or set; before that they all stand at their starting
  // 0.
  set->deactivate();

  const int group_y = y + button_h + 2;
  auto* frame = new Fl_Group(x, group_y, w, y + h - group_y, "CONTROLLER");
  frame->box(FL_ENGRAVED_FRAME);
  frame->labelsize(label_size);
  frame->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  const int slider_y = group_y + 16;
  // Leaves slider_label_h below the sliders for their letters.
  const int slider_h = y + h - pad - slider_label_h - slider_y;
  // Whole pixels per slider, each centred in its share: a width of 308 gives (308 - 8) / 12 = 25,
  // and the 16 pixel slider starts (25 - 16) / 2 = 4 in. A remainder of the division stays free on
  // the right.
  const int pitch = (w - 2 * pad) / sliders;
  for (int set_index = 0; set_index < 2; ++set_index) {
    auto* g = new Fl_Group(x + 1, slider_y, w - 2, slider_h + slider_label_h);
    for (int i = 0; i < sliders; ++i) {
      const int sx = x + pad + i * pitch + (pitch - slider_w) / 2;
      if (set_index == 0) {
        auto* s = new Slider(sx, slider_y, slider_w, slider_h, letters[i]);
        s->labelsize(label_size);
        // Highest value at the top.
        s->Fl_Valuator::range(cc_max, -1);
        s->step(1);
        s->tooltip("Initial controller amount (-1: off)");
        // The ids are not consecutive: index 7 ("H") is controller_a + 7, but index 8 ("I") starts
        // again at controller_i + 0.
        s->set_id(amount_id(i), 0);
        amount[i] = s;
      } else {
        auto* s = new Fl_Slider(sx, slider_y, slider_w, slider_h, letters[i]);
        s->type(FL_VERT_NICE_SLIDER);
        s->labelsize(label_size);
        s->bounds(cc_max, 0);
        s->step(1);
        s->value(0);
        s->tooltip("CC Controller");
        s->callback(
            [](Fl_Widget* w, void* index) {
              // The callback's data holds the slider's index, so the panel is found through the
              // parents: slider, set group, frame, panel. Another level of groups in between would
              // make this cast wrong.
              auto* panel = static_cast<TS_Controller_Panel*>(w->parent()->parent()->parent());
              const int i = static_cast<int>(reinterpret_cast<intptr_t>(index));
              panel->set->activate();
              if (panel->on_played)
                panel->on_played(i, static_cast<int>(static_cast<Fl_Slider*>(w)->value()));
            },
            reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        played[i] = s;
      }
    }
    g->end();
    (set_index == 0 ? amounts_ : played_group_) = g;
  }
  // Matches "PLAY", which starts up: the initial amounts are the visible set.
  played_group_->hide();
  frame->end();
  end();
}

void TS_Controller_Panel::set_amount(int index, int value) {
  if (index >= 0 && index < sliders) amount[index]->set_value(value);
}

void TS_Controller_Panel::set_played(int index, int value) {
  if (index < 0 || index >= sliders) return;
  // Setting an FLTK value does not run the callback, so a controller that came in is not sent out
  // again through on_played.
  played[index]->value(value);
  set->activate();
}

void TS_Controller_Panel::set_set_active(bool on) { on ? set->activate() : set->deactivate(); }

void TS_Controller_Panel::show_played(bool on) {
  // Keeps the button in step when the call comes from code; this does not run its callback, so
  // there is no loop.
  play->value(on ? 1 : 0);
  if (on) {
    amounts_->hide();
    played_group_->show();
  } else {
    played_group_->hide();
    amounts_->show();
  }
  redraw();
}

void TS_Controller_Panel::copy_played_to_amounts() {
  for (int i = 0; i < sliders; ++i) {
    amount[i]->value(played[i]->value());
    // value() alone only moves the slider; the callback makes it count as an edit. All twelve are
    // copied, so a played slider still at its starting 0 replaces an amount of -1 (off) with 0.
    amount[i]->do_callback();
  }
}
