/*
 * Puts a SysEx message into a short phrase by reading its bytes, without changing anything or
 * keeping state between calls. sysex_words sorts by the manufacturer byte and passes E-mu messages
 * to emu_words, which picks the phrase by command byte and leaves parameter edits and program
 * dumps to helpers of their own. Fields are read only after a length test, mostly through
 * number_at; a message too short for its details gets a plainer phrase instead of an error.
 */
#include "device/Sysex_Words.h"

#include <cstdio>

#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "model/Formatted_Value.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"

namespace {

// Bytes 0-5 are the header up to the command, and byte 6 is skipped; from here each pair takes
// four bytes, id then value.
constexpr std::size_t parameter_pairs_pos = 7;
constexpr int absent_filter = Param::absent;

// Text beyond 95 characters is cut off. Formats that use fewer than three numbers leave the
// defaults unread.
std::string printf_text(const char* format, int a, int b = 0, int c = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// Reads the 14-bit number at pos, when the message holds it before its F7.
bool number_at(const uint8_t* m, std::size_t length, std::size_t pos, int& out) {
  // The number takes pos and pos + 1, and F7 must still follow: at pos 6 a message of 9 bytes
  // passes and one of 8 does not. On failure out keeps its old value.
  if (pos + 2 >= length) return false;
  out = read14u(m + pos);
  return true;
}

// Undoes the n + 16384 coding of negative numbers: 8191 stays 8191, 8192 becomes -8192 and 16383
// becomes -1.
int signed14(int v) { return v > 8191 ? v - 16384 : v; }

// Value texts are padded for the value display's columns; a log line
// wants them plain: no blanks around, single blanks inside.
std::string squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Drops leading blanks and all but the first of a run, so at most one blank is left at the end
    // for the loop below.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Never returns null, so callers can join the result to a string even for an unknown type.
const char* name_kind(int type) {
  const Name_Kind* k = name_kind_of(type);
  return k ? k->word : "object";
}

// "Parameter 1537 Filter type := AcidRavage"; several pairs in one
// message are joined with "; ".
std::string parameter_words(const uint8_t* m, std::size_t length) {
  std::string text;
  // A pair counts only if a byte follows it: with 12 bytes the pair at 7 is read (11 < 12) and the
  // loop then ends. An incomplete last pair is left out.
  for (std::size_t at = parameter_pairs_pos; at + 4 < length; at += 4) {
    const int id = read14u(m + at);
    const int value = signed14(read14u(m + at + 2));
    if (!text.empty()) text += "; ";
    text += "Parameter " + std::to_string(id);
    const std::string name = param_name(id);
    if (!name.empty()) text += " " + name;
    text += " := ";
    // A listed text wins, then the formatted value of a known parameter; an unknown id shows the
    // bare signed number.
    const char* listed = param_value_text(id, value);
    if (listed)
      text += squeezed(listed);
    else if (find_param(id))
      text += squeezed(formatted_value(id, 0, value, absent_filter));
    else
      text += std::to_string(value);
  }
  return text.empty() ? "Parameter edit" : text;
}

std::string program_dump_words(const uint8_t* m, std::size_t length) {
  if (length <= Emu::pos_argument + 3) return "Program dump";
  const uint8_t sub = m[Emu::pos_argument];
  // Signed because a header carries -1 (bytes 7F 7F) for the edit buffer. In data packets the same
  // two bytes hold the packet number.
  const int number = signed14(read14u(m + Emu::pos_argument + 1));
  switch (sub) {
    case Dump_Sub::closed_header:
    case Dump_Sub::open_header:
      return (number < 0 ? std::string("Program dump header, edit buffer")
                         : printf_text("Program dump header, program %d", number)) +
             (sub == Dump_Sub::closed_header ? " (closed loop)" : " (open loop)");
    case Dump_Sub::closed_data:
    case Dump_Sub::open_data:
      return printf_text("Program dump packet %d", number) +
             (sub == Dump_Sub::closed_data ? " (closed loop)" : " (open loop)");
    default:
      return "Program dump";
  }
}

std::string emu_words(const uint8_t* m, std::size_t length) {
  if (length <= Emu::pos_command + 1) return "E-mu message";
  const uint8_t command = m[Emu::pos_command];
  int a = 0, b = 0, c = 0;
  switch (command) {
    case Cmd::parameter_edit:
      return parameter_words(m, length);
    case Cmd::hardware_config:
      return "Hardware configuration";
    case Cmd::hardware_config_request:
      return "Hardware configuration request";
    case Cmd::generic_name: {
      Generic_Name g;
      if (!parse_generic_name(m, length, g)) return "Name";
      // The length is given explicitly, so the name needs no terminating zero; padding blanks stay
      // inside the quotes.
      std::string name(g.name, 16);
      return std::string("Name of ") + name_kind(g.type) + " " + std::to_string(g.number) +
             ", ROM " + std::to_string(g.rom) + ": \"" + name + "\"";
    }
    case Cmd::name_request:
      if (length > Emu::pos_argument + 5 && number_at(m, length, 7, a) &&
          number_at(m, length, 9, b))
        return std::string("Name request, ") + name_kind(m[Emu::pos_argument] % 15) + " " +
               std::to_string(a) + ", ROM " + std::to_string(b);
      return "Name request";
    case Cmd::program_dump:
      return program_dump_words(m, length);
    case Cmd::program_dump_request:
      if (number_at(m, length, 7, a))
        return (signed14(a) < 0 ? std::string("Edit buffer request")
                                : printf_text("Program dump request %d", a)) +
               (m[Emu::pos_argument] == 0x02 ? " (closed loop)" : " (open loop)");
      return "Program dump request";
    case Cmd::arp_dump:
      // The order matters: the first test proves at least 9 bytes, so length - 3, where the ROM id
      // sits just before F7, cannot wrap below zero. The name fills bytes 14-25, hence more than
      // 26.
      if (number_at(m, length, 6, a) && number_at(m, length, length - 3, b) && length > 26)
        return printf_text("Arp pattern dump %d, ROM %d: \"", a, b) +
               std::string(reinterpret_cast<const char*>(m + 14), 12) + "\"";
      return "Arp pattern dump";
    case Cmd::arp_dump_request:
      if (number_at(m, length, 6, a) && number_at(m, length, 8, b))
        return printf_text("Arp pattern request %d, ROM %d", a, b);
      return "Arp pattern request";
    case Cmd::setup_dump:
      return length > 74 ? printf_text("Multisetup dump %d", m[74]) : "Multisetup dump";
    case Cmd::setup_dump_request:
      return "Multisetup request";
    case Cmd::copy_program:
    case Cmd::copy_arp_settings:
    case Cmd::copy_arp_pattern: {
      // The three copy commands share one layout: source at 6, destination at 8, ROM of the source
      // at 10. Source and destination print signed, so 7F 7F shows as -1.
      const char* what = command == Cmd::copy_program        ? "program"
                         : command == Cmd::copy_arp_settings ? "arp settings"
                                                             : "arp pattern";
      if (number_at(m, length, 6, a) && number_at(m, length, 8, b) && number_at(m, length, 10, c))
        return std::string("Copy ") + what + " " + std::to_string(signed14(a)) + " of ROM " +
               std::to_string(c) + " to user " + std::to_string(signed14(b));
      return std::string("Copy ") + what;
    }
    case Cmd::copy_setup:
      // No ROM field here. A destination of -1 is what Device_Backup gives copy_setup to load a
      // stored multisetup into the current one.
      if (number_at(m, length, 6, a) && number_at(m, length, 8, b))
        return "Copy multisetup " + std::to_string(signed14(a)) + " to " +
               std::to_string(signed14(b));
      return "Copy multisetup";
    case Cmd::remote_control:
      return "Remote control";
    case Cmd::status_70:
      return "Device status";
    case Cmd::randomize:
      return "Randomize the edit buffer";
    case Cmd::randomize_seed:
      return "Randomize seed";
    case Cmd::eof:
      return "End of file";
    case Cmd::wait:
      return "WAIT";
    case Cmd::cancel:
      return "CANCEL";
    case Cmd::nak:
      return number_at(m, length, 6, a) ? printf_text("NAK packet %d", a) : "NAK";
    case Cmd::ack:
      return number_at(m, length, 6, a) ? printf_text("ACK packet %d", a) : "ACK";
    default:
      return printf_text("E-mu message %02X", command);
  }
}

}  // namespace

std::string sysex_words(const uint8_t* m, std::size_t length) {
  if (!m || length < 3) return "SysEx";
  // Each length test stands before the bytes it guards. Any fifth byte other than the request code
  // is worded as a reply.
  if (m[1] == Emu::universal_non_realtime && length > 4 && m[3] == Inquiry::general_information)
    return m[4] == Inquiry::request ? "Device inquiry" : "Device inquiry reply";
  // Universal real-time device control, master volume: the 14-bit level in bytes 5-6 is shown
  // unscaled, 0 to 16383.
  if (m[1] == Emu::universal_realtime && length > 6 && m[3] == 0x04 && m[4] == 0x01)
    return "Master volume " + std::to_string(read14u(m + 5));
  if (m[1] == Emu::manufacturer && length > Emu::pos_command && m[2] == Emu::family)
    return emu_words(m, length);
  // Also reached by universal messages that match neither test above and by E-mu messages of
  // another family, which show as 7E, 7F or 18.
  return printf_text("SysEx of manufacturer %02X", m[1]);
}
