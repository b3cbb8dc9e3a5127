/*
 * Keeps one of five stacked buttons lit as the type of a pattern step and remembers the type
 * before it. A click goes from button_pressed() to press(), which updates selected_ and previous_,
 * relights the buttons and runs the group's callback. show_type() sets the type from outside
 * without that callback and forgets the previous one.
 */
#include "ui/widgets/Step_Type.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include "model/Arp_Pattern_Dump.h"
#include "ui/widgets/Widget_Rules.h"

namespace {

// Indexed by type number, so the order has to match Arp_Pattern_Dump::type_names and the constants
// in the class.
const char* const type_tooltips[Step_Type::types] = {
    "End: This command signals the end of the pattern. Any steps programmed after the step "
    "containing the End command are ignored.",
    "Skip: This command simply removes the step from the pattern. The Skip feature makes it "
    "easy to remove an unwanted step without rearranging the entire pattern. You'll be happy to "
    "know that the velocity, duration and repeat parameters are remembered if you decide to put "
    "the step back later.",
    "Rest: Instead of playing a note, you can define the step as a Rest. The Duration parameter "
    "specifies the length of the rest. Rests can be tied together to form longer rests.",
    "Tie: This function extends the duration of notes beyond the values given in the duration "
    "field by \"tying\" notes together. You can tie together any number of consecutive steps. "
    "IMPORTANT: The Gate function in the arpeggiator MUST be set to 100% when using the tie "
    "function, otherwise the tied note is retriggered instead of extended.",
    "Key: Play a note.",
};

constexpr Fl_Color selected_colour = FL_SELECTION_COLOR;

}  // namespace

Step_Type::Step_Type(int x, int y, int w, int h, int step_index)
    : Fl_Group(x, y, w, h), step_(step_index) {
  // Whole-pixel division can leave a gap at the bottom: a height of 72 gives buttons of 14 and 2
  // pixels over.
  const int bh = h / types;
  for (int i = 0; i < types; ++i) {
    auto* b = new Fl_Button(x, y + i * bh, w, bh, Arp_Pattern_Dump::type_names[i]);
    b->labelsize(10);
    // Flat: at this height a glossy box is nearly all highlight, and the
    // light label on it could not be read.
    b->box(FL_BORDER_BOX);
    b->down_box(FL_BORDER_BOX);
    b->selection_color(selected_colour);
    b->tooltip(type_tooltips[i]);
    b->visible_focus(0);
    b->callback(button_pressed, this);
    buttons_[i] = b;
  }
  // Closes the group, so widgets created later do not become its children.
  end();
}

void Step_Type::light() {
  // These are plain push buttons, which do not stay down after a click, so the lit one is set
  // again from selected_.
  for (int i = 0; i < types; ++i) buttons_[i]->value(i == selected_ ? 1 : 0);
}

void Step_Type::show_type(int type) {
  if (type < 0 || type >= types) return;
  selected_ = type;
  previous_ = none;
  light();
}

void Step_Type::press(int type) {
  if (type < 0 || type >= types) return;
  if (type == selected_) {
    // The way back: the selected button again brings back the one before.
    if (previous_ != none) {
      // The two types swap, so repeated presses alternate. Key (4) then Rest (2) gives selected 2,
      // previous 4; Rest again gives selected 4, previous 2. With no previous type the selection
      // stays, but the callback still runs.
      selected_ = previous_;
      previous_ = type;
    }
  } else {
    previous_ = selected_;
    selected_ = type;
  }
  light();
  do_callback();
}

void Step_Type::button_pressed(Fl_Widget* w, void* data) {
  auto* self = static_cast<Step_Type*>(data);
  for (int i = 0; i < types; ++i)
    if (self->buttons_[i] == w) self->press(i);
}

int Step_Type::handle(int event) {
  // Checked ahead of the buttons, so a right-click that is taken here does not also press one.
  if (take_right_button(event, false, [this] {
        if (restore_) restore_(restore_data_);
      }))
    return 1;
  return Fl_Group::handle(event);
}
