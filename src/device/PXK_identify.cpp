// Connecting to the device and identifying it: the universal device inquiry,
// the E-mu hardware configuration and the device-information text.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Port_Names.h"
#include "device/Rom_Tables.h"
#include "midi/Builtin_Port.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"

namespace {

constexpr double inquiry_wait = 0.6;           // seconds for the inquiry reply
constexpr double hardware_config_delay = 0.1;  // seconds after the reply
// Seconds the hardware configuration is waited for, besides the packet
// delay: a few dozen bytes, the device answers at once.
constexpr double hardware_config_wait = 0.6;

#if defined(_WIN32)
constexpr const char* platform_name = "Microsoft Windows";
#elif defined(__APPLE__)
constexpr const char* platform_name = "macOS";
#elif defined(__linux__)
constexpr const char* platform_name = "Linux";
#elif defined(__FreeBSD__)
constexpr const char* platform_name = "FreeBSD";
#else
constexpr const char* platform_name = "Unix";
#endif

// Hardware configuration layout: user program count at 7-8, number of sound
// ROMs at 9, then six bytes per ROM from 11 (id, programs, instruments).
constexpr std::size_t hw_user_programs = 7;
constexpr std::size_t hw_rom_count = 9;
constexpr std::size_t hw_first_rom = 11;
constexpr std::size_t hw_rom_size = 6;
constexpr std::size_t hw_min_length = hw_first_rom;  // through byte 10, F7 at the end

// Inquiry reply layout.
constexpr std::size_t iq_device = 2;
constexpr std::size_t iq_family = 6;
constexpr std::size_t iq_member = 8;
constexpr std::size_t iq_version = 10;

// The user hears of what went wrong: in the status line, and in the "Open
// device" dialog's information box when the dialog is up.
void show_connect_problems(const std::vector<std::string>& lines, bool dialog_shown) {
  if (lines.empty() || !notices) return;
  std::string one_line, boxed;
  for (const std::string& l : lines) {
    one_line += (one_line.empty() ? "" : "  ") + l;
    boxed += (boxed.empty() ? "" : "\n") + l;
  }
  notices->status(one_line);
  if (dialog_shown) device_view->set_device_info(boxed);
}

// A new store for id, of the same kind (real device or built-in simulated
// synthesizer) as the one it replaces, or of the kind given: the owner's.
void replace_config_store(int id, bool builtin_synth) {
  if (Process* process = Process::current()) process->replace_config_store(id, builtin_synth);
}
void replace_config_store(int id) { replace_config_store(id, cfg && cfg->builtin_synth()); }

// Whether the device ports open now are the built-in simulated synthesizer's.
bool builtin_synth_open() {
  return midi && (is_builtin_synth_port(Port_Names::output_name(midi->output_port())) ||
                  is_builtin_synth_port(Port_Names::input_name(midi->input_port())));
}

}  // namespace

void PXK::connect(bool autoconnect, int id) {
  if (!cfg || cfg->get(Option::device_id) != id) replace_config_store(id);
  const Port_Names::Lookup lookup = Port_Names::resolve_saved_ports();
  std::vector<std::string> problems;
  const std::string report = cfg->take_load_report();
  if (!report.empty()) problems.push_back(report);
  problems.insert(problems.end(), lookup.messages.begin(), lookup.messages.end());
  if (lookup.device_port_missing) {
    // A port that is not there is not replaced by whatever sits at its old
    // position: the user chooses.
    if (device_view) device_view->show_open_device_dialog();
    show_connect_problems(problems, true);
    return;
  }
  const int out_port = cfg->get(Option::output_port);
  const int in_port = cfg->get(Option::input_port);
  if (out_port >= 0 && in_port >= 0) {
    if (!autoconnect) {
      if (device_view) device_view->show_open_device_dialog();
      show_connect_problems(problems, true);
      return;
    }
    bool out_ok = midi && midi->open_output(out_port);
    if (out_ok && device_view) device_view->select_output_port(out_port);
    bool in_ok = midi && midi->open_input(in_port);
    if (in_ok && device_view) device_view->select_input_port(in_port);
    const int ctrl_port = cfg->get(Option::controller_port);
    if (ctrl_port >= 0 && midi && midi->open_controller(ctrl_port) && device_view)
      device_view->select_controller_port(ctrl_port);
    // Carry on: the inquiry finds out whether anything answers.
    if ((!out_ok || !in_ok) && device_view) device_view->show_open_device_dialog();
    show_connect_problems(problems, !out_ok || !in_ok);
  } else if (!midi || !midi->input_open() || !midi->output_open()) {
    if (device_view) device_view->show_open_device_dialog();
    show_connect_problems(problems, true);
    return;
  } else {
    show_connect_problems(problems, false);
  }
  inquire(cfg->get(Option::device_id));
}

void PXK::inquire(int id) {
  if (names_.synced()) return;
  identity_.set_device_id(id < 0 || id > Emu::any_device ? Emu::any_device : id);
  rejected_reply = Rejected_Reply();
  // Identification starts afresh: whatever the previous one was waiting for
  // is not waited for any more.
  hardware_request.stop();
  setup_request.stop();
  program_request.stop();
  if (scheduler) scheduler->remove_timeout(&PXK::hardware_config_timeout, this);
  inquiry_request.start();
}

Retried_Request::Step PXK::inquiry_step() {
  Retried_Request::Step s;
  s.name = "device inquiry";
  s.send = [this] {
    // The flags are set before the messages go out so that a reply can
    // never find them stale.
    exchange().cancel_requested = false;
    identity_.set_inquiry_pending(true);
    identity_.set_family(-1);
    // A request still unanswered from before must not block the
    // hardware-configuration request that follows the reply.
    exchange().request_pending = false;
    send_inquiry(identity_.device_id());
  };
  s.timeout = [] { return inquiry_wait; };
  s.failure_text = [this](const Retried_Request& r) { return inquiry_failure_text(r); };
  s.given_up = [this] { identity_.set_inquiry_pending(false); };
  return s;
}

std::string PXK::inquiry_failure_text(const Retried_Request& r) const {
  const std::string tries = std::to_string(r.tries_sent()) + " tries";
  const int device_id = identity_.device_id();
  const std::string asked = std::to_string(device_id);
  if (rejected_reply.device == Emu::any_device)
    return "The device inquiry was answered in the name of every device (id 127, " + tries +
           ").\nSet a SysEx device id from 0 to 126 on the device.";
  if (rejected_reply.device >= 0) {
    const std::string answered = std::to_string(rejected_reply.device);
    return "The device inquiry for SysEx id " + asked + " was answered by the device with id " +
           answered + " (" + tries + ").\nSet the SysEx device id on the device to " + asked +
           ", or choose " + answered + " as the ID in the Open device dialog.";
  }
  if (rejected_reply.family >= 0)
    return "The device inquiry was answered by a device that is not of the Proteus 2000 "
           "family (family code " +
           std::to_string(rejected_reply.family) + ", " + tries +
           ").\nCheck that the MIDI ports chosen are the ones your E-mu device is connected to.";
  return "The device did not answer the device inquiry after " + tries +
         ".\nCheck that it is switched on, that its MIDI cables go both ways and that the MIDI "
         "ports chosen are the ones it is connected to" +
         (device_id == Emu::any_device ? std::string(".")
                                       : "; its SysEx device id must be " + asked + ".");
}

std::string PXK::refusal_text(const char* what, const Retried_Request& r) {
  return std::string("The device refused ") + what + ": it answered CANCEL to " +
         std::to_string(r.refusals()) + " of " + std::to_string(r.tries_sent()) +
         " tries.\nCheck that it is not busy (a menu open on its front panel, a transfer "
         "running), then retry.";
}

std::string PXK::device_id_advice() const {
  return "Check that it is switched on, that its MIDI cables go both ways and that its SysEx "
         "device id is " +
         std::to_string(identity_.device_id()) + ".";
}

void PXK::hardware_config_timeout(void* self) { static_cast<PXK*>(self)->hardware_request.start(); }

Retried_Request::Step PXK::hardware_config_step() {
  Retried_Request::Step s;
  s.name = "hardware configuration request";
  s.send = [] {
    // The previous try's request was not answered: it is withdrawn.
    exchange().request_pending = false;
    request_hardware_config();
  };
  s.timeout = [] {
    return hardware_config_wait + (cfg ? cfg->get(Option::packet_delay) : 0) / 1000.0;
  };
  s.failure_text = [this](const Retried_Request& r) {
    if (r.last_refused()) return refusal_text("the hardware configuration request", r);
    return "The device did not answer the hardware configuration request after " +
           std::to_string(r.tries_sent()) + " tries.\n" + device_id_advice();
  };
  s.given_up = [] { exchange().request_pending = false; };
  return s;
}

void PXK::incoming_cancel() {
  for (Retried_Request* r : {&inquiry_request, &hardware_request, &setup_request, &program_request})
    if (r->running()) r->refused();
}

void PXK::incoming_inquiry_data(const uint8_t* m, std::size_t length) {
  if (!m || length < Inquiry::reply_length) return;
  if (!identity_.inquiry_pending() || names_.synced()) return;
  const int family = read14u(m + iq_family);
  if (family != Emu::inquiry_family) {
    rejected_reply.family = family;
    identity_.set_family(-1);
    return;
  }
  identity_.set_family(family);
  const int device_id = identity_.device_id();
  const int answering = m[iq_device] & 0x7F;
  // Another device answered, or one in the name of every device (127 is no
  // device's own id): the inquiry is asked again.
  if ((answering != device_id && device_id != Emu::any_device) || answering == Emu::any_device) {
    rejected_reply.device = answering;
    identity_.set_family(-1);
    return;
  }
  identity_.set_inquiry_pending(false);
  inquiry_request.answered();
  // The built-in simulated synthesizer keeps its settings and name caches
  // apart: whatever store was in use, the one for the device that answered
  // on these ports takes over before anything is synchronised.
  const bool builtin = builtin_synth_open();
  if (device_id == Emu::any_device) {
    identity_.set_device_id(answering);
    if (device_view) device_view->set_dialog_device_id(answering);
    replace_config_store(answering, builtin);
  } else if (!cfg || cfg->builtin_synth() != builtin) {
    replace_config_store(device_id, builtin);
  }
  set_device_id(identity_.device_id());
  if (scheduler) {
    scheduler->remove_timeout(&PXK::hardware_config_timeout, this);
    scheduler->add_timeout(hardware_config_delay, &PXK::hardware_config_timeout, this);
  }
  identity_.set_os_version(m + iq_version);
  identity_.set_member(read14u(m + iq_member));
  apply_model_features();
}

void PXK::apply_model_features() {
  if (!device_view) return;
  const bool full = identity_.member() != audity_2000;
  device_view->set_audition_available(full);
  device_view->set_riff_controls_active(full);
  device_view->set_arp_post_delay_shown(full);
  device_view->set_arp_pre_delay_label(full ? "Pre D" : "Delay");
}

void PXK::incoming_hardware_config(const uint8_t* m, std::size_t length) {
  if (!m || length < hw_min_length) return;
  hardware_request.answered();
  clear_rom_slots();
  identity_.set_user_program_count(read14u(m + hw_user_programs));
  identity_.set_rom_id(0, 0);
  identity_.set_rom(0, std::make_unique<ROM>(0, identity_.user_program_count(), 0));

  // The ROM descriptions lie between byte 11 and the closing F7; a count
  // beyond what the message holds or beyond our four slots is reported, and
  // only the ROMs that are both present and fit are used.
  const int claimed = m[hw_rom_count] & 0x7F;
  const std::size_t body_end = length - 1;  // index of F7
  const int present =
      body_end > hw_first_rom ? static_cast<int>((body_end - hw_first_rom) / hw_rom_size) : 0;
  int used = claimed < present ? claimed : present;
  if (used > Device_Identity::max_sound_roms) used = Device_Identity::max_sound_roms;
  for (int i = 1; i <= used; ++i) {
    const uint8_t* r = m + hw_first_rom + hw_rom_size * (i - 1);
    const int id = read14u(r);
    identity_.set_rom(i, std::make_unique<ROM>(id, read14u(r + 2), read14u(r + 4)));
    identity_.set_rom_id(i, id & 0xFF);
  }
  identity_.set_rom_count(used);

  show_device_info();

  // After the device information, which starts the sync log afresh.
  char line[160];
  if (claimed > present) {
    std::snprintf(line, sizeof line,
                  "Hardware configuration lists %d sound ROMs but describes only %d.\n", claimed,
                  present);
    sync_log(line);
  }
  for (int i = Device_Identity::max_sound_roms + 1; i <= claimed && i <= present; ++i) {
    const int id = read14u(m + hw_first_rom + hw_rom_size * (i - 1));
    std::snprintf(line, sizeof line,
                  "Sound ROM %d (%s, id %d) ignored: only %d ROMs are supported.\n", i,
                  rom_name(id).c_str(), id, Device_Identity::max_sound_roms);
    sync_log(line);
  }

  // Without a sound ROM the user bank, the multisetups and the user
  // patterns are still there to edit: the synchronisation goes on with them.
  if (device_view && device_view->open_device_dialog_shown()) {
    device_view->activate_open_button();
    return;
  }
  Synchronize();
}

void PXK::show_device_info() {
  if (!identity_.rom(0)) return;
  const std::string text = identity_.device_info();
  if (device_view) device_view->set_device_info(text);
  char header[200];
  std::snprintf(header, sizeof header, "tessaran %s on %s\nClosed loop up/down %d/%d\n\n",
                TESSARAN_VERSION, platform_name, cfg ? cfg->get(Option::closed_loop_upload) : 0,
                cfg ? cfg->get(Option::closed_loop_download) : 0);
  sync_log_clear();
  sync_log(header);
  sync_log(text.c_str());
  sync_log("\n\n");
}
