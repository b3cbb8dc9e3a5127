/*
 * Turns the arguments of the simulator into a Sim_Options and builds its help text. parse() walks
 * the arguments once from left to right and writes straight into the configuration, its timing and
 * its fault switches. Small lambdas inside it fetch and check the value that follows an option;
 * they share the loop index and the error text, so a failed fetch has already explained itself
 * when the loop stops. usage() combines fixed text with the model and ROM tables.
 */
#include "sim/Sim_Command_Line.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "sim/Sim_Codes.h"
#include "sim/Sim_Tables.h"

namespace {

// Accepts a number only if the whole text is consumed and it lies within low to high, both
// included; out is left alone on failure. A number too large for long is clamped by strtol to the
// end of its range and so fails the range test.
bool to_int(const std::string& text, int low, int high, int& out, int base = 10) {
  // On an empty text strtol gives 0 with end at the terminator, which would pass as a valid zero.
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, base);
  if (*end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

// A request named by its E-mu command byte in hex ("0A", "11"), or "inquiry".
bool to_command(const std::string& text, int& out) {
  // The inquiry key, 0x106, lies above the 0x7F limit used below, so no hex command byte can be
  // mistaken for it.
  if (text == "inquiry") {
    out = sim_cmd::inquiry_key;
    return true;
  }
  // "0x11" and "11" both give 17. A bare "0x" leaves an empty text, which to_int refuses.
  std::string t = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
  return to_int(t, 0, 0x7F, out, 16);
}

// An empty text gives no items and a trailing comma adds none, but "4,,5" gives an empty middle
// item, which to_int then refuses.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ',')) out.push_back(item);
  return out;
}

}  // namespace

std::string Sim_Command_Line::usage() {
  std::ostringstream o;
  o << "Usage: tessaran-sim [options]\n"
       "A simulated synthesizer of the Proteus 2000 family on MIDI ports of its own\n"
       "(\"<client>:in\" and \"<client>:out\"), for trying tessaran without hardware.\n\n"
       "Device:\n"
       "  --model CODE          model code of the inquiry reply (default 3, Proteus 2000)\n"
       "  --device-id N         SysEx device id 0-126 (default 0)\n"
       "  --roms ID[,ID...]     sound ROM ids, at most four (default 4, Composer); 'none'\n"
       "  --revision XXXX       four-character software revision (default 2.20)\n"
       "  --seed N              seed of the generated names and programs (default 1)\n"
       "  --short-programs      send 1605-byte program images\n"
       "  --user-programs N     size of the user bank, 0-16383 (default: the model's)\n"
       "  --line-rate on|off    MIDI line timing: 320 us a byte, processing and packet\n"
       "                        delay (default on)\n\n"
       "Faults (for testing the editor):\n"
       "  --silent CMD          never answer request CMD (hex command byte, or 'inquiry');\n"
       "                        may be repeated\n"
       "  --cancel CMD          answer request CMD with CANCEL (7D); may be repeated\n"
       "  --drop-replies N      lose the next N messages sent\n"
       "  --drop-share P        lose each message sent with a chance of P percent\n"
       "  --drop-seed N         seed of the losses of --drop-share (default 1)\n"
       "  --corrupt-packet K    bad checksum in program data packet K, the first time\n"
       "  --corrupt-always      ... every time it is sent\n"
       "  --skip-packet K       never send program data packet K, the first time it is due\n"
       "  --nak-uploads N       refuse the first N packets of an upload\n"
       "  --wait-messages       a WAIT (7C) before every message sent\n"
       "  --realtime-bytes      clock bytes (F8) between and inside messages sent\n"
       "  --inquiry-id N        answer the inquiry with device id N\n"
       "  --inquiry-family N    answer the inquiry with family code N\n"
       "  --foreign-sysex       a SysEx message of another manufacturer before each message\n"
       "  --oversized-dump      program dumps longer than any of the family\n"
       "  --cancel-numbered     answer program requests with a number (not the edit\n"
       "                        buffer) with CANCEL\n\n"
       "Ports and output:\n"
       "  --system jack|alsa    MIDI system (default: the first usable)\n"
       "  --client NAME         client name (default tessaran-sim)\n"
       "  --log                 print every message received and sent in hex\n"
       "  --help                this text\n\n"
       "Models:";
  int count = 0;
  const Sim_Model* models = sim_models(count);
  // Starts a new line before entries 0, 4, 8 and so on, giving four models a line.
  for (int i = 0; i < count; ++i)
    o << (i % 4 ? ", " : "\n  ") << models[i].code << " " << models[i].name;
  o << "\nROM ids:";
  // Reuses count, which from here on is the number of ROMs.
  const Sim_Rom* roms = sim_roms(count);
  for (int i = 0; i < count; ++i) o << (i % 6 ? ", " : "\n  ") << roms[i].id << " " << roms[i].name;
  o << "\n";
  return o.str();
}

// An option given twice takes its last value, except --silent and --cancel, which collect theirs.
// On failure out keeps what was set before the bad argument, so it is meaningful only after true.
bool Sim_Command_Line::parse(const std::vector<std::string>& args, Sim_Options& out,
                             std::string& error) {
  out = Sim_Options();
  // tessaran-sim talks to a separate program over a real line: timing on.
  out.config.timing = Sim_Timing::realistic();
  Sim_Config& c = out.config;
  Sim_Faults& f = c.faults;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one starting with dashes, and moves i past it so
    // that the loop doesn't read it as an option.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    // The target changes only on success. Fields whose default is -1, such as user_programs, keep
    // it unless the option is given, since the ranges used here start at 0 or 1.
    auto number = [&](int low, int high, int& target) {
      std::string v;
      if (!value(v)) return false;
      if (!to_int(v, low, high, target)) {
        error = "bad value for " + a + ": " + v;
        return false;
      }
      return true;
    };
    auto command = [&](std::set<int>& target) {
      std::string v;
      int cmd = 0;
      if (!value(v)) return false;
      if (!to_command(v, cmd)) {
        error = "bad request for " + a + ": " + v + " (hex command byte or 'inquiry')";
        return false;
      }
      target.insert(cmd);
      return true;
    };
    std::string v;
    int n = 0;
    bool ok = true;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later still makes the call fail.
      out.help = true;
    } else if (a == "--model") {
      ok = number(0, 16383, c.model);
    } else if (a == "--device-id") {
      // Stops at 126 because 127 (7F) addresses all devices.
      ok = number(0, 126, c.device_id);
    } else if (a == "--user-programs") {
      ok = number(0, 16383, c.user_programs);
    } else if (a == "--roms") {
      ok = value(v);
      // Drops the default ROM, or the list of an earlier --roms; with "none" the list stays empty.
      c.roms.clear();
      if (ok && v != "none") {
        for (const std::string& id : split(v)) {
          if (!to_int(id, 1, 16383, n)) {
            error = "bad ROM id: " + id;
            return false;
          }
          c.roms.push_back(n);
        }
        // Counted after the loop, so a bad id is reported ahead of a list that is too long.
        if (c.roms.size() > static_cast<std::size_t>(sim_size::max_roms)) {
          error = "at most four sound ROMs";
          return false;
        }
      }
    } else if (a == "--revision") {
      ok = value(v);
      if (ok && v.size() != 4) {
        error = "the revision has four characters";
        return false;
      }
      c.revision = v;
    } else if (a == "--seed") {
      ok = value(v);
      char* end = nullptr;
      // strtoull sets errno on overflow but never clears it; a leftover ERANGE would refuse a good
      // seed.
      errno = 0;
      if (ok) c.seed = std::strtoull(v.c_str(), &end, 10);
      // strtoull takes a sign and leading blanks and wraps negative numbers;
      // a seed is plain digits that fit.
      if (ok && (v.empty() || v[0] < '0' || v[0] > '9' || *end != '\0' || errno == ERANGE)) {
        error = "bad seed: " + v;
        return false;
      }
    } else if (a == "--short-programs") {
      c.short_programs = true;
    } else if (a == "--line-rate") {
      ok = value(v);
      if (ok && v != "on" && v != "off") {
        error = "--line-rate takes on or off";
        return false;
      }
      // "off" also removes the processing delay and the packet delay, not just the time per byte.
      c.timing = v == "on" ? Sim_Timing::realistic() : Sim_Timing();
    } else if (a == "--silent") {
      ok = command(f.silent_to);
    } else if (a == "--cancel") {
      ok = command(f.cancel);
    } else if (a == "--drop-replies") {
      ok = number(0, 1000000, f.drop_replies);
    } else if (a == "--drop-share") {
      ok = value(v);
      char* end = nullptr;
      const double percent = ok ? std::strtod(v.c_str(), &end) : 0.0;
      // The range test is written as a negation so that "nan", which strtod accepts, is refused
      // too: every comparison with it is false.
      if (ok && (v.empty() || *end != '\0' || !(percent >= 0.0 && percent <= 100.0))) {
        error = "bad value for --drop-share: " + v + " (a percentage 0-100)";
        return false;
      }
      // The option is a percentage and the field a probability: "12.5" is stored as 0.125.
      f.drop_share = percent / 100.0;
    } else if (a == "--drop-seed") {
      ok = value(v);
      char* end = nullptr;
      errno = 0;
      if (ok) f.drop_seed = std::strtoull(v.c_str(), &end, 10);
      if (ok && (v.empty() || v[0] < '0' || v[0] > '9' || *end != '\0' || errno == ERANGE)) {
        error = "bad seed: " + v;
        return false;
      }
    } else if (a == "--corrupt-packet") {
      // Packets count from 1; 0 is the default of the field.
      ok = number(1, 16383, f.corrupt_packet);
    } else if (a == "--skip-packet") {
      ok = number(1, 16383, f.skip_packet);
    } else if (a == "--corrupt-always") {
      f.corrupt_always = true;
    } else if (a == "--nak-uploads") {
      ok = number(0, 1000000, f.nak_uploads);
    } else if (a == "--wait-messages") {
      f.wait_messages = true;
    } else if (a == "--realtime-bytes") {
      f.realtime_bytes = true;
    } else if (a == "--inquiry-id") {
      // Unlike --device-id this allows 127; without the option the field stays at -1 and the
      // device answers with its own id.
      ok = number(0, 127, f.inquiry_device_id);
    } else if (a == "--inquiry-family") {
      ok = number(0, 16383, f.inquiry_family);
    } else if (a == "--foreign-sysex") {
      f.foreign_sysex = true;
    } else if (a == "--oversized-dump") {
      f.oversized_dump = true;
    } else if (a == "--cancel-numbered") {
      f.cancel_numbered_requests = true;
    } else if (a == "--system") {
      ok = value(out.system);
    } else if (a == "--client") {
      ok = value(out.client);
      if (ok && out.client.empty()) {
        error = "the client name is empty";
        return false;
      }
    } else if (a == "--log") {
      out.log = true;
    } else {
      error = "unknown option: " + a;
      return false;
    }
    // Reached with ok false only after value, number or command has failed and filled error.
    if (!ok) return false;
  }
  return true;
}
