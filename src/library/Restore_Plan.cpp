/*
 * Turns the items of a bank file into an ordered list of send jobs and words the outcome for the
 * user. The work is done in make: it checks programs, multisetups and patterns against the
 * device's limits and either builds a job or adds a line saying why the item is left out. The jobs
 * gather in one list per kind, which keep_last then moves into jobs_, dropping a dump whose
 * location comes up again later. The missing ROMs are summed up from the finished jobs_, so that
 * step comes last. The text functions only read these results.
 */
#include "library/Restore_Plan.h"

#include <algorithm>
#include <map>
#include <utility>

#include "device/Emu_Protocol.h"
#include "device/Rom_Tables.h"
#include "library/Program_Roms.h"
#include "model/Dump_Protocol.h"
#include "model/Program_Dump.h"

namespace {

namespace P = Dump_Protocol;
using Kind = Bank_File::Kind;

// Where the names sit in the dumps.
constexpr std::size_t setup_name_offset = 20;
constexpr std::size_t setup_name_length = 16;
constexpr std::size_t pattern_name_offset = 14;
constexpr std::size_t pattern_name_length = 12;
// A program header names the ROM its program belongs to in bytes 33-34.
constexpr std::size_t program_rom_offset = 33;
// The block sizes of a multisetup header.
constexpr std::size_t setup_layout_first = 6;
constexpr std::size_t setup_layout_end = 20;
// The longest message the transport sends.
constexpr std::size_t longest_message = Emu::max_message;

// The name starts as all spaces, so bytes that end early or cannot be printed leave a space, and
// the result has exactly length characters.
std::string clean_name(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t length) {
  std::string name(length, ' ');
  for (std::size_t i = 0; i < length && offset + i < bytes.size(); ++i) {
    const uint8_t c = bytes[offset + i];
    if (c >= ' ' && c <= '~') name[i] = static_cast<char>(c);
  }
  return name;
}

// The messages of an item, each F0 ... F7 (the file reader made them whole).
std::vector<std::vector<uint8_t>> messages_of(const std::vector<uint8_t>& bytes) {
  // A message runs from the byte after the last F7 to the next F7, so a program's header and its
  // data packets come out separately.
  std::vector<std::vector<uint8_t>> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != P::sysex_end) continue;
    out.emplace_back(bytes.begin() + static_cast<long>(start),
                     bytes.begin() + static_cast<long>(i) + 1);
    start = i + 1;
  }
  return out;
}

std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::size_t Restore_Plan::Job::bytes() const {
  std::size_t n = 0;
  for (const auto& m : messages) n += m.size();
  return n;
}

void Restore_Plan::make(const Bank_File& file, const Limits& limits) {
  jobs_.clear();
  damaged_.clear();
  left_out_.clear();
  for (const Bank_File::Reject& r : file.rejects()) damaged_.push_back(Bank_File::describe(r));

  std::vector<Job> programs, setups, patterns;
  auto leave_out = [&](const Bank_File::Item& item, const std::string& why) {
    left_out_.push_back(Bank_File::item_text(item.kind, item.number) + ": " + why + ".");
  };
  for (const Bank_File::Item& item : file.items()) {
    const std::vector<uint8_t>& b = item.bytes;
    Job job;
    job.kind = item.kind;
    job.number = item.number;
    job.messages = messages_of(b);
    bool too_long = false;
    // One message over the limit leaves out the whole item, so that a program is not sent with a
    // packet missing.
    for (const auto& m : job.messages) too_long = too_long || m.size() > longest_message;
    if (too_long) {
      leave_out(item, "a message too long to send");
      continue;
    }
    // Inside the switch, continue goes on to the next item, while break only leaves the switch.
    switch (item.kind) {
      case Kind::program: {
        if (item.number < 0) {
          leave_out(item, "no user location");
          continue;
        }
        const int rom = read14u(&b[program_rom_offset]);
        if (rom != 0) {
          // A sound ROM's program has no user location of its own: its
          // number would overwrite an unrelated user program.
          leave_out(item, "a program of sound ROM " + std::to_string(rom));
          continue;
        }
        // Locations count from 0: with a bank of 512 programs, 511 is the last one taken.
        if (item.number >= limits.user_programs) {
          leave_out(item, "beyond the user bank (" +
                              plural(limits.user_programs, "program", "programs") + ")");
          continue;
        }
        job.name = clean_name(b, Program_Dump::name_offset, Program_Dump::name_length);
        if (limits.roms_known)
          for (int needed : sound_roms_of(b.data(), b.size()))
            if (std::find(limits.sound_roms.begin(), limits.sound_roms.end(), needed) ==
                limits.sound_roms.end())
              job.missing_roms.push_back(needed);
        programs.push_back(std::move(job));
        break;
      }
      case Kind::multisetup: {
        if (item.number >= limits.setups) {
          leave_out(item,
                    "beyond the device's " + plural(limits.setups, "multisetup", "multisetups"));
          continue;
        }
        // The comparison covers bytes 6 to 19, 14 in all. The size tests stand before it so that
        // it does not read past the end of a short dump, and a layout of another length compares
        // as unequal.
        if (!limits.setup_layout.empty() &&
            (b.size() != limits.setup_length || b.size() < setup_layout_end ||
             !std::equal(b.begin() + setup_layout_first, b.begin() + setup_layout_end,
                         limits.setup_layout.begin(), limits.setup_layout.end()))) {
          leave_out(item, "made for another model (another layout)");
          continue;
        }
        job.name = clean_name(b, setup_name_offset, setup_name_length);
        setups.push_back(std::move(job));
        break;
      }
      case Kind::arp_pattern: {
        // The ROM number takes the two bytes before the closing F7: in a dump of 100 bytes, those
        // at 97 and 98.
        const int rom = read14u(&b[b.size() - 3]);
        if (rom != 0) {
          leave_out(item, "a factory pattern of ROM " + std::to_string(rom));
          continue;
        }
        if (item.number < 0 || item.number >= limits.user_patterns) {
          leave_out(item,
                    "beyond the " + plural(limits.user_patterns, "user pattern", "user patterns"));
          continue;
        }
        job.name = clean_name(b, pattern_name_offset, pattern_name_length);
        patterns.push_back(std::move(job));
        break;
      }
      case Kind::unknown:
        break;
    }
  }

  // A location the file fills twice gets the later dump, as sending both
  // would leave it; the earlier one is not sent at all.
  auto keep_last = [&](std::vector<Job>& list) {
    // Later entries overwrite earlier ones in the map: numbers 5, 7, 5 give last[5] = 2 and
    // last[7] = 1, so entry 0 is reported and entries 1 and 2 are kept in that order.
    std::map<int, std::size_t> last;
    for (std::size_t i = 0; i < list.size(); ++i) last[list[i].number] = i;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (last[list[i].number] == i) {
        jobs_.push_back(std::move(list[i]));
        continue;
      }
      left_out_.push_back(Bank_File::item_text(list[i].kind, list[i].number) +
                          ": a later dump in the file goes to the same location.");
    }
  };
  // Each call has its own map, so program 5 and multisetup 5 do not displace each other. The order
  // of the calls is the order of sending.
  keep_last(programs);
  keep_last(setups);
  keep_last(patterns);
  missing_roms_ = missing_roms_of(jobs_);
}

std::vector<Restore_Plan::Missing_Rom> Restore_Plan::missing_roms_of(const std::vector<Job>& jobs) {
  // The map puts the ROMs in ascending order of id, and a program that lacks two ROMs is listed
  // under both.
  std::map<int, std::vector<int>> by_rom;
  for (const Job& job : jobs)
    for (int rom : job.missing_roms) by_rom[rom].push_back(job.number);
  std::vector<Missing_Rom> out;
  for (auto& [rom, programs] : by_rom) out.push_back({rom, std::move(programs)});
  return out;
}

std::string Restore_Plan::numbers_text(const std::vector<int>& numbers) {
  // Equal numbers must go before the runs are sought, as a repeated number would break a run. For
  // 7, 1, 0, 2, 1 the sorted list is 0, 1, 2, 7: the first run ends at 2, the next starts at 7,
  // and the text is "0-2, 7".
  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::string text;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t end = i;
    while (end + 1 < sorted.size() && sorted[end + 1] == sorted[end] + 1) ++end;
    text += (text.empty() ? "" : ", ") + std::to_string(sorted[i]);
    if (end > i) text += "-" + std::to_string(sorted[end]);
    i = end + 1;
  }
  return text;
}

std::string Restore_Plan::missing_rom_lines(const std::vector<Missing_Rom>& missing, bool written) {
  std::string text;
  for (const Missing_Rom& m : missing) {
    const int n = static_cast<int>(m.programs.size());
    if (n == 0) continue;
    const bool one = n == 1;
    if (!text.empty()) text += "\n";
    text += plural(n, "program", "programs");
    if (written) text += one ? " that was restored" : " that were restored";
    text += std::string(one ? " needs the " : " need the ") + rom_name(m.rom) +
            " ROM, which this device does not have";
    text += written ? ": " + std::string(one ? "program " : "programs ") +
                          numbers_text(m.programs) + "."
                    : ".";
  }
  return text;
}

int Restore_Plan::count(Bank_File::Kind kind) const {
  return static_cast<int>(
      std::count_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.kind == kind; }));
}

std::string Restore_Plan::counts_text(int programs, int setups, int patterns) {
  std::vector<std::string> parts;
  if (programs > 0) parts.push_back(plural(programs, "program", "programs"));
  if (setups > 0) parts.push_back(plural(setups, "multisetup", "multisetups"));
  if (patterns > 0)
    parts.push_back(plural(patterns, "arpeggiator pattern", "arpeggiator patterns"));
  if (parts.empty()) return "nothing";
  std::string text = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i)
    text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

std::string Restore_Plan::lines(const std::vector<std::string>& list, std::size_t max_lines) {
  std::string text;
  // Each line brings its own line break in front, so the text can follow a heading directly. Ten
  // lines with a limit of 8 give the first 8 and then "... and 2 more."
  for (std::size_t i = 0; i < list.size() && i < max_lines; ++i) text += "\n" + list[i];
  if (list.size() > max_lines)
    text += "\n... and " + std::to_string(list.size() - max_lines) + " more.";
  return text;
}

std::string Restore_Plan::question() const {
  // Duplicates are already dropped, so the number of jobs is the number of locations overwritten.
  const int locations = static_cast<int>(jobs_.size());
  std::string q =
      "Restore " +
      counts_text(count(Kind::program), count(Kind::multisetup), count(Kind::arp_pattern)) +
      "?\nThis overwrites " + plural(locations, "user location", "user locations") +
      " on the device.";
  if (!missing_roms_.empty()) {
    // Counts programs and not ROMs: one program that lacks two ROMs has two lines above, but the
    // closing sentence stays in the singular.
    const auto lacking = std::count_if(jobs_.begin(), jobs_.end(),
                                       [](const Job& j) { return !j.missing_roms.empty(); });
    q +=
        "\n\n" + missing_rom_lines(missing_roms_, false) +
        (lacking == 1 ? "\nIt is restored as it is, but will not sound as it should here."
                      : "\nThey are restored as they are, but will not sound as they should here.");
  }
  if (!damaged_.empty()) q += "\n\nDamaged in the file, not sent:" + lines(damaged_, shown_lines);
  if (!left_out_.empty()) q += "\n\nNot restored:" + lines(left_out_, shown_lines);
  return q;
}
