/*
 * Runs the dialog that picks the MIDI ports and the device id and then starts the synchronisation.
 * FLTK calls the static callbacks with the dialog as user data, and they work on midi, pxk and
 * cfg, which are tested for null before use. Choosing a port or an id, or pressing Update, first
 * forgets the identified device, which turns Open off, and then sends an inquiry or connects a new
 * device object; activate_open() turns Open on again. The setters for ports, id and delay change
 * what is shown without running these callbacks, so they can mirror state that was set elsewhere.
 */
#include "ui/Open_Device_Dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cstdlib>
#include <iterator>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "midi/Midi_Link.h"
#include "model/Param.h"
#include "ui/Exit_Actions.h"
#include "ui/Port_Menu.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Menu_Style.h"

const char* const Open_Device_Dialog::help_one =
    "Select the MIDI ports your PXK is connected to. tessaran will automatically detect the "
    "device. Push Open to synchronize tessaran. tessaran will automatically connect to your "
    "device on its next start.";
const char* const Open_Device_Dialog::help_two =
    "With multiple PXK's each must have assigned a unique Sysex Device ID. To select a device "
    "to synchronize tessaran to, use the ID selector below. tessaran keeps a configuration for "
    "every ID it synchronizes to.";

namespace {

constexpr const char* select_label = "Select...";
// The labels are milliseconds, but the index is what set_packet_delay_item() takes and what is
// stored under Option::packet_delay, so reordering the list changes the meaning of stored values.
constexpr const char* delay_items[] = {"0", "10", "40", "90", "160"};
constexpr int initial_delay_item = 1;
// One below any_device (127), which stands for no single unit.
constexpr int max_device_id = 126;

// Row positions of the dialog.
constexpr int left = 10;
constexpr int inner = 50;
constexpr int inner_width = 210;
constexpr int ports_y = 68;
constexpr int device_y = 160;
// Nine lines in the information box: either help text, the device and its
// ROMs, or the whole of a message saying why a device did not answer, without
// scrolling; anything longer scrolls.
constexpr int info_h = 132;
// Each row follows from the one above: id_y = 160 + 7 + 132 + 6 = 305, delay_y = 336, device_h =
// 207, help_y = 377 and buttons_y = 410. The last buttons end at 435 in a window 444 high, so
// raising info_h by more than 9 needs a taller window.
constexpr int id_y = device_y + 7 + info_h + 6;
constexpr int delay_y = id_y + 31;
constexpr int device_h = delay_y + 25 + 6 - device_y;
constexpr int help_y = device_y + device_h + 10;
constexpr int buttons_y = help_y + 33;

// Fl_Box keeps the pointer to text without copying it, so text has to outlive the box; the callers
// pass literals.
Fl_Box* side_label(int x, int y, int w, int h, const char* text) {
  auto* b = new Fl_Box(x, y, w, h, text);
  b->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
  b->labelsize(13);
  return b;
}

}  // namespace

Open_Device_Dialog::Open_Device_Dialog() {
  // The window becomes the current group here: widgets made before its end() become its children
  // and are deleted with it.
  window_ = new Fl_Double_Window(width, height, "Open device");
  window_->callback(close_requested, this);

  auto* heading = new Fl_Box(left, 5, width - 2 * left, 25, "Open device");
  heading->labelfont(FL_BOLD);
  heading->labelsize(16);
  portable_ = new Fl_Box(left, 30, width - 2 * left, 15, "Using portable configuration");
  portable_->labelsize(11);
  portable_->hide();

  auto* ports = new Fl_Group(left, ports_y, width - 2 * left, 68, "MIDI ports");
  ports->box(FL_ENGRAVED_FRAME);
  ports->align(FL_ALIGN_TOP_LEFT);
  side_label(left + 2, ports_y + 7, inner - left - 6, 25, "Out");
  output_menu_ = new Menu_Button(inner, ports_y + 7, inner_width, 25, select_label);
  output_menu_->tooltip("OUT: Select the MIDI port that is connected to MIDI IN of your device.");
  output_menu_->callback(output_chosen, this);
  side_label(left + 2, ports_y + 36, inner - left - 6, 25, "In");
  input_menu_ = new Menu_Button(inner, ports_y + 36, inner_width, 25, select_label);
  input_menu_->tooltip("IN: Select the MIDI port that is connected to MIDI OUT of your device.");
  input_menu_->callback(input_chosen, this);
  ports->end();

  auto* device = new Fl_Group(left, device_y, width - 2 * left, device_h, "Device");
  device->box(FL_ENGRAVED_FRAME);
  device->align(FL_ALIGN_TOP_LEFT);
  // A text display does not own its buffer, so the dialog keeps it.
  info_buffer_ = std::make_unique<Fl_Text_Buffer>();
  info_ = new Fl_Text_Display(inner, device_y + 7, inner_width, info_h, "Info");
  info_->align(FL_ALIGN_LEFT);
  info_->labelsize(FL_NORMAL_SIZE);
  info_->tooltip(
      "Shows device information for the selected device (updates automatically on every port "
      "or ID change).");
  info_->buffer(info_buffer_.get());
  info_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  info_->textsize(11);
  info_->scrollbar_width(12);
  set_info(help_one);
  id_ = new Fl_Spinner(inner, id_y, 60, 25, "ID");
  id_->tooltip(
      "ID: Must be unique for every device you intend to use tessaran with (you can set the ID "
      "in the Master Menu of your device)!");
  // This limits what the user can step to. value() does not clamp, so code can still show
  // any_device, 127.
  id_->range(0, max_device_id);
  id_->step(1);
  id_->format("%g");
  id_->value(any_device);  // any device, until the configuration says otherwise
  id_->callback(id_changed, this);
  update_ = new Fl_Button(inner + 70, id_y, 70, 25, "Update");
  update_->tooltip("Request device information.");
  update_->callback(update_pressed, this);
  delay_ = new Fl_Choice(inner + inner_width - 60, delay_y, 60, 25, "Sysex packet delay [ms]");
  Menu_Style::pop_up_flat(delay_);
  delay_->tooltip(
      "Delay: Change the response delay for preset dump requests. Also used when synchronizing "
      "(try higher values when you see garbage in the name browsers).");
  for (const char* item : delay_items) delay_->add(item);
  delay_->value(initial_delay_item);
  delay_->callback(delay_chosen, this);
  device->end();

  // The help buttons say what they show.
  constexpr int help_w = (width - 2 * left - 10) / 3;
  // help_w is (280 - 20 - 10) / 3 = 83, which puts the three buttons at x 10, 98 and 186; the last
  // ends at 269, one pixel inside the right margin.
  help_one_button_ = new Fl_Button(left, help_y, help_w, 25, "Help: ports");
  help_one_button_->tooltip("Show how to choose the ports and open the device");
  help_one_button_->callback(help_one_pressed, this);
  help_two_button_ = new Fl_Button(left + help_w + 5, help_y, help_w, 25, "Help: IDs");
  help_two_button_->tooltip("Show how to work with several devices and their IDs");
  help_two_button_->callback(help_two_pressed, this);
  about_ = new Fl_Button(left + 2 * (help_w + 5), help_y, help_w, 25, "About");
  about_->tooltip("Show the version of tessaran");
  for (Fl_Button* b : {help_one_button_, help_two_button_, about_}) b->labelsize(12);
  about_->callback(about_pressed, this);
  open_ = new Fl_Button(width - left - 135, buttons_y, 65, 25, "Open");
  open_->callback(open_pressed, this);
  open_->deactivate();  // until a device identified itself
  exit_ = new Fl_Button(width - left - 65, buttons_y, 65, 25, "Exit");
  exit_->callback(exit_pressed);
  window_->end();
}

Open_Device_Dialog::~Open_Device_Dialog() { delete window_; }

void Open_Device_Dialog::show() { Window_Placement::show_window(window_); }

void Open_Device_Dialog::hide() { window_->hide(); }

bool Open_Device_Dialog::shown() const { return window_->shown() && window_->visible(); }

// The entry after the ports that says why a system lists none; ports stay
// at the indices the transport gives them.
void Open_Device_Dialog::set_problem_entries(bool shown) {
  for (auto [menu, names] :
       {std::pair{output_menu_, &output_names_}, std::pair{input_menu_, &input_names_}}) {
    // The number of names is the index just behind the last port. FLTK's size() counts the
    // terminating item too: 3 ports give 4, and 5 with the extra entry, so remove(3) takes that
    // entry away and the loop stops. This also runs when shown is true, so the entry cannot appear
    // twice.
    const int ports = static_cast<int>(names->size());
    while (menu->size() > ports + 1) menu->remove(ports);
    if (shown && !port_problems_.empty())
      menu->add(Port_Menu::item_text(port_problems_).c_str(), 0, nullptr, nullptr,
                FL_MENU_INACTIVE);
  }
}

void Open_Device_Dialog::add_output_port(const std::string& name) {
  // The extra entry has to go before the name is counted. With 3 ports and the entry at index 3,
  // pushing the name first would leave the entry there and put the new port at 4, while its name
  // is at 3 in output_names_.
  set_problem_entries(false);
  output_names_.push_back(name);
  output_menu_->add(Port_Menu::item_text(name).c_str());
  set_problem_entries(true);
}

void Open_Device_Dialog::add_input_port(const std::string& name) {
  set_problem_entries(false);
  input_names_.push_back(name);
  input_menu_->add(Port_Menu::item_text(name).c_str());
  set_problem_entries(true);
}

void Open_Device_Dialog::show_port_problems(const std::string& text) {
  set_problem_entries(false);
  port_problems_ = text;
  set_problem_entries(true);
}

void Open_Device_Dialog::clear_ports() {
  output_names_.clear();
  input_names_.clear();
  output_menu_->clear();
  input_menu_->clear();
  // The names are cleared by now, so the extra entry goes in at index 0.
  set_problem_entries(true);
  output_menu_->copy_label(select_label);
  input_menu_->copy_label(select_label);
}

// Shows the port at index on the button, or the select label when index lies outside names;
// port_chosen() passes -1 for that when nothing was opened. The label is copied because
// label_text() returns a temporary string.
void Open_Device_Dialog::show_port(Fl_Menu_Button* menu, const std::vector<std::string>& names,
                                   int index) {
  if (index >= 0 && index < static_cast<int>(names.size())) {
    menu->value(index);
    menu->copy_label(Port_Menu::label_text(names[static_cast<std::size_t>(index)]).c_str());
  } else {
    menu->copy_label(select_label);
  }
  menu->redraw();
}

// Setting a menu's value runs no callback, so this opens no port and sends no inquiry.
void Open_Device_Dialog::select_output_port(int index) {
  show_port(output_menu_, output_names_, index);
}

void Open_Device_Dialog::select_input_port(int index) {
  show_port(input_menu_, input_names_, index);
}

void Open_Device_Dialog::set_info(const std::string& text) {
  info_buffer_->text(text.c_str());
  // Back to the first line, in case the former text was scrolled.
  info_->scroll(0, 0);
}

std::string Open_Device_Dialog::info_text() const {
  // text() returns an allocated copy that the caller must free, hence the copy into out before
  // std::free().
  char* text = info_buffer_->text();
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

void Open_Device_Dialog::activate_open() { open_->activate(); }

// value() does not run id_changed(), so the device object is not replaced.
void Open_Device_Dialog::set_device_id(int id) { id_->value(id); }

void Open_Device_Dialog::set_packet_delay_item(int item) {
  // An item outside 0 to 4 is ignored and the former choice stays.
  if (item >= 0 && item < static_cast<int>(std::size(delay_items))) delay_->value(item);
}

void Open_Device_Dialog::show_portable_label(bool shown) {
  if (shown)
    portable_->show();
  else
    portable_->hide();
}

// Whatever was identified no longer holds once the port or id changes.
void Open_Device_Dialog::forget_device() {
  // Open stays off until activate_open(), so it cannot start a synchronisation on the strength of
  // an earlier identification.
  open_->deactivate();
  set_info("");
}

void Open_Device_Dialog::close_requested(Fl_Widget*, void* self) {
  static_cast<Open_Device_Dialog*>(self)->hide();
}

void Open_Device_Dialog::id_changed(Fl_Widget*, void* self) {
  auto* s = static_cast<Open_Device_Dialog*>(self);
  // Read once, so that the hook and the new device object get the same id.
  const int id = static_cast<int>(s->id_->value());
  s->forget_device();
  if (s->on_device_id_changed) s->on_device_id_changed(id);
  // Each id has a configuration of its own: the old device object takes its
  // store with it and the new one connects with the store of this id.
  Process::current()->replace_device().connect(true, id);
}

void Open_Device_Dialog::update_pressed(Fl_Widget*, void* self) {
  auto* s = static_cast<Open_Device_Dialog*>(self);
  s->forget_device();
  // Asks for the id in the spinner, where port_chosen() asks for any_device.
  if (pxk) pxk->inquire(static_cast<int>(s->id_->value()));
}

void Open_Device_Dialog::delay_chosen(Fl_Widget*, void* self) {
  auto* s = static_cast<Open_Device_Dialog*>(self);
  // value() is the item's index: choosing "40" stores 2.
  if (cfg) cfg->set(Option::packet_delay, s->delay_->value());
}

void Open_Device_Dialog::port_chosen(Fl_Menu_Button* menu, const std::vector<std::string>& names,
                                     bool output) {
  // The menu index serves as the transport's index and as the index into names, which holds
  // because the extra entry comes after the ports.
  const int index = menu->value();
  forget_device();
  // Without a transport this is false, and the button goes back to the select label as after a
  // failed opening.
  const bool opened = midi && (output ? midi->open_output(index) : midi->open_input(index));
  show_port(menu, names, opened ? index : -1);
  // The id of the device behind a newly chosen port is not known yet, so the inquiry is not
  // limited to the spinner's id.
  if (opened && pxk) pxk->inquire(any_device);
}

void Open_Device_Dialog::output_chosen(Fl_Widget*, void* self) {
  auto* s = static_cast<Open_Device_Dialog*>(self);
  s->port_chosen(s->output_menu_, s->output_names_, true);
}

void Open_Device_Dialog::input_chosen(Fl_Widget*, void* self) {
  auto* s = static_cast<Open_Device_Dialog*>(self);
  s->port_chosen(s->input_menu_, s->input_names_, false);
}

void Open_Device_Dialog::help_one_pressed(Fl_Widget*, void* self) {
  static_cast<Open_Device_Dialog*>(self)->set_info(help_one);
}

void Open_Device_Dialog::help_two_pressed(Fl_Widget*, void* self) {
  static_cast<Open_Device_Dialog*>(self)->set_info(help_two);
}

void Open_Device_Dialog::about_pressed(Fl_Widget*, void* self) {
  auto* s = static_cast<Open_Device_Dialog*>(self);
  s->hide();
  if (s->on_about) s->on_about();
}

void Open_Device_Dialog::open_pressed(Fl_Widget*, void* self) {
  auto* s = static_cast<Open_Device_Dialog*>(self);
  // Nothing below turns Open on again, whatever the outcome; that takes another activate_open().
  s->open_->deactivate();
  if (cfg) {
    // The choice is stored first and then read back, so the parameter sent is what the store
    // holds.
    cfg->set(Option::packet_delay, s->delay_->value());
    send_parameter(Param::packet_delay, cfg->get(Option::packet_delay));
  }
  // Ports are remembered only when Synchronize() reports success; otherwise the stored ones stay.
  // Without a transport the menu choices are stored instead.
  if (pxk && pxk->Synchronize() && cfg) {
    // The ports in use now are the ones to reopen at the next start.
    cfg->set(Option::output_port, midi ? midi->output_port() : s->output_menu_->value());
    cfg->set(Option::input_port, midi ? midi->input_port() : s->input_menu_->value());
  }
  // The dialog goes away even when the synchronisation was not started.
  s->hide();
}

void Open_Device_Dialog::exit_pressed(Fl_Widget*, void*) { quit_without_questions(); }
