#include "ui/Editor_UI.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Tooltip.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>

#include <filesystem>
#include <system_error>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Drop_Path.h"
#include "app/Midi_Status.h"
#include "app/Scheduler.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "library/Library_Actions.h"
#include "midi/Channel_Commands.h"
#include "midi/Message_Log.h"
#include "midi/Midi_Link.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"
#include "ui/About_Dialog.h"
#include "ui/App_Icon.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Cache_Dialog.h"
#include "ui/Copy_Dialog.h"
#include "ui/Device_Screen.h"
#include "ui/Effects_Panel.h"
#include "ui/Exit_Actions.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Keyboard_Window.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Library_Window.h"
#include "ui/Literal_Text.h"
#include "ui/Log_Screen.h"
#include "ui/Message_Log_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Name_Bar.h"
#include "ui/Notice_Screen.h"
#include "ui/Notice_Window.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/Transfer_Screen.h"
#include "ui/Ui_Scale.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Fl_Scope.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Style.h"

namespace {

constexpr int label_size = 12;
constexpr int note_on = Midi_Status::note_on;
constexpr int note_off = Midi_Status::note_off;

// The main window's layout.
constexpr int top_h = 25;
constexpr int menu_w = 231;
constexpr int name_bar_w = 216;
constexpr int name_bar_h = 22;
constexpr int tab_row_y = 27;
constexpr int editor_x = 6;
constexpr int editor_y = 51;
constexpr int editor_w = 833;
constexpr int editor_h = 567;
constexpr int column_w = 196;
constexpr int column_x = Editor_UI::main_width - 4 - column_w;
constexpr int swap_y = 53;
constexpr int swap_h = 20;
constexpr int box_y = 75;
constexpr int box_h = 60;
constexpr int lower_h = 322;
constexpr int lower_y = Editor_UI::main_height - 2 - lower_h;

// The editor whose widget called back: handed to the callback as its data.
Editor_UI* editor(void* data) { return static_cast<Editor_UI*>(data); }

void main_window_closed(Fl_Widget*, void*) {
  // The toolkit closes a window on Escape too; the editor leaves only when
  // the window is closed or Quit is chosen.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  quit_with_questions();
}

void tab_pressed(Fl_Widget* w, void* data) {
  auto* row = static_cast<Tab_Row*>(w->parent()->parent());
  const int i = row->pressed_tab();
  if (i >= 0) editor(data)->select_tab(i);
}

void master_pressed(Fl_Widget*, void* data) { editor(data)->master_toggled(); }
void links_pressed(Fl_Widget*, void* data) { editor(data)->links_toggled(); }
void panels_pressed(Fl_Widget*, void* data) { editor(data)->swap_panels(); }
void value_box_pressed(Fl_Widget*, void* data) { editor(data)->swap_value_box(); }
void edit_all_pressed(Fl_Widget* w, void* data) {
  editor(data)->set_edit_all(static_cast<Fl_Button*>(w)->value() != 0);
}
void undo_pressed(Fl_Widget*, void* data) { editor(data)->menu_action(Main_Menu::Item::undo); }
void redo_pressed(Fl_Widget*, void* data) { editor(data)->menu_action(Main_Menu::Item::redo); }

Fl_Button* toggle(int x, int y, int w, int h, const char* label, const char* tip) {
  auto* b = new Fl_Button(x, y, w, h, label);
  b->type(FL_TOGGLE_BUTTON);
  b->labelsize(label_size);
  b->tooltip(tip);
  return b;
}

}  // namespace

Editor_UI::Editor_UI()
    : keyboard_screen_(std::make_unique<Keyboard_Screen>()),
      settings_(std::make_unique<Settings_Screen>(*this)),
      device_screen_(std::make_unique<Device_Screen>(*this)),
      program_screen_(std::make_unique<Program_Screen>(*this)) {
  previous_host_ = widget_host;
  set_widget_host(this);
  build_main_window();
  Window_Placement::set_main_window(main_window_);
  build_windows();
  connect_main_editor();
  // The program tab is where the editor starts from, so that the previous
  // tab of the main tab is the program tab.
  current_tab_ = previous_tab_ = program_tab;
  select_tab(main_tab);
  Fl::add_check(watch_focus_cb, this);
}

Editor_UI::~Editor_UI() {
  Fl::remove_check(watch_focus_cb, this);
  // The window stays with the toolkit, which may still hand it the keyboard.
  main_window_->on_focus = nullptr;
  // The timeouts go from the scheduler they were added to, which may no
  // longer be the program's (tests swap it).
  if (timer_scheduler_) {
    timer_scheduler_->remove_timeout(import_dropped, this);
    timer_scheduler_->remove_timeout(import_named, this);
  }
  if (widget_host.get() == this) set_widget_host(previous_host_);
  // The core speaks to no screen once its windows are gone.
  Screen_Views* screen = current_screen();
  if (screen && screen->notices == notices_.get()) *screen = Screen_Views{};
}

void Editor_UI::attach() {
  Screen_Views* screen = current_screen();
  if (!screen) return;
  Screen_Views& current = *screen;
  current.notices = notices_.get();
  current.settings_view = settings_.get();
  current.device_view = device_screen_.get();
  current.program_view = program_screen_.get();
  current.setup_view = setup_panel_;
  current.keyboard_view = keyboard_screen_.get();
  current.log_view = logs_.get();
  current.sync_view = sync_window_.get();
  current.transfer_view = transfers_.get();
}

void Editor_UI::build_main_window() {
  main_window_ = new Double_Window(main_width, main_height, "tessaran");
  main_window_->callback(main_window_closed);
  // Widgets whose callback data is taken find their editor here.
  main_window_->user_data(this);
  main_window_->size_range(main_min_width, main_min_height, main_width, main_height);
  Ui_Scale::scale_size_range(main_window_, main_min_width, main_min_height, main_width,
                             main_height);

  menu_ = new Main_Menu(0, 0, menu_w, top_h, [this](Main_Menu::Item item) { menu_action(item); });
  menu_->textsize(label_size);
  const int name_x = main_width - 4 - name_bar_w;
  status_line_ = new Fl_Box(menu_w + 2, 2, name_x - menu_w - 6, top_h - 4);
  status_line_->box(FL_THIN_DOWN_BOX);
  status_line_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  status_line_->labelsize(label_size);
  name_bar_ = new Name_Bar(name_x, (top_h - name_bar_h) / 2, name_bar_w, name_bar_h);

  tabs_ = new Tab_Row(0, tab_row_y, main_width);
  connect_tab_row();
  // The byte traces of the SysEx going in and out, in the gaps of the tab
  // row; they show only while nothing can be in their way.
  scope_in_ = new Fl_Scope(tabs_->scope_x(0), tab_row_y + 1, Message_Log::scope_width, 20,
                           &message_log().scope(1));
  scope_out_ = new Fl_Scope(tabs_->scope_x(1), tab_row_y + 1, Message_Log::scope_width, 20,
                            &message_log().scope(0));
  scope_in_->tooltip("Incoming SysEx");
  scope_out_->tooltip("Outgoing SysEx");
  scope_in_->deactivate();
  scope_out_->deactivate();

  editor_area_ = new Fl_Group(editor_x, editor_y, editor_w, editor_h);
  main_editor_ = new TS_Main(editor_x, editor_y, editor_w, editor_h);
  for (int layer = 0; layer < 4; ++layer) {
    voice_editors_[layer] =
        new TS_Layer_Editor(editor_x, editor_y, editor_w, editor_h, layer,
                            [this](int kind, int l) { show_layer_copy_dialog(kind, l); });
    voice_editors_[layer]->hide();
  }
  program_editor_ =
      new TS_Preset_Editor(editor_x, editor_y, editor_w, editor_h,
                           {[this](int code) { program_screen_->show_copy_dialog(code); },
                            [this] { show_window(arp_editor_window_); }});
  program_editor_->hide();
  editor_area_->end();

  build_right_column();

  drop_box_ = new DND_Box(0, 0, main_width, main_height);
  main_window_->set_drop_box(drop_box_);
  main_window_->on_drop = [this](const std::string& text) { file_dropped(text); };
  main_window_->on_audition_key = [this](bool down) { audition_key(down); };
  main_window_->on_panel_key = [this] { swap_panels(); };
  main_window_->on_resize = [this](int w, int h) { main_window_resized(w, h); };
  // The first control of the window is the category field, where the
  // toolkit would put the keyboard.
  main_window_->on_focus = [this] { focus_home(); };

  main_window_->resizable(main_window_);
  main_window_->end();
}

void Editor_UI::build_right_column() {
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
  undo_->callback(undo_pressed, this);
  undo_->deactivate();
  redo_ = new Fl_Button(column_x + 34, row_y, 28, 24, "@->");
  redo_->tooltip("Redo program parameter change");
  redo_->labelsize(label_size);
  redo_->callback(redo_pressed, this);
  redo_->deactivate();
  value_display_ = new Value_Input(column_x + 66, row_y, 72, 24);
  value_display_->textsize(label_size);
  value_display_->Fl_Valuator::step(1);
  value_display_->set_id(Param::value_display, 0);
  value_display_->tooltip(
      "Shows value of the last change (can be edited with the keyboard, "
      "mousewheel or by dragging) [CTRL+E to focus]");
  value_display_->when(FL_WHEN_RELEASE | FL_WHEN_ENTER_KEY);
  on_release_ = toggle(column_x + 140, row_y, 26, 24, "&DR",
                       "When to transmit the value of the Value display on the left, when using "
                       "it as a valuator. Enabled: transmit on button release or Enter only. "
                       "Disabled: transmit every change");
  on_release_->value(1);
  on_release_->callback([](Fl_Widget* w, void* data) {
    const bool on = static_cast<Fl_Button*>(w)->value() != 0;
    if (cfg) cfg->set(Option::value_display_on_release, on ? 1 : 0);
    editor(data)->settings_screen()->set_value_display_on_release(on);
  });
  edit_all_ = toggle(column_x + 166, row_y, 26, 24, "&EA", "Edit all layers");
  edit_all_->callback(edit_all_pressed, this);
  value_box_->end();

  minipiano_box_ = new Fl_Group(column_x, box_y, column_w, box_h, "MINIPIANO");
  minipiano_box_->box(FL_ENGRAVED_FRAME);
  minipiano_box_->labelsize(label_size);
  minipiano_box_->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
  build_top_mini_piano(column_x + 4, box_y + 5);
  minipiano_box_->end();
  minipiano_box_->hide();

  lower_panel_ = new Fl_Group(column_x, lower_y, column_w, lower_h);
  program_panel_ = new Program_Panel(column_x, lower_y, column_w, lower_h);
  program_panel_->deactivate();
  auto target_pressed = [](Fl_Widget* w, void* data) {
    editor(data)->target_mode_changed(static_cast<Fl_Button*>(w));
  };
  program_panel_->copy->callback(target_pressed, this);
  program_panel_->save->callback(target_pressed, this);
  effects_panel_ = new Effects_Panel(column_x, lower_y, column_w, lower_h);
  effects_panel_->hide();
  lower_panel_->end();

  setup_panel_ = new Multisetup_Panel(column_x, lower_y, column_w, lower_h);
  setup_panel_->hide();
}

void Editor_UI::connect_tab_row() {
  for (int i = 0; i < Tab_Row::tabs; ++i) tabs_->tab[i]->callback(tab_pressed, this);
  for (int v = 0; v < Tab_Row::voices; ++v) {
    tabs_->mute[v]->callback(
        [](Fl_Widget* w, void* data) {
          Editor_UI* e = editor(data);
          for (int l = 0; l < Tab_Row::voices; ++l)
            if (e->tab_row()->mute[l] == w) e->mute_pressed(l);
        },
        this);
    tabs_->solo[v]->callback(
        [](Fl_Widget* w, void* data) {
          Editor_UI* e = editor(data);
          for (int l = 0; l < Tab_Row::voices; ++l)
            if (e->tab_row()->solo[l] == w) e->solo_pressed(l);
        },
        this);
  }
  tabs_->keyboard->callback(
      [](Fl_Widget*, void* data) { editor(data)->menu_action(Main_Menu::Item::window_keyboard); },
      this);
  tabs_->master->callback(master_pressed, this);
  tabs_->links->callback(links_pressed, this);
  tabs_->panels->callback(panels_pressed, this);
}

std::string Editor_UI::status_text() const { return notices_->status_text(); }

// ---- Audition note of the b key ----------------------------------------------

void Editor_UI::set_audition_note(int note, int velocity) {
  audition_note_ = note;
  audition_velocity_ = velocity;
}

void Editor_UI::audition_key(bool down) {
  if (down) {
    if (audition_sounding_ >= 0 || !midi) return;
    audition_sounding_ = audition_note_;
    midi->send_event(note_on, audition_sounding_, audition_velocity_);
    keyboard_screen_->note_state(audition_sounding_, 1);
    return;
  }
  audition_off();
}

void Editor_UI::audition_off() {
  if (audition_sounding_ < 0) return;
  const int note = audition_sounding_;
  audition_sounding_ = -1;
  if (midi) midi->send_event(note_off, note, 0);
  keyboard_screen_->note_state(note, -1);
}

// ---- Dropping a file ---------------------------------------------------------

void Editor_UI::file_dropped(const std::string& text) {
  std::vector<std::string> paths;
  std::string error;
  if (!Drop_Path::take(text, paths, error)) {
    notices_->status(error);
    return;
  }
  dropped_paths_ = paths;
  if (!scheduler) return;
  timer_scheduler_ = scheduler;
  scheduler->add_timeout(0.0, import_dropped, this);
}

bool Editor_UI::import_when_synchronised(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(path, ec);
  std::string why;
  if (ec || path.empty() || !std::filesystem::exists(file, ec)) {
    error = "*** File not found: " + path;
    why = "the file was not found";
  } else if (!std::filesystem::is_regular_file(file, ec) &&
             !std::filesystem::is_directory(file, ec)) {
    error = "*** Not a file: " + path;
    why = "this is not a file";
  } else {
    pending_import_ = file.string();
    return true;
  }
  // Said at start-up, before the status line is there to be read.
  notices_->show_notice("Nothing was imported: " + why + ":\n" + path);
  return false;
}

void Editor_UI::import_named(void* data) {
  auto* self = static_cast<Editor_UI*>(data);
  const std::string path = std::move(self->named_import_);
  self->named_import_.clear();
  if (!path.empty()) Library_Actions::import_named(path);
}

void Editor_UI::import_dropped(void* data) {
  auto* self = static_cast<Editor_UI*>(data);
  const std::vector<std::string> paths = std::move(self->dropped_paths_);
  self->dropped_paths_.clear();
  if (paths.empty()) return;
  if (Library_Actions::goes_to_library(paths))
    Library_Actions::import_and_report(paths);
  else
    Program_File::import_file(paths.front());
}

// ---- Window size, placement ----------------------------------------------------

bool Editor_UI::scopes_shown() const {
  return Ui_Scale::at_its_size(main_window_, main_width, main_height);
}

void Editor_UI::main_window_resized(int, int) {
  Ui_Scale::window_resized_current(main_window_);
  const bool shown = scopes_shown();
  for (Fl_Scope* scope : {scope_in_, scope_out_}) shown ? scope->show() : scope->hide();
}

void Editor_UI::show_window(Fl_Window* w) { Window_Placement::show_window(w); }

Keyboard_Window* Editor_UI::keyboard() const { return keyboard_screen_->keyboard(); }

namespace {

constexpr int mini_piano_w = 187;
constexpr int mini_piano_h = 50;

}  // namespace

void Editor_UI::build_top_mini_piano(int x, int y) {
  top_mini_piano_ = new MiniPiano(x, y, mini_piano_w, mini_piano_h);
  keyboard_screen_->add_mini_piano(top_mini_piano_);
}

void Editor_UI::audition_chosen(int note, int velocity) {
  set_audition_note(note < 0 ? audition_note_ : note, velocity);
}

void Editor_UI::show_main_window() {
  main_window_->show();
  // The keyboard first: taking it may bring the main window forward, and a
  // notice stays above it until it is closed.
  rest_focus();
  notices_->notice_window()->raise();
}

void Editor_UI::build_windows() {
  // In the order the program has always built them.
  arp_editor_window_ =
      new Double_Window(Arp_Editor_Window::window_w, Arp_Editor_Window::window_h, "Arp editor");
  arp_editor_window_->end();
  arp_editor_ = std::make_unique<Arp_Editor_Window>(
      arp_editor_window_, [this](Main_Menu::Item item) { menu_action(item); });
  {
    // The pattern editor's own mini piano shows the incoming notes too.
    Fl_Group* area = arp_editor_->piano_area();
    area->begin();
    keyboard_screen_->add_mini_piano(new MiniPiano(area->x(), area->y(), area->w(), area->h()));
    area->end();
  }
  sync_window_ = std::make_unique<Sync_Window>();
  sync_window_->on_show_log = [this] { show_sync_log_window(); };
  sync_window_->on_show_main = [this] { show_main_window(); };
  sync_window_->on_hidden = [this] { rest_focus(); };
  open_device_ = std::make_unique<Open_Device_Dialog>();
  open_device_->on_device_id_changed = [this](int id) {
    if (cache_dialog_) cache_dialog_->set_device_id(id);
  };
  open_device_->on_about = [this] { about_->show(); };
  preferences_ = std::make_unique<Preferences_Dialog>();
  preferences_->on_fast_sync = [](bool on) { set_fast_sync(on); };
  preferences_->on_size = [](int percent) { Ui_Scale::choose_percent(percent); };
  preferences_->on_knob_drag_mode = [this](int mode) { style_.knob_drag_mode = mode; };
  preferences_->on_knob_colours = [this](Fl_Color knob, Fl_Color scale) {
    style_.knob_colour = knob;
    style_.scale_colour = scale;
  };
  keyboard_window_ = new Double_Window(930, 205, "Keyboard & Ranges");
  keyboard_window_->end();
  keyboard_screen_->build(keyboard_window_, main_editor_);
  message_log_window_ = std::make_unique<Message_Log_Window>();
  sync_log_window_ = std::make_unique<Sync_Log_Window>();
  about_ = std::make_unique<About_Dialog>();
  about_->on_closed_without_device = [this] { device_screen_->show_open_device_dialog(); };
  layer_copy_dialog_ = std::make_unique<Layer_Copy_Dialog>();
  copy_dialog_ = std::make_unique<Copy_Dialog>();
  program_panel_->browser->set_mirror(copy_dialog_->program_browser());
  cache_dialog_ = std::make_unique<Cache_Dialog>();
  library_window_ = std::make_unique<Library_Window>([this] { return status_text(); });
  transfers_ = std::make_unique<Transfer_Screen>(*library_window_);
  notices_ = std::make_unique<Notice_Screen>(status_line_, main_window_);
  logs_ =
      std::make_unique<Log_Screen>(*message_log_window_, *sync_log_window_, scope_in_, scope_out_);
  App_Icon::set_window_icon(main_window_);
}

// ---- Program display -----------------------------------------------------------

// ---- Multisetup panel ----------------------------------------------------------
