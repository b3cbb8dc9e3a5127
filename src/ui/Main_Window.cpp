/*
 * Builds all of the main window's widgets once, then changes what it shows by hiding and showing
 * them; switching tabs creates and destroys nothing. Controls get the Main_Window through their
 * callback data and either change the layout here or hand the request to actions_. What is on
 * screen follows from the current tab and the down state of the master and links buttons, which
 * select_tab(), master_toggled() and links_toggled() share and which they must set in the right
 * order before calling one another. While building, the open group decides the parent of each new
 * widget, so the order of constructors and end() calls matters.
 */
#include "ui/Main_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>

#include "midi/Message_Log.h"
#include "model/Param.h"
#include "ui/Effects_Panel.h"
#include "ui/Exit_Actions.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Name_Bar.h"
#include "ui/Program_Panel.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Main.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Scope.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Value_Caption.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Style.h"

namespace {

constexpr int label_size = 12;

// The window's layout.
constexpr int top_h = 25;
constexpr int menu_w = 231;
constexpr int name_bar_w = 216;
constexpr int name_bar_h = 22;
constexpr int tab_row_y = 27;
// The editor area covers x 6 to 839 and y 51 to 618.
constexpr int editor_x = 6;
constexpr int editor_y = 51;
constexpr int editor_w = 833;
constexpr int editor_h = 567;
constexpr int column_w = 196;
// Measured from the right edge with a margin of 4 pixels. The name bar uses the same margin in
// build(), so the two end on one line.
constexpr int column_x = Main_Window::width - 4 - column_w;
// The swap button ends at 53 + 20 = 73, two pixels above the box, which itself ends at 75 + 60 =
// 135.
constexpr int swap_y = 53;
constexpr int swap_h = 20;
constexpr int box_y = 75;
constexpr int box_h = 60;
constexpr int lower_h = 322;
// Hung from the bottom: the panel ends 2 pixels above the window's lower edge.
constexpr int lower_y = Main_Window::height - 2 - lower_h;
// Placed 4 pixels in and 5 down, the piano ends at 191 of the box's 196 pixels and at 55 of its
// 60, inside the frame.
constexpr int mini_piano_w = 187;
constexpr int mini_piano_h = 50;

// The window whose control called back: handed to the callback as its data.
Main_Window* window_of(void* data) { return static_cast<Main_Window*>(data); }

void main_window_closed(Fl_Widget*, void*) {
  // The toolkit closes a window on Escape too; the editor leaves only when
  // the window is closed or Quit is chosen.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  quit_with_questions();
}

void tab_pressed(Fl_Widget* w, void* data) {
  // The tab buttons sit two levels below the Tab_Row. The cast is unchecked, so a change to that
  // nesting has to be followed here.
  auto* row = static_cast<Tab_Row*>(w->parent()->parent());
  const int i = row->pressed_tab();
  if (i >= 0) window_of(data)->select_tab(i);
}

void master_pressed(Fl_Widget*, void* data) { window_of(data)->master_toggled(); }
void links_pressed(Fl_Widget*, void* data) { window_of(data)->links_toggled(); }
void panels_pressed(Fl_Widget*, void* data) { window_of(data)->swap_panels(); }
void value_box_pressed(Fl_Widget*, void* data) { window_of(data)->swap_value_box(); }

// The button joins the group that is open at the time of the call. The toolkit keeps both texts by
// pointer, so they must outlive the button, as literals do.
Fl_Button* toggle(int x, int y, int w, int h, const char* label, const char* tip) {
  auto* b = new Fl_Button(x, y, w, h, label);
  b->type(FL_TOGGLE_BUTTON);
  b->labelsize(label_size);
  b->tooltip(tip);
  return b;
}

}  // namespace

Main_Window::Main_Window(Keyboard_Screen& keyboard, Actions actions)
    : actions_(std::move(actions)) {
  // The callbacks set up in here hold this object's address, so it has to stay in place for as
  // long as the widgets can call back.
  build(keyboard);
}

void Main_Window::build(Keyboard_Screen& keyboard) {
  // The window is the open group from here to its end(), except between the constructor and the
  // end() of each group inside it.
  window_ = new Double_Window(width, height, "tessaran");
  // Takes the place of the toolkit's default, which would simply hide the window.
  window_->callback(main_window_closed);
  window_->size_range(min_width, min_height, width, height);
  Ui_Scale::scale_size_range(window_, min_width, min_height, width, height);

  menu_ = new Main_Menu(0, 0, menu_w, top_h, [this](Main_Menu::Item item) { actions_.menu(item); });
  menu_->textsize(label_size);
  const int name_x = width - 4 - name_bar_w;
  // Fills the gap between menu and name bar: it starts at 231 + 2 = 233 and ends 4 pixels before
  // name_x. Longer text is clipped.
  status_line_ = new Fl_Box(menu_w + 2, 2, name_x - menu_w - 6, top_h - 4);
  status_line_->box(FL_THIN_DOWN_BOX);
  status_line_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  status_line_->labelsize(label_size);
  name_bar_ = new Name_Bar(name_x, (top_h - name_bar_h) / 2, name_bar_w, name_bar_h);

  // Comes before the traces, whose places are asked from the row, and before connect_tab_row(),
  // which sets callbacks on its buttons.
  tabs_ = new Tab_Row(0, tab_row_y, width);
  connect_tab_row();
  // The byte traces of the SysEx going in and out, in the gaps of the tab
  // row; they show only while nothing can be in their way.
  scope_in_ = new Fl_Scope(tabs_->scope_x(0), tab_row_y + 1, Message_Log::scope_width, 20,
                           &message_log().scope(1));
  scope_out_ = new Fl_Scope(tabs_->scope_x(1), tab_row_y + 1, Message_Log::scope_width, 20,
                            &message_log().scope(0));
  scope_in_->tooltip("Incoming SysEx");
  scope_out_->tooltip("Outgoing SysEx");
  // An inactive widget gets no clicks or keys from the toolkit, so the traces only display.
  scope_in_->deactivate();
  scope_out_->deactivate();

  editor_area_ = new Fl_Group(editor_x, editor_y, editor_w, editor_h);
  main_editor_ = new TS_Main(editor_x, editor_y, editor_w, editor_h);
  // The main, voice and program editors share one rectangle, so all but the main one start hidden.
  for (int layer = 0; layer < 4; ++layer) {
    voice_editors_[layer] =
        new TS_Layer_Editor(editor_x, editor_y, editor_w, editor_h, layer,
                            [this](int kind, int l) { actions_.copy_layer(kind, l); });
    voice_editors_[layer]->hide();
  }
  program_editor_ = new TS_Preset_Editor(
      editor_x, editor_y, editor_w, editor_h,
      {[this](int code) { actions_.copy_program(code); }, [this] { actions_.show_arp_editor(); }});
  program_editor_->hide();
  // Closes the area so that the right column becomes part of the window and not of the editors'
  // group.
  editor_area_->end();

  build_right_column(keyboard);

  // Made after the other children, which puts it in front of them in the toolkit's order for
  // drawing and events.
  drop_box_ = new DND_Box(0, 0, width, height);
  window_->set_drop_box(drop_box_);
  window_->on_drop = [this](const std::string& text) { actions_.dropped(text); };
  window_->on_audition_key = [this](bool down) { actions_.audition_key(down); };
  window_->on_panel_key = [this] { swap_panels(); };
  window_->on_resize = [this](int, int) { resized(); };
  // The first control of the window is the category field, where the
  // toolkit would put the keyboard.
  window_->on_focus = [this] { actions_.focus_home(); };

  // With the window as its own resizable, the toolkit scales all the children in proportion.
  window_->resizable(window_);
  window_->end();
}

// Must run while the window is the open group. Two places in the column are shared: the value box
// and the MiniPiano lie in one rectangle, the program, effects and setup panels in another, and in
// each just one starts visible.
void Main_Window::build_right_column(Keyboard_Screen& keyboard) {
  value_box_toggle_ = new Fl_Button(column_x, swap_y, column_w, swap_h, "&V/MP");
  value_box_toggle_->labelsize(label_size);
  value_box_toggle_->tooltip("Toggle MiniPiano");
  value_box_toggle_->shortcut('v');
  value_box_toggle_->callback(value_box_pressed, this);

  value_box_ = new Fl_Group(column_x, box_y, column_w, box_h);
  value_box_->box(FL_ENGRAVED_FRAME);
  formatted_display_ = new Formatted_Output(column_x + 4, box_y + 4, column_w - 8, 22);
  formatted_display_->tooltip("Formatted value display");
  formatted_display_->textsize(label_size);
  const int row_y = box_y + 30;
  undo_ = new Fl_Button(column_x + 4, row_y, 28, 24, "@<-");
  undo_->tooltip("Undo program parameter change");
  undo_->labelsize(label_size);
  // Runs the same action as Edit/Undo in the menu, so the button has no undo logic of its own;
  // redo below works alike.
  undo_->callback(
      [](Fl_Widget*, void* data) { window_of(data)->actions_.menu(Main_Menu::Item::undo); }, this);
  undo_->deactivate();
  redo_ = new Fl_Button(column_x + 34, row_y, 28, 24, "@->");
  redo_->tooltip("Redo program parameter change");
  redo_->labelsize(label_size);
  redo_->callback(
      [](Fl_Widget*, void* data) { window_of(data)->actions_.menu(Main_Menu::Item::redo); }, this);
  redo_->deactivate();
  value_display_ = new Value_Input(column_x + 66, row_y, 72, 24);
  value_display_->textsize(label_size);
  // The qualified name reaches the valuator's own step() even if Value_Input declares another. The
  // value moves in whole numbers.
  value_display_->Fl_Valuator::step(1);
  value_display_->set_id(Param::value_display, 0);
  value_display_->tooltip(
      "Shows value of the last change (can be edited with the keyboard, "
      "mousewheel or by dragging) [CTRL+E to focus]");
  // Matches the toggle below, which starts down: report on release or on Enter, not on each
  // change.
  value_display_->when(FL_WHEN_RELEASE | FL_WHEN_ENTER_KEY);
  on_release_ = toggle(column_x + 140, row_y, 26, 24, "&DR",
                       "When to transmit the value of the Value display on the left, when using "
                       "it as a valuator. Enabled: transmit on button release or Enter only. "
                       "Disabled: transmit every change");
  // Setting the value runs no callback, so this start state holds only because when() above
  // already agrees with it.
  on_release_->value(1);
  on_release_->callback(
      [](Fl_Widget* w, void* data) {
        window_of(data)->actions_.value_on_release(static_cast<Fl_Button*>(w)->value() != 0);
      },
      this);
  edit_all_ = toggle(column_x + 166, row_y, 26, 24, "&EA", "Edit all layers");
  edit_all_->callback(
      [](Fl_Widget* w, void* data) {
        window_of(data)->actions_.edit_all(static_cast<Fl_Button*>(w)->value() != 0);
      },
      this);
  value_box_->end();

  minipiano_box_ = new Fl_Group(column_x, box_y, column_w, box_h, "MINIPIANO");
  minipiano_box_->box(FL_ENGRAVED_FRAME);
  minipiano_box_->labelsize(label_size);
  minipiano_box_->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  top_mini_piano_ = new MiniPiano(column_x + 4, box_y + 5, mini_piano_w, mini_piano_h);
  keyboard.add_mini_piano(top_mini_piano_);
  minipiano_box_->end();
  minipiano_box_->hide();

  lower_panel_ = new Fl_Group(column_x, lower_y, column_w, lower_h);
  program_panel_ = new Program_Panel(column_x, lower_y, column_w, lower_h);
  program_panel_->deactivate();
  // One handler serves both buttons, since the action receives the pressed button and can tell
  // copy from save by it.
  auto target_pressed = [](Fl_Widget* w, void* data) {
    window_of(data)->actions_.target_mode(static_cast<Fl_Button*>(w));
  };
  program_panel_->copy->callback(target_pressed, this);
  program_panel_->save->callback(target_pressed, this);
  effects_panel_ = new Effects_Panel(column_x, lower_y, column_w, lower_h);
  effects_panel_->hide();
  lower_panel_->end();

  // Made after lower_panel_ is closed, so it is that panel's sibling and not its child: one can be
  // hidden while the other shows.
  setup_panel_ = new Multisetup_Panel(column_x, lower_y, column_w, lower_h);
  setup_panel_->hide();
}

void Main_Window::connect_tab_row() {
  for (int i = 0; i < Tab_Row::tabs; ++i) tabs_->tab[i]->callback(tab_pressed, this);
  for (int v = 0; v < Tab_Row::voices; ++v) {
    // The toolkit takes a plain function and one data pointer, so the lambda cannot capture v. The
    // data is the window, and the voice is found by comparing the pressed widget with each button.
    tabs_->mute[v]->callback(
        [](Fl_Widget* w, void* data) {
          Main_Window* m = window_of(data);
          for (int l = 0; l < Tab_Row::voices; ++l)
            if (m->tabs_->mute[l] == w) m->actions_.mute_pressed(l);
        },
        this);
    tabs_->solo[v]->callback(
        [](Fl_Widget* w, void* data) {
          Main_Window* m = window_of(data);
          for (int l = 0; l < Tab_Row::voices; ++l)
            if (m->tabs_->solo[l] == w) m->actions_.solo_pressed(l);
        },
        this);
  }
  tabs_->keyboard->callback(
      [](Fl_Widget*, void* data) {
        window_of(data)->actions_.menu(Main_Menu::Item::window_keyboard);
      },
      this);
  tabs_->master->callback(master_pressed, this);
  tabs_->links->callback(links_pressed, this);
  tabs_->panels->callback(panels_pressed, this);
}

// ---- Tabs and faces ----------------------------------------------------------

void Main_Window::select_tab(int tab) {
  // Numbers outside the row are ignored, and the shown tab stays.
  if (tab < 0 || tab >= Tab_Row::tabs) return;
  if (tab == current_tab_) {
    // With its face button down, the first press on the shown tab only returns to the plain face;
    // current and previous tab stay as they are. Setting the value runs no callback, so the toggle
    // method is called by hand.
    if (tab == main_tab && tabs_->master->value()) {
      tabs_->master->value(0);
      master_toggled();
      return;
    }
    if (tab == program_tab && tabs_->links->value()) {
      tabs_->links->value(0);
      links_toggled();
      return;
    }
    // Pressing the shown tab again goes back to the one shown before it.
    tab = previous_tab_;
  }
  // Comes after tab may have been replaced above, so the row marks the tab that will show. Going
  // from tab 1 to 3 and pressing 3 again shows 1 and remembers 3, so further presses alternate
  // between the two.
  tabs_->press_tab(tab);
  previous_tab_ = current_tab_;

  // Everything is hidden first and then only the new tab's parts are shown. The master button
  // matters on the main tab alone, where it picks the setup panel over the lower one; the program
  // tab takes the lower panel and a voice tab neither.
  const bool master_face = tabs_->master->value() != 0;
  main_editor_->hide();
  program_editor_->hide();
  for (TS_Layer_Editor* e : voice_editors_) e->hide();
  lower_panel_->hide();
  setup_panel_->hide();
  if (tab == main_tab) {
    main_editor_->show();
    if (master_face)
      setup_panel_->show();
    else
      lower_panel_->show();
  } else if (tab == program_tab) {
    program_editor_->show();
    lower_panel_->show();
  } else {
    // Voice tabs count from 1 and the array from 0: tab 3 shows voice_editors_[2].
    voice_editors_[tab - 1]->show();
  }
  current_tab_ = tab;
  window_->redraw();
}

void Main_Window::master_toggled() {
  const bool down = tabs_->master->value() != 0;
  if (current_tab_ != main_tab) {
    // From any other tab the master face comes up on the main tab, and the
    // button stays down.
    tabs_->master->value(1);
    // The button and the face are set before the switch, because select_tab() reads the button to
    // choose the panel. The current tab is still another one here, so select_tab() does not take
    // its pressed-again branch and call back into this method.
    main_editor_->show_master_face(true);
    select_tab(main_tab);
    return;
  }
  main_editor_->show_master_face(down);
  if (down) {
    lower_panel_->hide();
    setup_panel_->show();
  } else {
    setup_panel_->hide();
    lower_panel_->show();
  }
  window_->redraw();
}

void Main_Window::links_toggled() {
  const bool down = tabs_->links->value() != 0;
  if (current_tab_ != program_tab) {
    // A button still down from an earlier visit was lifted by this press, so it is set down again
    // whichever way it went.
    tabs_->links->value(1);
    program_editor_->show_links_face(true);
    select_tab(program_tab);
    return;
  }
  // Unlike the master face, this one leaves the side panels alone: the program tab keeps the lower
  // panel with either face.
  program_editor_->show_links_face(down);
  window_->redraw();
}

void Main_Window::swap_panels() {
  // visible() tells the panel's own state, not its parent's. A swap made while lower_panel_ is
  // hidden therefore still counts and appears when that panel next shows.
  if (!effects_panel_->visible()) {
    program_panel_->hide();
    effects_panel_->show();
  } else {
    effects_panel_->hide();
    program_panel_->show();
  }
  lower_panel_->redraw();
}

void Main_Window::swap_value_box() {
  // One box's state decides for both, which keeps exactly one of them visible as long as they
  // change together here.
  if (value_box_->visible()) {
    value_box_->hide();
    minipiano_box_->show();
  } else {
    minipiano_box_->hide();
    value_box_->show();
  }
  window_->redraw();
}

// ---- Window size -------------------------------------------------------------

bool Main_Window::scopes_shown() const { return Ui_Scale::at_its_size(window_, width, height); }

void Main_Window::resized() {
  Ui_Scale::window_resized_current(window_);
  const bool shown = scopes_shown();
  // Hiding also stops the drawing work, since Log_Screen::redraw_scope() skips a trace that is not
  // visible.
  for (Fl_Scope* scope : {scope_in_, scope_out_}) shown ? scope->show() : scope->hide();
  // The room under the knobs is measured anew.
  if (widget_host->style().show_values) Value_Caption::show_under_knobs(window_, true);
}
