/*
 * Builds the program's windows and ties them together with callbacks, then lends their views to
 * the core. The constructor installs the widget host, builds the main window, then the other
 * windows, and last the action objects that work on them. Many callbacks capture this and look up
 * a member only when they run, so they may name objects built later, but must not fire before
 * those exist. attach is a separate step that puts the views in the core's table as plain
 * pointers, and the destructor takes them out again. Ownership stays here throughout.
 */
#include "ui/Editor_UI.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "model/Program_Dump.h"
#include "ui/About_Dialog.h"
#include "ui/App_Icon.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Audition.h"
#include "ui/Cache_Dialog.h"
#include "ui/Compare_Window.h"
#include "ui/Copy_Dialog.h"
#include "ui/Device_Screen.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/File_Imports.h"
#include "ui/Focus_Keeper.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Keyboard_Window.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Library_Window.h"
#include "ui/Log_Screen.h"
#include "ui/Main_Tab_Actions.h"
#include "ui/Main_Window.h"
#include "ui/Menu_Actions.h"
#include "ui/Message_Log_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Notice_Screen.h"
#include "ui/Notice_Window.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Screen.h"
#include "ui/Program_Target.h"
#include "ui/Settings_Screen.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/Transfer_Screen.h"
#include "ui/Ui_Scale.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/MiniPiano.h"

Editor_UI::Editor_UI()
    : host_(std::make_unique<Editor_Widget_Host>(*this)),
      keyboard_screen_(std::make_unique<Keyboard_Screen>()),
      settings_(std::make_unique<Settings_Screen>(*this)),
      device_screen_(std::make_unique<Device_Screen>(*this)),
      program_screen_(std::make_unique<Program_Screen>(*this)) {
  // The host installed before this one is remembered so that the destructor can put it back. Ours
  // has to be in place before Main_Window creates its widgets.
  previous_host_ = installed_widget_host();
  set_widget_host(host_.get());
  Main_Window::Actions actions;
  // menu_actions_ is still null at this point; the lambda reads it when a menu item is chosen. The
  // same holds for tab_actions_, program_target_, imports_ and audition_ below.
  actions.menu = [this](Main_Menu::Item item) { menu_actions_->menu_action(item); };
  actions.copy_layer = [this](int kind, int layer) { show_layer_copy_dialog(kind, layer); };
  actions.copy_program = [this](int code) { program_screen_->show_copy_dialog(code); };
  actions.show_arp_editor = [this] { show_window(arp_editor_window_); };
  actions.mute_pressed = [this](int layer) { tab_actions_->mute_pressed(layer); };
  actions.solo_pressed = [this](int layer) { tab_actions_->solo_pressed(layer); };
  actions.edit_all = [this](bool on) { tab_actions_->set_edit_all(on); };
  actions.value_on_release = [this](bool on) {
    // Without a configuration the choice is not stored, but the next line still applies it to the
    // screen.
    if (cfg) cfg->set(Option::value_display_on_release, on ? 1 : 0);
    settings_->set_value_display_on_release(on);
  };
  actions.target_mode = [this](Fl_Button* which) { program_target_->target_mode_changed(which); };
  actions.dropped = [this](const std::string& text) { imports_->file_dropped(text); };
  actions.audition_key = [this](bool down) { audition_->audition_key(down); };
  actions.focus_home = [this] {
    // focus_ is created last and released first, so this action can run while there is none.
    if (focus_) focus_->focus_home();
  };
  main_ = std::make_unique<Main_Window>(*keyboard_screen_, std::move(actions));
  Window_Placement::set_main_window(main_->window());
  // The windows come before the objects below: File_Imports and Program_Target take *notices_,
  // which build_windows creates.
  build_windows();
  imports_ = std::make_unique<File_Imports>(*notices_);
  // Into the library in the background, with its progress window.
  imports_->into_library = [this](std::vector<std::string> paths) {
    library_window_->import_paths(std::move(paths));
  };
  program_target_ = std::make_unique<Program_Target>(*main_->program_panel(), *notices_);
  audition_ = std::make_unique<Audition>(*keyboard_screen_, *main_->menu());
  // Both action objects receive the whole Editor_UI, so they are made once its windows exist.
  menu_actions_ = std::make_unique<Menu_Actions>(*this);
  tab_actions_ = std::make_unique<Main_Tab_Actions>(*this);
  tab_actions_->connect();
  // The channel buttons' callback data is their parameter's: they find
  // these actions on their window.
  main_->window()->user_data(tab_actions_.get());
  // The program tab is where the editor starts from, so that the previous
  // tab of the main tab is the program tab.
  main_->select_tab(Main_Window::main_tab);
  // Created last, when the main window is complete and its first tab chosen. Until then the
  // callbacks that test focus_ skip their work.
  focus_ = std::make_unique<Focus_Keeper>(*main_);
}

Editor_UI::~Editor_UI() {
  // From here on the callbacks that test focus_ find it null and leave the keyboard focus alone.
  focus_.reset();
  // The window stays with the toolkit, which may still hand it the keyboard.
  main_->window()->on_focus = nullptr;
  // The import timeouts go now, from the scheduler they were added to.
  imports_.reset();
  // Puts the earlier host back only while ours is still installed; a host installed later by
  // someone else stays.
  if (installed_widget_host() == host_.get()) set_widget_host(previous_host_);
  // The core speaks to no screen once its windows are gone.
  Screen_Views* screen = current_screen();
  // attach sets all the views together, so the notices pointer tells whose they are. If another
  // screen has attached since, its views stay untouched.
  if (screen && screen->notices == notices_.get()) *screen = Screen_Views{};
}

void Editor_UI::attach() {
  Screen_Views* screen = current_screen();
  // With no table of views there is nothing to register with, and the call has no effect.
  if (!screen) return;
  Screen_Views& current = *screen;
  current.notices = notices_.get();
  current.settings_view = settings_.get();
  current.device_view = device_screen_.get();
  current.program_view = program_screen_.get();
  current.setup_view = main_->setup_panel();
  current.keyboard_view = keyboard_screen_.get();
  current.log_view = logs_.get();
  current.sync_view = sync_window_.get();
  current.transfer_view = transfers_.get();
}

// Null until the constructor has made main_.
Double_Window* Editor_UI::main_window() const { return main_ ? main_->window() : nullptr; }

std::string Editor_UI::status_text() const { return notices_->status_text(); }

Keyboard_Window* Editor_UI::keyboard() const { return keyboard_screen_->keyboard(); }

void Editor_UI::show_window(Fl_Window* w) { Window_Placement::show_window(w); }

void Editor_UI::show_main_window() {
  main_->window()->show();
  // The keyboard first: taking it may bring the main window forward, and a
  // notice stays above it until it is closed.
  focus_->rest_focus();
  notices_->notice_window()->raise();
}

void Editor_UI::show_sync_log_window() { sync_log_window_->show(); }

void Editor_UI::show_layer_copy_dialog(int kind, int layer) {
  // A missing device and a device without a loaded program end the same way: a status line
  // message, and the dialog stays closed.
  if (!pxk || !pxk->images().edit_buffer()) {
    notices_->status("*** Nothing to save or copy.");
    return;
  }
  layer_copy_dialog_->open(kind, layer);
}

void Editor_UI::build_windows() {
  // In the order the program has always built them.
  arp_editor_window_ =
      new Double_Window(Arp_Editor_Window::window_w, Arp_Editor_Window::window_h, "Arp editor");
  // An FLTK window becomes the current group when it is constructed. Ending it keeps widgets
  // created later from becoming its children by accident.
  arp_editor_window_->end();
  arp_editor_ = std::make_unique<Arp_Editor_Window>(
      arp_editor_window_, [this](Main_Menu::Item item) { menu_actions_->menu_action(item); });
  {
    // The pattern editor's own mini piano shows the incoming notes too.
    Fl_Group* area = arp_editor_->piano_area();
    // Between begin and end a new widget becomes a child of this area. FLTK places it relative to
    // the window, not the group, hence the area's own x and y instead of 0, 0.
    area->begin();
    keyboard_screen_->add_mini_piano(new MiniPiano(area->x(), area->y(), area->w(), area->h()));
    area->end();
  }
  sync_window_ = std::make_unique<Sync_Window>();
  sync_window_->on_show_log = [this] { show_sync_log_window(); };
  sync_window_->on_show_main = [this] { show_main_window(); };
  sync_window_->on_hidden = [this] {
    // The sync window exists before focus_ is made and after it is released, hence the test.
    if (focus_) focus_->rest_focus();
  };
  open_device_ = std::make_unique<Open_Device_Dialog>();
  open_device_->on_device_id_changed = [this](int id) {
    // The cache dialog is built further down, so an id that changes before then is not passed on.
    if (cache_dialog_) cache_dialog_->set_device_id(id);
  };
  open_device_->on_about = [this] { about_->show(); };
  preferences_ = std::make_unique<Preferences_Dialog>();
  preferences_->on_fast_sync = [](bool on) { set_fast_sync(on); };
  preferences_->on_size = [](int percent) { Ui_Scale::choose_percent(percent); };
  preferences_->on_knob_drag_mode = [this](int mode) {
    // The knob mode and colours are written to the host's style, whereas showing values under the
    // knobs goes through settings_.
    host_->style_to_change().knob_drag_mode = mode;
  };
  preferences_->on_show_values = [this](bool on) { settings_->show_values_under_knobs(on); };
  preferences_->on_knob_colours = [this](Fl_Color knob, Fl_Color scale) {
    host_->style_to_change().knob_colour = knob;
    host_->style_to_change().scale_colour = scale;
  };
  keyboard_window_ = new Double_Window(930, 205, "Keyboard & Ranges");
  keyboard_window_->end();
  keyboard_screen_->build(keyboard_window_, main_->main_editor());
  message_log_window_ = std::make_unique<Message_Log_Window>();
  sync_log_window_ = std::make_unique<Sync_Log_Window>();
  about_ = std::make_unique<About_Dialog>();
  // Closing the about window without a device leads to the "Open device" dialog, whose own
  // on_about opens the about window again.
  about_->on_closed_without_device = [this] { device_screen_->show_open_device_dialog(); };
  layer_copy_dialog_ = std::make_unique<Layer_Copy_Dialog>();
  copy_dialog_ = std::make_unique<Copy_Dialog>();
  // Needs both browsers, so it follows the creation of the copy dialog.
  main_->program_panel()->browser->set_mirror(copy_dialog_->program_browser());
  cache_dialog_ = std::make_unique<Cache_Dialog>();
  // The library window gets a function and not the notices themselves, because notices_ is created
  // a few lines below. It must not ask for the status text before that.
  library_window_ = std::make_unique<Library_Window>([this] { return status_text(); });
  // Takes the library window by reference, so that window has to be built first.
  transfers_ = std::make_unique<Transfer_Screen>(*library_window_);
  compare_window_ = std::make_unique<Compare_Window>(
      [this](int id, int layer) { Compare_Window::show_control_in(*main_, id, layer); });
  notices_ = std::make_unique<Notice_Screen>(main_->status_line(), main_->window());
  // Both log windows are passed by reference and must exist by now. The main window's two scopes
  // go in with scope 1 before scope 0; swapping them would exchange their roles.
  logs_ = std::make_unique<Log_Screen>(*message_log_window_, *sync_log_window_, main_->scope(1),
                                       main_->scope(0));
  App_Icon::set_window_icon(main_window());
}
